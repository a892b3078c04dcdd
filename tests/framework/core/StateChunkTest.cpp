/*
 * Checks how a processor's state becomes a binary chunk and comes back. The fixture fills a source
 * processor with values that differ from a fresh one; tests save it, restore the block into a
 * second processor and compare values, change flags and product XML. Hand-built chunks cover what
 * a save would not produce, such as wrong lengths, broken XML and oversized text. For refused
 * input the tests compare a snapshot taken before with one taken after, because a refusal must
 * leave the processor exactly as it was.
 */
#include <cstring>
#include <optional>

#include <gtest/gtest.h>

#include "framework/core/StateChunk.h"
#include "TestProcessor.h"

using namespace testprocessor;

namespace
{
// Skips the eight header bytes (magic and length) and leaves out the closing zero, which makes
// nine bytes that are not text. The block must have at least that many.
juce::String chunkText (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

// A chunk with the given text and length field (by default the true one).
juce::MemoryBlock makeChunk (const juce::String& text, juce::uint32 magic = StateChunk::magic,
                             std::optional<int> length = {})
{
    // Lays the chunk out by hand: magic, length, text, zero byte. writeInt() is little-endian, as
    // the header needs, and streaming a String adds no terminator, so the zero has to be written
    // separately.
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    // The length counts UTF-8 bytes without the closing zero. A given length replaces it but
    // leaves the text alone, so the field can contradict the data.
    out.writeInt (length.value_or ((int) text.getNumBytesAsUTF8()));
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The attributes go in unescaped, so the caller must pass text that is already valid inside a tag.
// The default tag is the root name the test processor accepts.
juce::String rootWith (const juce::String& attributes, const juce::String& tag = "TestProduct")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + tag + " " + attributes + "/>";
}

// Everything a restore may change.
struct Snapshot
{
    std::vector<double> values, defaults;
    // One flag per parameter: whether a change bit is set, not which one.
    std::vector<bool> changed;
    StringStateMap strings;
    juce::String properties;
    std::uint32_t reasons;

    bool operator== (const Snapshot& o) const
    {
        return values == o.values && defaults == o.defaults && changed == o.changed && strings == o.strings
               && properties == o.properties && reasons == o.reasons;
    }
};

Snapshot snapshot (TestProcessor& processor)
{
    Snapshot s;
    for (int i = 0; i < parameterCount; ++i)
    {
        s.values.push_back (processor.parameter (i).getValue());
        s.defaults.push_back (processor.parameter (i).getDefaultValue());
        // Tests the bits instead of consuming them, so that taking a snapshot does not alter what
        // it records.
        s.changed.push_back (processor.parameter (i).testChangeBits (~0u));
    }
    s.strings = processor.controller.getManager().currentStrings;
    // Comparing the serialised XML also covers child elements and the order of attributes.
    s.properties = processor.stateProperties.toString();
    s.reasons = processor.controller.changeReasons;
    return s;
}

class StateChunkTest : public testing::Test
{
protected:
    // A product that has placed its own state and changed every parameter.
    void SetUp() override
    {
        // "Tone" is also the name of a parameter, so this stale attribute gives the merge on
        // saving a collision to resolve. The nested child shows that deeper product state travels
        // along.
        source.stateProperties.setAttribute ("side_count", 2);
        source.stateProperties.setAttribute ("Tone", "stale");
        source.stateProperties.createNewChildElement ("disc_sides")->createNewChildElement ("side_entry");
        // These are normalised values from 0 to 1, unlike the plain ones setValue() takes: 0.25 of
        // the gain is saved as "-12.0", and 0.7 of the tone as "7.0".
        source.controller.setParameterValue (gain, 0.25f);
        source.controller.setParameterValue (cutoff, 0.5f);
        source.controller.setParameterValue (quality, 0.0f);
        source.controller.setParameterValue (enable, 0.0f);
        source.controller.setParameterValue (position, 0.5f);
        source.controller.setParameterValue (bypass, 1.0f);
        source.controller.setParameterValue (tone, 0.7f);
        source.controller.setStringStates ({ { "markers", "0:00:01.500 0:00:02.000" } }, false);
    }

    // Changing a parameter leaves change bits and reasons behind. Clearing them first means that
    // whatever is set afterwards came from the restore under test.
    void clearChangeBits (TestProcessor& processor)
    {
        for (int i = 0; i < parameterCount; ++i)
            processor.parameter (i).consumeChangeBits (~0u);
        processor.controller.changeReasons = 0;
    }

    // GoogleTest builds a new fixture for each test, so changes made to this processor do not
    // reach the next one.
    TestProcessor source;
};
} // namespace

// Not bypassed, as a fresh instance: a bypassed state has the host's private data after it.
TEST_F (StateChunkTest, ChunkIsJuceBinaryXmlOnOneLine)
{
    source.controller.setParameterValue (bypass, 0.0f);
    const auto block = saveState (source);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // Must hold before the header and the last byte are read, and keeps the subtraction below from
    // wrapping around.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The nine bytes beyond the text are four of magic, four of length and the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = chunkText (block);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TestProduct "));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
}

// A name pasted with control characters was written as references XML does not allow, and
// the state the product had just written was refused when the host restored it: characters
// XML cannot hold are dropped where they are written, the rest of the text kept.
TEST_F (StateChunkTest, WhatIsWrittenIsReadAgain)
{
    // Mixes what XML 1.0 excludes (the control characters 01, 0C and 1B, and U+FFFE) with what it
    // allows: tab, line feed, carriage return and characters of three and four UTF-8 bytes. Those
    // need CharPointer_UTF8, since a plain literal is taken as ASCII.
    const auto name = juce::String ("Side\x01 A\x0c\x1b") + juce::String::charToString (0xfffe)
                      + juce::String (juce::CharPointer_UTF8 (" \xe2\x99\x81\t\n\r\xf0\x9f\x8e\xb5"));
    source.stateProperties.setAttribute ("projectName", name);
    // Line ends are taken out for the element text, so here the attribute alone has to carry them
    // through.
    source.stateProperties.createNewChildElement ("note")->addTextElement (name.removeCharacters ("\n\r"));
    TestProcessor restored;
    const auto block = saveState (source);
    ASSERT_TRUE (restored.restoreState (block.getData(), (int) block.getSize()));
    const auto kept = juce::String (juce::CharPointer_UTF8 ("Side A \xe2\x99\x81\t\n\r\xf0\x9f\x8e\xb5"));
    EXPECT_EQ (restored.stateProperties.getStringAttribute ("projectName"), kept);
    EXPECT_EQ (restored.stateProperties.getChildByName ("note")->getAllSubText(), kept.removeCharacters ("\n\r"));
    EXPECT_EQ (source.stateProperties.getStringAttribute ("projectName"), name) << "the state itself is left as it is";
}

TEST_F (StateChunkTest, RootMergesProductStateWithParametersAndStringStates)
{
    // The pointer comes from one save and the size from another. That works because both temporary
    // blocks live until the end of the full expression and saving an unchanged state gives the
    // same size again.
    const auto root = StateChunk::read (saveState (source).getData(), (int) saveState (source).getSize());
    ASSERT_NE (root, nullptr);

    // Product attributes first; a parameter of the same name is replaced in place.
    EXPECT_EQ (root->getAttributeName (0), "side_count");
    EXPECT_EQ (root->getAttributeName (1), "Tone");
    // 0.7 on the tone's range has replaced "stale", while the attribute kept its second place.
    EXPECT_EQ (root->getStringAttribute ("Tone"), "7.0");
    EXPECT_EQ (root->getStringAttribute ("Gain"), "-12.0");
    EXPECT_EQ (root->getStringAttribute ("Quality"), "Eco");
    EXPECT_EQ (root->getStringAttribute ("markers"), "0:00:01.500 0:00:02.000");
    EXPECT_FALSE (root->hasAttribute ("Position"));
    EXPECT_FALSE (root->hasAttribute ("Bypass"));
    EXPECT_EQ (root->getChildByName ("logical"), nullptr);
    // The next line follows this pointer, so a missing child has to end the test here.
    ASSERT_NE (root->getChildByName ("disc_sides"), nullptr);
    EXPECT_NE (root->getChildByName ("disc_sides")->getChildByName ("side_entry"), nullptr);
}

TEST_F (StateChunkTest, RestoreIntoANewInstanceGivesTheSavedValues)
{
    const auto block = saveState (source);
    TestProcessor restored;
    clearChangeBits (restored);

    ASSERT_TRUE (restored.restoreState (block.getData(), (int) block.getSize()));

    // Values are compared as texts because the chunk stores them as texts, which may hold fewer
    // digits than the source's number.
    for (int index : { gain, cutoff, enable, tone })
    {
        EXPECT_EQ (restored.parameter (index).getValueText(), source.parameter (index).getValueText()) << index;
        EXPECT_TRUE (restored.parameter (index).testChangeBits (Parameter::dspChange)) << index;
    }

    // Not restored (0x100) and neither written nor restored (0x400); the bypass, kept out
    // of the XML, comes back from the host's private data after it.
    EXPECT_DOUBLE_EQ (restored.parameter (quality).getValue(), 1.0);
    EXPECT_DOUBLE_EQ (restored.parameter (position).getValue(), 0.0);
    EXPECT_DOUBLE_EQ (restored.parameter (bypass).getValue(), 1.0);

    EXPECT_EQ (restored.controller.getStringState ("markers"), "0:00:01.500 0:00:02.000");
    // Masks out the one reason of interest, as others may be set beside it.
    EXPECT_EQ (restored.controller.changeReasons & ParamController::hostStateRestored,
               (std::uint32_t) ParamController::hostStateRestored);

    // The product's state keeps its own tag; the root name "TestProduct" belongs to the chunk
    // alone.
    EXPECT_EQ (restored.stateProperties.getTagName(), "param");
    EXPECT_EQ (restored.stateProperties.getIntAttribute ("side_count"), 2);
    EXPECT_NE (restored.stateProperties.getChildByName ("disc_sides"), nullptr);
}

TEST_F (StateChunkTest, SaveRestoreSaveIsByteIdentical)
{
    const auto first = saveState (source);
    TestProcessor restored;
    // Quality is written but not restored. Without this copy the second save would hold the new
    // instance's own value and the blocks would differ. Position needs no such help, since it is
    // not written at all.
    restored.parameter (quality).setValue (true, source.parameter (quality).getValue()); // never restored
    ASSERT_TRUE (restored.restoreState (first.getData(), (int) first.getSize()));
    EXPECT_EQ (saveState (restored), first) << chunkText (saveState (restored)) << "\n" << chunkText (first);
}

// Text before a child element made the next save hand JUCE's writer a null line end (a
// crash). Text beside elements is dropped; text alone in an element is kept.
TEST_F (StateChunkTest, AChunkWithTextBesideElementsSavesAgain)
{
    // Has loose text at two depths: "before" and "after" in the root, "x" and "y" around inner.
    // There is no XML declaration, and the chunk is still read.
    const auto block = makeChunk ("<TestProduct Tone=\"2.5\">before<kept>only text</kept>"
                                  "<outer>x<inner><leaf/></inner>y</outer>after</TestProduct>");
    TestProcessor restored;
    ASSERT_TRUE (restored.restoreState (block.getData(), (int) block.getSize()));
    const auto saved = saveState (restored);

    const auto root = StateChunk::read (saved.getData(), (int) saved.getSize());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getChildByName ("kept")->getAllSubText(), "only text");
    EXPECT_EQ (root->getChildByName ("outer")->getNumChildElements(), 1);
    EXPECT_NE (root->getChildByName ("outer")->getChildByName ("inner")->getChildByName ("leaf"), nullptr);
    // Collects the text of the whole tree, so this one comparison shows that all four loose pieces
    // are gone.
    EXPECT_EQ (root->getAllSubText(), "only text");

    // A second round shows that the cleaned state is stable: restoring and saving it again gives
    // the same bytes.
    TestProcessor again;
    ASSERT_TRUE (again.restoreState (saved.getData(), (int) saved.getSize()));
    EXPECT_EQ (saveState (again), saved);
}

TEST_F (StateChunkTest, UnreadableAndNonFiniteValuesKeepTheirParameter)
{
    TestProcessor restored;
    // Known values are set first, so that a parameter left alone can be told from one that was
    // overwritten.
    restored.parameter (gain).setValue (true, 3.0);
    restored.parameter (cutoff).setValue (true, 500.0);
    restored.parameter (enable).setValue (true, 0.0);

    // 1e999 exceeds a double's range, "nan" is not finite and "Maybe" is no text of the switch.
    // None of them makes the restore fail, and the readable Tone beside them is still applied.
    const auto block = makeChunk (rootWith ("Gain=\"1e999\" Cutoff=\"nan\" Enable=\"Maybe\" Tone=\"2.5\""));
    ASSERT_TRUE (restored.restoreState (block.getData(), (int) block.getSize()));

    EXPECT_DOUBLE_EQ (restored.parameter (gain).getValue(), 3.0);
    EXPECT_DOUBLE_EQ (restored.parameter (cutoff).getValue(), 500.0);
    EXPECT_DOUBLE_EQ (restored.parameter (enable).getValue(), 0.0);
    EXPECT_DOUBLE_EQ (restored.parameter (tone).getValue(), 2.5);
}

TEST_F (StateChunkTest, AValueForAnUnstoredParameterIsIgnored)
{
    TestProcessor restored;
    // A chunk built by hand has no private data of the host behind it, so nothing else could
    // switch the bypass on. Both values stay those of a new instance.
    const auto block = makeChunk (rootWith ("Position=\"30\" Bypass=\"On\""));
    ASSERT_TRUE (restored.restoreState (block.getData(), (int) block.getSize()));
    EXPECT_DOUBLE_EQ (restored.parameter (position).getValue(), 0.0);
    EXPECT_DOUBLE_EQ (restored.parameter (bypass).getValue(), 0.0);
}

TEST_F (StateChunkTest, ALengthBeyondTheBlockReadsWhatIsThere)
{
    const auto text = rootWith ("Tone=\"4.0\"");
    // Claims 100000 bytes for a text far shorter. The read has to be bounded by the block's size,
    // not by the field.
    auto block = makeChunk (text, StateChunk::magic, 100000);
    TestProcessor restored;
    ASSERT_TRUE (restored.restoreState (block.getData(), (int) block.getSize()));
    EXPECT_DOUBLE_EQ (restored.parameter (tone).getValue(), 4.0);
}

// The text of a host's block is refused unread beyond the cap (a valid state here).
TEST_F (StateChunkTest, ATextBeyondTheCapIsRefusedUnread)
{
    const std::string head = "<TestProduct Tone=\"4.0\" filler=\"", tail = "\"/>";
    std::string text (head);
    // Pads with "x" so that head, filler and tail together come to maxTextBytes + 1, a single byte
    // over the cap. The length field tells the truth and the XML is well formed, which leaves the
    // size as the one reason to refuse.
    text.resize ((size_t) StateChunk::maxTextBytes + 1 - tail.size(), 'x');
    text += tail;
    juce::MemoryOutputStream out;
    out.writeInt ((int) StateChunk::magic);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    // A null result stands for a refusal.
    EXPECT_EQ (StateChunk::read (out.getData(), (int) out.getDataSize()), nullptr);
}

namespace
{
struct MalformedCase
{
    const char* name;
    juce::MemoryBlock block;
};

std::vector<MalformedCase> malformedChunks()
{
    // These values differ from the source's (Tone 7.0, side_count 2, two marker times), so a chunk
    // applied in part before its refusal would show in the snapshot.
    const auto valid = rootWith ("Tone=\"1.0\" markers=\"x\" side_count=\"9\"");
    auto cut = makeChunk (valid);
    // Keeps just the magic and the length field, which then announces text that is not there.
    cut.setSize (8);
    // 0xF0 opens a four-byte UTF-8 sequence, but 0x28 cannot continue one. The array has no
    // terminator, so sizeof gives exactly the length of the text.
    const char invalidUtf8[] = { '<', 'T', 'e', 's', 't', 'P', 'r', 'o', 'd', 'u', 'c', 't', ' ',
                                 'T', 'o', 'n', 'e', '=', '"', (char) 0xF0, (char) 0x28, '"', '/', '>' };
    juce::MemoryOutputStream badText;
    // Written byte by byte, because makeChunk() takes a juce::String and works out its UTF-8 from
    // that.
    badText.writeInt ((int) StateChunk::magic);
    badText.writeInt ((int) sizeof (invalidUtf8));
    badText.write (invalidUtf8, sizeof (invalidUtf8));

    // The wrong magic is off by one in its lowest byte, so a loose comparison would let it pass.
    // The last two cases aim at recursion: an entity that contains itself, and 100000 open
    // elements.
    return {
        { "empty", {} },
        { "eight bytes", cut },
        { "wrong magic", makeChunk (valid, 0x21324357) },
        { "length 0", makeChunk (valid, StateChunk::magic, 0) },
        { "negative length", makeChunk (valid, StateChunk::magic, -5) },
        { "not XML", makeChunk ("Tone=1.0") },
        { "unterminated quote", makeChunk ("<TestProduct Tone=\"1.0/>") },
        { "mismatched tags", makeChunk ("<TestProduct><a></TestProduct>") },
        { "other root", makeChunk (rootWith ("Tone=\"1.0\"", "OtherProduct")) },
        { "root differs in case", makeChunk (rootWith ("Tone=\"1.0\"", "testproduct")) },
        { "invalid UTF-8", badText.getMemoryBlock() },
        { "self-referencing entity",
          makeChunk ("<!DOCTYPE TestProduct [<!ENTITY x \"a&x;\">]><TestProduct>&x;</TestProduct>") },
        { "deep nesting", makeChunk ("<TestProduct>" + juce::String::repeatedString ("<a>", 100000)) },
    };
}
} // namespace

TEST_F (StateChunkTest, MalformedChunksAreRefusedAndChangeNothing)
{
    for (const auto& c : malformedChunks())
    {
        SCOPED_TRACE (c.name);
        // A bit already set would hide that the restore set it again, so the flags have to be
        // clear before the snapshot.
        clearChangeBits (source);
        const auto before = snapshot (source);

        EXPECT_FALSE (source.restoreState (c.block.getData(), (int) c.block.getSize()));
        // This entry point returns nothing, so the snapshot is the only way to see that it refused
        // the block too. The comparison below covers both calls.
        source.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_TRUE (snapshot (source) == before);
    }
}

// Mutations of a real chunk and random blocks behind a valid header: each is
// either refused and changes nothing, or is a readable state.
TEST_F (StateChunkTest, RandomChunksAreRefusedOrRead)
{
    const auto valid = saveState (source);
    // The fixed seed repeats the same blocks on every run, so a round number in a failure is
    // enough to find its block again.
    juce::Random random (20261212);

    for (int round = 0; round < 1000; ++round)
    {
        juce::MemoryBlock block;

        // Even rounds damage a real chunk, odd rounds start from noise.
        if (round % 2 == 0)
        {
            block = valid;
            // Overwrites one to eight bytes. Positions may repeat and a new byte may equal the old
            // one, so a block can come out unchanged, which is why a successful restore is
            // allowed.
            for (int flips = 1 + random.nextInt (8); --flips >= 0;)
                block[random.nextInt ((int) block.getSize())] = (char) random.nextInt (256);
            // About half of the damaged chunks are also cut, to any length from nothing to the
            // full size.
            if (random.nextBool())
                block.setSize ((size_t) random.nextInt ((int) block.getSize() + 1));
        }
        else
        {
            // 8 to 207 bytes, so there is always room for a header.
            block.setSize ((size_t) (8 + random.nextInt (200)));
            for (size_t i = 0; i < block.getSize(); ++i)
                block[i] = (char) random.nextInt (256);
            // Random bytes would almost never match the magic; giving it to half the blocks takes
            // them on to the length and text checks.
            if (random.nextBool())
                std::memcpy (block.getData(), "VC2!", 4);
        }

        // The source carries over whatever an earlier round restored, so flags and snapshot are
        // renewed in each round.
        clearChangeBits (source);
        const auto before = snapshot (source);

        // An accepted block has no expected values; for it the test only asks that the restore
        // returns.
        if (! source.restoreState (block.getData(), (int) block.getSize()))
        {
            EXPECT_TRUE (snapshot (source) == before) << "round " << round;
        }
    }
}
