#pragma once

#include <vector>

#include "framework/core/VeltmoorAudioPlayHead.h"

namespace testsupport
{
// A host play head that records seeks, and may or may not let the plug-in steer it.
class FakeHostPlayHead : public VeltmoorAudioProcessor::VeltmoorAudioPlayHead
{
public:
    FakeHostPlayHead (VeltmoorAudioProcessor& owner, bool canSteer) : VeltmoorAudioPlayHead (owner, nullptr), steerable (canSteer) {}

    bool canControlTransport() override { return steerable; }
    void transportSeek (double seconds) override { seeks.push_back (seconds); }

    const bool steerable;
    std::vector<double> seeks;
};
} // namespace testsupport
