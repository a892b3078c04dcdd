/*
 * Builds the wording of the local data dialogs as plain values and leaves showing them to the
 * caller. Each function fills a Message or Question in the struct's member order, so the title
 * comes first and the button captions last. The functions keep no state between calls. Texts that
 * say the local data is unchanged check nothing themselves, so they are true only if the caller
 * picks them at the right point of its operation.
 */
#include "framework/overlays/LocalDataTexts.h"

namespace LocalDataTexts
{
namespace
{
// These strings are constructed during static initialisation, so the initialiser of a static
// object in another source file must not call functions that use them.
const juce::String ok { "Ok" };
const juce::String importFailedTitle { "Local data import failed" };
// Limits the paths a message spells out; the line that counts the rest comes on top of these.
constexpr int listedPaths = 10;

// The first few paths, one a line.
juce::String listed (const juce::StringArray& paths)
{
    // Thirteen paths give ten lines and "and 3 more"; exactly ten give no closing line, and an
    // empty array gives an empty string.
    juce::StringArray lines;
    for (int i = 0; i < juce::jmin (listedPaths, paths.size()); ++i)
        lines.add (paths[i]);
    if (paths.size() > listedPaths)
        lines.add ("and " + juce::String (paths.size() - listedPaths) + " more");
    return lines.joinIntoString ("\n");
}
} // namespace

Message unreadablePackage (const juce::String& reason)
{
    // The reason continues the sentence after "The provided file", so it must start with a verb
    // and carry no full stop of its own.
    return { "Opening file failed",
             "The provided file " + reason + ". Nothing has been imported and the local data is unchanged.",
             ok };
}

Message unzipFailed() { return { "Opening file failed", "Failed to unzip the provided file.", ok }; }

Message invalidPackage()
{
    return { "Invalid local data package",
             "The file doesn't appear to be a valid local data package. Only packages created via the export "
             "function can be imported.",
             ok };
}

Message importComplete (const juce::String& previousFolderName, const juce::StringArray& skippedSpecialFiles)
{
    // The first + has a juce::String operand, which makes text a juce::String that the << below
    // can append to.
    auto text = "The local data package has been imported. Note that the previous local data has been kept in the "
                "folder \"" + previousFolderName + "\" next to the local data folder.";
    // An empty list, which is also the default argument, leaves the text without the closing
    // paragraph.
    if (! skippedSpecialFiles.isEmpty())
        text << "\n\nThese special files (pipes, sockets or devices) of the previous local data were not kept:\n\n"
             << listed (skippedSpecialFiles);
    return { "Local data import complete", text, ok };
}

Message backupFailed (const juce::String& previousFolderName)
{
    return { importFailedTitle,
             "The previous local data could not be copied into the folder \"" + previousFolderName
                 + "\". Nothing has been imported and the local data is unchanged.",
             ok };
}

Message replaceFailed()
{
    return { importFailedTitle,
             "The local data folder could not be replaced. Nothing has been imported and the previous local data "
             "has been kept.",
             ok };
}

Message noLocalData() { return { "Can't find local data", "Error: Invalid local data structure.", ok }; }

Message linkedDataFolder (const juce::File& folder)
{
    // The wording presumes that folder is a link: for a real folder getLinkedTarget returns the
    // folder itself, and the text would name the same path twice.
    return { "Local data folder is a link",
             "The local data folder \"" + folder.getFullPathName() + "\" is a symbolic link to \""
                 + folder.getLinkedTarget().getFullPathName()
                 + "\". Import, export and delete work only on a real folder, so that they never replace or empty "
                   "a folder elsewhere. To use them, move the folder the link points to into the link's place, or "
                   "copy, replace or delete the files in that folder yourself.",
             ok };
}

Message settingsRefused (const juce::String& fileInPackage, const juce::String& reason)
{
    // As in unreadablePackage, the reason is the sentence's predicate: it follows "in the package"
    // and is closed by the full stop added here.
    return { "Invalid local data package",
             "The file \"" + fileInPackage + "\" in the package " + reason
                 + ". Nothing has been imported and the local data is unchanged.",
             ok };
}

Message exportIntoDataFolder (const juce::File& folder)
{
    return { "Local data export failed",
             "The package cannot be written into the local data folder \"" + folder.getFullPathName()
                 + "\" itself. Please choose a place outside it.",
             ok };
}

Message importRunning()
{
    return { "Local data import running",
             "A local data package is being imported. Please wait until it has finished, then try again.", ok };
}

Message exportComplete() { return { "Local data export complete", "The local data package has been exported.", ok }; }

Message exportFailed (const juce::File& target)
{
    return { "Local data export failed",
             "The local data package could not be written to \"" + target.getFullPathName()
                 + "\". A file that was there before has been left unchanged.",
             ok };
}

// The button stays empty here and in deleteIncomplete, while the other messages pass the shared
// caption.
Message deleted() { return { "Local data deleted", "Local data has been deleted.", {} }; }

Message deleteIncomplete (const juce::StringArray& remaining)
{
    // The paths follow a colon, so an empty array would leave the sentence without its list.
    return { "Local data not deleted completely",
             "These items of the local data could not be removed:\n\n" + listed (remaining), {} };
}

Question firstDeleteQuestion (const juce::String& userFullName)
{
    // The confirming caption must stand before the cancelling one. All four members are strings,
    // so swapping them would still compile and would label the deleting choice "Cancel".
    return { "Deletion of local data",
             "You are about to delete all settings and presets associated with the user \"" + userFullName
                 + "\".\n\nDo you really want to proceed?",
             "Yes", "Cancel" };
}

Question secondDeleteQuestion()
{
    return { "Confirm deletion of local data", "You are absolutely sure?", "Yes, totally!", "Cancel" };
}
} // namespace LocalDataTexts
