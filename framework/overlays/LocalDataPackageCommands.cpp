/*
 * Runs the export, import, delete and show commands: asks through the dialogs, lets the package do
 * the file work, and turns its result into a message. Export and delete run on the calling thread,
 * an import on a thread of its own whose result is posted back to the message thread. Two flags
 * keep commands from overlapping: importRunning is shared by all instances, busy belongs to this
 * one and lasts until its result has arrived. Both are tested when a command starts and again
 * after the user has answered, since dialogs return at once.
 */
#include "framework/overlays/LocalDataPackageCommands.h"

#include "platform/UserName.h"

LocalDataPackageCommands::LocalDataPackageCommands (const ProductInfo& product, platform::DesktopServices& desktopToUse)
    : LocalDataPackageCommands (product, std::make_unique<DesktopLocalDataDialogs>(), desktopToUse)
{
}

LocalDataPackageCommands::LocalDataPackageCommands (const ProductInfo& product,
                                                    std::unique_ptr<LocalDataDialogs> dialogsToUse,
                                                    platform::DesktopServices& desktopToUse)
    : package (product), dialogs (std::move (dialogsToUse)), desktop (desktopToUse)
{
}

LocalDataPackageCommands::~LocalDataPackageCommands()
{
    // Set before joining, so that an import still unpacking or checking stops early. One that has
    // begun its backup runs to its end, and the join waits for it. The thread must not outlive
    // this object, because it reads cancelImport through a pointer.
    cancelImport = true;
    if (importThread.joinable())
        importThread.join();
}

template <typename... Args, typename Step>
std::function<void (Args...)> LocalDataPackageCommands::whileAlive (Step step)
{
    // The steps capture a plain this, so the weak reference is tested when the answer arrives, not
    // when the dialog opens. An answer that comes after destruction is dropped.
    return [self = juce::WeakReference<LocalDataPackageCommands> (this), step] (Args... args) {
        if (self.get() != nullptr)
            step (args...);
    };
}

void LocalDataPackageCommands::exportLocalDataPackage (juce::Component& parent)
{
    if (! mayStart (&parent))
        return;
    // Checked before the chooser opens, so that nobody picks a file for an export that cannot
    // happen.
    if (! package.hasLocalData())
    {
        dialogs->tell (folderProblem(), &parent);
        return;
    }
    dialogs->chooseFile ({ LocalDataTexts::exportChooserTitle, true },
                         whileAlive<const juce::File&> ([this, p = Parent (&parent)] (const juce::File& target) {
                             if (target != juce::File())
                                 exportTo (target, p);
                         }));
}

void LocalDataPackageCommands::importLocalDataPackage (juce::Component& parent)
{
    if (! mayStart (&parent))
        return;
    dialogs->chooseFile ({ LocalDataTexts::importChooserTitle, false },
                         whileAlive<const juce::File&> ([this, p = Parent (&parent)] (const juce::File& chosen) {
                             if (chosen != juce::File())
                                 importFrom (chosen, p);
                         }));
}

void LocalDataPackageCommands::deleteLocalData (juce::Component& parent)
{
    if (! mayStart (&parent))
        return;
    // Asks less than the export does: a usable folder without "global.conf" can still be deleted.
    if (! package.getFolders().isUsable())
    {
        dialogs->tell (folderProblem(), &parent);
        return;
    }
    const Parent p (&parent);
    dialogs->ask (LocalDataTexts::firstDeleteQuestion (platform::fullUserName()), &parent,
                  whileAlive<bool> ([this, p] (bool confirmed) {
                      // The second question needs its own whileAlive, as this object may go while
                      // that question is open.
                      if (confirmed)
                          dialogs->ask (LocalDataTexts::secondDeleteQuestion(), p.getComponent(),
                                        whileAlive<bool> ([this, p] (bool sure) {
                                            if (sure)
                                                deleteAfterConfirmation (p);
                                        }));
                  }));
}

void LocalDataPackageCommands::showLocalDataFolder()
{
    const auto folder = package.folderToShow();
    if (folder != juce::File())
        desktop.revealFolder (folder);
}

// The answer of a chooser or question may come after another panel started an import.
void LocalDataPackageCommands::exportTo (const juce::File& target, Parent parent)
{
    if (! mayStart (parent))
        return;
    using Result = LocalDataPackage::ExportResult;
    // The package checks for local data again, as the folder may have changed while the chooser
    // was open.
    switch (package.exportTo (target))
    {
        case Result::exported: dialogs->tell (LocalDataTexts::exportComplete(), parent); break;
        case Result::noLocalData: dialogs->tell (folderProblem(), parent); break;
        case Result::targetInsideData:
            dialogs->tell (LocalDataTexts::exportIntoDataFolder (package.getFolders().data), parent);
            break;
        case Result::writeFailed: dialogs->tell (LocalDataTexts::exportFailed (target), parent); break;
    }
}

// The answer of a chooser may come after another panel started an import.
void LocalDataPackageCommands::importFrom (const juce::File& packageFile, Parent parent)
{
    // Not mayStart(), because testing and claiming the flag must be one step: of two instances,
    // only the one whose exchange returns false goes on. busy is tested first, so a refusal on its
    // account leaves the flag untouched.
    if (busy || importRunning.exchange (true))
    {
        dialogs->tell (LocalDataTexts::importRunning(), parent);
        return;
    }
    setBusy (true);
    // Assigning to a std::thread that is still joinable terminates the program, so the previous
    // import's finished thread is joined first.
    if (importThread.joinable())
        importThread.join();
    // The thread works on its own copy of the package and does not capture this.
    importThread = std::thread ([work = package, packageFile, parent, cancel = &cancelImport,
                                 self = juce::WeakReference<LocalDataPackageCommands> (this)] {
        LocalDataPackage::ImportDetails details;
        const auto result = work.importFrom (packageFile, &details, cancel);
        // Cleared here and not in importFinished, which does not run once this object is gone; the
        // flag would then block imports in the other instances.
        importRunning = false;
        juce::MessageManager::callAsync ([self, result, details, parent] {
            if (auto* commands = self.get())
                commands->importFinished (result, details, parent);
        });
    });
}

void LocalDataPackageCommands::importFinished (LocalDataPackage::ImportResult result,
                                               const LocalDataPackage::ImportDetails& details, Parent parent)
{
    // Released before any message is shown, and for every result, so that a failed import does not
    // leave the commands blocked.
    setBusy (false);
    using Result = LocalDataPackage::ImportResult;
    // For a maker name of "Maker" this is "Maker.old", the name the user finds beside the data
    // folder.
    const auto previousName = package.getFolders().previous.getFileName();
    switch (result)
    {
        case Result::imported:
            dialogs->tell (LocalDataTexts::importComplete (previousName, details.skippedSpecialFiles), parent);
            break;
        case Result::folderNotUsable: dialogs->tell (folderProblem(), parent); break;
        case Result::unreadable:
            dialogs->tell (LocalDataTexts::unreadablePackage (details.unreadableReason), parent);
            break;
        case Result::unzipFailed: dialogs->tell (LocalDataTexts::unzipFailed(), parent); break;
        case Result::invalidPackage: dialogs->tell (LocalDataTexts::invalidPackage(), parent); break;
        case Result::settingsRefused:
            dialogs->tell (LocalDataTexts::settingsRefused (details.refusedFile, details.refusedReason), parent);
            break;
        case Result::backupFailed: dialogs->tell (LocalDataTexts::backupFailed (previousName), parent); break;
        case Result::replaceFailed: dialogs->tell (LocalDataTexts::replaceFailed(), parent); break;
        case Result::cancelled: break; // only by the destructor, after which nothing is shown
    }
}

// Tells the user itself when it refuses, so callers just return.
bool LocalDataPackageCommands::mayStart (juce::Component* parent)
{
    // importRunning covers an import of any instance. busy covers the gap between the end of this
    // one's thread and the arrival of its result.
    if (! importRunning && ! busy)
        return true;
    dialogs->tell (LocalDataTexts::importRunning(), parent);
    return false;
}

void LocalDataPackageCommands::setBusy (bool isBusy)
{
    // Stored before the callback runs, so a listener that starts or queries a command meets the
    // new state.
    busy = isBusy;
    if (onBusyChanged != nullptr)
        onBusyChanged (busy);
}

void LocalDataPackageCommands::deleteAfterConfirmation (Parent parent)
{
    // Two questions have been answered since the first check, and an import may have started
    // meanwhile.
    if (! mayStart (parent))
        return;
    const auto result = package.deleteAll();
    if (! result.folderUsable)
        dialogs->tell (folderProblem(), parent);
    else if (result.remaining.isEmpty())
        dialogs->tell (LocalDataTexts::deleted(), nullptr);
    else
        dialogs->tell (LocalDataTexts::deleteIncomplete (result.remaining), parent);
}

LocalDataTexts::Message LocalDataPackageCommands::folderProblem() const
{
    const auto& folders = package.getFolders();
    // A linked folder gets its own message, because isUsable() refuses it even when it holds data.
    // Other causes, such as an unusable maker name, are reported as no local data.
    return folders.isLinked() ? LocalDataTexts::linkedDataFolder (folders.data) : LocalDataTexts::noLocalData();
}
