// The render tool's WAV reader, as --inspect runs it: the file is opened and every
// frame it announces is read. A file taken never announces more frames than its bytes
// hold, nor channels beyond what the tool reads; a refused one comes with a reason.
#include "FuzzSupport.h"
#include "tools/render/DemoSignal.h"
#include "tools/render/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzzsupport::temporaryFolder().getChildFile ("input.wav");
    file.replaceWithData (data, size);
    juce::String error;
    if (const auto reader = wav::Reader::open (file, error))
    {
        const auto& header = reader->header();
        fuzzsupport::require (header.channels >= 1 && header.channels <= wav::mostChannels, "channels the tool reads");
        fuzzsupport::require (header.frames >= 0 && header.frames * header.channels <= (juce::int64) size,
                              "no more frames than the file's bytes hold");
    }
    else
        fuzzsupport::require (error.isNotEmpty(), "a reason when the file is refused");
    demo::inspect (file, error);
    return 0;
}
