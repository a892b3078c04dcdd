#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "framework/overlays/LocalDataDialogs.h"
#include "framework/overlays/LocalDataPackage.h"
#include "platform/DesktopServices.h"

// What the settings panel's four local data buttons start: the choosers and
// questions around the operations of LocalDataPackage, and the message that reports
// each outcome. Every step after the click is asynchronous; an answer that arrives
// after this object is gone is ignored, and a dialog whose parent is gone is shown
// without an owner. The panel owns one of these.
//
// The import's file work runs on a thread of its own, so that a large package never
// holds the message thread; while it runs, this object reports itself busy and every
// operation of any panel in the process is refused with a message. Destroying this
// object stops a running import before its backup, leaving everything as it was, or
// waits for its backup and swap to end once begun: never more than one entry's time
// before that.
class LocalDataPackageCommands
{
public:
    explicit LocalDataPackageCommands (const ProductInfo& product,
                                       platform::DesktopServices& desktop = platform::DesktopServices::system());
    LocalDataPackageCommands (const ProductInfo& product, std::unique_ptr<LocalDataDialogs> dialogs,
                              platform::DesktopServices& desktop);
    ~LocalDataPackageCommands();

    // "Export Zip": checks for local data, asks for the target file, writes the package.
    void exportLocalDataPackage (juce::Component& parent);
    // "Import Zip": asks for the package and imports it.
    void importLocalDataPackage (juce::Component& parent);
    // Trash symbol: asks twice, then deletes the data folder.
    void deleteLocalData (juce::Component& parent);
    // Folder symbol: opens the data folder when it exists.
    void showLocalDataFolder();

    const LocalDataPackage& getPackage() const { return package; }

    // True from the start of this object's import until its outcome has been shown.
    bool isBusy() const { return busy; }
    // Called on the message thread when isBusy changes.
    std::function<void (bool busy)> onBusyChanged;

private:
    using Parent = juce::Component::SafePointer<juce::Component>;

    LocalDataPackage package;
    std::unique_ptr<LocalDataDialogs> dialogs;
    platform::DesktopServices& desktop;
    std::thread importThread;
    std::atomic<bool> cancelImport { false };
    bool busy = false;
    // One import at a time in the process: two would share the ".temp" folder.
    inline static std::atomic<bool> importRunning { false };

    // False, after telling the user, while an import runs.
    bool mayStart (juce::Component* parent);
    void setBusy (bool isBusy);
    void importFinished (LocalDataPackage::ImportResult result, const LocalDataPackage::ImportDetails& details,
                         Parent parent);

    void exportTo (const juce::File& target, Parent parent);
    void importFrom (const juce::File& packageFile, Parent parent);
    void deleteAfterConfirmation (Parent parent);
    // Why the data folder cannot be worked on: a link, or no local data.
    LocalDataTexts::Message folderProblem() const;

    // Wraps step so that it runs only while this object lives.
    template <typename... Args, typename Step>
    std::function<void (Args...)> whileAlive (Step step);

    JUCE_DECLARE_WEAK_REFERENCEABLE (LocalDataPackageCommands)
};
