// The settings panel on each of its tabs, and the share dialog, in their windows.

#include "Gallery.h"
#include "framework/editor/StateText.h"
#include "framework/overlays/SettingsOverlay.h"
#include "framework/overlays/ShareCode.h"
#include "framework/overlays/SharePresetOverlay.h"
#include "framework/overlays/VMRDialog.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// Nothing reaches the desktop from the gallery.
struct QuietDesktop final : platform::DesktopServices
{
    void openUrl (const juce::String&) override {}
    void revealFolder (const juce::File&) override {}
    void showNotice (const juce::String&, const juce::String&) override {}
};

// The overlay in its dialog; with a tipped control given, its tip shows as the mouse
// rests on the control's middle.
juce::Image inDialog (WindowOverlay& overlay, float scale, juce::Component* tipped = nullptr)
{
    // The overlay gets the scale before the dialog is built around it. The caller keeps owning the
    // overlay, which must outlive the local dialog.
    overlay.setScale (scale);
    VMRDialog dialog (overlay, scale);
    // Lets messages already posted be handled, so the layout has settled before the tip is placed
    // and the picture taken.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // A null control, or one that offers no tooltip, fails the cast, and the picture is taken
    // without a tip.
    if (auto* client = dynamic_cast<juce::TooltipClient*> (tipped))
        dialog.getTooltipWindow().displayTip (tipped->getScreenBounds().getCentre(), client->getTooltip());
    return gallery::snapshot (dialog);
}

std::function<juce::Image (float)> settingsOn (SettingsOverlay::Section section, bool importing = false,
                                               std::function<juce::Component* (SettingsOverlay&)> tipped = {})
{
    // Captured by value, since the function returned here is called after settingsOn's parameters
    // are gone.
    return [section, importing, tipped] (float scale) {
        // Static, so one desktop serves every settings picture and outlives each panel that is
        // given it.
        static QuietDesktop desktop;
        // The processor comes before the panel so that it is destroyed after it.
        VmrGravoraVeAudioProcessor processor;
        processor.setHostInfo (std::make_unique<platform::JuceHostInfo> (juce::AudioProcessor::wrapperType_VST3));
        // No host runs here, so the rate and block size are stored by hand; this call does not
        // prepare the processor for playing.
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        // The callback answers true for the updates section alone.
        auto panel = SettingsOverlay::open (processor, scale, [section] { return section == SettingsOverlay::updates; }, desktop);
        panel->updateStatusText.setText ("A product update is available!\nPlease download version 1.2.0", false);
        panel->showSection (section);
        panel->showLocalDataBusy (importing);
        // An empty std::function throws when called, hence the test. The control is looked up only
        // after its section is shown.
        return inDialog (*panel, scale, tipped ? tipped (*panel) : nullptr);
    };
}

const GalleryRegistration sliders ("settings_sliders", settingsOn (SettingsOverlay::sliders));
const GalleryRegistration graphics ("settings_graphics", settingsOn (SettingsOverlay::graphics));
const GalleryRegistration processing ("settings_processing", settingsOn (SettingsOverlay::processing));
const GalleryRegistration localData ("settings_localData", settingsOn (SettingsOverlay::localData));
const GalleryRegistration localDataImporting ("settings_localDataImporting", settingsOn (SettingsOverlay::localData, true));
const GalleryRegistration trashTip ("settings_localData_trashTip", settingsOn (SettingsOverlay::localData, false,
                                                                            [] (auto& p) { return &p.trashButton; }));
const GalleryRegistration folderTip ("settings_localData_folderTip", settingsOn (SettingsOverlay::localData, false,
                                                                              [] (auto& p) { return &p.folderButton; }));
const GalleryRegistration sensitivityTip ("settings_sliders_sensitivityTip",
                                          settingsOn (SettingsOverlay::sliders, false,
                                                      [] (auto& p) { return &p.sensitivitySlider; }));
const GalleryRegistration updates ("settings_updates", settingsOn (SettingsOverlay::updates));
const GalleryRegistration help ("settings_help", settingsOn (SettingsOverlay::help));
const GalleryRegistration about ("settings_about", settingsOn (SettingsOverlay::about));

const GalleryRegistration share ("settings_shareDialog", [] (float scale) {
    VmrGravoraVeAudioProcessor processor;
    auto overlay = SharePresetOverlay::open (StateText::write (processor.controller));
    // True makes the editor announce the change; JUCE posts that as a message, so the loop must
    // run before the dialog is pictured.
    overlay->nameEditor.setText ("Warm 45 rpm Master", true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return inDialog (*overlay, scale);
});
} // namespace
