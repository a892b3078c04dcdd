#pragma once

#include "framework/core/VeltmoorAudioProcessor.h"
#include "framework/overlays/NameEntryOverlay.h"

// Renames this plug-in instance. Opens with the present name; "Rename Instance" is
// enabled while the typed text is not empty and no live instance, this one included,
// has exactly that name. Return renames whenever the text is not empty and leaves a
// clash to the processor. The dialog renames the instance itself (trimmed; an empty
// name stands for the product name), then reports it and asks to be closed.
class EditInstanceNameOverlay : public NameEntryOverlay
{
public:
    EditInstanceNameOverlay (const juce::String& title, VeltmoorAudioProcessor* processor);

protected:
    bool nameRuleHolds (const juce::String& text) override;
    bool returnRuleHolds (const juce::String& text) override { return text.isNotEmpty(); }
    void confirm() override;

private:
    VeltmoorAudioProcessor* processor;
};
