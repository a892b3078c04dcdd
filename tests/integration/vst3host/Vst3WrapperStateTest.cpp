// The state a host hands to IComponent::setState, through a host of our own built on the
// VST3 SDK's interfaces alone, as hosts built on the SDK hand it: JUCE's VST3 wrapper reads
// those bytes before the plug-in does, and must neither lose a valid state nor hand the
// plug-in a block larger than the host's.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "integration/vst3host/HostStream.h"
#include "integration/vst3host/Vst3Module.h"

namespace vst3host
{
namespace
{
using Bytes = std::vector<char>;

// JUCE's private data after the plug-in's block: 8 zero bytes, the data, its size in 8
// bytes, then this identifier.
const std::string privateDataId = "JUCEPrivateData";
constexpr std::int64_t trailerBytes = 15 + 2 * 8;

// A little over the largest state the plug-in takes: 128 MiB of text with its headers.
constexpr std::int64_t largestState = 129 * 1024 * 1024;

void writeInt64 (Bytes& state, size_t offset, std::int64_t value)
{
    std::memcpy (state.data() + offset, &value, sizeof value);
}

std::int64_t trailerSizeOffset (const Bytes& state)
{
    return (std::int64_t) state.size() - (std::int64_t) privateDataId.size() - 8;
}

// The state with the size of its private data replaced.
Bytes withTrailerSize (Bytes state, std::int64_t size)
{
    writeInt64 (state, (size_t) trailerSizeOffset (state), size);
    return state;
}

// A block of the plug-in's layout ("VC2!", the text's length, the text) whose text has no
// end of its own, followed by a private-data size of -(beyond + 31) and the identifier and
// nothing else: JUCE subtracted that size and handed the plug-in a block that many bytes
// longer than the host's, and the text ran into the bytes after it.
Bytes runawayBlock (const std::string& text, std::int64_t beyond)
{
    Bytes state { 'V', 'C', '2', '!', 0, 0, 0, 0 };
    const auto length = (std::uint32_t) (text.size() + 8 + privateDataId.size() + (size_t) beyond);
    std::memcpy (state.data() + 4, &length, sizeof length);
    state.insert (state.end(), text.begin(), text.end());
    state.resize (state.size() + 8);
    writeInt64 (state, state.size() - 8, -(beyond + 31));
    state.insert (state.end(), privateDataId.begin(), privateDataId.end());
    return state;
}

class Vst3WrapperState : public testing::Test
{
protected:
    void SetUp() override
    {
        // The plug-in keeps its settings under the home folder.
        auto pattern = (std::filesystem::temp_directory_path() / "gravora-vst3host-XXXXXX").string();
        ASSERT_NE (mkdtemp (pattern.data()), nullptr);
        home = pattern;
        setenv ("HOME", home.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", (home / "config").c_str(), 1);

        module = std::make_unique<Vst3Module> (GRAVORA_VST3_PATH);
        ASSERT_EQ (module->error(), "");
        defaultState = module->getState();
        ASSERT_GT ((std::int64_t) defaultState.size(), trailerBytes);
        ASSERT_EQ (std::string (defaultState.end() - (long) privateDataId.size(), defaultState.end()), privateDataId);
    }

    void TearDown() override
    {
        module.reset();
        std::filesystem::remove_all (home);
    }

    // The default state with one value changed, as the plug-in wrote it.
    Bytes changedState() const
    {
        auto state = defaultState;
        const auto at = std::string (state.begin(), state.end()).find (defaultValue);
        EXPECT_NE (at, std::string::npos);
        std::copy (changedValue.begin(), changedValue.end(), state.begin() + (long) at);
        return state;
    }

    bool holdsTheChange() const
    {
        const auto state = module->getState();
        return std::string (state.begin(), state.end()).find (changedValue) != std::string::npos;
    }

    bool keepsTheDefaultState() const { return module->getState() == defaultState; }

    Steinberg::tresult setState (HostStream& stream) { return module->component()->setState (&stream); }

    // A value of the default state and the same value changed, of the same length.
    const std::string defaultValue = "InputTrim=\"-6.0\"", changedValue = "InputTrim=\"-9.0\"";

    std::filesystem::path home;
    std::unique_ptr<Vst3Module> module;
    Bytes defaultState;
};

TEST_F (Vst3WrapperState, AStateHandedInReadsOfAnySizeIsRestored)
{
    const struct
    {
        bool tellsSize;
        Steinberg::int32 largestRead;
    } cases[] = { { true, 0x7fffffff }, { true, 4096 }, { true, 7 }, { true, 1 }, { false, 7 } };

    for (const auto& c : cases)
    {
        HostStream back (defaultState, {});
        setState (back);
        HostStream stream (changedState(), { c.tellsSize, c.largestRead });
        EXPECT_EQ (setState (stream), Steinberg::kResultTrue) << c.tellsSize << " " << c.largestRead;
        EXPECT_TRUE (holdsTheChange()) << c.tellsSize << " " << c.largestRead;
    }
}

TEST_F (Vst3WrapperState, APrivateDataSizeThatDoesNotFitTheBlockRefusesTheState)
{
    const auto changed = changedState();
    const auto size = (std::int64_t) changed.size();
    const struct
    {
        const char* name;
        Bytes state;
    } cases[] = {
        { "negative", withTrailerSize (changed, -(4096 + 31)) },
        { "minus one", withTrailerSize (changed, -1) },
        { "the whole block", withTrailerSize (changed, size) },
        { "one byte more than lies before it", withTrailerSize (changed, size - trailerBytes + 1) },
        { "a text running past the block", runawayBlock (std::string (changed.begin() + 8, changed.begin() + 64), 4096) },
    };

    for (const auto& c : cases)
    {
        for (const bool tellsSize : { true, false })
        {
            HostStream stream (c.state, { tellsSize, 0x7fffffff });
            setState (stream);
            EXPECT_TRUE (keepsTheDefaultState()) << c.name << ", tells its size: " << tellsSize;
        }
    }
}

TEST_F (Vst3WrapperState, AStreamLongerThanAnyStateIsReadNoFurtherThanTheLargestState)
{
    for (const bool tellsSize : { true, false })
    {
        HostStream stream (changedState(), { tellsSize, 0x7fffffff, 512 * 1024 * 1024 });
        EXPECT_EQ (setState (stream), Steinberg::kResultFalse) << tellsSize;
        EXPECT_LE (stream.bytesTaken(), largestState) << tellsSize;
        EXPECT_TRUE (keepsTheDefaultState()) << tellsSize;
    }
}
} // namespace
} // namespace vst3host
