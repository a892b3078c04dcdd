#pragma once

#include <juce_core/juce_core.h>

// Whether the current user can write the maker's data folder and every file in it.
// It only looks: permissions and owners stay as they are, and nothing is created.
class DataFolderCheck
{
public:
    // The questions asked of the file system; tests answer them for another account.
    class Access
    {
    public:
        virtual ~Access() = default;
        virtual bool canWrite (const juce::File& file) const;
        // The login name of the file's owner; empty when unknown.
        virtual juce::String ownerOf (const juce::File& file) const;
        virtual juce::String currentUser() const;

        static const Access& system();
    };

    struct Report
    {
        bool folderWritable = true;
        juce::StringArray unwritableFiles; // relative to the folder
        juce::String owner, user;

        bool isFine() const { return folderWritable && unwritableFiles.isEmpty(); }
    };

    // A folder that does not exist yet is writable when its nearest existing parent is.
    static Report inspect (const juce::File& folder, const Access& access = Access::system());

    // The notice for a report that is not fine: the folder, its owner when that is
    // another account, and the files that cannot be written (the first ten).
    static juce::String describe (const juce::File& folder, const Report& report);

    // More files than this are not looked at.
    static constexpr int maxFilesInspected = 2000;
};
