/*
 * Composes display texts from the wrapper type, the build's macros and an embedded resource.
 * aboutText() joins the words and credits of the other methods, while latencyText() depends on its
 * arguments alone. Nothing is cached, so each call builds its text anew.
 */
#include "framework/editor/SettingsTexts.h"

#include "framework/editor/BuildStamp.h"

#include "resources/EmbeddedResources.h"

juce::String SettingsTexts::formatWord (juce::AudioProcessor::WrapperType wrapper)
{
    using P = juce::AudioProcessor;

    // Each word brings its own leading space, so "Format:" reads "Format: VST3 64bit (arm64)", and
    // an unlisted wrapper leaves no double space.
    switch (wrapper)
    {
        case P::wrapperType_VST: return " VST";
        case P::wrapperType_VST3: return " VST3";
        case P::wrapperType_AudioUnit: return " AU";
        case P::wrapperType_AAX: return " AAX";
        case P::wrapperType_LV2: return " LV2";
        case P::wrapperType_Standalone: return " Standalone";
        default: return {};
    }
}

juce::String SettingsTexts::architectureWord()
{
#if JUCE_64BIT
    const juce::String bits (" 64bit");
#else
    const juce::String bits (" 32bit");
#endif
#if JUCE_INTEL
    return bits + (JUCE_64BIT ? " (x86_64)" : " (x86)");
#elif JUCE_ARM
    return bits + (JUCE_64BIT ? " (arm64)" : " (arm)");
#else
    return bits;
#endif
}

juce::String SettingsTexts::credits()
{
    int size = 0;

    // The trailing line breaks go because aboutText() adds its own blank line after the credits.
    if (const auto* data = findEmbeddedResource ("authors_txt", size); data != nullptr && size > 0)
        return juce::String::fromUTF8 (data, size).trimEnd();

    return "Veltmoor: signal processing, interface and testing.\n"
           "Open Sans by Steve Matteson; FontAwesome by Dave Gandy.";
}

juce::String SettingsTexts::aboutText (const juce::String& version, juce::AudioProcessor::WrapperType wrapper)
{
    return "Version: " + version + "\n"
         + "Build date: " + juce::String (BuildStamp::dateAndTime()) + "\n"
         + "Format:" + formatWord (wrapper) + architectureWord() + "\n\n"
         + credits() + "\n\n"
         + "Made by Veltmoor for mastering engineers.\n";
}

juce::String SettingsTexts::latencyText (int latencySamples, double sampleRate)
{
    // 512 samples at 48000 Hz give 10.667 ms; the rate check also prevents a division by zero.
    const double ms = latencySamples >= 1 && sampleRate > 0.0 ? latencySamples * 1000.0 / sampleRate : 0.0;
    return "Plugin Latency: " + juce::String (latencySamples) + " samples (" + juce::String (ms, 3) + " ms)\n\n"
         + "I/O Sample-Rate: " + juce::String::formatted ("%g", sampleRate) + " Hz";
}
