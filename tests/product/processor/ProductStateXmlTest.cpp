/*
 * Tests how a project is written to a state chunk and read back, from single encoded blocks up to
 * the largest project. Most tests save a processor, edit the XML between rootOf and chunkOf,
 * restore the result and look at the sides, settings and recorded data. Comparing two saves byte
 * for byte is the main check, with direct comparisons where equal bytes would not prove enough.
 * Processors that take part in comparisons of recorded data are prepared at the same sample rate.
 */
#include <gtest/gtest.h>

#include "framework/core/StateChunk.h"
#include "product/processor/ProductStateXml.h"
#include "tests/product/processor/ProcessorTestSupport.h"

using namespace processortest;

namespace
{
constexpr double fs = 44100.0;

juce::MemoryBlock saved (VmrGravoraVeAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (VmrGravoraVeAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// Gives null for a chunk that cannot be read, so tests that expect a refusal can use it too.
std::unique_ptr<juce::XmlElement> rootOf (const juce::MemoryBlock& block)
{
    return StateChunk::read (block.getData(), (int) block.getSize());
}

// The way back from rootOf: wraps edited XML in a proper chunk, so a test fails on the contents
// and not on the wrapping.
juce::MemoryBlock chunkOf (const juce::XmlElement& root)
{
    juce::MemoryBlock block;
    StateChunk::write (root, block);
    return block;
}

// Two sides with markers and recorded audio, changed parameters and a name.
void makeProject (VmrGravoraVeAudioProcessor& p)
{
    // The order of these calls decides which side gets what. The range and the first markers
    // belong to side 0 because they are set before side 1 is added and selected; the speed and the
    // single marker after that belong to side 1, which stays selected.
    setNormalised (p, ProductParameters::LatheGain, 0.8f);
    setNormalised (p, ProductParameters::PickupCrackleAmount, 0.3f);
    command (p, ProcessorCommandId::SetProjectRange, range (0.0, 30.0));
    p.controller.setStringStates ({ { "markers", "0:00:05.250 0:00:12.000" } }, false);
    command (p, ProcessorCommandId::AddSide, 40.0);
    command (p, ProcessorCommandId::SelectSide, 1);
    // A quarter of the range 0 to 4 is choice 1, so the two sides differ in speed.
    setNormalised (p, ProductParameters::DiscSpeedRPM, 0.25f);
    p.controller.setStringStates ({ { "markers", "0:00:03.001" } }, false);
    command (p, ProcessorCommandId::SetProjectName, "Side project");
    recordSide (p, 0);
    recordSide (p, 1);
}

// Gives each test a new processor, already prepared at fs. The member is constructed before the
// constructor's body runs, so prepareAt gets a complete object.
class ProductStateXmlTest : public testing::Test
{
protected:
    ProductStateXmlTest() { prepareAt (p, fs); }
    VmrGravoraVeAudioProcessor p;
};
} // namespace

// A block is its size in bytes, a dot and base64 text. Anything whose size and text disagree must
// decode to nothing, so that a false size never decides how much is read.
TEST (ProductStateXmlBlocks, SizePrefixMustMatchTheText)
{
    // The length is passed explicitly, as the data is bytes and not a terminated string.
    juce::MemoryBlock data ("\x01\x02\x03\x04\x05", 5);
    const auto text = ProductStateXml::encodeBlock (data);
    EXPECT_EQ (ProductStateXml::decodeBlock (text), data);
    EXPECT_EQ (ProductStateXml::encodeBlock ({}), "0.");
    EXPECT_EQ (ProductStateXml::decodeBlock ("0.").getSize(), 0u);

    // Each character carries 6 bits, rounded up: 4 bytes need 6 characters, 5 need 7 and 6 need 8.
    // The first entry puts a 6 before the seven characters of a 5-byte block; 4294967296 is 2 to
    // the power 32 and would become 0 in 32 bits.
    const juce::String refused[] { "6." + text.fromFirstOccurrenceOf (".", false, false),
                            "4.AAAAAAA",  // 4 bytes are 6 characters
                            "5.AAAAAA",   // a character short
                            "99999999999.AAAA",
                            "4294967296.A",
                            "-4.AAAAAA",
                            " 4.AAAAAA",
                            "4.AAA AAA",
                            "4.AAA-AAA",
                            "AAAAAA",
                            "" };
    // A refused text and a valid empty block give the same result, an empty block, so a caller
    // cannot tell them apart.
    for (const auto& t : refused)
        EXPECT_EQ (ProductStateXml::decodeBlock (t).getSize(), 0u) << t;
}

// Reading skips leading spaces, accepts a sign and stops at the first character that is not a
// digit, so "1e9" gives 1. No digits give 0, and a number outside the limits becomes the nearer
// limit without wrapping round.
TEST (ProductStateXmlBlocks, LeadingIntegersReadAsAtoiAndClamp)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    const Case cases[] { { "12abc", 12 }, { "  7", 7 }, { "+3", 3 }, { "-4", -4 }, { "", 0 }, { "x1", 0 },
                         { "99999999999999999999999", 100 }, { "-99999999999999999999", -10 }, { "1e9", 1 } };
    for (const auto& c : cases)
        EXPECT_EQ (ProductStateXml::readLeadingInteger (c.text, -10, 100), c.expected) << c.text;
}

// An instance with nothing recorded still writes one explicit side, numbered 0, rather than
// falling back to the implicit one.
TEST_F (ProductStateXmlTest, AFreshInstanceRestoresIntoAnother)
{
    command (p, ProcessorCommandId::SetProjectName, "Fresh");
    const auto block = saved (p);
    const auto root = rootOf (block);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("side_count"), "1");
    const auto* discSides = root->getChildByName ("disc_sides");
    ASSERT_NE (discSides, nullptr);
    ASSERT_EQ (discSides->getNumChildElements(), 1);
    EXPECT_EQ (discSides->getChildElement (0)->getStringAttribute ("ActiveDiscSide"), "0");

    // Not prepared, so restoring must also work before a sample rate is known.
    VmrGravoraVeAudioProcessor q;
    restore (q, block);
    EXPECT_EQ (q.seed, p.seed);
    EXPECT_EQ (q.projectName, "Fresh");
    EXPECT_EQ (q.sides.discSides.size(), 1u);
}

// Covers saving and restoring when neither has been preceded by a prepare.
TEST (ProductStateXmlFresh, AnUnpreparedInstanceSavesWhatItRestores)
{
    VmrGravoraVeAudioProcessor fresh;
    const auto first = saved (fresh);
    restore (fresh, first);
    EXPECT_EQ (saved (fresh), first);
}

TEST_F (ProductStateXmlTest, AProjectRoundTripsByteForByte)
{
    makeProject (p);
    const auto first = saved (p);

    VmrGravoraVeAudioProcessor q;
    // The same rate as p, so that both hold their recorded data on equal terms.
    prepareAt (q, fs);
    restore (q, first);
    const auto second = saved (q);
    EXPECT_EQ (first, second);

    // Equal bytes would also result if both saves left out the same thing, so the restored values
    // are compared with the project itself.
    ASSERT_EQ (q.sides.discSides.size(), 2u);
    EXPECT_EQ (q.sides.selectedSide.load(), 1);
    EXPECT_EQ (q.projectName, "Side project");
    EXPECT_EQ (q.seed, p.seed);
    EXPECT_EQ (q.sides.discSides[0].markers, (MarkerSet { 5.25, 12.0 }));
    EXPECT_EQ (q.sides.discSides[1].markers, MarkerSet { 3.001 });
    EXPECT_EQ (q.sides.discSides[1].begin, 40.0);
    EXPECT_EQ (q.sides.discSides[1].values, p.sides.discSides[1].values);
    EXPECT_EQ (normalised (q, ProductParameters::DiscSpeedRPM), 0.25f);
    EXPECT_EQ (normalised (q, ProductParameters::PickupCrackleAmount), 0.3f);
    for (int i = 0; i < 2; ++i)
    {
        // Recorded audio and level history are kept apart from the side list, so each side's data
        // is compared separately.
        EXPECT_EQ (q.getCoarseSet (i).copyInput(), p.getCoarseSet (i).copyInput()) << i;
        EXPECT_EQ (q.engine.levelHistories[(std::size_t) i].save(), p.engine.levelHistories[(std::size_t) i].save());
    }
}

// Edits a good state so that several entries are wrong at once, and expects each to be corrected
// or dropped on its own without the whole chunk being refused.
TEST_F (ProductStateXmlTest, SideEntriesAreValidatedBeforeUse)
{
    makeProject (p);
    const auto root = rootOf (saved (p));
    auto* discSides = root->getChildByName ("disc_sides");
    // The copy is handed to disc_sides below, which then owns and deletes it.
    auto* extra = new juce::XmlElement (*discSides->getChildElement (1));
    // The side count stays 2, so number 5 lies outside the sides to be read.
    extra->setAttribute ("ActiveDiscSide", 5);
    extra->setAttribute ("project_begin_time_sec", "0:00:99.000");
    discSides->addChildElement (extra);
    auto* second = discSides->getChildElement (1);
    // The begin becomes 600 s and the end 300 s; the reader raises the end to 600, which leaves an
    // empty side.
    second->setAttribute ("project_begin_time_sec", "0:10:00.000");
    second->setAttribute ("project_end_time_sec", "0:05:00.000");
    second->setAttribute ("DiscSpeedRPM", "fast");
    second->setAttribute ("audio_slots_v1", "999999999.AAAA");
    // With two sides the highest valid index is 1, so 7 is brought down to that.
    root->setAttribute ("side_selected", 7);
    // Too large for 32 bits, so this also shows that the seed is limited rather than wrapped.
    root->setAttribute ("seed", "123456789012");

    restore (p, chunkOf (*root));

    ASSERT_EQ (p.sides.discSides.size(), 2u) << "the entry numbered 5 is ignored";
    EXPECT_EQ (p.sides.discSides[1].begin, 600.0);
    EXPECT_EQ (p.sides.discSides[1].end, 600.0) << "an end before the begin closes the span";
    const auto& speed = p.controller.getManager().getParameter (ProductParameters::DiscSpeedRPM);
    // Text that is no number gives the parameter's default, stored in normalised form like the
    // other side values.
    EXPECT_EQ (p.sides.discSides[1].values[ProductParameters::DiscSpeedRPM],
               speed.valueToNormalised (speed.getDefaultValue()));
    // A span of zero length holds no points, and the block with the false size adds none.
    EXPECT_EQ (p.getCoarseSet (1).getPointCount(), 0);
    EXPECT_EQ (p.sides.selectedSide.load(), 1) << "the last side";
    EXPECT_EQ (p.seed, 9999998);
}

// Shows how side_count and the entries present decide together. Zero, a negative count or empty
// text means the implicit side, as does a missing disc_sides whatever the count says; a count
// above the entries present reads just those.
TEST_F (ProductStateXmlTest, SideCountsChooseTheSidesRead)
{
    makeProject (p);
    struct Case
    {
        const char* sideCount;
        bool keepDiscSides;
        int sides; // 0 = implicit
    };
    const Case cases[] { { "2", true, 2 }, { "1", true, 1 }, { "0", true, 0 }, { "-3", true, 0 },
                         { "", true, 0 },  { "2000000000", true, 2 }, { "2", false, 0 } };
    for (const auto& c : cases)
    {
        auto root = rootOf (saved (p));
        root->setAttribute ("side_count", c.sideCount);
        if (! c.keepDiscSides)
            root->removeChildElement (root->getChildByName ("disc_sides"), true);
        // A new processor for each case, so no sides are left over from the one before.
        VmrGravoraVeAudioProcessor q;
        restore (q, chunkOf (*root));
        EXPECT_EQ (q.sides.implicitSingleSide, c.sides == 0) << c.sideCount;
        EXPECT_EQ ((int) q.sides.discSides.size(), c.sides) << c.sideCount;
        EXPECT_EQ (q.sides.getSideCount(), (int) q.engine.disc.sides.size());
        // The saved selection is side 1 and is limited to the last side read: with one side it
        // becomes 0, with two it stays 1, and the implicit side gives 0.
        const int selected = c.sides == 0 ? 0 : std::min (1, c.sides - 1);
        // The fallback of -1 makes a missing attribute fail even where 0 is expected.
        EXPECT_EQ (q.stateProperties.getIntAttribute ("side_selected", -1), selected);
    }
}

// A state without disc_sides or a seed must still bring back its recorded data, which then belongs
// to the implicit side.
TEST_F (ProductStateXmlTest, AnOldStateIsTheImplicitSideWithItsRecordedData)
{
    command (p, ProcessorCommandId::SetProjectRange, range (0.0, 30.0));
    // Deleting the only side leaves the implicit one, and the state saved from it has no
    // disc_sides element.
    command (p, ProcessorCommandId::DeleteSide, 0);
    p.restoreSide ({}, 0);
    recordSide (p, 0);
    auto root = rootOf (saved (p));
    EXPECT_EQ (root->getChildByName ("disc_sides"), nullptr);
    root->removeAttribute ("seed");

    VmrGravoraVeAudioProcessor q;
    prepareAt (q, fs);
    restore (q, chunkOf (*root));
    EXPECT_TRUE (q.sides.implicitSingleSide);
    // A missing seed reads as 0.
    EXPECT_EQ (q.seed, 0);
    EXPECT_EQ (q.getCoarseSet (0).copyInput(), p.getCoarseSet (0).copyInput());
    EXPECT_EQ (q.engine.levelHistories[0].save(), p.engine.levelHistories[0].save());
}

// Asks for 40 sides of enormous length and expects the number of sides, the length of each and the
// sum of all to be limited.
TEST_F (ProductStateXmlTest, ProjectTimeIsBounded)
{
    auto root = rootOf (saved (p));
    auto* discSides = root->getChildByName ("disc_sides");
    auto* entry = discSides->getChildElement (0);
    entry->setAttribute ("project_end_time_sec", "999999:00:00.000");
    // Together with the original entry this makes 40, numbered 0 to 39 so that none repeats
    // another's number.
    for (int i = 1; i < 40; ++i)
    {
        auto* copy = new juce::XmlElement (*entry);
        copy->setAttribute ("ActiveDiscSide", i);
        discSides->addChildElement (copy);
    }
    root->setAttribute ("side_count", 40);

    // Calls the reader directly, so the limits are checked on the parsed project without building
    // any side's data.
    const auto project = ProductStateXml::read (*root, p.controller.getManager());
    ASSERT_EQ ((int) project.sides.size(), ProductStateXml::maximumSides);
    double total = 0.0;
    for (const auto& side : project.sides)
    {
        EXPECT_LE (side.end - side.begin, ProductStateXml::maximumSideSeconds);
        total += side.end - side.begin;
    }
    // Exact equality shows that the time is used up to the limit and not cut more than needed.
    EXPECT_EQ (total, ProductStateXml::maximumProjectSeconds);
}

// The fuzzer's slow state: the implicit side (a negative side count) six hours long, of
// which the side's two hours are held, with nothing played. Every point used to be
// written as a mark of its own (45 MB of text, 24 s and 475 MB for its round trips).
TEST_F (ProductStateXmlTest, PointsNothingWasPlayedOverAreNotWritten)
{
    command (p, ProcessorCommandId::DeleteSide, 0);
    auto root = rootOf (saved (p));
    // The lowest 32-bit integer, which has no positive counterpart; like other negative counts it
    // means the implicit side.
    root->setAttribute ("side_count", "-2147483648");
    root->setAttribute ("project_end_time_sec", "6:00:01.000");
    restore (p, chunkOf (*root));
    ASSERT_TRUE (p.sides.implicitSingleSide);
    // Makes sure the side really is long, otherwise the small size below would prove nothing.
    ASSERT_GT (p.getCoarseSet (0).getPointCount(), 1000000);

    const auto state = saved (p);
    // A point takes six floats, 24 bytes, so a million written points would need at least 24 MB
    // even before encoding.
    EXPECT_LT (state.getSize(), 100000u);
    VmrGravoraVeAudioProcessor q;
    prepareAt (q, fs);
    restore (q, state);
    EXPECT_EQ (saved (q), state);
}

// States written before held a mark for every point up to the side's end: they read as
// the shorter ones written now.
TEST_F (ProductStateXmlTest, AStateWithAMarkForEveryPointReadsAsOneWithout)
{
    command (p, ProcessorCommandId::SetProjectRange, range (0.0, 30.0));
    auto& set = p.getCoarseSet (0);
    // Records every second point in the first third only. The gaps between them and the long
    // unplayed rest are thus both present.
    for (int point = 0; point < set.getPointCount() / 3; point += 2)
        set.storePoint (point, { { -0.5f, 0.5f, 0.1f, -0.1f, 0.2f, 0.05f } });
    const auto state = saved (p);

    auto old = rootOf (state);
    auto* entry = old->getChildByName ("disc_sides")->getChildElement (0);
    auto block = ProductStateXml::decodeBlock (entry->getStringAttribute ("audio_slots_v1"));
    // The saved block must be less than half the size of all points at 24 bytes each. This shows
    // that the unplayed rest was left out, and it keeps the subtraction below from going under
    // zero.
    ASSERT_LT (block.getSize(), (std::size_t) set.getPointCount() * 24u / 2u);
    // Fills the block up to six floats for every point, with -1 as the mark of an unplayed one.
    // With 300 points and 2400 bytes saved, that is 1800 - 600 = 1200 more floats.
    const std::vector<float> marks ((std::size_t) set.getPointCount() * 6u - block.getSize() / 4u, -1.0f);
    block.append (marks.data(), marks.size() * sizeof (float));
    entry->setAttribute ("audio_slots_v1", ProductStateXml::encodeBlock (block));

    VmrGravoraVeAudioProcessor q;
    prepareAt (q, fs);
    restore (q, chunkOf (*old));
    EXPECT_EQ (q.getCoarseSet (0).copyInput(), set.copyInput());
    // Saving again gives the short form, so the added marks do not survive a round trip.
    EXPECT_EQ (saved (q), state);
}

// Tries a well-formed chunk with another root tag, plain garbage, the first 12 bytes of a good
// chunk and an empty block. The project is saved again after each, so a partial change would show.
TEST_F (ProductStateXmlTest, ARefusedChunkChangesNothing)
{
    makeProject (p);
    const auto before = saved (p);
    auto root = rootOf (before);
    root->setTagName ("SomeOtherProduct");
    const juce::MemoryBlock refused[] { chunkOf (*root), juce::MemoryBlock ("garbage", 7),
                                        juce::MemoryBlock (before.getData(), 12), {} };
    for (const auto& block : refused)
    {
        restore (p, block);
        EXPECT_EQ (saved (p), before);
    }
}

namespace
{
// Sides of the given lengths one after another, every point of each recorded and its
// whole level history filled: the most a state of these sides can hold.
void recordFullSides (VmrGravoraVeAudioProcessor& p, const std::vector<double>& lengths)
{
    // The selected side takes its range from the live settings.
    command (p, ProcessorCommandId::SetProjectRange, range (0.0, lengths[0]));
    // Writes to the side list directly rather than through commands, so the per-side data has to
    // be rebuilt below before anything is recorded.
    auto& sides = p.sides.discSides;
    // Added sides are copies of the first, so they start with valid settings and need only their
    // own times.
    sides.resize (lengths.size(), sides.front());
    double begin = 0.0;
    for (size_t i = 0; i < lengths.size(); ++i)
    {
        sides[i].begin = begin;
        // Moves begin on by the length and stores the result as the end, so the next side starts
        // where this one stops: lengths of 2100 and 2100 give 0 to 2100 and 2100 to 4200.
        sides[i].end = begin += lengths[i];
    }
    p.restorePerSideData ({}, {});
    for (int i = 0; i < (int) lengths.size(); ++i)
    {
        auto& set = p.getCoarseSet (i);
        for (int point = 0; point < set.getPointCount(); ++point)
        {
            AudioSlotRecord r;
            // Runs from 0 to 0.4999, so the lowest value is -0.9999 and stays clear of the -1 that
            // marks an unplayed point.
            const float x = 0.0001f * (float) (point % 5000);
            r.values = { -0.5f - x, 0.5f + x, 0.1f + x, -0.1f - x, 0.2f + x, 0.05f + x };
            set.storePoint (point, r);
        }
        auto& history = p.engine.levelHistories[(std::size_t) i];
        for (std::size_t s = 0; s < history.slots.size(); ++s)
            history.slots[s] = { 0.5, 0.25, 0.1, 0.05 * (double) s };
    }
}
} // namespace

// The state chunk's size cap stands above the largest state the product writes: two
// full 35-minute sides (about 26 MB), and the four hours of sides a state restores at
// most (about 90 MB). The first reads back into a state written again byte for byte.
TEST_F (ProductStateXmlTest, TheLargestStatesAreReadBelowTheSizeCap)
{
    // Six sides of 2100 s and one of 1800 s add up to 14400 s, which is four hours.
    const std::vector<double> fourHours { 2100.0, 2100.0, 2100.0, 2100.0, 2100.0, 2100.0, 1800.0 };
    recordFullSides (p, fourHours);
    const auto largest = saved (p);
    EXPECT_LT ((juce::int64) largest.getSize() - StateChunk::headerBytes, StateChunk::maxTextBytes);
    // The reader must take the chunk too, as the size comparison alone does not show that it can
    // be read.
    EXPECT_NE (rootOf (largest), nullptr);

    // Uses p again; the side list shrinks to two and the data is rebuilt, so nothing of the four
    // hours remains.
    recordFullSides (p, { 2100.0, 2100.0 });
    const auto twoSides = saved (p);
    // Printed for information only; no check depends on these numbers.
    std::cout << "state text bytes: four hours " << largest.getSize() - StateChunk::headerBytes - 1
              << ", two 35-minute sides " << twoSides.getSize() - StateChunk::headerBytes - 1 << "\n";
    VmrGravoraVeAudioProcessor q;
    prepareAt (q, fs);
    restore (q, twoSides);
    ASSERT_EQ (q.sides.discSides.size(), 2u);
    EXPECT_EQ (saved (q), twoSides);
}
