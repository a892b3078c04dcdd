/*
 * Checks, case by case, which folder a file chooser starts in, given the remembered folder as text
 * and whether a desktop folder exists. Each case builds its own temporary configuration folder,
 * puts the remembered path into the wanted condition and compares the answer with one of three
 * folders.
 */
#include <gtest/gtest.h>

#include "platform/ChooserStartFolder.h"
#include "support/TempConfigDir.h"

TEST (ChooserStartFolder, TheLastFolderWhileItExistsElseTheDesktopElseHome)
{
    enum Last { unset, existing, missing, aFile, relative };
    struct Case
    {
        Last last;
        bool desktopExists;
        const char* expected; // "last", "desktop" or "home"
    };
    // A desktop that exists does not displace a last folder that does, and it is passed over when
    // its folder is absent. A path that names a file, or is not absolute, counts as no folder at
    // all.
    const Case cases[] = {
        { existing, false, "last" },   { existing, true, "last" },    { missing, false, "home" },
        { missing, true, "desktop" },  { unset, false, "home" },      { unset, true, "desktop" },
        { aFile, false, "home" },      { relative, false, "home" },
    };

    for (const auto& c : cases)
    {
        testsupport::TempConfigDir config;
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        ASSERT_TRUE (home.createDirectory().wasOk());
        const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
        // Were the two the same folder, the "desktop" and "home" cases could not be told apart.
        ASSERT_NE (desktop, home);
        if (c.desktopExists)
        {
            ASSERT_TRUE (desktop.createDirectory().wasOk());
        }

        const auto lastFolder = config.root().getChildFile ("exports");
        juce::String last;
        switch (c.last)
        {
            case unset: break;
            case existing: ASSERT_TRUE (lastFolder.createDirectory().wasOk()); last = lastFolder.getFullPathName(); break;
            // The path is handed over but nothing is created there, as when the folder was deleted
            // since.
            case missing: last = lastFolder.getFullPathName(); break;
            case aFile: ASSERT_TRUE (lastFolder.replaceWithText ("x")); last = lastFolder.getFullPathName(); break;
            case relative: last = "exports"; break;
        }

        const auto expected = juce::String (c.expected) == "last" ? lastFolder
                              : juce::String (c.expected) == "desktop" ? desktop
                                                                        : home;
        EXPECT_EQ (platform::chooserStartFolder (last), expected) << (int) c.last << " desktop " << c.desktopExists;
    }
}
