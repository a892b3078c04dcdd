#pragma once

#include <sys/stat.h>

#include <juce_core/juce_core.h>

#include "support/TempConfigDir.h"

// A temporary folder holding a regular file of ten bytes and a named pipe that nothing
// writes to.
struct FolderOfKinds
{
    FolderOfKinds()
    {
        file.replaceWithText ("0123456789");
        ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600);
    }

    testsupport::TempConfigDir temp;
    juce::File folder = temp.root();
    juce::File file = folder.getChildFile ("file.zip");
    juce::File pipe = folder.getChildFile ("pipe.zip");
};
