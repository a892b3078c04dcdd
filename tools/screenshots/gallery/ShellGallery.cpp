// The editor shell: its toolbar alone and in states, and the whole shell over the
// generic parameter list.

#include "Gallery.h"
#include "framework/editor/GenericShellEditor.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// The shell at scale, past its start-up curtain, after prepare changes the state.
juce::Image shell (float scale, bool toolbarOnly, const std::function<void (VmrGravoraVeAudioProcessor&)>& prepare)
{
    VmrGravoraVeAudioProcessor processor;
    GenericShellEditor editor (processor);
    editor.setUIScale (scale);

    if (prepare)
        prepare (processor);

    for (int tick = 0; tick < 4; ++tick)
        editor.editorTick();

    auto image = gallery::snapshot (editor);
    return toolbarOnly ? image.getClippedImage ({ 0, 0, image.getWidth(), editor.toolbarHeight }) : image;
}

// An edit to undo, state B active and unlinked, a later factory preset selected.
void edited (VmrGravoraVeAudioProcessor& processor)
{
    processor.controller.selectPreset (2);
    processor.setParameterValue (3, 0.25f);
    auto& manager = processor.controller.getManager();
    const juce::ScopedLock lock (processor.controller.getLock());
    manager.abLinked = false;
    manager.bActive = true;
}

const GalleryRegistration toolbar ("shell_toolbar", [] (float scale) { return shell (scale, true, {}); });
const GalleryRegistration toolbarEdited ("shell_toolbar_edited", [] (float scale) { return shell (scale, true, edited); });
const GalleryRegistration whole ("shell_editor", [] (float scale) { return shell (scale, false, {}); });
} // namespace
