#include <unistd.h>

#include <gtest/gtest.h>

#include "support/TempConfigDir.h"
#include "tools/render/FilePlace.h"

// Every name that leads to the recording is the recording, whether a write would go
// through a link or rename a file over a second name of it; a name in a folder is one
// place under every name of the folder.
TEST (FilePlace, EveryNameOfAFileIsThatFile)
{
    testsupport::TempConfigDir temp;
    const auto folder = temp.root();
    const auto recording = folder.getChildFile ("in.wav"), hardLink = folder.getChildFile ("hard.wav"),
               link = folder.getChildFile ("link.wav"), chain = folder.getChildFile ("chain.wav"),
               linkedFolder = folder.getChildFile ("folder");
    ASSERT_TRUE (recording.replaceWithText ("the recording"));
    ASSERT_EQ (::link (recording.getFullPathName().toRawUTF8(), hardLink.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (recording.createSymbolicLink (link, true));
    ASSERT_TRUE (link.createSymbolicLink (chain, true));
    ASSERT_TRUE (folder.createSymbolicLink (linkedFolder, true));

    for (const auto& name : { juce::File (folder.getFullPathName() + "/./in.wav"), link, chain, hardLink,
                              linkedFolder.getChildFile ("in.wav") })
        EXPECT_TRUE (FilePlace::same (name, recording)) << name.getFullPathName();
    EXPECT_FALSE (FilePlace::same (folder.getChildFile ("out.wav"), recording));
    EXPECT_TRUE (FilePlace::same (folder.getChildFile ("out.wav"), linkedFolder.getChildFile ("out.wav")));
}
