/*
 * Runs ExternalXml::parse over valid, malformed, mutated and wrongly encoded texts, and
 * StateChunk::read over chunks built from mutated states. Valid texts are compared with the tree
 * that juce::parseXML builds or with the text they were written from, and hostile ones must end in
 * a set verdict. Where memory matters, the text is built first and a RealtimeGuard then spans the
 * one call, so its peak belongs to the reader alone. validTexts() is the shared corpus, and some
 * tests pick from it by index, so its order counts.
 */
#include <gtest/gtest.h>

#include "framework/core/ExternalXml.h"
#include "framework/core/LocalDataFile.h"
#include "framework/core/StateChunk.h"
#include "support/HostileXml.h"
#include "support/RealtimeGuard.h"

using ExternalXml::Verdict;

namespace
{
// The size limit handed to most parses, in bytes.
constexpr juce::int64 textLimit = 64 * 1024;
// 64 times textLimit. The guard's peak must stay below it even for texts that would expand to far
// more.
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
        // Holds a character beyond ASCII and the quotes, angle bracket and ampersand that have to
        // be escaped in an attribute.
        preset->setAttribute ("_Name_", juce::String (juce::CharPointer_UTF8 ("Lacquer \xc3\xa9 \"hot\" <cut> & ")) + juce::String (i));
        preset->setAttribute ("InputGain", "-3.5 dB");
        // A line break or tab survives in an attribute only as a character reference, since XML
        // reads a literal one as a space.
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
    // The order is relied on elsewhere: 0 and 1 are settings texts and 2 is a state, which the
    // round trip writes back, and 2 and 3 are the states that go into chunks. New texts belong at
    // the end.
    return {
        settings.toString (settingsTextFormat()),
        global.toString (settingsTextFormat()),
        state.toString (oneLine),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + state.toString (oneLine),
        "<!-- edited by hand --><r a='single' b=\"&amp;&#10;&#x41;&apos;\"><![CDATA[<not a tag>]]>text &lt; more</r>",
        "\r\n  <r/>\r\n",
    };
}

// Well-formed texts without a DTD, each read as JUCE's parser reads it.
std::vector<const char*> hostEditedTexts()
{
    // The attribute values hold no literal line breaks or tabs, and no reference has more than 12
    // digits. The two parsers differ on those, so such texts belong in
    // ValuesAndTextsAreWhatExpatDecoded instead.
    return {
        "<r/>",
        "<?xml version='1.0' encoding='utf-8' standalone='yes'?><r/>",
        "<r z=\"1\" a=\"2\" m='3' b = \"4\"/>",
        "<r a=\"&lt;&gt;&amp;&quot;&apos;\" b=\"&#65;&#x42;&#0000000068;\" c='\"' d=\"'\"/>",
        "<r a=\"line 1 &#10;&#9;&#13;\" b=\"&#x263A;\"/>",
        "<r>a &amp; b &#x263A; &#128512;</r>",
        "<r>  <a/>  <b/>\n\t</r>",
        "<r>text<a/>more<b>inner</b>tail</r>",
        "<r>before<!-- a comment -->after</r>",
        "<r> <!-- c --> x <!-- d --></r>",
        "<r><![CDATA[]]><![CDATA[  ]]><![CDATA[a\nb]]></r>",
        "<r>x <![CDATA[<y>&amp;]]> z</r>",
        "<r>line\r\nline\rline</r>",
        "<r>&#32;&#10;</r>",
        "<r>a<?pi data?><b/></r>",
        "<?pi before?><!-- c --><r/><!-- after --><?pi after?>\n",
        "<r:x xmlns:r=\"urn:x\" r:a=\"1\"><r:y/></r:x>",
        "<r name=\"Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x8e\xb5\">\xe6\x97\xa5\xe6\x9c\xac</r>",
        "<a><b><c><d><e><f><g><h>deep</h></g></f></e></d></c></b></a>",
    };
}

void expectReadAsJuceReadsIt (const juce::String& text)
{
    SCOPED_TRACE (text);
    const auto result = ExternalXml::parse (text, { textLimit });
    ASSERT_EQ (result.verdict, Verdict::accepted);
    const auto before = juce::parseXML (text);
    ASSERT_NE (before, nullptr);
    // The false makes the order of attributes count, so z, a, m, b must come back in that order
    // and not sorted.
    EXPECT_TRUE (result.root->isEquivalentTo (before.get(), false));
    EXPECT_EQ (result.root->toString(), before->toString());
}

TEST (ExternalXmlTest, ValidTextsAreReadAsJuceReadsThem)
{
    for (const auto& text : validTexts())
        expectReadAsJuceReadsIt (text);
    for (const auto& text : hostEditedTexts())
        expectReadAsJuceReadsIt (juce::String (juce::CharPointer_UTF8 (text)));
}

// What the product writes comes back bit for bit: the first two texts are settings
// files, the third a state.
TEST (ExternalXmlTest, WrittenTextsReadBackIdentically)
{
    const auto texts = validTexts();
    const juce::XmlElement::TextFormat formats[] { settingsTextFormat(), settingsTextFormat(),
                                                   juce::XmlElement::TextFormat().withoutHeader().singleLine() };
    // Each format must be the one its text was written with. The loop stops after three because
    // the later texts are put together by hand, and no single format would write them back.
    for (size_t i = 0; i < std::size (formats); ++i)
    {
        const auto root = ExternalXml::parse (texts[i], { textLimit }).root;
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->toString (formats[i]), texts[i]);
    }
}

juce::String bytes (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

// The names a0, a1 and so on differ, so the text is not refused for a duplicate. With 1025 of them
// it has about 9 KB and far fewer than 10000 parts, so neither the size nor the total count
// explains the refusal expected below.
juce::String distinctAttributes (int count)
{
    juce::String text ("<r");
    for (int i = 0; i < count; ++i)
        text << " a" << i << "=\"\"";
    return text + "/>";
}

TEST (ExternalXmlTest, HostileTextsAreRefused)
{
    struct Case
    {
        const char* name;
        juce::String text;
        // The verdict names the cause. A DTD where XML allows one is a declaration, but one after
        // the root, in lower case or without DOCTYPE is plain malformed text. Likewise a complete
        // reference to nothing valid is a bad reference, while one without digits is not XML at
        // all.
        Verdict expected;
    };
    // Leaves 16 bytes below the limit, so that the generated texts are judged by their content and
    // do not end as too large.
    const size_t big = (size_t) textLimit - 16;
    // Besides the bytes, the sum of elements, attributes and texts is held down. The case with
    // 2000 elements of four attributes has 1 + 2000 + 8000 = 10001 parts, and the one with 5001
    // texts has 1 + 5001 + 5001 = 10003. Each kind alone stays below 10000, and both texts are
    // smaller than 64 KiB.
    const Case cases[] {
        { "entity inside an attribute (hung for 15 minutes)", hostilexml::entityInAttribute (60000), Verdict::declaration },
        { "entity inside content (took 1.19 GB)", hostilexml::entityInContent (60000), Verdict::declaration },
        { "external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/passwd\">]><r>&e;</r>", Verdict::declaration },
        { "external DTD", "<!DOCTYPE r SYSTEM \"/etc/passwd\"><r/>", Verdict::declaration },
        { "DTD after a comment that JUCE read as open", "<!--><r/>--><!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", Verdict::declaration },
        { "DTD hidden from the old scanner", "<!--><Veltmoor/>--><!DOCTYPE Veltmoor [<!ENTITY a \"aaaa\">]><Veltmoor/>", Verdict::declaration },
        { "DTD after the root", "<r/><!DOCTYPE r [<!ENTITY e \"x\">]>", Verdict::notXml },
        { "entity declaration without DOCTYPE", "<!ENTITY e \"x\"><r>&e;</r>", Verdict::notXml },
        { "doctype in lower case after a comment", "<!-- x --><!doctype r><r/>", Verdict::notXml },
        { "declaration inside the root", "<r><!ELEMENT r ANY></r>", Verdict::notXml },
        { "unknown entity", "<r a=\"&e;\"/>", Verdict::badReference },
        { "entity in capitals (JUCE read it)", "<r>&AMP;</r>", Verdict::badReference },
        { "entity naming markup", "<r>&<a><a>;</r>", Verdict::notXml },
        { "ampersand flood", hostilexml::ampersandFlood (big), Verdict::notXml },
        { "character 0", "<r>&#0;</r>", Verdict::badReference },
        { "surrogate reference", "<r>&#xD800;</r>", Verdict::badReference },
        { "beyond Unicode", "<r>&#x110000;</r>", Verdict::badReference },
        { "number without digits", "<r>&#;</r>", Verdict::notXml },
        { "stray lead byte hiding a quote", bytes ("<r a=\"\xe2\"/><x y=\"\"/>"), Verdict::badEncoding },
        { "lead byte at the end", bytes ("<r/>\xf0"), Verdict::badEncoding },
        { "lone continuation byte", bytes ("<r>\x80</r>"), Verdict::badEncoding },
        { "overlong slash", bytes ("<r>\xc0\xaf</r>"), Verdict::badEncoding },
        { "overlong three bytes", bytes ("<r>\xe0\x80\xbc</r>"), Verdict::badEncoding },
        { "encoded surrogate", bytes ("<r>\xed\xa0\x80</r>"), Verdict::badEncoding },
        { "beyond U+10FFFF", bytes ("<r>\xf4\x90\x80\x80</r>"), Verdict::badEncoding },
        { "five-byte form", bytes ("<r>\xf8\x88\x80\x80\x80</r>"), Verdict::badEncoding },
        { "deep nesting", hostilexml::deepNesting (big), Verdict::tooDeep },
        { "65 levels", juce::String::repeatedString ("<a>", 65) + juce::String::repeatedString ("</a>", 65), Verdict::tooDeep },
        { "nesting after an unquoted value", hostilexml::unquotedThenDeep (big), Verdict::notXml },
        { "too large", juce::String::repeatedString ("x", (int) textLimit + 1), Verdict::tooLarge },
        { "one attribute many times", hostilexml::manyAttributes (big), Verdict::notXml },
        { "too many attributes", "<r>" + juce::String::repeatedString ("<a b='' c='' d='' e=''/>", 2000) + "</r>", Verdict::tooLarge },
        { "too many attributes on one element", distinctAttributes (1025), Verdict::tooLarge },
        { "too many elements", "<r>" + juce::String::repeatedString ("<a/>", 10001) + "</r>", Verdict::tooLarge },
        { "too many texts", "<r>" + juce::String::repeatedString ("x<a/>", 5001) + "</r>", Verdict::tooLarge },
        { "attribute name beyond ASCII (JUCE read another tree)", bytes ("<r Vel\xd0\xb7ocity=\"Off\" b=\"1\"/>"), Verdict::notXml },
        { "element name beyond ASCII", bytes ("<Gr\xc3\xb6\xc3\x9f" "e/>"), Verdict::notXml },
        { "duplicate attribute", "<r a=\"1\" a=\"2\"/>", Verdict::notXml },
        { "unquoted value", "<r a=1/>", Verdict::notXml },
        { "unterminated comment", "<r><!-- </r>", Verdict::notXml },
        { "unterminated CDATA", "<r><![CDATA[ </r>", Verdict::notXml },
        { "markup inside a value", "<r a=\"<b>\"/>", Verdict::notXml },
        { "unclosed root", "<r><a></a>", Verdict::notXml },
        { "mismatched end tag", "<r><a></b></r>", Verdict::notXml },
        { "two roots", "<r/><r/>", Verdict::notXml },
        { "trailing words after the root", "<r/>words", Verdict::notXml },
        { "space before the declaration", " <?xml version=\"1.0\"?><r/>", Verdict::notXml },
        { "no root", "just words", Verdict::notXml },
        { "empty", "", Verdict::notXml },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts after the text exists and stops before the checks, so neither the table nor a
        // failure message adds to the peak.
        testsupport::RealtimeGuard guard;
        // The limits are the bytes, the depth and the number of parts. A depth of 64 is what the
        // case with 65 levels exceeds by one.
        const auto result = ExternalXml::parse (c.text, { textLimit, 64, 10000 });
        const auto counts = guard.stop();
        EXPECT_EQ (result.verdict, c.expected);
        // A refused text leaves no partial tree behind, so a caller may test the verdict or the
        // root.
        EXPECT_EQ (result.root, nullptr);
        EXPECT_LT (counts.peakBytes, heldLimit);
    }
}

// JUCE's parser looped for good on text after a processing instruction inside an
// element, and the earlier scan let such a settings file through.
TEST (ExternalXmlTest, TextAfterAnInstructionIsRead)
{
    const auto result = ExternalXml::parse ("<r>a<?pi x?>b<?pi?> <?pi?>c</r>", { textLimit });
    ASSERT_EQ (result.verdict, Verdict::accepted);
    // The instructions split the text into a, b and c. The single space between two of them gives
    // no child of its own, just as blank text between elements gives none.
    ASSERT_EQ (result.root->getNumChildElements(), 3);
    EXPECT_EQ (result.root->getAllSubText(), "abc");
}

// A million nested elements in 3 MB ended every load of the plug-in on the stack.
TEST (ExternalXmlTest, AMillionNestedElementsAreRefusedWithoutRecursion)
{
    // Three bytes a million times are 3,000,000, below the 4 MiB allowed here, so the depth must
    // end the parse and not the size. No tag is closed either, but the depth is noticed long
    // before the end of the text.
    const auto text = juce::String::repeatedString ("<a>", 1000000);
    const auto result = ExternalXml::parse (text, { 4 * 1024 * 1024 });
    EXPECT_EQ (result.verdict, Verdict::tooDeep);
    EXPECT_EQ (result.root, nullptr);
}

TEST (ExternalXmlTest, BytesAreReadAsTheyStand)
{
    const char valid[] = "<r a=\"\xc3\xa9\"/>";
    // The size leaves out the NUL that ends the literal, because this overload reads exactly the
    // bytes it is given and a NUL is not allowed in XML.
    const auto result = ExternalXml::parse (valid, sizeof (valid) - 1, { textLimit });
    ASSERT_EQ (result.verdict, Verdict::accepted);
    EXPECT_EQ (result.root->getStringAttribute ("a"), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));

    // A byte-order mark, as editors save it.
    const char marked[] = "\xef\xbb\xbf<r/>";
    EXPECT_EQ (ExternalXml::parse (marked, sizeof (marked) - 1, { textLimit }).verdict, Verdict::accepted);
    // A second mark is a character before the root, which JUCE refuses.
    const char twice[] = "\xef\xbb\xbf\xef\xbb\xbf<r/>";
    EXPECT_EQ (ExternalXml::parse (twice, sizeof (twice) - 1, { textLimit }).verdict, Verdict::notXml);

    // A NUL ends a string but not bytes.
    const char withNul[] = "<r/>\0<x>";
    EXPECT_EQ (ExternalXml::parse (withNul, sizeof (withNul) - 1, { textLimit }).verdict, Verdict::notXml);
    // A null pointer with size 0 counts as empty input and gets the same verdict as an empty
    // string.
    EXPECT_EQ (ExternalXml::parse (nullptr, 0, { textLimit }).verdict, Verdict::notXml);
    // The same valid text as above, 11 bytes against a limit of 4.
    EXPECT_EQ (ExternalXml::parse (valid, sizeof (valid) - 1, { 4 }).verdict, Verdict::tooLarge);

    // The clipboard's UTF8_STRING arrives byte for byte (String::fromUTF8): the fault
    // must still be seen in the string.
    const char stray[] = "<r a=\"\xe2\"/>";
    EXPECT_EQ (ExternalXml::parse (juce::String::fromUTF8 (stray, (int) sizeof (stray) - 1), { textLimit }).verdict,
               Verdict::badEncoding);
}

// The tree holds what expat decoded, nothing read again from the bytes: literal white
// space in a value is a space and line ends are XML's, where JUCE's parser keeps them, and
// a character reference is read whatever its length (JUCE's misreads more than 12 digits).
TEST (ExternalXmlTest, ValuesAndTextsAreWhatExpatDecoded)
{
    const auto result = ExternalXml::parse (bytes ("<r a=\"line 1\nline 2\ttab\r\nend\rcr\" b=\"&#10;&#9;&#13;\">"
                                                   "&#0000000000065;&#x000000000042;<![CDATA[a\r\nb\rc]]></r>"),
                                            { textLimit });
    ASSERT_EQ (result.verdict, Verdict::accepted);
    // A line end becomes one line feed before white space in a value turns into spaces, so the
    // pair \r\n gives one space and not two.
    EXPECT_EQ (result.root->getStringAttribute ("a"), "line 1 line 2 tab end cr");
    // Written as references, the same characters are kept as they are.
    EXPECT_EQ (result.root->getStringAttribute ("b"), "\n\t\r");
    // The CDATA section stays a text of its own and is not joined to the references before it.
    // Those are decimal 65 and hexadecimal 42, A and B, behind leading zeros.
    ASSERT_EQ (result.root->getNumChildElements(), 2);
    EXPECT_EQ (result.root->getChildElement (0)->getText(), "AB");
    EXPECT_EQ (result.root->getChildElement (1)->getText(), "a\nb\nc");
}

// Outside XML is UTF-8 alone. expat takes UTF-16 from a text's first bytes whatever it was
// asked for, and the tree was then read again from the bytes as UTF-8: this settings file
// in UTF-16 without a byte-order mark ended every load of the plug-in (std::out_of_range).
TEST (ExternalXmlTest, EveryOtherEncodingIsRefused)
{
    const auto settings = hostilexml::settingsText();
    const juce::String declaredUtf16 ("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>");
    auto cases = hostilexml::inOtherEncodings (settings);
    // These add the declared name to the question. Three of them are plain ASCII bytes that would
    // read the same as UTF-8, yet the name in the declaration is enough to refuse them.
    cases.insert (cases.end(), {
        { "UTF-16 declared in UTF-16", hostilexml::encoded (declaredUtf16, 2, false, true) },
        { "UTF-16 declared", declaredUtf16.toStdString() },
        { "Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"x\"/>" },
        { "ASCII declared", "<?xml version='1.0' encoding='US-ASCII'?><r/>" },
    });
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (ExternalXml::parse (text.data(), text.size(), { textLimit }).verdict, Verdict::badEncoding);
    }
    EXPECT_EQ (ExternalXml::describe (Verdict::badEncoding), "is not in UTF-8, the one text encoding read");

    // A file in UTF-16 with its byte-order mark, once read as its UTF-8 equivalent.
    const juce::TemporaryFile file;
    const auto utf16 = hostilexml::encoded (settings, 2, false, true);
    ASSERT_TRUE (file.getFile().replaceWithData (utf16.data(), utf16.size()));
    EXPECT_EQ (ExternalXml::parseFile (file.getFile(), { textLimit }).verdict, Verdict::badEncoding);

    // The counterpart that must pass: the mark and the declaration both say UTF-8, and a character
    // of three bytes comes back whole.
    const auto utf8 = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + settings.toStdString();
    const auto result = ExternalXml::parse (utf8.data(), utf8.size(), { textLimit });
    ASSERT_EQ (result.verdict, Verdict::accepted);
    EXPECT_EQ (result.root->getChildElement (0)->getStringAttribute ("always_highest_quality"), bytes ("\xe2\x99\x81"));
}

// expat gathers every attribute of a start tag before it reports the element: what it
// allocates is held to a few times the text, so a million attributes on one element end
// the parse there (they took 95 MB), while one value the size of the text still reads.
TEST (ExternalXmlTest, ExpatsMemoryIsHeldToAFewTimesTheText)
{
    // Comes to about 10.9 MB, well below the 64 MiB allowed in the parse. The verdict tooLarge
    // therefore cannot come from the size of the text.
    std::string many ("<r");
    for (int i = 0; i < 1000000; ++i)
        many += " a" + std::to_string (i) + "=\"\"";
    many += "/>";
    // One value of 4 MiB and one byte. It shows that the bound on memory grows with the text and
    // does not refuse a single long value.
    const std::string oneValue = "<r a=\"" + std::string ((4 << 20) + 1, 'x') + "\"/>";
    const std::pair<const std::string*, Verdict> cases[] { { &many, Verdict::tooLarge },
                                                           { &oneValue, Verdict::accepted } };
    for (const auto& [text, expected] : cases)
    {
        testsupport::RealtimeGuard guard;
        const auto result = ExternalXml::parse (text->data(), text->size(), { 64 * 1024 * 1024 });
        const auto counts = guard.stop();
        EXPECT_EQ (result.verdict, expected);
        // For the million attributes the bound is about 65 MB, less than the 95 MB they once took.
        // For the single value it is about 25 MB.
        EXPECT_LT (counts.peakBytes, 6 * (std::int64_t) text->size());
    }
}

// Valid texts mutated and spliced with hostile fragments: the reader never crashes, never
// holds more than a few MiB, and what it accepts stays within its limits.
TEST (ExternalXmlTest, MutatedTextsStayWithinTheLimits)
{
    const auto corpus = validTexts();
    // The seed is fixed, so each run makes the same mutations and a failure can be repeated.
    juce::Random random (51);
    int accepted = 0;
    for (int i = 0; i < 6000; ++i)
    {
        // The index walks through the six texts in turn, so each is mutated 1000 times.
        const auto text = hostilexml::mutate (corpus[(size_t) i % corpus.size()], random, (size_t) textLimit);
        testsupport::RealtimeGuard guard;
        const auto result = ExternalXml::parse (text, { textLimit });
        const auto counts = guard.stop();
        ASSERT_LT (counts.peakBytes, heldLimit) << text;
        // Holds in both directions: no tree without acceptance and no acceptance without a tree.
        ASSERT_EQ (result.root != nullptr, result.verdict == Verdict::accepted);
        if (result.root == nullptr)
            continue;
        ++accepted;
        ASSERT_LE (hostilexml::depthOf (*result.root), 64) << text;
    }
    // If nearly all mutations were refused, the depth check above would have next to nothing to
    // look at and would pass for no reason.
    EXPECT_GT (accepted, 100) << "the mutations keep some texts valid";
}

TEST (ExternalXmlTest, MutatedStateChunksStayWithinTheLimits)
{
    const auto corpus = validTexts();
    juce::Random random (5151);
    for (int i = 0; i < 3000; ++i)
    {
        // Takes entries 2 and 3 by turns, the state without and with an XML declaration.
        const auto text = hostilexml::mutate (corpus[2 + (size_t) i % 2], random, (size_t) textLimit);
        juce::MemoryOutputStream chunk;
        chunk.writeInt ((int) StateChunk::magic);
        // The length includes the zero byte written after the text, hence the + 1. Both have to
        // change together, or the header no longer matches the bytes that follow.
        chunk.writeInt ((int) text.getNumBytesAsUTF8() + 1);
        chunk << text;
        chunk.writeByte (0);

        testsupport::RealtimeGuard guard;
        const auto root = StateChunk::read (chunk.getData(), (int) chunk.getDataSize());
        // The bound is raised by the size of the chunk, which leaves room for one copy of its
        // bytes.
        ASSERT_LT (guard.stop().peakBytes, heldLimit + (std::int64_t) chunk.getDataSize()) << text;
        // A null root is a valid outcome here, as many mutations are refused. What the test asks
        // is that memory stays bounded and that a tree, if there is one, is no deeper than 64.
        if (root != nullptr)
        {
            ASSERT_LE (hostilexml::depthOf (*root), 64) << text;
        }
    }
}
} // namespace
