/*
 * Feeds damaged state chunks to one processor and checks that each is either refused without a
 * trace or accepted within limits. A two-side project is saved as the base, and the loop mutates
 * either its bytes or its XML, restores the result and decides with isStateOf which outcome to
 * expect. After an accepted chunk the base is restored, so each round starts from the same
 * project. The random sequence has a fixed seed, which makes a failing chunk number repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/StateChunk.h"
#include "product/processor/ProductStateXml.h"
#include "tests/product/processor/ProcessorTestSupport.h"

using namespace processortest;

namespace
{
// Mixes ordinary values with the limits of a 32-bit integer, a number too long for 64 bits, and
// text that is only partly a number or not one at all.
const char* const hostileNumbers[] { "-1", "0", "1", "2", "3", "26", "27", "-2147483648", "2147483647",
                                     "99999999999999999999", "1e9", "abc", "", " 2", "0x10", "nan" };
// A few entries are ordinary times, so that a mutation can also produce a well-formed end that
// lies before its begin.
const char* const hostileTimes[] { "nan", "inf", "-0:00:01.000", "0:00:10.000", "0:99:99.999", "1:2:3.4.5",
                                   "-999999:59:59.999", "::", "0:00:00.0000000000001", "-", "0:00:30.000" };
// The number before the dot claims a size in bytes. Most entries claim one that the text after it
// does not carry: "4.AAAA" has four characters, which hold only 3 bytes.
const char* const hostileBlocks[] { "18446744073709551616.AA", "4.AAAA", "-4.AAAAAA", "3.!!!!", "0.", "",
                                    "2147483647.A", "24.", "12.AAAAAAAAAAAAAAAA", "16.AAAAAAAAAAAAAAAAAAAAAA" };
// Root and side attributes share one list, so a mutation may also put an attribute on an element
// that does not normally carry it.
const char* const attributes[] { "side_count", "side_selected", "seed", "projectName", "audio_slots_v1",
                                 "levels_slots_v1", "ActiveDiscSide", "project_begin_time_sec",
                                 "project_end_time_sec", "markers", "DiscSpeedRPM", "LatheGain" };

// The array length is deduced from the argument, so lists of different sizes work without passing
// a count.
template <typename T, std::size_t n>
const char* pick (juce::Random& random, const T (&list)[n])
{
    return list[random.nextInt ((int) n)];
}

// Chooses the kind of bad value by the attribute's name, so that it reaches the parser for that
// kind and is not merely dismissed as the wrong type.
juce::String hostileValue (juce::Random& random, const juce::String& attribute)
{
    if (attribute.endsWith ("_v1"))
        return pick (random, hostileBlocks);
    if (attribute.endsWith ("_sec") || attribute == "markers")
        // A side far longer than any disc now and then: it costs the time of a long project.
        return random.nextInt (400) == 0 ? "999999:00:00.000" : pick (random, hostileTimes);
    return pick (random, hostileNumbers);
}

// Returns the root or one of the side entries. With entries present the root comes up about half
// the time; without them it is the only choice, which happens after mutateXml has removed
// disc_sides.
juce::XmlElement& someElement (juce::Random& random, juce::XmlElement& root)
{
    auto* discSides = root.getChildByName ("disc_sides");
    if (discSides == nullptr || discSides->getNumChildElements() == 0 || random.nextBool())
        return root;
    return *discSides->getChildElement (random.nextInt (discSides->getNumChildElements()));
}

// Damages the contents but keeps the root tag and writes a proper chunk around them, so the result
// gets past the chunk reader and exercises the XML reading.
juce::MemoryBlock mutateXml (juce::Random& random, const juce::XmlElement& base)
{
    // A deep copy, as the same base serves the whole run.
    juce::XmlElement root (base);
    // One time in four, adds up to 39 copies of the first side. They repeat its ActiveDiscSide and
    // leave side_count as it was, so numbers are duplicated and the count no longer fits.
    if (auto* discSides = root.getChildByName ("disc_sides"); discSides != nullptr && random.nextInt (4) == 0)
        for (int i = random.nextInt (40); --i >= 0;)
            discSides->addChildElement (new juce::XmlElement (*discSides->getChildElement (0)));
    if (random.nextInt (10) == 0)
        root.removeChildElement (root.getChildByName ("disc_sides"), true);
    // One to four changes; a later one may overwrite an earlier one.
    for (int i = 1 + random.nextInt (4); --i >= 0;)
    {
        const juce::String attribute = pick (random, attributes);
        someElement (random, root).setAttribute (attribute, hostileValue (random, attribute));
    }
    juce::MemoryBlock block;
    StateChunk::write (root, block);
    return block;
}

// Damages the chunk as raw bytes in one of three ways: cut short, a few bytes overwritten, or
// filled with noise.
juce::MemoryBlock mutateBytes (juce::Random& random, const juce::MemoryBlock& base)
{
    juce::MemoryBlock block (base);
    switch (random.nextInt (3))
    {
        // The new size is below the old one, down to zero bytes, so this case always loses
        // something.
        case 0: block.setSize ((std::size_t) random.nextInt ((int) base.getSize())); break;
        case 1:
            for (int i = 1 + random.nextInt (8); --i >= 0;)
                block[random.nextInt ((int) block.getSize())] = (char) random.nextInt (256);
            break;
        default:
            block.setSize ((std::size_t) random.nextInt (300));
            random.fillBitsRandomly (block.getData(), block.getSize());
            // Half of the noise blocks long enough for it begin with the base chunk's first 8
            // bytes, so the noise is also tried behind a genuine start.
            if (block.getSize() >= 8 && random.nextBool())
                block.copyFrom (base.getData(), 0, 8);
            break;
    }
    return block;
}

// Decides which outcome the test expects: a chunk that reads as XML with this product's root tag
// must be accepted, anything else refused.
bool isStateOf (const VmrGravoraVeAudioProcessor& p, const juce::MemoryBlock& block)
{
    const auto root = StateChunk::read (block.getData(), (int) block.getSize());
    return root != nullptr && root->getTagName() == p.getStateRootTag();
}

// What an accepted chunk may leave: bounded, ordered, parallel sides and sensible values.
void expectSoundProject (VmrGravoraVeAudioProcessor& p, int chunk)
{
    // A failed ASSERT here leaves only this function; the loop in the test goes on with the next
    // chunk.
    const int count = p.sides.getSideCount();
    ASSERT_LE (count, ProductStateXml::maximumSides) << chunk;
    ASSERT_EQ ((int) p.engine.disc.sides.size(), count) << chunk;
    ASSERT_EQ ((int) p.engine.levelHistories.size(), count) << chunk;
    // The selection must name an existing side, except with the implicit side, which has no entry
    // in the list.
    ASSERT_TRUE (p.sides.implicitSingleSide || p.sides.getSide (p.sides.selectedSide) != nullptr) << chunk;
    ASSERT_TRUE (juce::isPositiveAndNotGreaterThan (p.seed, ProductStateXml::maximumSeed)) << chunk;
    double total = 0.0;
    // Summed in 64 bits so that the total itself cannot overflow while it is being checked.
    std::int64_t points = 0;
    for (int i = 0; i < count; ++i)
    {
        if (const auto* side = p.sides.getSide (i))
        {
            // An end that is NaN fails the comparison, so only the begin needs the explicit test.
            ASSERT_TRUE (std::isfinite (side->begin) && side->end >= side->begin) << chunk;
            total += side->end - side->begin;
        }
        points += p.getCoarseSet (i).getPointCount();
    }
    ASSERT_LE (total, ProductStateXml::maximumProjectSeconds) << chunk;
    // Allows one extra second of points per side, since a side's length need not be a whole number
    // of points.
    ASSERT_LE (points, (std::int64_t) ((ProductStateXml::maximumProjectSeconds + count) * discmodel::pointsPerSecond))
        << chunk;
}
} // namespace

// Chunks cut short, with bytes changed, of random bytes, or well-formed with hostile
// attribute values, lying block sizes and too many sides. GRAVORA_FUZZ_CHUNKS sets the count
// (10000 for a sanitizer run; 1000 by default keeps the suite quick).
TEST (ProductStateFuzz, HostileChunksAreRefusedOrClampedWithoutHarm)
{
    const auto requested = juce::SystemStats::getEnvironmentVariable ("GRAVORA_FUZZ_CHUNKS", "1000");
    // Text that is not a number reads as 0 and still gives one chunk.
    const int chunks = juce::jmax (1, requested.getIntValue());

    VmrGravoraVeAudioProcessor p;
    prepareAt (p, 44100.0);
    command (p, ProcessorCommandId::SetProjectRange, range (0.0, 20.0));
    p.controller.setStringStates ({ { "markers", "0:00:04.000 0:00:09.500" } }, false);
    command (p, ProcessorCommandId::AddSide, 30.0);
    command (p, ProcessorCommandId::SelectSide, 1);
    command (p, ProcessorCommandId::SetProjectRange, range (30.0, 45.0));
    command (p, ProcessorCommandId::SelectSide, 0);
    p.restoreSide ({}, 0);
    p.restoreSide ({}, 1);
    recordSide (p, 0);
    recordSide (p, 1);

    juce::MemoryBlock base;
    p.getStateInformation (base);
    const auto baseRoot = StateChunk::read (base.getData(), (int) base.getSize());
    ASSERT_NE (baseRoot, nullptr);
    // The base is restored once before the baseline is taken, so the baseline is what a restored
    // base saves. That is the state the loop returns to.
    p.setStateInformation (base.getData(), (int) base.getSize());
    juce::MemoryBlock baseline;
    p.getStateInformation (baseline);

    juce::Random random (20261212);
    int accepted = 0;
    for (int chunk = 0; chunk < chunks; ++chunk)
    {
        const auto block = random.nextInt (3) == 0 ? mutateBytes (random, base) : mutateXml (random, *baseRoot);
        p.setStateInformation (block.getData(), (int) block.getSize());
        // A refused chunk must leave the project exactly as it was, so the base need not be
        // restored on this path.
        if (! isStateOf (p, block))
        {
            juce::MemoryBlock after;
            p.getStateInformation (after);
            ASSERT_EQ (after, baseline) << "refused chunk " << chunk << " changed the project";
            continue;
        }
        ++accepted;
        expectSoundProject (p, chunk);
        // Undoes the accepted chunk, otherwise the next refused one would be compared with the
        // wrong project.
        p.setStateInformation (base.getData(), (int) base.getSize());
    }
    // About two thirds of the chunks are XML mutations that keep the root tag, so roughly 667 of
    // 1000 or more should be accepted. A lower share would mean that the loop mostly tests
    // refusals.
    EXPECT_GT (accepted, chunks / 2);
}
