#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "framework/core/LocalDataFile.h"
#include "framework/core/RefusedSettingsFiles.h"
#include "framework/core/SettingsStore.h"
#include "framework/core/SettingsXml.h"
#include "framework/overlays/LocalDataTestSupport.h"
#include "support/HostileXml.h"
#include "TestProduct.h"

namespace
{
class SettingsStoreTest : public testing::Test
{
protected:
    SettingsStore store;
    SettingsFileLocation location { testproduct::info() };
    juce::File file { getLocalDataFile (testproduct::info(), "Test Product.conf") };

    juce::String get (const juce::String& section, const juce::String& key, SettingsFileLocation* other = nullptr)
    {
        juce::String value = "<unset>";
        store.getGlobalSetting (other != nullptr ? *other : location, section, key, {}, value);
        return value;
    }

    void writeFile (const juce::String& text) const
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }

    void localFileMode (mode_t mode) const { ::chmod (file.getFullPathName().toRawUTF8(), mode); }

    // Gives the file the stamp it had before, as a rewrite within one clock tick would.
    void restoreStamp (const FileStamp& stamp) const
    {
        const timespec times[2] = { { stamp.seconds, stamp.nanoseconds }, { stamp.seconds, stamp.nanoseconds } };
        ASSERT_EQ (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
        ASSERT_EQ (FileStamp::of (file.getFullPathName()), stamp);
    }
};
} // namespace

TEST_F (SettingsStoreTest, FreshMachineCreatesFolderAndFile)
{
    EXPECT_EQ (location.settingsFileName, "Test Product.conf");
    ASSERT_FALSE (file.getParentDirectory().exists());
    EXPECT_EQ (get ("rendering", "always_highest_quality"), "<unset>");

    store.setGlobalSetting (location, "rendering", "always_highest_quality", "no");
    store.setGlobalSetting (location, "on_load", "AAX_useLegacyPluginID", "0");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (location.settingsFilePath, file.getFullPathName());

    const auto document = juce::parseXML (file);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "TestMaker");
    EXPECT_EQ (document->getChildByName ("rendering")->getStringAttribute ("always_highest_quality"), "no");
    EXPECT_EQ (document->getChildByName ("on_load")->getStringAttribute ("AAX_useLegacyPluginID"), "0");
    EXPECT_TRUE (file.loadFileAsString().contains ("encoding=\"UTF-8\"?>\r\n"));
}

TEST_F (SettingsStoreTest, SectionsMatchIgnoringCaseKeysExactly)
{
    writeFile ("<TestMaker><Rendering quality=\"yes\" Mode=\"a\"/><rendering quality=\"second\"/></TestMaker>");
    EXPECT_EQ (get ("RENDERING", "quality"), "yes");
    EXPECT_EQ (get ("rendering", "mode"), "<unset>");

    juce::String value;
    EXPECT_TRUE (store.getGlobalSetting (location, "rendering", "missing", "Mode", value));
    EXPECT_EQ (value, "a");
    EXPECT_FALSE (store.getGlobalSetting (location, "nothing", "quality", {}, value));
}

TEST_F (SettingsStoreTest, SettingTheSameValueWritesNothing)
{
    store.setGlobalSetting (location, "rendering", "always_highest_quality", "no");
    const int generation = store.getSettingsGeneration();
    ASSERT_TRUE (file.deleteFile());

    store.setGlobalSetting (location, "rendering", "always_highest_quality", "no");
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (store.getSettingsGeneration(), generation);

    store.setGlobalSetting (location, "rendering", "always_highest_quality", "No");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_GT (store.getSettingsGeneration(), generation);
}

TEST_F (SettingsStoreTest, TwoProcessorsShareOneDocument)
{
    SettingsFileLocation second { testproduct::info() };
    store.setGlobalSetting (location, "ui", "scale", "125");
    EXPECT_EQ (get ("ui", "scale", &second), "125");
    store.setGlobalSetting (second, "ui", "scale", "150");
    EXPECT_EQ (get ("ui", "scale"), "150");
}

TEST_F (SettingsStoreTest, APresetWrittenAfterLoadingSurvivesTheNextSet)
{
    store.setGlobalSetting (location, "ui", "scale", "100");
    store.reloadGlobalSettings (location); // the document now matches the file
    EXPECT_EQ (get ("ui", "scale"), "100");

    // The preset store rewrites the file: same size, same stamp, as two writes in one tick.
    const auto stamp = FileStamp::of (file.getFullPathName());
    const auto withPreset = file.loadFileAsString().replace ("<ui scale=\"100\"/>", "<presets n=\"12\"/>");
    ASSERT_EQ (withPreset.length(), file.loadFileAsString().length());
    writeFile (withPreset);
    restoreStamp (stamp);
    store.presetFileWritten();

    store.setGlobalSetting (location, "ui", "scale", "125");
    const auto document = juce::parseXML (file);
    ASSERT_NE (document, nullptr);
    EXPECT_NE (document->getChildByName ("presets"), nullptr);
    EXPECT_EQ (document->getChildByName ("ui")->getStringAttribute ("scale"), "125");
}

TEST_F (SettingsStoreTest, AnotherWriterInTheSameSecondIsSeen)
{
    store.setGlobalSetting (location, "ui", "scale", "100");
    EXPECT_EQ (get ("ui", "scale"), "100");
    store.reloadGlobalSettings (location);

    // Same whole second, different nanoseconds or size: a change all the same.
    const auto stamp = FileStamp::of (file.getFullPathName());
    writeFile (file.loadFileAsString().replace ("<ui scale=\"100\"/>", "<presets/><ui scale=\"100\"/>"));
    const timespec times[2] = { { stamp.seconds, 1 }, { stamp.seconds, 1 } };
    ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0);

    store.setGlobalSetting (location, "ui", "scale", "150");
    EXPECT_NE (juce::parseXML (file)->getChildByName ("presets"), nullptr);
}

// A file the reader refuses is moved aside whole, the user is told once where, and the
// settings start afresh in a new file.
TEST_F (SettingsStoreTest, RefusedFilesAreSetAsideAndToldOnce)
{
    juce::MemoryOutputStream deep;
    deep << "<TestMaker>";
    for (int i = 0; i < 200000; ++i)
        deep << "<a>";
    const juce::String texts[] { "not xml", "", "<TestMaker><presets>", deep.toString(),
                                 "<!DOCTYPE TestMaker [<!ENTITY e \"x\">]><TestMaker><ui scale=\"&e;\"/></TestMaker>" };
    const auto setAside = file.getSiblingFile (file.getFileName() + ".refused");
    RefusedSettingsFiles::takeNotices();
    for (const auto& text : texts)
    {
        SettingsStore fresh;
        writeFile (text);
        juce::String value = "kept";
        EXPECT_FALSE (fresh.getGlobalSetting (location, "ui", "scale", {}, value));
        EXPECT_EQ (value, "kept");
        EXPECT_EQ (setAside.loadFileAsString(), text);
        fresh.setGlobalSetting (location, "ui", "scale", "150");
        EXPECT_TRUE (fresh.getGlobalSetting (location, "ui", "scale", {}, value));
        EXPECT_EQ (value, "150");

        const auto notices = RefusedSettingsFiles::takeNotices();
        ASSERT_EQ (notices.size(), 1u);
        EXPECT_EQ (notices[0].original, file);
        EXPECT_EQ (notices[0].setAside, setAside);
        EXPECT_TRUE (RefusedSettingsFiles::noticeText (notices[0]).contains (setAside.getFullPathName()));
        EXPECT_TRUE (RefusedSettingsFiles::takeNotices().empty()) << "told once";
        setAside.deleteFile();
    }
}

// A settings file kept elsewhere through a link: refused, the link is what is set aside,
// in the maker's folder; the file it names is the user's and stays as it is.
TEST_F (SettingsStoreTest, ARefusedLinkIsSetAsideAndItsFileLeftAlone)
{
    const auto notes = file.getParentDirectory().getParentDirectory().getChildFile ("notes.txt");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    const juce::String text ("Call the plant on Monday.\n");
    ASSERT_TRUE (notes.replaceWithText (text, false, false, "\n"));
    ASSERT_TRUE (notes.createSymbolicLink (file, true));
    const auto setAside = file.getSiblingFile (file.getFileName() + ".refused");
    RefusedSettingsFiles::takeNotices();

    EXPECT_EQ (get ("ui", "scale"), "<unset>");
    EXPECT_TRUE (setAside.isSymbolicLink());
    store.setGlobalSetting (location, "ui", "scale", "150");
    EXPECT_EQ (get ("ui", "scale"), "150");
    EXPECT_FALSE (file.isSymbolicLink());
    EXPECT_EQ (notes.loadFileAsString(), text);
    EXPECT_EQ (notes.getParentDirectory().findChildFiles (juce::File::findFiles, false, "notes.txt*").size(), 1);
    EXPECT_EQ (RefusedSettingsFiles::takeNotices().size(), 1u);
}

// A settings file in UTF-16 without a byte-order mark ended every load of the plug-in
// (std::out_of_range): it is set aside as any refused file is, with the reason.
TEST_F (SettingsStoreTest, ASettingsFileInAnotherEncodingIsSetAside)
{
    const auto utf16 = hostilexml::settingsInUtf16();
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (utf16.data(), utf16.size()));
    RefusedSettingsFiles::takeNotices();
    EXPECT_EQ (get ("rendering", "always_highest_quality"), "<unset>");
    const auto notices = RefusedSettingsFiles::takeNotices();
    ASSERT_EQ (notices.size(), 1u);
    EXPECT_EQ (notices[0].reason, "is not in UTF-8, the one text encoding read");
    juce::MemoryBlock setAside;
    ASSERT_TRUE (notices[0].setAside.loadFileAsData (setAside));
    EXPECT_EQ (setAside, juce::MemoryBlock (utf16.data(), utf16.size()));
}

namespace
{
// A settings document of root "TestMaker" that grows as the store grows it.
struct GrowingDocument
{
    juce::XmlElement root { "TestMaker" };

    // A section of the given number of attributes, last or (appending walks the list) first.
    GrowingDocument& section (const juce::String& name, int attributes, bool first = false)
    {
        auto* element = new juce::XmlElement (name);
        for (int i = 0; i < attributes; ++i)
            element->setAttribute ("k" + juce::String (i), 1);
        if (first)
            root.prependChildElement (element);
        else
            root.addChildElement (element);
        return *this;
    }

    // Sections of one attribute (and one without, for an odd count) up to total nodes.
    GrowingDocument& withNodes (int total)
    {
        int nodes = 1;
        for (; nodes + 2 <= total; nodes += 2)
            section ("s", 1, true);
        return nodes < total ? section ("s", 0, true) : *this;
    }

    juce::int64 writtenBytes() const { return (juce::int64) root.toString (settingsTextFormat()).getNumBytesAsUTF8(); }

    // A value that makes the document, once section/key is set in it, exactly bytes long as written.
    GrowingDocument& filledTo (juce::int64 bytes, const juce::String& section, const juce::String& key)
    {
        auto* filler = root.createNewChildElement ("filler");
        const auto value = [filler] (juce::int64 length)
        { filler->setAttribute ("v", juce::String::repeatedString ("x", (int) length)); };
        value (1000); // on a line of its own, as any longer value
        GrowingDocument grown { root };
        grown.root.createNewChildElement (section)->setAttribute (key, 1);
        value (1000 + bytes - grown.writtenBytes());
        return *this;
    }
};
} // namespace

// What the store writes, it reads again: a change that would take the file beyond what its
// reader takes (1,024 attributes on one element, 100,000 nodes, 4 MiB) is neither written
// nor kept, and the user is told, once while the file stays so. The file was written,
// refused at the next read and set aside: the user's settings started afresh.
TEST_F (SettingsStoreTest, NothingIsWrittenBeyondWhatIsRead)
{
    const auto limit = SettingsXml::limits();
    struct Case
    {
        const char* name;
        GrowingDocument before;
        const char* section;
        bool written;
    };
    Case cases[] {
        { "an element's attributes up to the limit", GrowingDocument().section ("ui", limit.maxAttributes - 1), "ui", true },
        { "an element's attributes beyond it", GrowingDocument().section ("ui", limit.maxAttributes), "ui", false },
        { "nodes up to the limit", GrowingDocument().withNodes (limit.maxNodes - 2).section ("ui", 0), "ui", true },
        { "nodes beyond it", GrowingDocument().withNodes (limit.maxNodes - 1), "ui", false },
        { "bytes up to the limit", GrowingDocument().filledTo (limit.maxBytes, "ui", "new"), "ui", true },
        { "bytes beyond it", GrowingDocument().filledTo (limit.maxBytes + 1, "ui", "new"), "ui", false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RefusedSettingsFiles::takeNotices();
        writeFile (c.before.root.toString (settingsTextFormat()));
        const auto text = file.loadFileAsString();
        SettingsStore fresh;
        juce::String value;
        ASSERT_FALSE (fresh.getGlobalSetting (location, c.section, "new", {}, value)) << "the file reads";

        fresh.setGlobalSetting (location, c.section, "new", "1");
        EXPECT_EQ (fresh.getGlobalSetting (location, c.section, "new", {}, value), c.written);
        SettingsStore again;
        EXPECT_EQ (again.getGlobalSetting (location, c.section, "new", {}, value), c.written) << "read back";
        EXPECT_FALSE (file.getSiblingFile (file.getFileName() + ".refused").exists());
        const auto notices = RefusedSettingsFiles::takeNotices();
        if (c.written)
        {
            EXPECT_TRUE (notices.empty());
            continue;
        }
        EXPECT_EQ (file.loadFileAsString(), text);
        ASSERT_EQ (notices.size(), 1u);
        EXPECT_EQ (RefusedSettingsFiles::noticeTitle (notices[0]), "Settings not saved");
        EXPECT_EQ (RefusedSettingsFiles::noticeText (notices[0]),
                   "The settings file \"" + file.getFullPathName() + "\" has been left as it was: with the change, it is "
                   "too large and could not be read again, so the change has not been saved.");
    }
}

// An earlier set-aside file is never written over: the next one takes another name.
TEST_F (SettingsStoreTest, SetAsideFilesKeepEachOther)
{
    RefusedSettingsFiles::takeNotices();
    writeFile ("first");
    get ("ui", "scale");
    writeFile ("second");
    SettingsStore other;
    juce::String value;
    other.getGlobalSetting (location, "ui", "scale", {}, value);
    EXPECT_EQ (file.getSiblingFile (file.getFileName() + ".refused").loadFileAsString(), "first");
    EXPECT_EQ (file.getSiblingFile (file.getFileName() + ".refused2").loadFileAsString(), "second");
    EXPECT_EQ (RefusedSettingsFiles::takeNotices().size(), 2u);
}

// A refused file in a folder where it cannot be moved aside stays as it is, unused and
// unwritten, and the user is told so once. (File permissions bind the test as root too:
// it runs under an unprivileged file-system user.)
TEST_F (SettingsStoreTest, AFileThatCannotBeSetAsideIsLeftAndToldOnce)
{
    writeFile ("not xml");
    RefusedSettingsFiles::takeNotices();
    {
        // The test's own folder, which holds its home folder, and everything in it.
        localdatatest::UnprivilegedFileAccess unprivileged (
            juce::File::getSpecialLocation (juce::File::userHomeDirectory).getParentDirectory());
        const localdatatest::ReadOnly readOnly (file.getParentDirectory());
        EXPECT_EQ (get ("ui", "scale"), "<unset>");
        store.setGlobalSetting (location, "ui", "scale", "150");
        SettingsStore other;
        juce::String value;
        EXPECT_FALSE (other.getGlobalSetting (location, "ui", "scale", {}, value));
    }
    EXPECT_EQ (file.loadFileAsString(), "not xml");
    EXPECT_FALSE (file.getSiblingFile (file.getFileName() + ".refused").exists());
    const auto notices = RefusedSettingsFiles::takeNotices();
    ASSERT_EQ (notices.size(), 1u);
    EXPECT_EQ (RefusedSettingsFiles::noticeTitle (notices[0]), "Settings file not used");
    EXPECT_EQ (RefusedSettingsFiles::noticeText (notices[0]),
               "The settings file \"" + file.getFullPathName()
                   + "\" is not valid XML. It could not be moved aside (Permission denied) and has been left as it is. "
                     "Until it is moved away, the settings it would hold start from their defaults and changes to them "
                     "are not saved.");
}

// A file that cannot be read now may be readable later: it stays and is not written.
TEST_F (SettingsStoreTest, UnreadableFilesAreNeverWrittenOver)
{
    writeFile ("<TestMaker><ui scale=\"100\"/></TestMaker>");
    {
        localdatatest::UnprivilegedFileAccess unprivileged (file.getParentDirectory().getParentDirectory());
        localFileMode (0);
        store.setGlobalSetting (location, "ui", "scale", "150");
        localFileMode (0644);
    }
    EXPECT_EQ (file.loadFileAsString(), "<TestMaker><ui scale=\"100\"/></TestMaker>");
    EXPECT_TRUE (RefusedSettingsFiles::takeNotices().empty());
}

TEST_F (SettingsStoreTest, ForeignRootIsUsedAndKept)
{
    writeFile ("<Other><ui scale=\"100\"/></Other>");
    EXPECT_EQ (get ("ui", "scale"), "100");
    store.setGlobalSetting (location, "ui", "mode", "dark");
    const auto document = juce::parseXML (file);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "Other");
    EXPECT_EQ (document->getChildByName ("ui")->getStringAttribute ("scale"), "100");
    EXPECT_EQ (document->getChildByName ("ui")->getStringAttribute ("mode"), "dark");
}

TEST_F (SettingsStoreTest, ReleasedDocumentIsReadAgain)
{
    store.setGlobalSetting (location, "ui", "scale", "100");
    EXPECT_EQ (get ("ui", "scale"), "100");
    writeFile ("<TestMaker><ui scale=\"200\"/></TestMaker>");
    EXPECT_EQ (get ("ui", "scale"), "100") << "a get reads the document in memory";

    store.releaseDocument();
    EXPECT_EQ (get ("ui", "scale"), "200");
}

TEST_F (SettingsStoreTest, NoFolderMeansNothingLoadedOrWritten)
{
    const auto folder = file.getParentDirectory();
    folder.getParentDirectory().createDirectory();
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    EXPECT_EQ (get ("ui", "scale"), "<unset>");
    store.setGlobalSetting (location, "ui", "scale", "100");
    EXPECT_EQ (folder.loadFileAsString(), "in the way");
}

TEST_F (SettingsStoreTest, NamesThatAreNotXmlNamesAreRefused)
{
    store.setGlobalSetting (location, "ui", "scale", "100");
    store.setGlobalSetting (location, "ui", "bad key", "1");
    store.setGlobalSetting (location, "bad section", "key", "1");
    store.setGlobalSetting (location, "ui", "quote", "a\"<b>&'");
    const auto document = juce::parseXML (file);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getChildByName ("ui")->getStringAttribute ("quote"), "a\"<b>&'");
    EXPECT_EQ (document->getNumChildElements(), 1);
}
