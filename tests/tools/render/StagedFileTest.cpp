#include <csignal>
#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/TempConfigDir.h"
#include "tools/render/Interruption.h"
#include "tools/render/StagedFile.h"

namespace
{
class StagedFileTest : public ::testing::Test
{
protected:
    testsupport::TempConfigDir temp;
    juce::File folder = temp.root().getChildFile ("renders");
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
// it names gets the new render, or is made, as a shell's redirection makes it. One that
// loops is refused.
TEST_F (StagedFileTest, WritesThroughALink)
{
    const auto link = folder.getChildFile ("link.wav"), ahead = folder.getChildFile ("ahead.wav"),
               loop = folder.getChildFile ("loop.wav");
    ASSERT_TRUE (target.createSymbolicLink (link, true));
    ASSERT_TRUE (folder.getChildFile ("later.wav").createSymbolicLink (ahead, true));
    ASSERT_TRUE (loop.createSymbolicLink (loop, true));
    juce::String error;
    for (const auto& name : { link, ahead })
    {
        StagedFile staged (name);
        ASSERT_TRUE (staged.open (error)) << error;
        ASSERT_TRUE (staged.stream().writeText ("the new render", false, false, nullptr));
        ASSERT_TRUE (staged.commit (error)) << error;
        EXPECT_TRUE (name.isSymbolicLink());
        EXPECT_EQ (name.loadFileAsString(), "the new render");
    }
    EXPECT_EQ (target.loadFileAsString(), "the new render");

    StagedFile looping (loop);
    EXPECT_FALSE (looping.open (error));
    EXPECT_EQ (error, "cannot write " + loop.getFullPathName() + ": it is a link that leads nowhere");
    EXPECT_EQ (namesInFolder(), juce::StringArray ("ahead.wav", "later.wav", "link.wav", "loop.wav", "out.wav"));
}

// Refused before anything is written: a device or a pipe would be replaced by a file, a
// read-only file is kept from change by its owner.
TEST_F (StagedFileTest, OpensOnlyWhereAFileCanTakeTheTargetsPlace)
{
    const auto pipe = folder.getChildFile ("pipe"), readOnly = folder.getChildFile ("kept.wav");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (readOnly.replaceWithText ("kept"));
    ASSERT_EQ (::chmod (readOnly.getFullPathName().toRawUTF8(), 0444), 0);
    const struct
    {
        juce::File target;
        const char* reason;
    } cases[] = {
        { folder, "it is a folder" },
        { pipe, "it is no regular file" },
        { juce::File ("/dev/null"), "it is no regular file" },
        { folder.getChildFile ("missing/out.wav"), "its folder does not exist" },
        { readOnly, "it is read-only" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target.getFullPathName());
        juce::String error;
        StagedFile staged (c.target);
        EXPECT_FALSE (staged.open (error));
        EXPECT_EQ (error, "cannot write " + c.target.getFullPathName() + ": " + c.reason);
    }
    EXPECT_EQ (namesInFolder(), juce::StringArray ("kept.wav", "out.wav", "pipe"));
    EXPECT_EQ (readOnly.loadFileAsString(), "kept");
}

// A signal while the finished file is synced (which can take long) keeps its name from
// changing: the commit says so, the target keeps what it held and nothing is left beside
// it. A second signal ends the process at once, and the temporary file goes first. Each
// runs in a process of its own, as the signals it takes stay taken.
TEST_F (StagedFileTest, ASignalWhileTheFileIsFinishedLeavesNothingBehind)
{
    const auto writeThen = [this] (const std::function<void (StagedFile&)>& finish)
    {
        Interruption::catchSignals();
        juce::String error;
        StagedFile staged (target);
        if (! staged.open (error) || ! staged.stream().writeText ("the new render", false, false, nullptr))
            std::_Exit (2);
        finish (staged);
    };
    EXPECT_EXIT (
        {
            bool refused = false;
            writeThen (
                [&refused] (StagedFile& staged)
                {
                    juce::String error;
                    ::raise (SIGINT);
                    refused = ! staged.commit (error) && error == "interrupted by SIGINT";
                });
            std::exit (refused ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
    EXPECT_EXIT (writeThen (
                     [] (StagedFile&)
                     {
                         ::raise (SIGINT);
                         ::raise (SIGTERM);
                         std::_Exit (1);
                     }),
                 ::testing::KilledBySignal (SIGTERM), "");
    EXPECT_EQ (target.loadFileAsString(), "the previous render");
    EXPECT_EQ (namesInFolder(), juce::StringArray ("out.wav"));
}
