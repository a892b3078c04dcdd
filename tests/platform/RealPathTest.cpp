#include <gtest/gtest.h>

#include "platform/RealPath.h"
#include "support/TempConfigDir.h"

namespace
{
class RealPathTest : public testing::Test
{
protected:
    testsupport::TempConfigDir temp;
    // The temporary folder may itself lie behind a link (/tmp on some systems).
    juce::File root = platform::realPath (temp.root());
    juce::File repository = root.getChildFile ("repository");
    // Deeper than the repository, so that a ".." read from the link's path goes elsewhere.
    juce::File linkedFolder = root.getChildFile ("home/.config/Maker");

    void SetUp() override
    {
        ASSERT_NE (root, juce::File());
        ASSERT_TRUE (repository.createDirectory());
        ASSERT_TRUE (repository.getChildFile ("settings.conf").replaceWithText ("x"));
        ASSERT_TRUE (linkedFolder.getParentDirectory().createDirectory());
        ASSERT_TRUE (repository.createSymbolicLink (linkedFolder, true));
    }

    void link (const juce::String& name, const juce::String& target) const
    {
        ASSERT_TRUE (juce::File::createSymbolicLink (linkedFolder.getChildFile (name), target, true));
    }
};
} // namespace

TEST_F (RealPathTest, RealPathResolvesWhatExistsOnly)
{
    EXPECT_EQ (platform::realPath (linkedFolder.getChildFile ("settings.conf")), repository.getChildFile ("settings.conf"));
    EXPECT_EQ (platform::realPath (linkedFolder.getChildFile ("missing")), juce::File());
    EXPECT_EQ (platform::realPath (juce::File()), juce::File());
}

// A rename over a path replaces a link there: the place is the resolved folder and the name.
TEST_F (RealPathTest, RealPlaceResolvesTheFolderAndKeepsTheName)
{
    link ("link", "settings.conf");
    EXPECT_EQ (platform::realPlace (linkedFolder.getChildFile ("link")), repository.getChildFile ("link"));
    EXPECT_EQ (platform::realPlace (linkedFolder.getChildFile ("not yet made")), repository.getChildFile ("not yet made"));
    EXPECT_EQ (platform::realPlace (root.getChildFile ("missing/file")), juce::File());
}

// A write lands where the links at the path lead, read as the kernel reads them: a
// relative target from the link's real folder, a chain link by link, a dangling link
// at the file it names, and a loop nowhere.
TEST_F (RealPathTest, WrittenPlaceFollowsLinksAsAWriteDoes)
{
    link ("relative", "settings.conf");
    link ("up and back", "../repository/settings.conf");
    link ("chain", "relative");
    link ("dangling", "made on the first write.conf");
    link ("loop a", "loop b");
    link ("loop b", "loop a");
    const auto settings = repository.getChildFile ("settings.conf");

    EXPECT_EQ (platform::writtenPlace (linkedFolder.getChildFile ("relative")), settings);
    EXPECT_EQ (platform::writtenPlace (linkedFolder.getChildFile ("up and back")), settings);
    EXPECT_EQ (platform::writtenPlace (linkedFolder.getChildFile ("chain")), settings);
    EXPECT_EQ (platform::writtenPlace (linkedFolder.getChildFile ("dangling")),
               repository.getChildFile ("made on the first write.conf"));
    EXPECT_EQ (platform::writtenPlace (settings), settings);
    EXPECT_EQ (platform::writtenPlace (linkedFolder.getChildFile ("loop a")), juce::File());
}
