#pragma once

#include <cstddef>
#include <cstdint>

#include <juce_core/juce_core.h>

class VmrGravoraVeAudioProcessor;

// What the fuzz targets share: a process set up once, and the product's own processor.
namespace fuzzsupport
{
// Starts JUCE's message manager and points HOME and XDG_CONFIG_HOME at a fresh
// temporary folder (testsupport::TempConfigDir), removed at exit, so that nothing a
// target writes reaches the user's own settings. LLVMFuzzerInitialize, defined here
// for every target, calls it and then prepareTarget.
void initialise();

// What a target makes before its first input (the product's processor, tables it reads
// against); defined only by a target that needs something made.
void prepareTarget() __attribute__ ((weak));

// The temporary folder that initialise made.
juce::File temporaryFolder();

// The file of that name in the temporary folder, holding the bytes: an empty file for
// none, where juce::File::replaceWithData would delete it and no reader saw an empty file.
juce::File inputFile (const char* name, const void* data, std::size_t size);

// One instance of the product's processor for the whole run.
VmrGravoraVeAudioProcessor& processor();

// Ends the run: the processor, and the thread it runs, go before the process exits, so
// that nothing of it runs while static objects are torn down. The replay main calls it;
// libFuzzer ends the process with the processor left.
void finish();

// Bytes as the X11 clipboard hands them over: not checked for valid UTF-8.
juce::String clipboardText (const std::uint8_t* data, std::size_t size);

// Stops the run with a crash that libFuzzer keeps, when what must hold does not.
void require (bool condition, const char* what);
} // namespace fuzzsupport
