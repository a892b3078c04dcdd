#pragma once

#include <functional>
#include <optional>
#include <string>

#include <juce_core/juce_core.h>

// The tool's own temporary folder, made in $TMPDIR (or /tmp) as "gravora-render-" and six
// letters or digits, for its user alone, and $TMPDIR for the rest of the run: JUCE's
// hosting makes its folder of LV2 bundles there, the tool its links to a bundle. The
// process holds a lock on it while it runs, which the system drops however the process
// ends. It goes when the tool exits, or when a second signal ends it at once (Leftovers);
// one that a killed run left (SIGKILL, a crash) goes when a later run finds it unlocked.
class RunFolder
{
public:
    // Removes the folders of earlier runs that can still be locked, then makes this run's;
    // where it cannot, the tool runs without one, as before. On the main thread, with the
    // caught signals free (Interruption): it holds them only from the folder's making to
    // its note.
    RunFolder();
    ~RunFolder();

    const juce::File& folder() const { return made; }

    // In the folder open as parentFd: removes each folder of this tool's name, owned by
    // this user, that no live process holds locked, and one under the hidden name a run
    // makes it with that has stayed so for a minute, through the descriptor it was checked
    // and locked with (Leftovers::removeFolder). Never follows a link, never removes what
    // another user owns, what is not named so or what is on another mount. The number
    // removed. onceLocked, given a name, runs between a folder's check and its removal.
    static int removeLeftBehind (int parentFd, const std::function<void (const std::string&)>& onceLocked = {});

    // The prefix of every run folder's name.
    static constexpr const char* prefix = "gravora-render-";

private:
    juce::File made;
    std::optional<std::string> previousTemporaryFolder;
    int parentFd = -1, folderFd = -1, note = -1;

    bool make (const juce::File& parent);

    JUCE_DECLARE_NON_COPYABLE (RunFolder)
};
