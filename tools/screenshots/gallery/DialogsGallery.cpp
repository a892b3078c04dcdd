// The preset and instance dialogs in their windows, and the info banner.

#include "Gallery.h"
#include "framework/overlays/AddUserPresetOverlay.h"
#include "framework/overlays/CannotCreatePresetOverlay.h"
#include "framework/overlays/DeleteUserPresetOverlay.h"
#include "framework/overlays/EditInstanceNameOverlay.h"
#include "framework/overlays/InfoBanner.h"
#include "framework/overlays/OverwriteDefaultPresetOverlay.h"
#include "framework/overlays/OverwriteUserPresetOverlay.h"
#include "framework/overlays/RevertDefaultPresetOverlay.h"
#include "framework/overlays/VMRDialog.h"
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// The overlay in its dialog window, title bar included.
juce::Image inDialog (WindowOverlay& overlay, float scale)
{
    VMRDialog dialog (overlay, scale);
    return gallery::snapshot (dialog);
}

template <typename Overlay>
std::function<juce::Image (float)> confirmation (const char* title)
{
    return [title] (float scale) {
        Overlay overlay (title);
        return inDialog (overlay, scale);
    };
}

// A name dialog for the product's presets, with typed in its field when given.
template <typename Overlay>
std::function<juce::Image (float)> nameDialog (const char* title, const char* typed)
{
    return [title, typed] (float scale) {
        VmrGravoraVeAudioProcessor processor;
        Overlay overlay (title, &processor.controller);
        if (typed != nullptr)
            overlay.nameEditor.setText (typed, true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return inDialog (overlay, scale);
    };
}

const GalleryRegistration createDialog ("dialogs_createUserPreset",
                                        nameDialog<AddUserPresetOverlay> ("CREATE USER PRESET", "Warm 45 rpm Master"));
const GalleryRegistration overwriteDialog ("dialogs_overwriteUserPreset",
                                           nameDialog<OverwriteUserPresetOverlay> ("OVERWRITE USER PRESET", nullptr));
const GalleryRegistration cannotCreateDialog ("dialogs_cannotCreatePreset",
                                              confirmation<CannotCreatePresetOverlay> ("ALL USER PRESET SLOTS IN USE"));
const GalleryRegistration overwriteDefaultDialog (
    "dialogs_overwriteDefaultPreset", confirmation<OverwriteDefaultPresetOverlay> ("OVERWRITE DEFAULT PRESET"));
const GalleryRegistration revertDefaultDialog ("dialogs_revertDefaultPreset",
                                               confirmation<RevertDefaultPresetOverlay> ("REVERT DEFAULT PRESET"));

const GalleryRegistration deleteDialog ("dialogs_deleteUserPreset", [] (float scale) {
    DeleteUserPresetOverlay overlay ("DELETE USER PRESET");
    overlay.presetName = "Warm 45 rpm Master, Lacquer (AB)"; // the longest name allowed
    return inDialog (overlay, scale);
});

const GalleryRegistration renameDialog ("dialogs_renameInstance", [] (float scale) {
    VmrGravoraVeAudioProcessor processor;
    EditInstanceNameOverlay overlay ("RENAME INSTANCE", &processor);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return inDialog (overlay, scale);
});

// The update banner as the product editor lays it out: across its width at toolbar height.
// (The latency notice and the breaker's banner lie between the toolbar's controls: see
// the editor's pictures.)
const GalleryRegistration updateBanner ("dialogs_bannerUpdate", [] (float scale) {
    InfoBanner infoBanner (juce::Colours::yellowgreen, "Version 1.2.0 now available! Click here to open the product page.",
                           {}, 0);
    infoBanner.setBounds (0, 0, (int) ((float) VmrGravoraVeAudioProcessorEditor::contentWidth * scale), (int) (28.0f * scale));
    infoBanner.setScale (scale);
    return gallery::snapshot (infoBanner);
});
} // namespace
