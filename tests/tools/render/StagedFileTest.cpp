#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tools/render/StagedFile.h"

namespace
{
class StagedFileTest : public ::testing::Test
{
protected:
    juce::TemporaryFile folderOwner;
    juce::File folder = folderOwner.getFile();
    juce::File target = folder.getChildFile ("out.wav");

    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (target.replaceWithText ("the previous render"));
    }

    // Hidden ones included.
    juce::StringArray namesInFolder() const
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    }
};
} // namespace

TEST_F (StagedFileTest, PutsTheFileInPlaceOnlyWhenCommitted)
{
    juce::String error;
    StagedFile staged (target);
    ASSERT_TRUE (staged.open (error)) << error;
    ASSERT_TRUE (staged.stream().writeText ("the new render", false, false, nullptr));
    // written beside the target, which holds what it held until the commit
    EXPECT_EQ (target.loadFileAsString(), "the previous render");
    EXPECT_EQ (namesInFolder().size(), 2);

    ASSERT_TRUE (staged.commit (error)) << error;
    EXPECT_EQ (target.loadFileAsString(), "the new render");
    EXPECT_EQ (namesInFolder(), juce::StringArray ("out.wav"));
}

TEST_F (StagedFileTest, DroppedUncommittedLeavesTheTargetAsItWas)
{
    {
        juce::String error;
        StagedFile staged (target);
        ASSERT_TRUE (staged.open (error)) << error;
        ASSERT_TRUE (staged.stream().writeText ("half a render", false, false, nullptr));
    }
    EXPECT_EQ (target.loadFileAsString(), "the previous render");
    EXPECT_EQ (namesInFolder(), juce::StringArray ("out.wav"));
}

// Here a folder takes the target's name while the file is written.
TEST_F (StagedFileTest, ACommitThatCannotRenameFailsWithTheReason)
{
    const auto occupied = folder.getChildFile ("occupied");
    juce::String error;
    {
        StagedFile staged (occupied);
        ASSERT_TRUE (staged.open (error)) << error;
        ASSERT_TRUE (occupied.getChildFile ("inside").create());
        EXPECT_FALSE (staged.commit (error));
    }
    EXPECT_EQ (error, "could not write " + occupied.getFullPathName() + ": Is a directory");
    EXPECT_EQ (namesInFolder(), juce::StringArray ("occupied", "out.wav"));
}

// A link the user keeps (a recording filed under a second name) stays a link: the file
// it names gets the new render. One that leads nowhere is refused, as cp refuses it.
TEST_F (StagedFileTest, WritesThroughALink)
{
    const auto link = folder.getChildFile ("link.wav"), dangling = folder.getChildFile ("dangling.wav");
    ASSERT_TRUE (target.createSymbolicLink (link, true));
    ASSERT_TRUE (folder.getChildFile ("missing.wav").createSymbolicLink (dangling, true));
    juce::String error;
    {
        StagedFile staged (link);
        ASSERT_TRUE (staged.open (error)) << error;
        ASSERT_TRUE (staged.stream().writeText ("the new render", false, false, nullptr));
        ASSERT_TRUE (staged.commit (error)) << error;
    }
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (target.loadFileAsString(), "the new render");

    StagedFile nowhere (dangling);
    EXPECT_FALSE (nowhere.open (error));
    EXPECT_EQ (error, "cannot write " + dangling.getFullPathName() + ": it is a link that leads to no file");
    EXPECT_EQ (namesInFolder(), juce::StringArray ("dangling.wav", "link.wav", "out.wav"));
}

// Refused before anything is written: a device or a pipe would be replaced by a file.
TEST_F (StagedFileTest, OpensOnlyWhereAFileCanTakeTheTargetsPlace)
{
    const auto pipe = folder.getChildFile ("pipe");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const struct
    {
        juce::File target;
        const char* reason;
    } cases[] = {
        { folder, "it is a folder" },
        { pipe, "it is no regular file" },
        { juce::File ("/dev/null"), "it is no regular file" },
        { folder.getChildFile ("missing/out.wav"), "its folder does not exist" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target.getFullPathName());
        juce::String error;
        StagedFile staged (c.target);
        EXPECT_FALSE (staged.open (error));
        EXPECT_EQ (error, "cannot write " + c.target.getFullPathName() + ": " + c.reason);
    }
    EXPECT_EQ (namesInFolder(), juce::StringArray ("out.wav", "pipe"));
}
