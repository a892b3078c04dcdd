#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "framework/overlays/LocalDataTexts.h"

// The file choosers and message boxes of the local data operations, all of the
// asynchronous kind. The operations' tests put a scripted set in their place.
class LocalDataDialogs
{
public:
    struct FileRequest
    {
        juce::String title;
        bool forSaving = false;
    };

    virtual ~LocalDataDialogs() = default;

    // Calls done with the chosen file, or with a default File when cancelled.
    virtual void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> done) = 0;
    // Calls done with true only for the confirming button.
    virtual void ask (const LocalDataTexts::Question& question, juce::Component* owner,
                      std::function<void (bool confirmed)> done) = 0;
    virtual void tell (const LocalDataTexts::Message& message, juce::Component* owner) = 0;
};

// The desktop's: a "*.zip" chooser and JUCE alert windows.
class DesktopLocalDataDialogs : public LocalDataDialogs
{
public:
    // The package name a save chooser offers.
    static inline const juce::String suggestedPackageName { "Veltmoor Local Data.zip" };

    // What a chooser opens with: the folder of the package chosen last, else the desktop
    // or home folder (platform::chooserStartFolder); for saving, the suggested name in it.
    static juce::File startingFileFor (const FileRequest& request);

    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> done) override;
    void ask (const LocalDataTexts::Question& question, juce::Component* owner,
              std::function<void (bool confirmed)> done) override;
    void tell (const LocalDataTexts::Message& message, juce::Component* owner) override;

    // Tests use JUCE's own chooser, which they can answer.
    bool useNativeChooser = true;

private:
    // Destroying it cancels an open chooser, so no answer arrives after its owner is gone.
    std::unique_ptr<juce::FileChooser> chooser;
    // The folder of the last package chosen in any panel of the process; message thread.
    static inline juce::String lastFolder;
};
