/*
 * Puts the local data questions to the user through desktop dialogs: a zip file chooser, a
 * two-button question and a plain message. The dialogs are launched through platform::InFront, and
 * the chooser and the question give their answers later through the done callback. The folder of
 * the last chosen file is remembered as the starting point for the next chooser.
 */
#include "framework/overlays/LocalDataDialogs.h"

#include "platform/ChooserStartFolder.h"
#include "platform/InFront.h"

juce::File DesktopLocalDataDialogs::startingFileFor (const FileRequest& request)
{
    const auto folder = platform::chooserStartFolder (lastFolder);
    // Saving starts from a suggested file name inside the folder; opening starts from the folder
    // itself.
    return request.forSaving ? folder.getChildFile (suggestedPackageName) : folder;
}

void DesktopLocalDataDialogs::chooseFile (const FileRequest& request, std::function<void (const juce::File&)> done)
{
    // A member owns the chooser because it must outlive this call until the user answers; the next
    // call replaces it.
    chooser = std::make_unique<juce::FileChooser> (request.title, startingFileFor (request), "*.zip", useNativeChooser);
    const int flags = request.forSaving
                          ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                | juce::FileBrowserComponent::warnAboutOverwriting
                          : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    // The callback captures done but not this, so lastFolder is shared state and not tied to one
    // instance.
    platform::InFront::launchChooser (*chooser, flags, [done = std::move (done)] (const juce::FileChooser& finished) {
        const auto chosen = finished.getResult();
        // A cancelled chooser returns an empty File. The remembered folder then stays as it was,
        // but done still runs, so the caller must check for the empty file.
        if (chosen != juce::File())
            lastFolder = chosen.getParentDirectory().getFullPathName();
        done (chosen);
    });
}

void DesktopLocalDataDialogs::ask (const LocalDataTexts::Question& question, juce::Component* owner,
                                   std::function<void (bool confirmed)> done)
{
    // The confirm button has to be added first, since the callback recognises it by its result of
    // 1.
    platform::InFront::showAlert (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                      .withTitle (question.title)
                                      .withMessage (question.text)
                                      .withButton (question.confirm)
                                      .withButton (question.cancel)
                                      .withAssociatedComponent (owner),
                                  // Two buttons: the first returns 1, the second 0.
                                  [done = std::move (done)] (int result) { done (result == 1); });
}

void DesktopLocalDataDialogs::tell (const LocalDataTexts::Message& message, juce::Component* owner)
{
    // An empty button caption falls back to the translated "OK". No callback is passed, so the
    // caller does not learn when the message is dismissed.
    platform::InFront::showAlert (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::NoIcon)
                                      .withTitle (message.title)
                                      .withMessage (message.text)
                                      .withButton (message.button.isEmpty() ? TRANS ("OK") : message.button)
                                      .withAssociatedComponent (owner));
}
