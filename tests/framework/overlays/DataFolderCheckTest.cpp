/*
 * Runs DataFolderCheck on a real temporary folder, while the answers about write access and
 * ownership are scripted, so no real permissions have to be changed. inspect() walks the folder
 * and returns a report, and describe() turns that report into the text for the user, which is
 * empty when all is well.
 */
#include <gtest/gtest.h>

#include "framework/overlays/DataFolderCheck.h"

namespace
{
struct ScriptedAccess : DataFolderCheck::Access
{
    // Matches on the bare file name, without its path: "preset.conf" blocks Other/preset.conf, and
    // "Veltmoor" blocks the folder itself but not the files in it.
    bool canWrite (const juce::File& file) const override { return ! unwritable.contains (file.getFileName()); }
    juce::String ownerOf (const juce::File&) const override { return owner; }
    juce::String currentUser() const override { return "engineer"; }

    juce::StringArray unwritable;
    juce::String owner { "engineer" };
};

class DataFolderCheckTest : public testing::Test
{
protected:
    DataFolderCheckTest()
    {
        folder.createDirectory();
        // File::create() also makes missing parent folders, which is how "Other" comes to exist.
        for (const char* name : { "global.conf", "VMR Gravora REF.conf", "Other/preset.conf" })
            folder.getChildFile (name).create();
    }

    // Deletes the parent, as the temporary name is itself a folder that holds "Veltmoor".
    ~DataFolderCheckTest() override { folder.getParentDirectory().deleteRecursively(); }

    // createTempFile() just picks an unused name and creates nothing, so the name can serve as a
    // folder.
    juce::File folder = juce::File::createTempFile ("check").getChildFile ("Veltmoor");
    ScriptedAccess access;
};

TEST_F (DataFolderCheckTest, AWritableFolderOfAnotherOwnerIsFine)
{
    access.owner = "studio";
    const auto report = DataFolderCheck::inspect (folder, access);
    EXPECT_TRUE (report.isFine());
    EXPECT_EQ (DataFolderCheck::describe (folder, report), "");
}

TEST_F (DataFolderCheckTest, ReportsTheFolderAndEveryFileItCannotWrite)
{
    access.unwritable = { "preset.conf", "global.conf" };
    const auto report = DataFolderCheck::inspect (folder, access);
    EXPECT_TRUE (report.folderWritable);
    // The paths are relative to the folder, and their order does not follow the order of the
    // scripted list.
    EXPECT_EQ (report.unwritableFiles, juce::StringArray ("global.conf", "Other/preset.conf"));

    const auto text = DataFolderCheck::describe (folder, report);
    EXPECT_TRUE (text.endsWith ("Files that cannot be written:\nglobal.conf\nOther/preset.conf"));
    EXPECT_FALSE (text.contains ("owned by")) << "the owner is the current user";

    access.unwritable = { "Veltmoor" };
    access.owner = "root";
    const auto folderReport = DataFolderCheck::inspect (folder, access);
    EXPECT_FALSE (folderReport.folderWritable);
    EXPECT_EQ (DataFolderCheck::describe (folder, folderReport),
               "Can't get write access to config directory: " + folder.getFullPathName()
                   + "\nPlease verify the access rights for your computer user.\n\n"
                     "The directory is owned by 'root', not by 'engineer'.");
}

TEST_F (DataFolderCheckTest, AMissingFolderIsJudgedByItsNearestParent)
{
    // None of the three levels exists, so the search upwards ends at "Veltmoor", whose access
    // decides the result.
    const auto missing = folder.getChildFile ("not/yet/there");
    EXPECT_TRUE (DataFolderCheck::inspect (missing, access).isFine());
    EXPECT_FALSE (missing.exists()) << "nothing is created";

    access.unwritable = { "Veltmoor" };
    EXPECT_FALSE (DataFolderCheck::inspect (missing, access).folderWritable);
}

TEST_F (DataFolderCheckTest, ManyUnwritableFilesAreSummarised)
{
    for (int i = 0; i < 12; ++i)
    {
        // Padding keeps the names in numeric order when sorted as text. Of p00 to p11 the first
        // ten are listed, up to p09, and the other two are counted.
        const auto name = "p" + juce::String (i).paddedLeft ('0', 2) + ".conf";
        folder.getChildFile (name).create();
        access.unwritable.add (name);
    }

    const auto text = DataFolderCheck::describe (folder, DataFolderCheck::inspect (folder, access));
    EXPECT_TRUE (text.contains ("\np09.conf\n(and 2 more)"));
}
} // namespace
