// The render tool's WAV reader, as --inspect runs it: the file is opened and every
// frame it announces is read.
#include "FuzzSupport.h"
#include "tools/render/DemoSignal.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzzsupport::temporaryFolder().getChildFile ("input.wav");
    file.replaceWithData (data, size);
    juce::String error;
    demo::inspect (file, error);
    return 0;
}
