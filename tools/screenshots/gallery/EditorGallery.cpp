// The product editor as a host shows it: the whole window at each scale, with the two
// pop-up panels open in turn.

#include "Gallery.h"
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
juce::Image editorPicture (float scale, const std::function<void (VmrGravoraVeAudioProcessorEditor&)>& prepare)
{
    VmrGravoraVeAudioProcessor processor;
    VmrGravoraVeAudioProcessorEditor editor (processor);
    editor.setUIScale (scale);
    editor.addToDesktop (0); // the turntable draws its disc only while showing
    editor.setVisible (true);

    // Past the start-up curtain.
    for (int tick = 0; tick < 4; ++tick)
        editor.editorTick();

    if (prepare)
        prepare (editor);

    auto image = gallery::snapshot (editor);
    editor.removeFromDesktop();
    return image;
}

void openPanel (ModelConfigPanel& panel, juce::Button& owner)
{
    owner.setToggleState (true, juce::dontSendNotification);
    panel.setVisible (true);
}

const GalleryRegistration main ("editor_main", [] (float scale) { return editorPicture (scale, {}); });
const GalleryRegistration latheSettings ("editor_latheSettings", [] (float scale)
{
    return editorPicture (scale, [] (auto& e) { openPanel (e.simpleConfigPanel, e.latheModelButton); });
});
const GalleryRegistration defects ("editor_playbackDefects", [] (float scale)
{
    return editorPicture (scale, [] (auto& e) { openPanel (e.defectsPanel, e.defectsEditButton); });
});
} // namespace
