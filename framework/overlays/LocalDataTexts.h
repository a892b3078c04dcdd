#pragma once

#include <juce_core/juce_core.h>

// What the local data operations show the user.
namespace LocalDataTexts
{
struct Message
{
    juce::String title, text;
    // Empty: the alert window's own "OK".
    juce::String button;
};

struct Question
{
    juce::String title, text, confirm, cancel;
};

inline const juce::String exportChooserTitle { "File to be exported" };
inline const juce::String importChooserTitle { "Select local data package to be imported" };

// The package could not be opened; reason as RegularFileStream words it.
Message unreadablePackage (const juce::String& reason);
Message unzipFailed();
Message invalidPackage();
// Names the folder that keeps the previous data, since the panel offers no revert.
// Lists the special files of the previous data that were not kept, when there are any.
Message importComplete (const juce::String& previousFolderName, const juce::StringArray& skippedSpecialFiles = {});
Message backupFailed (const juce::String& previousFolderName);
Message replaceFailed();
Message noLocalData();
Message importRunning();
// The data folder is a link: what the operations refuse and what the user can do.
Message linkedDataFolder (const juce::File& folder);
Message settingsRefused (const juce::String& fileInPackage, const juce::String& reason);
Message exportIntoDataFolder (const juce::File& folder);
Message exportComplete();
Message exportFailed (const juce::File& target);
Message deleted();
// Lists the first few paths that remained.
Message deleteIncomplete (const juce::StringArray& remaining);

Question firstDeleteQuestion (const juce::String& userFullName);
Question secondDeleteQuestion();
} // namespace LocalDataTexts
