/*
 * Sets up a fuzz process once and lends the targets one scratch folder and one processor.
 * LLVMFuzzerInitialize starts JUCE, makes the folder and only then runs the target's own
 * preparation, so a processor made there finds the settings paths already redirected. That
 * processor is built on first use and kept until finish, so its state carries over from input to
 * input.
 */
#include "FuzzSupport.h"

#include <cstdio>

#include <juce_events/juce_events.h>

#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "support/TempConfigDir.h"

namespace fuzzsupport
{
namespace
{
// Removed, and the variables put back, as the process exits.
testsupport::TempConfigDir& configDir()
{
    static testsupport::TempConfigDir made;
    return made;
}
} // namespace

void initialise()
{
    // Kept to the end of the process: targets run until libFuzzer exits.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
    configDir();
}

juce::File temporaryFolder() { return configDir().root(); }

juce::File inputFile (const char* name, const void* data, std::size_t size)
{
    const auto file = temporaryFolder().getChildFile (name);
    juce::FileOutputStream stream (file);
    // An existing file opens at its end: without the rewind and truncation, a short input would
    // keep bytes of the one before.
    require (stream.openedOk() && stream.setPosition (0) && stream.truncate().wasOk() && (size == 0 || stream.write (data, size)),
             "the input is written to its file");
    return file;
}

namespace
{
VmrGravoraVeAudioProcessor* instance = nullptr; // deleted by finish, never at exit
} // namespace

VmrGravoraVeAudioProcessor& processor()
{
    if (instance == nullptr)
        instance = new VmrGravoraVeAudioProcessor();
    return *instance;
}

void finish()
{
    delete instance;
    instance = nullptr;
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
    // Null in a target that defines no prepareTarget.
    if (fuzzsupport::prepareTarget != nullptr)
        fuzzsupport::prepareTarget();
    return 0;
}
