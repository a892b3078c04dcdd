#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <juce_events/juce_events.h>

#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace fuzzsupport
{
namespace
{
juce::File& folder()
{
    static juce::File made;
    return made;
}

void removeTemporaryFolder() { folder().deleteRecursively(); }
} // namespace

void initialise()
{
    // Kept to the end of the process: targets run until libFuzzer exits.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);

    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("gravora-fuzz-XXXXXX").getFullPathName().toStdString();
    if (mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary folder");
    folder() = juce::File (pattern);
    std::atexit (removeTemporaryFolder);
    for (const auto* name : { "config", "home" })
        folder().getChildFile (name).createDirectory();
    setenv ("XDG_CONFIG_HOME", folder().getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("HOME", folder().getChildFile ("home").getFullPathName().toRawUTF8(), 1);
}

juce::File temporaryFolder() { return folder(); }

VmrGravoraVeAudioProcessor& processor()
{
    static auto* instance = new VmrGravoraVeAudioProcessor();
    return *instance;
}

juce::String clipboardText (const std::uint8_t* data, std::size_t size)
{
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
}

void require (bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf (stderr, "fuzz check failed: %s\n", what);
    __builtin_trap();
}
} // namespace fuzzsupport

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzsupport::initialise();
    if (fuzzsupport::prepareTarget != nullptr)
        fuzzsupport::prepareTarget();
    return 0;
}
