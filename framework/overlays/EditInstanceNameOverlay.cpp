/*
 * Renames a running plug-in instance, checking the typed name against the live instances in
 * LiveProcessorRegistry.
 */
#include "framework/overlays/EditInstanceNameOverlay.h"

#include "framework/core/LiveProcessorRegistry.h"
#include "framework/overlays/OverlayMessages.h"

EditInstanceNameOverlay::EditInstanceNameOverlay (const juce::String& titleText, VeltmoorAudioProcessor* owner)
    : NameEntryOverlay (titleText, "Rename Instance", "Rename this specific plugin instance.", "Instance name:"),
      processor (owner)
{
    juce::String present;
    {
        // The name is copied under the registry's lock, which is released before the editor is
        // touched.
        const juce::ScopedLock lock (LiveProcessorRegistry::instance().getLock());
        present = processor->instanceName;
    }

    // With a notification, so the rule runs once the message loop delivers it.
    nameEditor.setText (present, true);
    setDesignSize (360.5f, 140.5f);
}

bool EditInstanceNameOverlay::nameRuleHolds (const juce::String& text)
{
    bool taken = false;
    // The comparison is exact, so "Bass" and "bass" do not clash; one match is enough to set the
    // flag.
    LiveProcessorRegistry::instance().forEach ([&] (VeltmoorAudioProcessor& live) {
        taken = taken || live.instanceName == text;
    });
    return text.isNotEmpty() && ! taken;
}

void EditInstanceNameOverlay::confirm()
{
    // Renamed before the message is sent, so its receiver finds the processor already updated.
    processor->setInstanceName (nameEditor.getText().trim(), false);
    sendActionMessage (OverlayMessages::renameInstance);
    sendChangeMessage();
}
