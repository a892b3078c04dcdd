// The message boxes of the local data operations, as the settings panel's overlay
// look-and-feel draws them.

#include "Gallery.h"
#include "framework/core/RefusedSettingsFiles.h"
#include "framework/editor/SharedDefaultLookAndFeel.h"
#include "framework/overlays/LocalDataTexts.h"
#include "ui/lookandfeel/LookAndFeelOverlay.h"

#include <memory>

namespace
{
// Makes the overlay look JUCE's default while the alert exists, so that the window and its parts
// resolve to it. The default is global, so it is put back to JUCE's own at the end and does not
// reach the pictures made after this one.
juce::Image alertPicture (float scale, const juce::String& title, const juce::String& text, const juce::String& button1,
                          const juce::String& button2, juce::MessageBoxIconType icon)
{
    LookAndFeelOverlay overlay;
    overlay.scale = scale;
    juce::LookAndFeel::setDefaultLookAndFeel (&overlay);
    // The count is 2 only when a second text is given; messagePicture and noticePicture pass an
    // empty one and get a single button.
    const int buttons = button2.isEmpty() ? 1 : 2;
    std::unique_ptr<juce::AlertWindow> alert (
        overlay.createAlertWindow (title, text, button1, button2, {}, icon, buttons, nullptr));
    auto image = gallery::snapshot (*alert, gallery::backdrop);
    // The alert has to go before the overlay it uses, which ends on return: JUCE asserts if a
    // look-and-feel is destroyed while a component still refers to it.
    alert->setLookAndFeel (nullptr);
    alert.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return image;
}

juce::Image messagePicture (float scale, const LocalDataTexts::Message& message)
{
    // A message with an empty button text falls back to OK.
    return alertPicture (scale, message.title, message.text, message.button.isEmpty() ? "OK" : message.button, {},
                         juce::MessageBoxIconType::NoIcon);
}

const GalleryRegistration importComplete ("localData_importComplete", [] (float scale) {
    return messagePicture (scale, LocalDataTexts::importComplete ("Veltmoor.old"));
});

const GalleryRegistration importCompleteSkipped ("localData_importCompleteSkipped", [] (float scale) {
    return messagePicture (scale, LocalDataTexts::importComplete ("Veltmoor.old", { "Other Plugin/control.fifo", "socket" }));
});

const GalleryRegistration settingsRefused ("localData_settingsRefused", [] (float scale) {
    return messagePicture (scale, LocalDataTexts::settingsRefused ("global.conf",
                                                                   "contains a document type or entity declaration"));
});

const GalleryRegistration linkedDataFolder ("localData_linkedDataFolder", [] (float scale) {
    return messagePicture (scale, LocalDataTexts::linkedDataFolder (juce::File ("/home/jane/.config/Veltmoor")));
});

const GalleryRegistration importRunning ("localData_importRunning", [] (float scale) {
    return messagePicture (scale, LocalDataTexts::importRunning());
});

juce::Image noticePicture (float scale, const RefusedSettingsFiles::Notice& notice)
{
    return alertPicture (scale, RefusedSettingsFiles::noticeTitle (notice), RefusedSettingsFiles::noticeText (notice),
                         "OK", {}, juce::MessageBoxIconType::NoIcon);
}

// Defined above the notices that use it, as objects in one file are constructed from top to
// bottom. A juce::File only holds a path, so nothing has to exist there.
const juce::File janesSettingsFile ("/home/jane/.config/Veltmoor/VMR Gravora REF.conf");

// withFileExtension swaps the part after the last dot, so the second path ends in VMR Gravora
// REF.conf.refused, in the same folder.
const GalleryRegistration settingsFileSetAside ("localData_settingsFileSetAside", [] (float scale) {
    return noticePicture (scale, { janesSettingsFile, janesSettingsFile.withFileExtension ("conf.refused"),
                                   "is not valid XML", {} });
});

// Here the second path is empty and the last text holds an error, the reverse of the notice above.
const GalleryRegistration settingsFileLeftInPlace ("localData_settingsFileLeftInPlace", [] (float scale) {
    return noticePicture (scale, { janesSettingsFile, {}, "is not valid XML", "Permission denied" });
});

const GalleryRegistration settingsFileIsFolder ("localData_settingsFileIsFolder", [] (float scale) {
    return noticePicture (scale, { janesSettingsFile, {}, "is a folder, not a file", {} });
});

const GalleryRegistration backupFailed ("localData_backupFailed", [] (float scale) {
    return messagePicture (scale, LocalDataTexts::backupFailed ("Veltmoor.old"));
});

const GalleryRegistration deleteIncomplete ("localData_deleteIncomplete", [] (float scale) {
    juce::StringArray remaining;
    // Counting from 1 to 12 gives twelve paths, bank 1.xml to bank 12.xml, so the message is
    // pictured with a long list.
    for (int i = 1; i <= 12; ++i)
        remaining.add ("VMR Gravora REF presets/bank " + juce::String (i) + ".xml");
    return messagePicture (scale, LocalDataTexts::deleteIncomplete (remaining));
});

// The file chooser the package commands fall back to without a desktop one, in the
// default look an open editor sets.
const GalleryRegistration fileChooser ("localData_fileChooser", [] (float scale) {
    SharedDefaultLookAndFeel look;
    look.setScale (scale);
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Gravora packages");
    // True only when this call created the folder. One that was there before is kept, and
    // deleteFile removes a folder only if it is empty.
    const bool made = ! folder.exists() && folder.createDirectory().wasOk();
    juce::Image picture;
    {
        // Each object is built after the one it refers to, so the end of the block destroys the
        // box, then the browser, then the filter, all before the folder goes.
        juce::WildcardFileFilter zips ("*.zip", "*", "Packages");
        juce::FileBrowserComponent browser (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                            folder, &zips, nullptr);
        juce::FileChooserDialogBox box ("Import Package", {}, browser, false, juce::Colour (0xffeeeeee));
        box.centreWithDefaultSize();
        // Replaces the size centreWithDefaultSize chose, so the picture is 900 x 675 at scale 1.5.
        box.setSize (juce::roundToInt (600 * scale), juce::roundToInt (450 * scale));
        picture = gallery::snapshot (box);
    }
    // The picture needs the folder only while the browser lists it.
    if (made)
        folder.deleteFile();
    return picture;
});

const GalleryRegistration deleteQuestion ("localData_deleteQuestion", [] (float scale) {
    const auto question = LocalDataTexts::firstDeleteQuestion ("Jane Doe");
    return alertPicture (scale, question.title, question.text, question.confirm, question.cancel,
                         juce::MessageBoxIconType::QuestionIcon);
});
} // namespace
