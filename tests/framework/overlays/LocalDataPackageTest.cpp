/*
 * Tests export, import and deletion of the local data folder on real files, mostly by comparing
 * snapshots of whole folders taken before and after an operation. The fixture fills a small data
 * folder in a temporary location and works through one LocalDataPackage, whose folders name the
 * data, the backup, the unpacking place and the replaced data. Between them the tests stop an
 * import at each stage: opening the package, unpacking it, checking its settings files, backing up
 * the current data and swapping the new data in. A failure at any of these has to leave the data
 * folder equal to its earlier snapshot.
 */
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "framework/core/SettingsStore.h"
#include "framework/core/TestProcessor.h"
#include "framework/overlays/LocalDataPackage.h"
#include "LocalDataTestSupport.h"
#include "support/HostileXml.h"
#include "support/TempConfigDir.h"

using localdatatest::snapshot;
using localdatatest::writeFile;
using Import = LocalDataPackage::ImportResult;
using Export = LocalDataPackage::ExportResult;

namespace
{
// The members build on one another in this order: the temporary location comes first so that it is
// in place when the package works out its folders, and the folders reference needs the package.
class LocalDataPackageTest : public testing::Test
{
protected:
    testsupport::TempConfigDir config;
    // The first string names the product's own settings file, "VMR Gravora REF.conf"; the second
    // names the data folder, "Veltmoor".
    ProductInfo product { "VMR Gravora REF", "Veltmoor" };
    LocalDataPackage package { product };
    const LocalDataFolders& folders = package.getFolders();
    juce::File packageFile = config.home().getChildFile ("package.zip");

    void SetUp() override
    {
        // Four files: the global.conf an export looks for, the product's settings, a nested file
        // with spaces in its path, and a hidden file. Counts further down build on this number.
        writeFile (data ("global.conf"), "<Veltmoor/>");
        writeFile (data ("VMR Gravora REF.conf"), "<Veltmoor><presets/></Veltmoor>");
        writeFile (data ("Other Plugin/presets/bank 1.xml"), "bank");
        writeFile (data (".hidden"), "hidden");
    }

    // Builds a path and creates nothing; the name may contain slashes for a nested file.
    juce::File data (const juce::String& name) const { return folders.data.getChildFile (name); }

    // What is left beside the data folder once an operation has ended.
    juce::StringArray siblings() const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (folders.applicationData, false, "*",
                                                                juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        // Directory order is not fixed, so the names are sorted to let tests compare them as one
        // joined string.
        names.sort (false);
        return names;
    }
};

TEST_F (LocalDataPackageTest, ExportThenImportRestoresTheFilesAndKeepsThePreviousDataInOld)
{
    // A link inside the folder would carry whatever it points at into the package.
    writeFile (config.root().getChildFile ("outside/secret"), "secret");
    config.root().getChildFile ("outside/secret").createSymbolicLink (data ("link to secret"), true);
    config.root().getChildFile ("outside").createSymbolicLink (data ("link to folder"), true);
    const auto exported = snapshot (folders.data);
    // The four files from SetUp. The two links are not part of a snapshot, so equal snapshots say
    // nothing about links.
    ASSERT_EQ (exported.size(), 4u);

    ASSERT_EQ (package.exportTo (packageFile), Export::exported);
    juce::ZipFile zip (packageFile);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    // Sorted with case, so capitals come before small letters: "VMR Gravora REF.conf" stands ahead
    // of "global.conf" in the expected list.
    names.sort (false);
    // Stored, not compressed: the bytes appear in the file as they are.
    juce::MemoryBlock zipBytes;
    packageFile.loadFileAsData (zipBytes);
    const std::string bytes (static_cast<const char*> (zipBytes.getData()), zipBytes.getSize());
    EXPECT_NE (bytes.find ("<Veltmoor><presets/></Veltmoor>"), std::string::npos);
    EXPECT_EQ (names.joinIntoString ("|"), ".hidden|Other Plugin/presets/bank 1.xml|VMR Gravora REF.conf|global.conf");

    // One file is changed, one added and one folder removed after the export, so the import has to
    // undo each kind of difference and not just write its files over the current ones.
    writeFile (data ("global.conf"), "<Veltmoor changed=\"1\"/>");
    writeFile (data ("new after export"), "new");
    data ("Other Plugin").deleteRecursively();
    const auto beforeImport = snapshot (folders.data);

    ASSERT_EQ (package.importFrom (packageFile), Import::imported);
    EXPECT_EQ (snapshot (folders.data), exported);
    // The backup holds the state from just before the import, including the file that was added
    // after the export.
    EXPECT_EQ (snapshot (folders.previous), beforeImport);
    EXPECT_EQ (siblings().joinIntoString ("|"), "Veltmoor|Veltmoor.old");
    EXPECT_EQ (config.root().getChildFile ("outside/secret").loadFileAsString(), "secret");
}

// Links of the data folder stay links, in the new data and in ".old"; a pipe is neither
// copied nor opened, and the result names it.
TEST_F (LocalDataPackageTest, LinksStayLinksAndSpecialFilesAreNamed)
{
    writeFile (config.root().getChildFile ("outside/secret"), "secret");
    ASSERT_EQ (::symlink (config.root().getChildFile ("outside").getFullPathName().toRawUTF8(),
                          data ("linked folder").getFullPathName().toRawUTF8()), 0);
    // The raw call stores the link text exactly as given, so a relative target and one that does
    // not exist can be checked character by character later.
    ASSERT_EQ (::symlink ("global.conf", data ("relative link").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("nowhere", data ("Other Plugin/dangling").getFullPathName().toRawUTF8()), 0);
    // This name is also in the package. The package's file has to win in the new data, while the
    // backup keeps the link.
    ASSERT_EQ (::symlink ("global.conf", data ("replaced by the package").getFullPathName().toRawUTF8()), 0);
    // Nothing writes to this pipe, so a backup that opened it to copy its contents would block.
    ASSERT_EQ (::mkfifo (data ("pipe").getFullPathName().toRawUTF8(), 0600), 0);
    localdatatest::writeZip (packageFile, { { "global.conf", "<Veltmoor/>" }, { "replaced by the package", "file" } });

    LocalDataPackage::ImportDetails details;
    ASSERT_EQ (package.importFrom (packageFile, &details), Import::imported);
    EXPECT_EQ (details.skippedSpecialFiles, juce::StringArray ("pipe"));
    // Reads the text of the link without following it. readlink adds no terminating zero, so the
    // returned length sets the end of the string; a path that is not a link gives -1 and so an
    // empty string.
    const auto target = [] (const juce::File& link) {
        char buffer[4096];
        const auto length = ::readlink (link.getFullPathName().toRawUTF8(), buffer, sizeof (buffer));
        return length > 0 ? std::string (buffer, (size_t) length) : std::string();
    };
    for (const auto& folder : { folders.data, folders.previous })
    {
        SCOPED_TRACE (folder.getFullPathName());
        EXPECT_EQ (target (folder.getChildFile ("linked folder")), config.root().getChildFile ("outside").getFullPathName().toStdString());
        EXPECT_EQ (target (folder.getChildFile ("relative link")), "global.conf");
        EXPECT_EQ (target (folder.getChildFile ("Other Plugin/dangling")), "nowhere");
        EXPECT_FALSE (folder.getChildFile ("pipe").exists());
    }
    EXPECT_EQ (target (folders.previous.getChildFile ("replaced by the package")), "global.conf");
    // Had the unpacked file been written through the old link, global.conf would have been changed
    // and this name would still be a link.
    EXPECT_TRUE (LocalDataFiles::isPlainFile (data ("replaced by the package")));
    EXPECT_EQ (config.root().getChildFile ("outside/secret").loadFileAsString(), "secret");
}

TEST_F (LocalDataPackageTest, SecondImportReplacesOldWholeWithTheStateBeforeIt)
{
    ASSERT_EQ (package.exportTo (packageFile), Export::exported);
    // The first import moves this marker into the backup. The second import must then leave a
    // backup with the second marker and without this one, which a backup merged into the old
    // folder would not do.
    writeFile (data ("only before the first import"), "1");
    ASSERT_EQ (package.importFrom (packageFile), Import::imported);
    writeFile (data ("only before the second import"), "2");
    const auto beforeSecond = snapshot (folders.data);

    ASSERT_EQ (package.importFrom (packageFile), Import::imported);
    EXPECT_EQ (snapshot (folders.previous), beforeSecond);
    EXPECT_FALSE (folders.previous.getChildFile ("only before the first import").exists());
}

TEST_F (LocalDataPackageTest, ImportIntoAMissingDataFolderCreatesIt)
{
    ASSERT_EQ (package.exportTo (packageFile), Export::exported);
    const auto exported = snapshot (folders.data);
    folders.data.deleteRecursively();

    ASSERT_EQ (package.importFrom (packageFile), Import::imported);
    EXPECT_EQ (snapshot (folders.data), exported);
    // There was no data to keep, so no backup folder appears.
    EXPECT_FALSE (folders.previous.exists());
}

// One row of the table below: a package, and the stage at which its import has to stop.
struct RefusedPackage
{
    const char* name;
    std::vector<localdatatest::Entry> entries; // none: a file that is not a zip
    Import expected;
};

TEST_F (LocalDataPackageTest, RefusedPackagesChangeNothing)
{
    // 201 bytes. Six of these and a final "x" make 1,207 bytes, which is over the length limit
    // with just seven parts, so the depth limit cannot be the cause.
    const auto longPart = juce::String::repeatedString ("n", 200) + "/";
    // Apart from the first two rows and the hostile global.conf, each package has an acceptable
    // global.conf at its top, so the refusal comes from the other entry.
    const std::vector<RefusedPackage> cases {
        { "nested global.conf", { { "sub/global.conf", "<Veltmoor/>" } }, Import::invalidPackage },
        { "not a zip", {}, Import::invalidPackage },
        { "parent entry", { { "global.conf", "x" }, { "../escaped", "x" } }, Import::unzipFailed },
        { "backslash parent entry", { { "global.conf", "x" }, { "a\\..\\..\\escaped", "x" } }, Import::unzipFailed },
        { "absolute entry", { { "global.conf", "x" }, { config.root().getChildFile ("escaped").getFullPathName(), "x" } },
          Import::unzipFailed },
        { "symbolic link entry", { { "global.conf", "x" }, { "link", "/etc/passwd", true } }, Import::unzipFailed },
        { "too large", { { "global.conf", "x" }, { "big", juce::String::repeatedString ("x", 2000) } },
          Import::unzipFailed },
        { "name over 1,024 bytes",
          { { "global.conf", "x" }, { juce::String::repeatedString (longPart, 6) + "x", "x" } },
          Import::unzipFailed },
        { "name 33 parts deep", { { "global.conf", "x" }, { juce::String::repeatedString ("d/", 32) + "x", "x" } },
          Import::unzipFailed },
        { "name of 64 KB", { { "global.conf", "x" }, { juce::String::repeatedString ("a/", 32000) + "x", "x" } },
          Import::unzipFailed },
        { "empty part", { { "global.conf", "x" }, { "a//b", "x" } }, Import::unzipFailed },
        // JUCE lists no name of dots only: such a file was left behind with the temporary
        // folder, and every later import failed to empty it.
        { "name of dots only", { { "global.conf", "x" }, { "...", "x" } }, Import::unzipFailed },
        { "folder of dots only", { { "global.conf", "x" }, { "a/..../b", "x" } }, Import::unzipFailed },
        { "drive letter", { { "global.conf", "x" }, { "C:\\escaped", "x" } }, Import::unzipFailed },
        { "hostile global.conf", { { "global.conf", hostilexml::entityInAttribute (900) } }, Import::settingsRefused },
        { "deep product settings",
          { { "global.conf", "<Veltmoor/>" }, { "VMR Gravora REF.conf", hostilexml::deepNesting (900) } },
          Import::settingsRefused },
    };
    const auto before = snapshot (folders.data);
    // With a limit of 1,000 bytes the entry of 2,000 characters is too large without needing a big
    // file. The hostile settings files have to fit below it, or they would be refused while
    // unpacking and not for their contents.
    const LocalDataPackage smallPackage (product, 1000);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.entries.empty())
            packageFile.replaceWithText ("PK but not really a zip");
        else
            localdatatest::writeZip (packageFile, c.entries);

        EXPECT_EQ (smallPackage.importFrom (packageFile), c.expected);
        EXPECT_EQ (snapshot (folders.data), before);
        // Neither a temporary folder nor a backup is left, so the refusal came before the backup
        // or cleaned up after itself.
        EXPECT_EQ (siblings().joinIntoString ("|"), "Veltmoor");
        // The places where the escaping entries would land: the absolute name points into the
        // root, and "../escaped" leads from a folder beside the data folder into the folder that
        // holds both.
        EXPECT_FALSE (config.root().getChildFile ("escaped").exists());
        EXPECT_FALSE (config.configHome().getChildFile ("escaped").exists());
    }

    // Imported with the normal size limit. The global.conf is acceptable here, so the details have
    // to name the product's file as the refused one.
    localdatatest::writeZip (packageFile, { { "global.conf", "<Veltmoor/>" }, { "VMR Gravora REF.conf", "<!DOCTYPE x>" } });
    LocalDataPackage::ImportDetails details;
    EXPECT_EQ (package.importFrom (packageFile, &details), Import::settingsRefused);
    EXPECT_EQ (details.refusedFile, "VMR Gravora REF.conf");
    EXPECT_EQ (details.refusedReason, "contains a document type or entity declaration");
    EXPECT_EQ (snapshot (folders.data), before);
}

// A product settings file in UTF-16 without a byte-order mark ended the Standalone in an
// import (std::out_of_range) and left the temporary folder behind: it is refused.
TEST_F (LocalDataPackageTest, ASettingsFileInAnotherEncodingIsRefused)
{
    const auto utf16 = hostilexml::settingsInUtf16();
    // The zip is built from raw bytes because UTF-16 text contains zero bytes, at which a string
    // would end.
    juce::ZipFile::Builder builder;
    // 11 is the length of the literal, without its terminating zero. The literal outlives the
    // builder, so the stream does not need a copy of it. The builder owns the streams it is given.
    builder.addEntry (new juce::MemoryInputStream ("<Veltmoor/>", 11, false), 0, "global.conf", {});
    builder.addEntry (new juce::MemoryInputStream (utf16.data(), utf16.size(), true), 0, "VMR Gravora REF.conf", {});
    {
        // The enclosing block closes the stream, so the file is complete before the import opens
        // it.
        juce::FileOutputStream out (packageFile);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }
    const auto before = snapshot (folders.data);
    LocalDataPackage::ImportDetails details;
    EXPECT_EQ (package.importFrom (packageFile, &details), Import::settingsRefused);
    EXPECT_EQ (details.refusedReason, "is not in UTF-8, the one text encoding read");
    EXPECT_EQ (snapshot (folders.data), before);
    EXPECT_EQ (siblings().joinIntoString ("|"), "Veltmoor");
}

// JUCE keeps an entry name's bytes as they stand, and one that is not UTF-8 sent its
// path functions past the name's end (found by the fuzzer): such a package is refused.
TEST_F (LocalDataPackageTest, EntryNamesThatAreNotUtf8AreRefused)
{
    const auto before = snapshot (folders.data);
    // A byte that UTF-8 does not use at all, a lead byte followed by another lead byte in place of
    // a continuation byte, and the three-byte form of U+D800.
    const char* const names[] { "d/name\xff\xff", "d/\xda\xda/x", "d/\xed\xa0\x80" /* a surrogate */ };
    for (const char* name : names)
    {
        // The names cannot be printed as text, so a failure shows their bytes in hexadecimal.
        SCOPED_TRACE (juce::String::toHexString (name, (int) std::strlen (name)));
        // Written with a placeholder of the same length, then given the name's bytes.
        const juce::String placeholder = juce::String::repeatedString ("p", (int) std::strlen (name));
        localdatatest::writeZip (packageFile, { { "global.conf", "<Veltmoor/>" }, { placeholder, "x" } });
        juce::MemoryBlock bytes;
        ASSERT_TRUE (packageFile.loadFileAsData (bytes));
        auto* data = static_cast<char*> (bytes.getData());
        const std::string_view all (data, bytes.getSize());
        // A zip holds each name twice, in the entry's local header and in the central directory,
        // so the search goes on after the first hit. The view covers the bytes being changed, so a
        // patched place no longer matches.
        for (auto at = all.find (placeholder.toRawUTF8()); at != std::string_view::npos;
             at = all.find (placeholder.toRawUTF8(), at + 1))
            std::memcpy (data + at, name, std::strlen (name));
        ASSERT_TRUE (packageFile.replaceWithData (bytes.getData(), bytes.getSize()));

        EXPECT_EQ (package.importFrom (packageFile), Import::unzipFailed);
        EXPECT_EQ (snapshot (folders.data), before);
    }
}

// Names at the limits of length and depth are unpacked, each where its name says
// inside the data folder; a leading "~" is a name like any other, also when the next
// import copies it into the backup.
TEST_F (LocalDataPackageTest, EntryNamesUpToTheLimitsAreUnpackedInside)
{
    // Five parts of 201 bytes with their slashes are 1,005, and 19 more make 1,024, the longest
    // name accepted.
    const auto longest = juce::String::repeatedString (juce::String::repeatedString ("n", 200) + "/", 5)
                         + juce::String::repeatedString ("x", 19);
    // 31 folders and a file name are 32 parts, one fewer than the depth refused in the table
    // above.
    const auto deepest = juce::String::repeatedString ("d/", 31) + "x";
    ASSERT_EQ (longest.getNumBytesAsUTF8(), 1024u);
    localdatatest::writeZip (packageFile, { { "global.conf", "<Veltmoor/>" }, { longest, "long" }, { deepest, "deep" },
                                            { "~/escaped", "inside" } });
    EXPECT_EQ (package.importFrom (packageFile), Import::imported);
    EXPECT_EQ (data (longest).loadFileAsString(), "long");
    EXPECT_EQ (data (deepest).loadFileAsString(), "deep");
    // The path is joined as text because getChildFile takes a name that starts with "~" for an
    // absolute path and would look in the home folder.
    EXPECT_EQ (juce::File (folders.data.getFullPathName() + "/~/escaped").loadFileAsString(), "inside");
    // The same package again, now to send the "~" folder through the backup copy.
    EXPECT_EQ (package.importFrom (packageFile), Import::imported);
    EXPECT_EQ (juce::File (folders.previous.getFullPathName() + "/~/escaped").loadFileAsString(), "inside");
    EXPECT_FALSE (config.home().getChildFile ("escaped").exists());
}

// A package is opened once, and only as a regular file: a pipe named like one is
// refused at once instead of holding the import (and an editor closing after it) until
// something writes to it. A package that cannot be read is told apart from an invalid
// one, and nothing is left beside the data folder.
TEST_F (LocalDataPackageTest, APackageThatCannotBeReadIsNamedSo)
{
    const auto pipeFile = config.home().getChildFile ("pipe.zip");
    const localdatatest::IdlePipe pipe (pipeFile);
    ASSERT_TRUE (pipe.wasMade());
    localdatatest::writeZip (packageFile, { { "global.conf", "<Veltmoor imported=\"1\"/>" } });
    // Without any permission bits the file exists but cannot be opened, which must be reported
    // differently from a missing one.
    ASSERT_EQ (::chmod (packageFile.getFullPathName().toRawUTF8(), 0), 0);
    struct Case
    {
        juce::File file;
        const char* reason;
    };
    const Case cases[] { { pipeFile, "is not a regular file" },
                         { config.home(), "is not a regular file" },
                         { config.home().getChildFile ("missing.zip"), "does not exist" },
                         { packageFile, "cannot be read (Permission denied)" } };
    const auto before = snapshot (folders.data);
    // Permission bits do not hold back a superuser, so the last case depends on access without
    // those rights. It starts after the files and the first snapshot have been prepared.
    const localdatatest::UnprivilegedFileAccess unprivileged (config.root());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName());
        LocalDataPackage::ImportDetails details;
        EXPECT_EQ (package.importFrom (c.file, &details), Import::unreadable);
        // All four share one result, so the reason is what tells them apart for the user.
        EXPECT_EQ (details.unreadableReason, c.reason);
        EXPECT_EQ (snapshot (folders.data), before);
        EXPECT_EQ (siblings().joinIntoString ("|"), "Veltmoor");
    }
}

// JUCE's zip reader reads a file from its central directory to its end into memory, from
// its start when there is none: a package larger than any the import could unpack is
// refused from its size, unread (a sparse file here, which costs nothing).
TEST_F (LocalDataPackageTest, APackageLargerThanAnImportUnpacksIsRefusedUnread)
{
    const auto cap = PackageArchive::maxArchiveBytes (PackageArchive::defaultMaxUnpackedBytes);
    {
        juce::FileOutputStream out (packageFile);
        ASSERT_TRUE (out.openedOk());
    }
    // One byte over the cap is the smallest size that has to be refused.
    ASSERT_EQ (::truncate (packageFile.getFullPathName().toRawUTF8(), cap + 1), 0);
    const auto before = snapshot (folders.data);
    LocalDataPackage::ImportDetails details;
    EXPECT_EQ (package.importFrom (packageFile, &details), Import::unreadable);
    EXPECT_EQ (details.unreadableReason, "is too large for a local data package (more than "
                                             + juce::File::descriptionOfSizeInBytes (cap) + ")");
    EXPECT_EQ (snapshot (folders.data), before);
    EXPECT_EQ (siblings().joinIntoString ("|"), "Veltmoor");

    // The extraction is also called directly, because it has to refuse the size by itself and not
    // rely on the check made when the import opens the file.
    juce::FileInputStream in (packageFile);
    EXPECT_FALSE (PackageArchive::extract (in, config.home().getChildFile ("unpacked")));
}

// Each entry stops one byte past its declared size, and a package of more entries than
// a data folder holds is refused before anything is unpacked.
TEST_F (LocalDataPackageTest, EntriesAreHeldToTheirDeclaredSizeAndCount)
{
    const auto before = snapshot (folders.data);
    localdatatest::writeZip (packageFile, { { "global.conf", "<Veltmoor/>" },
                                            { "inflates", juce::String::repeatedString ("x", 200000) } });
    // The central directory record of the second entry: its uncompressed size says 1000.
    juce::MemoryBlock bytes;
    packageFile.loadFileAsData (bytes);
    auto* data = static_cast<unsigned char*> (bytes.getData());
    int records = 0;
    // "PK", 1, 2 starts a central directory record, and the second one found belongs to the second
    // entry. The uncompressed size takes four bytes from offset 24, so 28 bytes must remain from
    // the start of the record.
    for (size_t i = 0; i + 28 <= bytes.getSize(); ++i)
        if (data[i] == 'P' && data[i + 1] == 'K' && data[i + 2] == 1 && data[i + 3] == 2 && ++records == 2)
        {
            const unsigned char declared[] { 0xe8, 0x03, 0, 0 }; // 1000, little-endian
            std::copy (declared, declared + 4, data + i + 24);
        }
    packageFile.replaceWithData (bytes.getData(), bytes.getSize());
    // Makes sure the patch hit the right field; with a wrong offset the import might be refused
    // for some other reason.
    ASSERT_EQ (juce::ZipFile (packageFile).getEntry (1)->uncompressedSize, 1000);
    // The entry really yields 200,000 bytes against the 1,000 declared, so the declared size
    // cannot be relied on for the size limit.
    EXPECT_EQ (package.importFrom (packageFile), Import::unzipFailed);
    EXPECT_EQ (snapshot (folders.data), before);

    std::vector<localdatatest::Entry> many { { "global.conf", "<Veltmoor/>" } };
    // With global.conf this makes maxEntries + 1 entries, one more than allowed.
    for (int i = 0; i < PackageArchive::maxEntries; ++i)
        many.push_back ({ "e" + juce::String (i), {} });
    localdatatest::writeZip (packageFile, many);
    EXPECT_EQ (package.importFrom (packageFile), Import::unzipFailed);
    EXPECT_EQ (snapshot (folders.data), before);
    EXPECT_FALSE (folders.temporary.exists());
}

// Cancelled before its backup, an import leaves the data, an earlier backup and no
// temporary folder behind.
TEST_F (LocalDataPackageTest, ACancelledImportChangesNothing)
{
    writeFile (folders.previous.getChildFile ("earlier backup"), "earlier");
    localdatatest::writeZip (packageFile, { { "global.conf", "<Veltmoor imported=\"1\"/>" } });
    const auto before = snapshot (folders.data);
    // Set before the import starts, so the result does not depend on timing.
    const std::atomic<bool> cancel { true };
    EXPECT_EQ (package.importFrom (packageFile, nullptr, &cancel), Import::cancelled);
    EXPECT_EQ (snapshot (folders.data), before);
    EXPECT_TRUE (folders.previous.getChildFile ("earlier backup").existsAsFile());
    EXPECT_FALSE (folders.temporary.exists());
}

// The settings and preset writers wait only for the swap: the backup is copied while
// they run.
TEST_F (LocalDataPackageTest, TheBackupIsCopiedWithoutPausingTheWriters)
{
    localdatatest::writeZip (packageFile, { { "global.conf", "<Veltmoor imported=\"1\"/>" } });
    const auto before = snapshot (folders.data);
    // Atomic because the import thread writes it. The starting value differs from the expected
    // one, so a result that was not stored fails the test.
    std::atomic<Import> result { Import::cancelled };
    std::thread importer;
    {
        // Holding a lock that the preset writers use lets the import go as far as its backup and
        // no further.
        const juce::ScopedLock presets (SettingsStore::shared().getPresetFileLock());
        importer = std::thread ([&] { result = package.importFrom (packageFile); });
        // Waits up to 1,000 times 10 ms, about ten seconds, and stops as soon as the backup is
        // complete.
        for (int i = 0; i < 1000 && snapshot (folders.previous) != before; ++i)
            juce::Thread::sleep (10);
        // These are EXPECT and not ASSERT: returning from here would destroy a thread that has not
        // been joined, which ends the process.
        EXPECT_EQ (snapshot (folders.previous), before);
        EXPECT_EQ (snapshot (folders.data), before);
    }
    // Joined after the lock has been released. Inside the block above, the import would wait for
    // the lock and this thread for the import.
    importer.join();
    EXPECT_EQ (result, Import::imported);
    EXPECT_EQ (data ("global.conf").loadFileAsString(), "<Veltmoor imported=\"1\"/>");
    EXPECT_EQ (snapshot (folders.previous), before);
}

TEST_F (LocalDataPackageTest, ExportRefusesATargetInsideTheDataFolder)
{
    // The third target below reaches the data folder through this link, so comparing the path
    // texts would not find it inside.
    const auto linkToData = config.home().getChildFile ("data link");
    ASSERT_TRUE (folders.data.createSymbolicLink (linkToData, true));
    const auto before = snapshot (folders.data);
    for (const auto& target : { data ("global.conf"), data ("Other Plugin/package.zip"), linkToData.getChildFile ("p.zip") })
    {
        SCOPED_TRACE (target.getFullPathName());
        EXPECT_EQ (package.exportTo (target), Export::targetInsideData);
        EXPECT_EQ (snapshot (folders.data), before);
    }
    // The same package still exports to a place outside, so the refusals were about the targets.
    EXPECT_EQ (package.exportTo (packageFile), Export::exported);
}

TEST_F (LocalDataPackageTest, LeftoversOfAnInterruptedImportCannotValidateAPackage)
{
    // The package brings no global.conf of its own. Unpacked on top of this leftover it would seem
    // to have one, so the folder has to be emptied first.
    writeFile (folders.temporary.getChildFile ("global.conf"), "<Veltmoor/>");
    localdatatest::writeZip (packageFile, { { "VMR Gravora REF.conf", "<Veltmoor/>" } });
    const auto before = snapshot (folders.data);

    EXPECT_EQ (package.importFrom (packageFile), Import::invalidPackage);
    EXPECT_EQ (snapshot (folders.data), before);
    EXPECT_FALSE (folders.temporary.exists());
}

TEST_F (LocalDataPackageTest, APackageInsideTheTemporaryFolderIsNotDeletedWithIt)
{
    const auto inside = folders.temporary.getChildFile ("package.zip");
    folders.temporary.createDirectory();
    ASSERT_EQ (package.exportTo (inside), Export::exported);
    // An export also clears leftovers from the temporary folder, so this checks that the package
    // it has just written there survived.
    ASSERT_TRUE (inside.existsAsFile());

    const auto before = snapshot (folders.data);
    // Unpacking would begin by emptying the folder that holds the package, so the import has to
    // stop before that.
    EXPECT_EQ (package.importFrom (inside), Import::unzipFailed);
    EXPECT_TRUE (inside.existsAsFile());
    EXPECT_EQ (snapshot (folders.data), before);
}

TEST_F (LocalDataPackageTest, ABackupThatCannotBeMadeLeavesTheDataFolderAlone)
{
    ASSERT_EQ (package.exportTo (packageFile), Export::exported);
    writeFile (folders.previous.getChildFile ("kept/earlier backup"), "earlier");
    // Makes the data differ from the package; otherwise the snapshots would be equal even if the
    // swap had gone ahead.
    writeFile (data ("changed since export"), "x");
    const auto before = snapshot (folders.data);

    localdatatest::UnprivilegedFileAccess unprivileged (config.root());
    // The old backup cannot be removed to make room for a new one, so the import fails before it
    // touches the data folder.
    const localdatatest::ReadOnly readOnly (folders.previous);
    EXPECT_EQ (package.importFrom (packageFile), Import::backupFailed);
    EXPECT_EQ (snapshot (folders.data), before);
    EXPECT_FALSE (folders.temporary.exists());
}

TEST_F (LocalDataPackageTest, ASwapThatCannotStartLeavesTheDataFolderInPlace)
{
    ASSERT_EQ (package.exportTo (packageFile), Export::exported);
    writeFile (data ("changed since export"), "x");
    const auto before = snapshot (folders.data);
    // What an earlier swap could not clean up, and cannot be removed now.
    const auto replaced = folders.replaced;
    writeFile (replaced.getChildFile ("stuck"), "x");

    localdatatest::UnprivilegedFileAccess unprivileged (config.root());
    const localdatatest::ReadOnly readOnly (replaced);
    // This fails one stage later than a failed backup: the backup has already been made, so the
    // previous folder equals the data as well.
    EXPECT_EQ (package.importFrom (packageFile), Import::replaceFailed);
    EXPECT_EQ (snapshot (folders.data), before);
    EXPECT_EQ (snapshot (folders.previous), before);
    EXPECT_FALSE (folders.temporary.exists());
}

TEST_F (LocalDataPackageTest, AnUnreadableFileFailsTheBackupAndTheExport)
{
    ASSERT_EQ (package.exportTo (packageFile), Export::exported);
    writeFile (data ("unreadable"), "x");
    // Taken while the file can still be read, since a snapshot needs its contents.
    const auto before = snapshot (folders.data);
    localdatatest::UnprivilegedFileAccess unprivileged (config.root());
    ::chmod (data ("unreadable").getFullPathName().toRawUTF8(), 0);

    EXPECT_EQ (package.importFrom (packageFile), Import::backupFailed);
    EXPECT_FALSE (folders.previous.exists()) << "a partial copy is no backup";
    ::chmod (data ("unreadable").getFullPathName().toRawUTF8(), 0644);
    // The file was made readable just above for this comparison and is locked again below for the
    // export.
    EXPECT_EQ (snapshot (folders.data), before);
    ::chmod (data ("unreadable").getFullPathName().toRawUTF8(), 0);

    const auto other = config.home().getChildFile ("other.zip");
    EXPECT_EQ (package.exportTo (other), Export::writeFailed);
    EXPECT_FALSE (other.exists());
    // The one file is the package exported at the start; the failed export added nothing beside
    // it.
    EXPECT_EQ (config.home().getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << "no temporary file left";
}

TEST_F (LocalDataPackageTest, AFailedExportKeepsTheEarlierFile)
{
    const auto readOnlyFolder = config.home().getChildFile ("read-only");
    writeFile (readOnlyFolder.getChildFile ("package.zip"), "earlier package");
    writeFile (packageFile, "earlier package");
    localdatatest::UnprivilegedFileAccess unprivileged (config.root());

    for (const auto& target : { packageFile, readOnlyFolder.getChildFile ("package.zip") })
    {
        SCOPED_TRACE (target.getFullPathName());
        // Two different obstacles: a read-only file in a writable folder, and a file in a
        // read-only folder. In the first, the file system would still allow a rename over the
        // file, so the mode of the target itself has to be respected.
        const localdatatest::ReadOnly readOnly (target == packageFile ? packageFile : readOnlyFolder);
        EXPECT_EQ (package.exportTo (target), Export::writeFailed);
        EXPECT_EQ (target.loadFileAsString(), "earlier package");
        // Just the earlier package is counted; a temporary file left by the failed export would
        // make it 2.
        EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
    }
    EXPECT_EQ (package.exportTo (config.home()), Export::writeFailed) << "a folder as target";
}

TEST_F (LocalDataPackageTest, ExportNeedsGlobalConfAndLeavesAFolderOfThatNameOut)
{
    data ("global.conf").deleteFile();
    EXPECT_EQ (package.exportTo (packageFile), Export::noLocalData);
    EXPECT_FALSE (packageFile.exists());

    // A folder of that name is enough for the export to go ahead, but it does not become an entry.
    data ("global.conf").createDirectory();
    writeFile (folders.temporary.getChildFile ("left over"), "x");
    ASSERT_EQ (package.exportTo (packageFile), Export::exported);
    EXPECT_EQ (juce::ZipFile (packageFile).getIndexOfFileName ("global.conf"), -1);
    // The four files of SetUp without global.conf.
    EXPECT_EQ (juce::ZipFile (packageFile).getNumEntries(), 3);
    EXPECT_FALSE (folders.temporary.exists());
}

TEST_F (LocalDataPackageTest, DeleteRemovesTheFolderOrReportsWhatRemained)
{
    const auto locked = data ("Other Plugin/presets");
    {
        localdatatest::UnprivilegedFileAccess unprivileged (config.root());
        // A file is removed by changing its folder, so locking the folder keeps "bank 1.xml", and
        // with it the two folders above it.
        const localdatatest::ReadOnly readOnly (locked);
        const auto result = package.deleteAll();
        EXPECT_TRUE (result.folderUsable);
        // Paths are relative to the data folder, with folders ahead of their contents. The other
        // files are missing from the list because they were deleted.
        EXPECT_EQ (result.remaining.joinIntoString ("|"), "Other Plugin|Other Plugin/presets|Other Plugin/presets/bank 1.xml");
    }
    // With the lock gone, a second call finishes what the first one could not.
    const auto result = package.deleteAll();
    EXPECT_TRUE (result.remaining.isEmpty());
    EXPECT_FALSE (folders.data.exists());
    EXPECT_EQ (package.folderToShow(), juce::File());
}

TEST_F (LocalDataPackageTest, AFolderThatIsNotTheMakersOwnIsNeverTouched)
{
    // Everything under the application-data folder, the maker's folder included.
    const auto everything = snapshot (config.configHome());
    ASSERT_EQ (package.exportTo (packageFile), Export::exported);

    // Joined to the application-data folder, these would name that folder itself, its parent or
    // the root of the file system, or a name with leading spaces. Deleting or replacing any of the
    // first three would destroy far more than this maker's data.
    for (const auto* maker : { "", ".", "..", "Veltmoor/..", "/", "  Veltmoor" })
    {
        SCOPED_TRACE (maker);
        const LocalDataPackage refused ({ "VMR Gravora REF", maker });
        EXPECT_EQ (refused.deleteAll().folderUsable, false);
        EXPECT_EQ (refused.importFrom (packageFile), Import::folderNotUsable);
        // An export has no result of its own for an unusable folder and reports that there is no
        // local data.
        EXPECT_EQ (refused.exportTo (config.home().getChildFile ("other.zip")), Export::noLocalData);
        EXPECT_EQ (refused.folderToShow(), juce::File());
        EXPECT_EQ (snapshot (config.configHome()), everything);
    }

    // A data folder that is a link to somewhere else.
    const auto elsewhere = config.root().getChildFile ("elsewhere");
    // The data is moved away and a link takes its place, so working through the link would change
    // a folder outside the application-data folder.
    ASSERT_TRUE (folders.data.moveFileTo (elsewhere));
    ASSERT_TRUE (elsewhere.createSymbolicLink (folders.data, true));
    const auto linked = snapshot (elsewhere);
    EXPECT_FALSE (package.deleteAll().folderUsable);
    EXPECT_EQ (package.importFrom (packageFile), Import::folderNotUsable);
    EXPECT_EQ (snapshot (elsewhere), linked);
    EXPECT_TRUE (folders.data.isSymbolicLink());
}

TEST_F (LocalDataPackageTest, ALiveProcessorReadsTheImportedSettingsAndKeepsThemOnItsNextWrite)
{
    ProductInfo testProduct = testproduct::info();
    const LocalDataPackage testPackage (testProduct);
    testprocessor::TestProcessor processor;
    SettingsFileLocation location (testProduct);
    auto& store = SettingsStore::shared();

    // 1.25 goes into the package and 1.5 is set after it, so the value read later shows which of
    // the two the store uses.
    store.setGlobalSetting (location, "ui_scale", "scale", "1.25");
    ASSERT_EQ (testPackage.exportTo (packageFile), Export::exported);
    store.setGlobalSetting (location, "ui_scale", "scale", "1.5");

    ASSERT_EQ (testPackage.importFrom (packageFile), Import::imported);
    juce::String value;
    // Asks the store and not the file: it has to give the imported value, even if it held the
    // newer one in memory before.
    ASSERT_TRUE (store.getGlobalSetting (location, "ui_scale", "scale", {}, value));
    EXPECT_EQ (value, "1.25");

    // Writes an unrelated setting. A store that saved an outdated copy of the whole file would
    // bring 1.5 back here.
    store.setGlobalSetting (location, "other", "key", "1");
    // Parsed straight from the file, so the check does not depend on what the store remembers.
    const auto written = juce::parseXML (juce::File (location.settingsFilePath));
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getChildByName ("ui_scale")->getStringAttribute ("scale"), "1.25");
}
} // namespace
