/*
 * Builds seed inputs in memory and writes them out by name, one folder per fuzz target. The WAV
 * seeds are put together from chunk helpers, so that sizes and order can be set at will, and the
 * state seeds from text with repeated entries. Both go through one write function, which throws on
 * the first failure, so a run that returns has written its whole set.
 */
#include "RenderSeeds.h"

#include <stdexcept>

#include "support/WavChunks.h"

namespace renderseeds
{
namespace
{
void write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    const auto file = folder.getChildFile (name);
    // createDirectory also succeeds when the folder is there, so the files of one folder can each
    // pass through here.
    if (! folder.createDirectory() || ! file.replaceWithData (bytes.getData(), bytes.getSize()))
        throw std::runtime_error (("cannot write " + file.getFullPathName()).toStdString());
}

// A state file for the render tool's --load-state: its first byte 1 names the LV2.
juce::MemoryBlock lv2StateFile (const std::string& ports, const std::string& properties)
{
    // The hex escape ends at '<', which is no hex digit. Both lists are spliced in behind an
    // existing entry, so each added port must begin with a comma and each added property with a
    // semicolon.
    const std::string text = "\x01<urn:veltmoor:vmr-gravora-ref/savedState>\n\ta pset:Preset ;\n"
                             "\tlv2:appliesTo <urn:veltmoor:vmr-gravora-ref> ;\n"
                             "\tlv2:port [ lv2:symbol \"enabled\" ; pset:value 1.0 ]" + ports + " ;\n"
                             "\tstate:state [\n\t\t<urn:veltmoor:vmr-gravora-ref:StateString> \"12.VMjLgn2G...O+\""
                             + properties + "\n\t] .\n\n";
    return { text.data(), text.size() };
}
} // namespace

void writeWav (const juce::File& corpus, const juce::File& regressions)
{
    using namespace wavchunks;
    // Eight samples make four stereo frames or eight mono ones: 16 bytes at 16 bits, 32 bytes at
    // 32 bits.
    const std::vector<double> values { 0.5, -0.5, 0.25, -0.25, 0.125, -1.0, 0.0, 0.75 };
    const auto pcm16 = samples (values, 16, false), float32 = samples (values, 32, true);
    const auto folder = corpus.getChildFile ("WavReaderFuzzer");
    // The sizes agree with the samples unless the name says otherwise. In rf64-extensible-float,
    // 32 data bytes at 8 bytes a frame give the 4 frames ds64 states; rf64-ds64-beyond-the-end
    // states 16000 bytes and 4000 frames over the same 16 bytes that rf64-16bit holds. The 18-byte
    // format chunk is made by skipping the 8 bytes of chunk name and size, taking the 16 of the
    // body and adding two zero bytes.
    const std::pair<const char*, Bytes> seeds[] = {
        { "rf64-16bit", rf64 ({ ds64 (76, 16, 4), fmt ({}), rf64Data (pcm16) }) },
        { "rf64-extensible-float", rf64 ({ ds64 (124, 32, 4), fmt ({ 0xfffe, 2, 48000, 32, 8, {}, 3 }), rf64Data (float32) }) },
        { "rf64-list-after-data", rf64 ({ ds64 (100, 16, 4), fmt ({}), rf64Data (join ({ pcm16, listInfo() })) }) },
        { "extensible-24bit", riff ({ fmt ({ 0xfffe, 2, 44100, 24, 6, {}, 1 }), chunk ("data", samples (values, 24, false)) }) },
        { "extensible-float-mono", riff ({ fmt ({ 0xfffe, 1, 96000, 32, 4, {}, 3 }), chunk ("data", float32) }) },
        { "float", riff ({ fmt ({ 3, 2, 8000, 32, 8 }), chunk ("fact", Bytes (4)), chunk ("data", float32) }) },
        { "8bit-mono", riff ({ fmt ({ 1, 1, 8000, 8, 1 }), chunk ("data", samples (values, 8, false)) }) },
        { "32bit", riff ({ fmt ({ 1, 2, 192000, 32, 8 }), chunk ("data", samples (values, 32, false)) }) },
        { "chunks-around-data", riff ({ chunk ("JUNK", Bytes (28)), fmt ({}), listInfo(), chunk ("cue ", Bytes (4)),
                                        chunk ("data", pcm16), chunk ("LIST", Bytes ("adtl", 4)) }) },
        { "repeated-format-chunks", riff ({ fmt ({}), fmt ({ 3, 1, 8000, 32, 4 }), chunk ("data", pcm16) }) },
        { "repeated-data-chunks", riff ({ fmt ({}), chunk ("data", pcm16), chunk ("data", float32) }) },
        { "odd-list-then-data", riff ({ fmt ({}), chunk ("LIST", Bytes ("INFOx", 5)), chunk ("data", pcm16) }) },
        { "odd-data", riff ({ fmt ({ 1, 1, 8000, 8, 1 }), chunk ("data", Bytes ("\x80\x90\xa0", 3)) }) },
        { "format-chunk-18-bytes", riff ({ chunk ("fmt ", join ({ Bytes (fmt ({}).begin() + 8, 16), Bytes (2) })),
                                           chunk ("data", pcm16) }) },
        { "rate-1hz", riff ({ fmt ({ 1, 2, 1, 16, 4 }), chunk ("data", pcm16) }) },
        { "rate-384001hz", riff ({ fmt ({ 1, 2, 384001, 16, 4 }), chunk ("data", pcm16) }) },
        { "data-announced-beyond-the-end", riff ({ fmt ({}), chunk ("data", pcm16, 4000) }) },
        { "rf64-ds64-beyond-the-end", rf64 ({ ds64 (76, 16000, 4000), fmt ({}), rf64Data (pcm16) }) },
    };
    for (const auto& [name, bytes] : seeds)
        write (folder, juce::String ("structure-") + name + ".wav", bytes);
    // Damaged files go to the regressions folder, apart from the corpus seeds.
    for (const auto& damaged : damagedFiles())
        write (regressions.getChildFile ("WavReaderFuzzer"), juce::String ("damaged-") + damaged.name + ".wav",
               damaged.bytes);
}

void writeStateFiles (const juce::File& corpus)
{
    std::string ports, properties;
    // Sixty exceeds the 49 parameters RenderStateFileFuzzer passes to the reader; with the fixed
    // "enabled" entry the ports file holds 61 port values.
    for (int i = 0; i < 60; ++i)
    {
        ports += " , [ lv2:symbol \"p" + std::to_string (i) + "\" ; pset:value 0.5 ]";
        properties += " ;\n\t\t<urn:veltmoor:vmr-gravora-ref:p" + std::to_string (i) + "> \"x\"";
    }
    const auto folder = corpus.getChildFile ("RenderStateFileFuzzer");
    // Only one list is overgrown in each file, so that neither excess can hide how the other is
    // handled.
    write (folder, "hostile-lv2-more-ports-than-parameters.ttl", lv2StateFile (ports, {}));
    write (folder, "hostile-lv2-more-properties-than-parameters.ttl", lv2StateFile ({}, properties));
}
} // namespace renderseeds
