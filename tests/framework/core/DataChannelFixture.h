#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "framework/core/DataInterface.h"

namespace datachannel
{
// A processor side whose value for id is id * 10, except for id 4, which has none.
// Records the commands it receives.
class Channel : public DataInterface
{
public:
    static constexpr int idCount = 8;
    static constexpr int idWithoutValue = 4;

    Channel() : DataInterface (lock, idCount) {}

    juce::var getDataValue (int id) override
    {
        ++reads;
        return id == idWithoutValue ? juce::var() : juce::var (id * 10 + offset);
    }

    void setDataValue (int id, const juce::var& value) override { commands.emplace_back (id, value); }

    juce::CriticalSection lock;
    int offset = 0;
    int reads = 0;
    std::vector<std::pair<int, juce::var>> commands;
};

// A link that hands out queued messages and records what is sent; refuses sends
// while refusing is set.
class FakeLink : public DataInterface::RemoteLink
{
public:
    bool send (int code, juce::var& payload) override
    {
        ++attempts;

        if (refusing)
            return false;

        sent.emplace_back (code, payload);
        return true;
    }

    bool receive (int& code, juce::var& payload) override
    {
        if (incoming.empty())
            return false;

        std::tie (code, payload) = incoming.front();
        incoming.pop_front();
        return true;
    }

    bool refusing = false;
    int attempts = 0;
    std::vector<std::pair<int, juce::var>> sent;
    std::deque<std::pair<int, juce::var>> incoming;
};

inline juce::var array (std::initializer_list<juce::var> elements)
{
    return juce::Array<juce::var> (elements);
}
} // namespace datachannel
