#pragma once

#include "framework/editor/VeltmoorEditor.h"

// The shell's toolbar over the library's generic list of the processor's parameters:
// the editor a processor opens until it has its own.
class GenericShellEditor : public VeltmoorEditor
{
public:
    explicit GenericShellEditor (VeltmoorAudioProcessor& processor, platform::Clock& clock = platform::Clock::system());
    ~GenericShellEditor() override;

    void resized() override;

    // The library's dark look for the list, declared before the list it draws.
    juce::LookAndFeel_V4 listLookAndFeel;
    juce::GenericAudioProcessorEditor parameterList;
};
