/*
 * Answers questions about the host from public fields, which a test may change at any time; the
 * next call sees the new value. By default both host flags are off.
 */
#pragma once

#include "platform/HostInfo.h"

namespace testsupport
{
// Host information set by the test.
class FakeHostInfo final : public platform::HostInfo
{
public:
    bool isReaper() const override { return reaper; }
    bool isLogic() const override { return logic; }
    juce::AudioProcessor::WrapperType wrapperType() const override { return wrapper; }

    bool reaper = false;
    bool logic = false;
    juce::AudioProcessor::WrapperType wrapper = juce::AudioProcessor::wrapperType_VST3;
};
} // namespace testsupport
