#include <gtest/gtest.h>

#include "framework/core/ExternalXml.h"
#include "framework/core/LocalDataFile.h"
#include "framework/core/StateChunk.h"
#include "support/HostileXml.h"
#include "support/RealtimeGuard.h"

using ExternalXml::Verdict;

namespace
{
constexpr juce::int64 textLimit = 64 * 1024;
constexpr std::int64_t heldLimit = 4 * 1024 * 1024;

// Valid texts of every kind the reader meets, as the product writes them and as a
// user might edit them.
std::vector<juce::String> validTexts()
{
    juce::XmlElement settings ("Veltmoor");
    auto* presets = settings.createNewChildElement ("presets");
    for (int i = 0; i < 3; ++i)
    {
        auto* preset = presets->createNewChildElement ("preset");
        preset->setAttribute ("_No_", 9 + i);
        preset->setAttribute ("_Name_", juce::String (juce::CharPointer_UTF8 ("Lacquer \xc3\xa9 \"hot\" <cut> & ")) + juce::String (i));
        preset->setAttribute ("InputGain", "-3.5 dB");
        preset->setAttribute ("Notes", "line 1\nline 2\ttab");
    }
    settings.createNewChildElement ("ui_scale")->setAttribute ("scale", "1.25");
    juce::XmlElement global ("Veltmoor");
    global.createNewChildElement ("sliderMode")->addTextElement ("velocity");
    global.createNewChildElement ("id")->addTextElement ("12345");
    juce::XmlElement state ("VMRGravoraREF");
    state.setAttribute ("Gain", "0.0 dB");
    state.setAttribute ("_Partial_", 1);
    state.createNewChildElement ("disc_sides")->createNewChildElement ("side")->setAttribute ("markers", "1;2;3");

    const auto oneLine = juce::XmlElement::TextFormat().withoutHeader().singleLine();
    return {
        settings.toString (settingsTextFormat()),
        global.toString (settingsTextFormat()),
        state.toString (oneLine),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + state.toString (oneLine),
        "<!-- edited by hand --><r a='single' b=\"&AMP;&#10;&#x41;&apos;\"><![CDATA[<not a tag>]]>text &lt; more</r>",
        "\r\n  <r/>\r\ntrailing words after the root are ignored",
    };
}

TEST (ExternalXmlTest, ValidTextsParseExactlyAsBefore)
{
    for (const auto& text : validTexts())
    {
        SCOPED_TRACE (text);
        const auto result = ExternalXml::parse (text, { textLimit });
        ASSERT_EQ (result.verdict, Verdict::accepted);
        const auto before = juce::parseXML (text);
        ASSERT_NE (before, nullptr);
        EXPECT_TRUE (result.root->isEquivalentTo (before.get(), false));
        EXPECT_EQ (result.root->toString(), before->toString());
    }
}

TEST (ExternalXmlTest, HostileTextsAreRefusedBeforeParsing)
{
    struct Case
    {
        const char* name;
        juce::String text;
        Verdict expected;
    };
    const size_t big = (size_t) textLimit - 16;
    const Case cases[] {
        { "entity inside an attribute (hung for 15 minutes)", hostilexml::entityInAttribute (60000), Verdict::declaration },
        { "entity inside content (took 1.19 GB)", hostilexml::entityInContent (60000), Verdict::declaration },
        { "entity declaration without DOCTYPE", "<!ENTITY e \"x\"><r>&e;</r>", Verdict::declaration },
        { "external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/passwd\">]><r>&e;</r>", Verdict::declaration },
        { "external DTD", "<!DOCTYPE r SYSTEM \"/etc/passwd\"><r/>", Verdict::declaration },
        { "doctype in lower case after a comment", "<!-- x --><!doctype r><r/>", Verdict::declaration },
        { "declaration inside the root", "<r><!ELEMENT r ANY></r>", Verdict::declaration },
        { "unknown entity", "<r a=\"&e;\"/>", Verdict::badReference },
        { "entity naming markup", "<r>&<a><a>;</r>", Verdict::badReference },
        { "ampersand flood", hostilexml::ampersandFlood (big), Verdict::badReference },
        { "character 0", "<r>&#0;</r>", Verdict::badReference },
        { "surrogate", "<r>&#xD800;</r>", Verdict::badReference },
        { "beyond Unicode", "<r>&#x110000;</r>", Verdict::badReference },
        { "number without digits", "<r>&#;</r>", Verdict::badReference },
        { "number too long", "<r>&#0000000000065;</r>", Verdict::badReference },
        { "deep nesting", hostilexml::deepNesting (big), Verdict::tooDeep },
        { "nesting hidden after an unquoted value", hostilexml::unquotedThenDeep (big), Verdict::notXml },
        { "too large", juce::String::repeatedString ("x", (int) textLimit + 1), Verdict::tooLarge },
        { "too many attributes", hostilexml::manyAttributes (big), Verdict::tooLarge },
        { "unterminated comment", "<r><!-- </r>", Verdict::notXml },
        { "unterminated CDATA", "<r><![CDATA[ </r>", Verdict::notXml },
        { "markup inside a value", "<r a=\"<b>\"/>", Verdict::notXml },
        { "unclosed root", "<r><a></a>", Verdict::notXml },
        { "no root", "just words", Verdict::notXml },
        { "empty", "", Verdict::notXml },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        testsupport::RealtimeGuard guard;
        const auto result = ExternalXml::parse (c.text, { textLimit, 64, 10000 });
        const auto counts = guard.stop();
        EXPECT_EQ (result.verdict, c.expected);
        EXPECT_EQ (result.root, nullptr);
        EXPECT_LT (counts.peakBytes, heldLimit);
    }
}

TEST (ExternalXmlTest, FilesAreReadOnlyWhenRegularAndSmallEnough)
{
    const auto folder = juce::File::createTempFile ("external-xml");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("settings.conf");
    ASSERT_TRUE (file.replaceWithText ("<r a=\"1\"/>"));
    EXPECT_EQ (ExternalXml::parseFile (file, { 1024 }).verdict, Verdict::accepted);
    EXPECT_EQ (ExternalXml::parseFile (file, { 4 }).verdict, Verdict::tooLarge);
    EXPECT_EQ (ExternalXml::parseFile (folder.getChildFile ("missing"), { 1024 }).verdict, Verdict::missing);
    EXPECT_EQ (ExternalXml::parseFile (folder, { 1024 }).verdict, Verdict::missing);

    // A pipe would block the reader for good.
    const auto pipe = folder.getChildFile ("pipe.conf");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (ExternalXml::parseFile (pipe, { 1024 }).verdict, Verdict::missing);

    // A link to a settings file (as dotfile managers make) reads through.
    const auto link = folder.getChildFile ("link.conf");
    ASSERT_TRUE (file.createSymbolicLink (link, true));
    EXPECT_EQ (ExternalXml::parseFile (link, { 1024 }).verdict, Verdict::accepted);
    folder.deleteRecursively();
}

// Valid texts mutated and spliced with hostile fragments: the reader never crashes, never
// holds more than a few MiB, and what it accepts stays within its limits.
TEST (ExternalXmlTest, MutatedTextsStayWithinTheLimits)
{
    const auto corpus = validTexts();
    juce::Random random (51);
    int accepted = 0;
    for (int i = 0; i < 6000; ++i)
    {
        const auto text = hostilexml::mutate (corpus[(size_t) i % corpus.size()], random, (size_t) textLimit);
        testsupport::RealtimeGuard guard;
        const auto result = ExternalXml::parse (text, { textLimit });
        const auto counts = guard.stop();
        ASSERT_LT (counts.peakBytes, heldLimit) << text;
        ASSERT_EQ (result.root != nullptr, result.verdict == Verdict::accepted);
        if (result.root == nullptr)
            continue;
        ++accepted;
        ASSERT_LE (hostilexml::depthOf (*result.root), 64) << text;
    }
    EXPECT_GT (accepted, 100) << "the mutations keep some texts valid";
}

TEST (ExternalXmlTest, MutatedStateChunksStayWithinTheLimits)
{
    const auto corpus = validTexts();
    juce::Random random (5151);
    for (int i = 0; i < 3000; ++i)
    {
        const auto text = hostilexml::mutate (corpus[2 + (size_t) i % 2], random, (size_t) textLimit);
        juce::MemoryOutputStream chunk;
        chunk.writeInt ((int) StateChunk::magic);
        chunk.writeInt ((int) text.getNumBytesAsUTF8() + 1);
        chunk << text;
        chunk.writeByte (0);

        testsupport::RealtimeGuard guard;
        const auto root = StateChunk::read (chunk.getData(), (int) chunk.getDataSize());
        ASSERT_LT (guard.stop().peakBytes, heldLimit + (std::int64_t) chunk.getDataSize()) << text;
        if (root != nullptr)
            ASSERT_LE (hostilexml::depthOf (*root), 64) << text;
    }
}
} // namespace
