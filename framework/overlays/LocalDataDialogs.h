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

// The desktop's: a "*.zip" chooser starting in the Desktop folder, JUCE alert windows.
class DesktopLocalDataDialogs : public LocalDataDialogs
{
public:
    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> done) override;
    void ask (const LocalDataTexts::Question& question, juce::Component* owner,
              std::function<void (bool confirmed)> done) override;
    void tell (const LocalDataTexts::Message& message, juce::Component* owner) override;

private:
    // Destroying it cancels an open chooser, so no answer arrives after its owner is gone.
    std::unique_ptr<juce::FileChooser> chooser;
};
