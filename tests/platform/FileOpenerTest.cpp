/*
 * Checks that a file's path reaches the opening program as a single argument, first in the
 * argument list and then by really launching a program.
 */
#include <gtest/gtest.h>

#include "platform/FileOpener.h"

TEST (FileOpener, OpensWithXdgOpenAndThePathAsOneArgument)
{
    const juce::File file ("/tmp/a report; rm -rf ~ $(echo x).html");
    EXPECT_EQ (platform::FileOpener::argumentsFor (file), juce::StringArray ("xdg-open", file.getFullPathName()));
}

TEST (FileOpener, LaunchStartsTheProgramWithoutAShell)
{
    auto& opener = platform::FileOpener::system();
    const auto marker = juce::File::createTempFile ("opened");
    // A shell would run the part after ";": touch takes it as a second file name instead.
    EXPECT_TRUE (opener.launch ({ "touch", marker.getFullPathName() + "; false" }));
    // The launched program runs on its own, so its file may appear after launch returns; the wait
    // ends after about two seconds.
    for (int i = 0; i < 200 && ! juce::File (marker.getFullPathName() + "; false").existsAsFile(); ++i)
        juce::Thread::sleep (10);
    EXPECT_TRUE (juce::File (marker.getFullPathName() + "; false").existsAsFile());
    juce::File (marker.getFullPathName() + "; false").deleteFile();
    marker.deleteFile();
}
