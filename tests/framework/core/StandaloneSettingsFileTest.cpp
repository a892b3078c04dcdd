#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include "framework/core/RefusedSettingsFiles.h"
#include "framework/core/StandaloneSettingsFile.h"
#include "framework/core/StateChunk.h"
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
// and saved, and the link stays, also when what it held was set aside.
TEST_F (StandaloneSettingsFileTest, ALinkedFileIsReadAndSavedThroughTheLink)
{
    ASSERT_EQ (standaloneOptions().getDefaultFile(), file);
    const auto kept = config.home().getChildFile ("dotfiles/standalone.settings");
    ASSERT_TRUE (kept.getParentDirectory().createDirectory());
    writeAsJuceDoes();
    ASSERT_TRUE (file.moveFileTo (kept));
    ASSERT_TRUE (kept.createSymbolicLink (file, true));

    for (const auto& held : { juce::String ("read"), juce::String ("set aside") })
    {
        SCOPED_TRACE (held);
        auto settings = StandaloneSettingsFile::open (standaloneOptions(), rootTag);
        ASSERT_NE (settings, nullptr);
        EXPECT_EQ (settings->getIntValue ("windowX"), held == "read" ? 10 : 0);
        settings->setValue ("windowX", 20);
        ASSERT_TRUE (settings->save());
        EXPECT_TRUE (file.isSymbolicLink());
        EXPECT_EQ (juce::PropertiesFile (kept, {}).getIntValue ("windowX"), 20);
        ASSERT_TRUE (kept.replaceWithText ("not XML"));
    }
    EXPECT_EQ (refusedReason(), "is not valid XML");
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
