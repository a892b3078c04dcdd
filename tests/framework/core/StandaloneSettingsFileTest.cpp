#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include "framework/core/RefusedSettingsFiles.h"
#include "framework/core/StandaloneSettingsFile.h"
#include "framework/core/StateChunk.h"
#include "platform/RealPath.h"
#include "support/TempConfigDir.h"

namespace
{
using Outcome = StandaloneSettingsFile::Outcome;

const juce::String rootTag = "Product";

// A state as the Standalone saves it: the chunk of an element named tag, in base64.
juce::String savedState (const juce::String& tag)
{
    juce::MemoryBlock chunk;
    StateChunk::write (juce::XmlElement (tag), chunk);
    return chunk.toBase64Encoding();
}

class StandaloneSettingsFileTest : public testing::Test
{
protected:
    testsupport::TempConfigDir config;
    juce::File file = config.home().getChildFile (".config/VMR Gravora REF.settings");

    void SetUp() override
    {
        RefusedSettingsFiles::takeNotices();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
    }

    // The file as JUCE's Standalone writes it: the window's place, an audio setup and
    // the plug-in's state.
    void writeAsJuceDoes (juce::PropertiesFile::StorageFormat format = juce::PropertiesFile::storeAsXML)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = format;
        juce::PropertiesFile properties (file, options);
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "ALSA");
        setup.setAttribute ("audioOutputDeviceName", "Out <1> & \"2\"");
        properties.setValue ("audioSetup", &setup);
        properties.setValue ("filterState", savedState (rootTag));
        properties.setValue ("windowX", 10);
        properties.setValue ("lastStateFile", "/music/mix <b>.state"); // not an element, kept as text
        ASSERT_TRUE (properties.save());
    }

    juce::String refusedReason() const
    {
        const auto notices = RefusedSettingsFiles::takeNotices();
        return notices.size() == 1 ? notices.front().reason : juce::String ("notices: ") + juce::String ((int) notices.size());
    }
};

TEST_F (StandaloneSettingsFileTest, AFileJuceWroteIsKeptForJuceToRead)
{
    EXPECT_EQ (StandaloneSettingsFile::check (file, rootTag), Outcome::usable);
    writeAsJuceDoes();
    EXPECT_EQ (StandaloneSettingsFile::check (file, rootTag), Outcome::usable);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (RefusedSettingsFiles::takeNotices().empty());

    juce::PropertiesFile properties (file, {});
    EXPECT_EQ (properties.getIntValue ("windowX"), 10);
    EXPECT_EQ (properties.getXmlValue ("audioSetup")->getStringAttribute ("audioOutputDeviceName"), "Out <1> & \"2\"");
}

struct RefusedCase
{
    const char* name;
    juce::String text;
    const char* reason;
};

std::string caseName (const testing::TestParamInfo<RefusedCase>& info)
{
    return info.param.name;
}

juce::String properties (const juce::String& values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n" + values + "</PROPERTIES>\n";
}

class RefusedStandaloneSettings : public StandaloneSettingsFileTest,
                                  public testing::WithParamInterface<RefusedCase>
{
};

// JUCE's parser recurses on nesting (a million elements end the Standalone at every
// start); its base64 decoder sizes a block from the number in front.
INSTANTIATE_TEST_SUITE_P (
    Files, RefusedStandaloneSettings,
    testing::Values (
        RefusedCase { "MillionNestedElements", "<PROPERTIES>" + juce::String::repeatedString ("<a>", 1000000), "is nested too deeply" },
        // JUCE would read nothing from it and write its settings over it.
        RefusedCase { "AnotherDocument", "<html><body>Mastering notes</body></html>", "does not hold the settings of a Standalone" },
        RefusedCase { "NegativeStateSize", properties ("<VALUE name=\"filterState\" val=\"-1.AA\"/>\n"), "holds a damaged plug-in state" },
        // JUCE would hand these to the plug-in, which refuses them and starts afresh.
        RefusedCase { "StateOfAnotherProduct", properties ("<VALUE name=\"filterState\" val=\"" + savedState ("Other") + "\"/>"),
                      "holds a damaged plug-in state" },
        RefusedCase { "StateThatIsNoChunk",
                      properties ("<VALUE name=\"filterState\" val=\"" + juce::MemoryBlock ("state", 5).toBase64Encoding() + "\"/>"),
                      "holds a damaged plug-in state" },
        RefusedCase { "StateShorterThanItsSize",
                      properties ("<VALUE name=\"windowX\" val=\"1\"/><VALUE name=\"filterState\" val=\"9.AAAA\"/>"),
                      "holds a damaged plug-in state" },
        RefusedCase { "DeepAudioSetupInAValue",
                      properties ("<VALUE name=\"audioSetup\" val=\"" + juce::String::repeatedString ("&lt;a&gt;", 100000) + "\"/>"),
                      "holds a damaged audio setup" },
        RefusedCase { "AudioSetupWithADeclaration",
                      properties ("<VALUE name=\"audioSetup\" val=\"&lt;!DOCTYPE a [&lt;!ENTITY e 'x'&gt;]&gt;&lt;a/&gt;\"/>"),
                      "holds a damaged audio setup" },
        // JUCE's save parses every value that begins as an element, whatever its name.
        RefusedCase { "DeepElementInAnyValue",
                      properties ("<VALUE name=\"lastStateFile\" val=\" " + juce::String::repeatedString ("&lt;a&gt;", 100000) + "\"/>"),
                      "holds a damaged value \"lastStateFile\"" }),
    caseName);

TEST_P (RefusedStandaloneSettings, IsSetAsideWithANoticeBeforeJuceReadsIt)
{
    ASSERT_TRUE (file.replaceWithText (GetParam().text, false, false, "\n"));
    EXPECT_EQ (StandaloneSettingsFile::check (file, rootTag), Outcome::setAside);
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (file.getSiblingFile (file.getFileName() + ".refused").loadFileAsString(), GetParam().text);
    EXPECT_EQ (refusedReason(), GetParam().reason);
}

// JUCE reads a binary settings file before it tries XML; the Standalone writes XML only.
TEST_F (StandaloneSettingsFileTest, ABinarySettingsFileIsSetAside)
{
    writeAsJuceDoes (juce::PropertiesFile::storeAsCompressedBinary);
    EXPECT_EQ (StandaloneSettingsFile::check (file, rootTag), Outcome::setAside);
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (refusedReason(), "is not in UTF-8, the one text encoding read");
}

// A folder (or a pipe, which would hold JUCE's read) stays where it is, unread.
TEST_F (StandaloneSettingsFileTest, WhatIsNoFileIsLeftInPlaceUnread)
{
    ASSERT_TRUE (file.createDirectory());
    EXPECT_EQ (StandaloneSettingsFile::check (file, rootTag), Outcome::leftInPlace);
    EXPECT_TRUE (file.isDirectory());
    EXPECT_EQ (refusedReason(), "is a folder, not a file");
}

// As the Standalone opens its settings: "~/.config/<name>.settings".
juce::PropertiesFile::Options standaloneOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VMR Gravora REF";
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    return options;
}

// A settings file kept elsewhere (dotfiles) and linked: the file the link names is read
// and saved, and the link stays.
TEST_F (StandaloneSettingsFileTest, ALinkedFileIsReadAndSavedThroughTheLink)
{
    ASSERT_EQ (standaloneOptions().getDefaultFile(), file);
    const auto kept = config.home().getChildFile ("dotfiles/standalone.settings");
    ASSERT_TRUE (kept.getParentDirectory().createDirectory());
    writeAsJuceDoes();
    ASSERT_TRUE (file.moveFileTo (kept));
    ASSERT_TRUE (kept.createSymbolicLink (file, true));

    auto settings = StandaloneSettingsFile::open (standaloneOptions(), rootTag);
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getIntValue ("windowX"), 10);
    settings->setValue ("windowX", 20);
    ASSERT_TRUE (settings->save());
    EXPECT_TRUE (file.isSymbolicLink());
    EXPECT_EQ (juce::PropertiesFile (kept, {}).getIntValue ("windowX"), 20);
    EXPECT_TRUE (RefusedSettingsFiles::takeNotices().empty());
}

// The product's own file is set aside when refused, also in a folder reached through a
// link (a linked ~/.config): the file is beside its own name there.
TEST_F (StandaloneSettingsFileTest, ARefusedFileAtTheSettingsPathIsSetAside)
{
    const auto elsewhere = config.home().getChildFile ("dotfiles/config");
    ASSERT_TRUE (elsewhere.createDirectory());
    for (const bool linkedFolder : { false, true })
    {
        SCOPED_TRACE (linkedFolder ? "linked folder" : "folder");
        if (linkedFolder)
            ASSERT_TRUE (file.getParentDirectory().deleteRecursively() && elsewhere.createSymbolicLink (file.getParentDirectory(), true));
        ASSERT_TRUE (file.replaceWithText ("not XML"));

        auto settings = StandaloneSettingsFile::open (standaloneOptions(), rootTag);
        ASSERT_NE (settings, nullptr);
        EXPECT_FALSE (file.exists());
        EXPECT_EQ (file.getSiblingFile (file.getFileName() + ".refused").loadFileAsString(), "not XML");
        EXPECT_EQ (refusedReason(), "is not valid XML");
        settings->setValue ("windowX", 30);
        ASSERT_TRUE (settings->save());
        EXPECT_EQ (juce::PropertiesFile (file, {}).getIntValue ("windowX"), 30);
        ASSERT_TRUE (file.getSiblingFile (file.getFileName() + ".refused").deleteFile());
    }
    EXPECT_TRUE (elsewhere.getChildFile (file.getFileName()).existsAsFile());
}

// A link at the settings path, and what it leads to.
struct LinkCase
{
    const char* name;
    // Makes what the link leads to in home and gives the link's text.
    std::function<juce::String (const juce::File& home)> makeTarget;
    // The refusal after "is a link to <target>, "; empty when the settings open, "*" when
    // it depends on what the test's standard output is.
    const char* refusal;
};

std::string linkCaseName (const testing::TestParamInfo<LinkCase>& info)
{
    return info.param.name;
}

void PrintTo (const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

// What a path leads to, as far as a rename, a write or a replacement would change it.
struct Identity
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    juce::int64 modifiedNanoseconds = 0;
    juce::File real;
    juce::MemoryBlock bytes;

    explicit Identity (const juce::File& path) : real (platform::realPath (path))
    {
        struct stat info {};
        exists = ::stat (path.getFullPathName().toRawUTF8(), &info) == 0;
        if (! exists)
            return;
        device = info.st_dev;
        inode = info.st_ino;
        size = info.st_size;
        modifiedNanoseconds = (juce::int64) info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
        if (S_ISREG (info.st_mode))
            path.loadFileAsData (bytes);
    }

    bool operator== (const Identity& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
               && modifiedNanoseconds == other.modifiedNanoseconds && real == other.real && bytes == other.bytes;
    }
};

class LinkedStandaloneSettings : public StandaloneSettingsFileTest,
                                 public testing::WithParamInterface<LinkCase>
{
};

INSTANTIATE_TEST_SUITE_P (
    Links, LinkedStandaloneSettings,
    testing::Values (
        LinkCase { "ToATextFile",
                   [] (const juce::File& home)
                   {
                       home.getChildFile ("notes.txt").replaceWithText ("Call the plant on Monday.\n");
                       return juce::String ("../notes.txt");
                   },
                   "which is not valid XML" },
        LinkCase { "ToADamagedFileInAnotherFolder",
                   [] (const juce::File& home)
                   {
                       const auto kept = home.getChildFile ("dotfiles/standalone.settings");
                       kept.getParentDirectory().createDirectory();
                       kept.replaceWithText (properties ("<VALUE name=\"filterState\" val=\"-1.AA\"/>\n"));
                       return kept.getFullPathName();
                   },
                   "which holds a damaged plug-in state" },
        LinkCase { "ToAnotherDocument",
                   [] (const juce::File& home)
                   {
                       home.getChildFile ("mix.xml").replaceWithText ("<mix><track name=\"1\"/></mix>");
                       return juce::String ("../mix.xml");
                   },
                   "which does not hold the settings of a Standalone" },
        LinkCase { "ToAPipe",
                   [] (const juce::File& home)
                   {
                       ::mkfifo (home.getChildFile ("pipe").getFullPathName().toRawUTF8(), 0600);
                       return juce::String ("../pipe");
                   },
                   "which is not a regular file" },
        LinkCase { "ToADevice", [] (const juce::File&) { return juce::String ("/dev/null"); }, "which is not a regular file" },
        LinkCase { "ToStandardOutput", [] (const juce::File&) { return juce::String ("/proc/self/fd/1"); }, "*" },
        LinkCase { "ToAFileNotMadeYet", [] (const juce::File&) { return juce::String ("../later.settings"); }, "" },
        LinkCase { "IntoAMissingFolder", [] (const juce::File&) { return juce::String ("../gone/x.settings"); },
                   "is a link that leads nowhere" }),
    linkCaseName);

// What a link leads to is the user's, wherever it lies: never moved aside, replaced or
// written with defaults; the user is told, and the run keeps its settings in memory.
TEST_P (LinkedStandaloneSettings, LeaveWhatTheLinkLeadsToAsItIs)
{
    const auto linkText = GetParam().makeTarget (config.home());
    ASSERT_EQ (::symlink (linkText.toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
    const Identity before (file);
    const juce::String refusal (GetParam().refusal);

    auto settings = StandaloneSettingsFile::open (standaloneOptions(), rootTag);
    EXPECT_EQ (settings != nullptr, refusal.isEmpty());
    EXPECT_TRUE (file.isSymbolicLink());
    EXPECT_TRUE (Identity (file) == before);
    EXPECT_EQ (config.home().findChildFiles (juce::File::findFilesAndDirectories, true, "*.refused*").size(), 0)
        << "nothing set aside";

    const auto reason = refusedReason();
    if (refusal.isEmpty())
    {
        EXPECT_EQ (reason, "notices: 0");
        settings->setValue ("windowX", 40);
        ASSERT_TRUE (settings->save());
        EXPECT_TRUE (file.isSymbolicLink());
        EXPECT_EQ (juce::PropertiesFile (file, {}).getIntValue ("windowX"), 40);
    }
    else if (refusal == "*" || refusal.startsWith ("is a link"))
        EXPECT_TRUE (reason.startsWith (refusal == "*" ? "is a link to \"" : refusal)) << reason;
    else
        EXPECT_EQ (reason, "is a link to \"" + platform::realPath (file).getFullPathName() + "\", " + refusal);
}

// A link that loops is left as it is: the run keeps its settings in memory.
TEST_F (StandaloneSettingsFileTest, ALinkThatLoopsIsLeftInPlace)
{
    ASSERT_TRUE (file.createSymbolicLink (file, true));
    EXPECT_EQ (StandaloneSettingsFile::open (standaloneOptions(), rootTag), nullptr);
    EXPECT_TRUE (file.isSymbolicLink());
    EXPECT_EQ (refusedReason(), "is a link that leads nowhere");
}
} // namespace
