#include <unistd.h>

#include <gtest/gtest.h>

#include "tools/render/FilePlace.h"

namespace
{
class FilePlaceTest : public ::testing::Test
{
protected:
    juce::TemporaryFile folderOwner;
    juce::File folder = folderOwner.getFile();
    juce::File recording = folder.getChildFile ("in.wav");

    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (recording.replaceWithText ("the recording"));
    }

    juce::File link (const char* name, const juce::String& to) const
    {
        const auto file = folder.getChildFile (name);
        EXPECT_EQ (::symlink (to.toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
        return file;
    }
};
} // namespace

// Every name that leads to the recording is the recording, whether a write would go
// through a link or rename a file over a second name of it.
TEST_F (FilePlaceTest, EveryNameOfAFileIsThatFile)
{
    const auto hardLink = folder.getChildFile ("hard.wav");
    ASSERT_EQ (::link (recording.getFullPathName().toRawUTF8(), hardLink.getFullPathName().toRawUTF8()), 0);
    const auto linkedFolder = link ("folder", folder.getFullPathName());
    const juce::File names[] = {
        juce::File (folder.getFullPathName() + "/./in.wav"),
        link ("link.wav", "in.wav"),
        link ("chain.wav", "link.wav"),
        hardLink,
        linkedFolder.getChildFile ("in.wav"),
    };
    for (const auto& name : names)
        EXPECT_TRUE (FilePlace::same (name, recording)) << name.getFullPathName();

    EXPECT_FALSE (FilePlace::same (folder.getChildFile ("out.wav"), recording));
    EXPECT_TRUE (FilePlace::same (folder.getChildFile ("out.wav"), linkedFolder.getChildFile ("out.wav")));
}

TEST_F (FilePlaceTest, AWriteReachesTheFileALinkNames)
{
    EXPECT_EQ (FilePlace::written (recording), recording);
    EXPECT_EQ (FilePlace::written (link ("chain.wav", "link.wav")), juce::File());
    EXPECT_EQ (FilePlace::written (link ("link.wav", "in.wav")), recording);
    EXPECT_EQ (FilePlace::written (folder.getChildFile ("chain.wav")), recording);
    EXPECT_EQ (FilePlace::written (link ("nowhere.wav", "missing/out.wav")), juce::File());
}
