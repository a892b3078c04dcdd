#include <string>

#include <gtest/gtest.h>

#include "framework/core/BlockText.h"
#include "framework/core/HostStateText.h"

namespace
{
std::string encode (const std::string& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size()).toBase64Encoding().toStdString();
}

struct TextCase
{
    const char* name;
    std::string text;
    bool accepted;
};

std::string caseName (const testing::TestParamInfo<TextCase>& info)
{
    return info.param.name;
}

class HostStateTextCases : public testing::TestWithParam<TextCase>
{
};

const std::string state = encode (std::string ("VC2!\x05\0\0\0<a/>", 12));

// Each text as a host hands it over: with JUCE's closing zero byte, as the LV2 client
// stores it.
INSTANTIATE_TEST_SUITE_P (
    Texts, HostStateTextCases,
    testing::Values (
        TextCase { "JuceEncodedState", state, true },
        TextCase { "NoBytes", "0.", true },
        TextCase { "LeadingZeros", "005.AAAAAAA", true },
        // JUCE's decoder sizes the block from a negative number: std::bad_alloc in the host.
        TextCase { "NegativeSize", "-1.AA", false },
        TextCase { "PlusSign", "+5.AAAAAAA", false },
        TextCase { "SpaceBeforeSize", " 5.AAAAAAA", false },
        TextCase { "NoSize", ".AAAA", false },
        TextCase { "NoDot", "12", false },
        TextCase { "Empty", "", false },
        TextCase { "ElevenDigits", "00000000005.AAAAAAA", false },
        TextCase { "BeyondInt", "2147483648.A", false },
        // JUCE's decoder would size a 2 GB block before it reads a character.
        TextCase { "MoreBytesThanCharacters", "2000000000.AAAA", false },
        TextCase { "FewerBytesThanCharacters", "1.AAAA", false },
        TextCase { "OutsideTheAlphabet", "3.AA=A", false },
        TextCase { "Utf8Character", "2.A\xc3\xa9", false },
        TextCase { "ControlCharacter", "3.AA\nA", false }),
    caseName);

// What is accepted, JUCE decodes into exactly the bytes the text announces.
TEST_P (HostStateTextCases, AcceptsOnlyTextThatHoldsWhatItAnnounces)
{
    const auto& text = GetParam().text;
    ASSERT_EQ (HostStateText::isAcceptable (text.c_str(), text.size() + 1), GetParam().accepted);
    if (! GetParam().accepted)
        return;
    juce::MemoryBlock block;
    ASSERT_TRUE (block.fromBase64Encoding (text));
    EXPECT_EQ ((std::int64_t) block.getSize(), std::stoll (text.substr (0, text.find ('.'))));
}

TEST (HostStateText, ReadsUpToTheFirstZeroByteAsJuceDoes)
{
    const auto text = state + '\0' + "-1.AA";
    EXPECT_TRUE (HostStateText::isAcceptable (text.data(), text.size()));
    // Without a closing zero byte, the size given ends the text.
    EXPECT_TRUE (HostStateText::isAcceptable (state.data(), state.size()));
    EXPECT_FALSE (HostStateText::isAcceptable (state.data(), state.size() - 1));
    EXPECT_FALSE (HostStateText::isAcceptable (nullptr, 0));
}

TEST (HostStateText, SizeIsCappedAtTheLargestStateChunk)
{
    EXPECT_EQ (HostStateText::maxBlockBytes, StateChunk::maxTextBytes + 9 + HostPrivateData::maxBytes);
    const std::string fiveBytes = "5.AAAAAAA";
    EXPECT_TRUE (BlockText::isWellFormed (fiveBytes, 5));
    EXPECT_FALSE (BlockText::isWellFormed (fiveBytes, 4));
}
} // namespace
