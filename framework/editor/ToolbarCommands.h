#pragma once

class VeltmoorAudioProcessor;

// What the toolbar's buttons do to the processor's state: undo and redo, stepping
// through the presets, switching between and copying the A/B states. Each changes the
// state under the parameter lock and then lets the DSP and the host catch up.
class ToolbarCommands
{
public:
    explicit ToolbarCommands (VeltmoorAudioProcessor& owner) : processor (owner) {}

    void undo();
    void redo();
    // direction -1 (previous) or +1 (next): the nearest factory slot or user slot in
    // use that way, without wrapping. False, with nothing changed, when there is none.
    bool stepPreset (int direction);
    // Loads the inactive A/B state.
    void switchAb();
    // Copies state A into B (aToB) or B into A; the active one goes live.
    void copyAb (bool aToB);

    // The nearest qualifying slot from current in direction; -1 when there is none.
    int findPresetSlot (int direction);

private:
    VeltmoorAudioProcessor& processor;

    void catchUp();
};
