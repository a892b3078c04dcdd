#include <sys/stat.h>

#include <gtest/gtest.h>

#include "framework/core/GlobalParamList.h"
#include "framework/core/LocalDataFile.h"
#include "framework/core/PresetFile.h"
#include "framework/core/RefusedSettingsFiles.h"
#include "framework/core/SettingsFileWriter.h"
#include "framework/core/SettingsStore.h"
#include "support/ManualClock.h"
#include "TestProduct.h"

namespace
{
class SettingsFileWriterTest : public testing::Test
{
protected:
    const ProductInfo product = testproduct::info();
    const juce::File folder { getLocalDataFile (product, "") };
    const juce::File globalFile = folder.getChildFile ("global.conf");
    const juce::File productFile = folder.getChildFile ("Test Product.conf");
    // Dotfiles kept in a repository, linked into place.
    const juce::File repository = folder.getSiblingFile ("dotfiles");

    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (repository.createDirectory());
        RefusedSettingsFiles::takeNotices();
    }

    // Each of the three writers of settings files writes once.
    void writeThroughEveryWriter() const
    {
        testsupport::ManualClock clock;
        GlobalParamList list (product, clock);
        list.load ("global.conf");
        list.writeFile ("global.conf");
        SettingsStore store;
        SettingsFileLocation location (product);
        store.setGlobalSetting (location, "ui", "scale", "150");
        PresetFile (product, "Test Product.conf").write (juce::XmlElement ("TestMaker"));
    }

    juce::StringArray namesIn (const juce::File& place) const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (place, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }
};
} // namespace

// A settings file that is a link stays one: the file it names, behind an absolute or a
// relative link or a chain of them, takes each write, and no temporary file is left.
TEST_F (SettingsFileWriterTest, LinkedSettingsFilesAreWrittenThrough)
{
    ASSERT_TRUE (repository.getChildFile ("global.conf").replaceWithText ("<TestMaker/>"));
    ASSERT_TRUE (repository.getChildFile ("product.conf").replaceWithText ("<TestMaker/>"));
    ASSERT_TRUE (repository.getChildFile ("global.conf").createSymbolicLink (globalFile, true));
    ASSERT_TRUE (juce::File::createSymbolicLink (folder.getChildFile ("product link"), "../dotfiles/product.conf", true));
    ASSERT_TRUE (juce::File::createSymbolicLink (productFile, "product link", true));

    writeThroughEveryWriter();
    SettingsStore store;
    SettingsFileLocation location (product);
    store.setGlobalSetting (location, "ui", "mode", "dark");

    EXPECT_TRUE (globalFile.isSymbolicLink());
    EXPECT_TRUE (productFile.isSymbolicLink());
    EXPECT_TRUE (repository.getChildFile ("global.conf").loadFileAsString().contains ("<sliderMode>"));
    const auto settings = juce::parseXML (repository.getChildFile ("product.conf"));
    ASSERT_NE (settings, nullptr);
    ASSERT_NE (settings->getChildByName ("ui"), nullptr);
    EXPECT_EQ (settings->getChildByName ("ui")->getStringAttribute ("mode"), "dark");
    EXPECT_EQ (namesIn (repository).joinIntoString ("|"), "global.conf|product.conf");
    EXPECT_EQ (namesIn (folder).joinIntoString ("|"), "Test Product.conf|global.conf|product link");
    EXPECT_TRUE (RefusedSettingsFiles::takeNotices().empty());
}

// A folder at a settings file's path, empty or not, is neither deleted nor written
// into: every writer fails, and the user is told once per path.
TEST_F (SettingsFileWriterTest, AFolderAtASettingsFilesPathIsLeftAndTold)
{
    ASSERT_TRUE (globalFile.createDirectory());
    ASSERT_TRUE (productFile.createDirectory());
    ASSERT_TRUE (productFile.getChildFile ("kept").replaceWithText ("kept"));

    writeThroughEveryWriter();
    writeThroughEveryWriter();

    EXPECT_TRUE (globalFile.isDirectory());
    EXPECT_EQ (namesIn (globalFile).size(), 0);
    EXPECT_EQ (namesIn (productFile).joinIntoString ("|"), "kept");
    EXPECT_EQ (namesIn (folder).joinIntoString ("|"), "Test Product.conf|global.conf");
    const auto notices = RefusedSettingsFiles::takeNotices();
    ASSERT_EQ (notices.size(), 2u);
    for (const auto& notice : notices)
    {
        EXPECT_EQ (RefusedSettingsFiles::noticeTitle (notice), "Settings file not used");
        EXPECT_EQ (RefusedSettingsFiles::noticeText (notice),
                   "The settings file \"" + notice.original.getFullPathName()
                       + "\" is a folder, not a file. It has been left as it is. Until it is moved away, the settings "
                         "it would hold start from their defaults and changes to them are not saved.");
    }
}

// What a link leads to decides: a folder or a pipe there is refused like one at the path
// itself, a link to a file not made yet makes it, and links in a loop write nothing.
TEST_F (SettingsFileWriterTest, WhatALinkLeadsToDecides)
{
    const juce::XmlElement root ("TestMaker");
    const auto pipe = repository.getChildFile ("pipe");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    struct Case
    {
        const char* name;
        juce::String target;
        bool written;
    };
    const Case cases[] { { "to a folder", repository.getFullPathName(), false },
                         { "to a pipe", pipe.getFullPathName(), false },
                         { "to a file not made yet", "../dotfiles/new.conf", true },
                         { "in a loop", "in a loop", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto link = folder.getChildFile (c.name);
        ASSERT_TRUE (juce::File::createSymbolicLink (link, c.target, true));
        EXPECT_EQ (SettingsFileWriter::write (root, link), c.written);
        EXPECT_TRUE (link.isSymbolicLink());
    }
    EXPECT_TRUE (repository.getChildFile ("new.conf").loadFileAsString().contains ("<TestMaker/>"));
    EXPECT_EQ (namesIn (repository).joinIntoString ("|"), "new.conf|pipe");
    const auto notices = RefusedSettingsFiles::takeNotices();
    ASSERT_EQ (notices.size(), 2u);
    EXPECT_EQ (notices[0].reason, "is a folder, not a file");
    EXPECT_EQ (notices[1].reason, "is not a regular file");
}
