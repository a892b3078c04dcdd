/*
 * Exercises the settings list against a real file on disk: what loading creates, accepts, clamps
 * or refuses, what writing keeps, and when a change by another writer is noticed. The fixture
 * derives folder and file from the test product, and a manual clock drives the once-a-second
 * check. Tests put raw text into the file, load it into a fresh list, then compare the values with
 * the file's content. Several lists in one test stand for separate program instances sharing that
 * file. The clock must be advanced by hand, because the lists' time stands still otherwise.
 */
#include <gtest/gtest.h>

#include "framework/core/GlobalParamList.h"
#include "framework/core/LocalDataFile.h"
#include "support/ManualClock.h"
#include "TestProduct.h"

namespace
{
class GlobalParamListTest : public testing::Test
{
protected:
    ProductInfo product = testproduct::info();
    // Shared by the lists a test builds, so one advance moves time for all of them.
    testsupport::ManualClock clock;
    juce::File folder { getLocalDataFile (product, "") };
    juce::File file { getLocalDataFile (product, "global.conf") };

    // Builds a new list on each call. Two calls therefore give independent lists that meet only in
    // the file. With no file present, the load also creates one from the list's own values.
    std::unique_ptr<GlobalParamList> loadedList()
    {
        auto list = std::make_unique<GlobalParamList> (product, clock);
        list->load ("global.conf");
        return list;
    }

    // Returns void because the fatal gtest assertions need that. A failed assertion leaves only
    // this helper, and the calling test goes on. The folder comes first, since the text cannot be
    // stored in a missing one.
    void writeText (const juce::String& text) const
    {
        folder.createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }

    static juce::String settingText (GlobalParamList& list, int index)
    {
        return list.getParameter (index).getValueText();
    }
};

// Indexed by setting number, so the order must match the indices of GlobalParamList and there must
// be a name for each index below numSettings. A setting added there without a name here would make
// the loop read past the end.
const char* const names[] = { "sliderMode", "mouseSensitivity", "useOpenGL", "checkForUpdate",
                              "showUpdateNotifications", "cacheAnalyzedAudioFiles", "id" };
} // namespace

TEST_F (GlobalParamListTest, FirstStartWritesAllSettingsAndFixesTheId)
{
    // With the folder missing beforehand, the file found after loading can only come from the load
    // itself.
    ASSERT_FALSE (folder.exists());
    auto first = loadedList();
    ASSERT_TRUE (file.existsAsFile());

    const auto document = juce::parseXML (file);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "TestMaker");
    // Ties three things together for each index: the name in the list, the element name in the
    // file and the text both give for the value.
    for (int i = 0; i < GlobalParamList::numSettings; ++i)
    {
        const auto* element = document->getChildByName (names[i]);
        ASSERT_NE (element, nullptr) << names[i];
        EXPECT_EQ (first->getParameter (i).getName(), names[i]);
        EXPECT_EQ (element->getAllSubText(), settingText (*first, i)) << names[i];
    }
    EXPECT_EQ (settingText (*first, GlobalParamList::sliderMode), "velocity");
    EXPECT_EQ (settingText (*first, GlobalParamList::mouseSensitivity), "100");
    EXPECT_EQ (settingText (*first, GlobalParamList::useOpenGL), "no");
    // The id is not a fixed value, so only its range is checked: 0 to 99999999, at most eight
    // digits.
    const int id = first->getParameter (GlobalParamList::id).getIntValue();
    EXPECT_GE (id, 0);
    EXPECT_LT (id, 100000000);

    // Checked on the raw text, as the declaration, the encoding name and the CRLF line end are not
    // visible in the parsed document.
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    // Later processors read the same id, to the last digit.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (settingText (*loadedList(), GlobalParamList::id), settingText (*first, GlobalParamList::id));
}

// The values catch an id that passes through a float. 16777217 is 2^24 + 1, the first whole number
// a float cannot hold, and 99999999 would come back as 100000000.
TEST_F (GlobalParamListTest, IdReadsBackExactly)
{
    for (const char* id : { "99999999", "12345677", "16777217", "0" })
    {
        writeText (juce::String ("<TestMaker><id>") + id + "</id></TestMaker>");
        EXPECT_EQ (settingText (*loadedList(), GlobalParamList::id), id);
    }
}

TEST_F (GlobalParamListTest, ElementsAndTextsMatchIgnoringCase)
{
    // Yes and 150 both differ from the defaults no and 100, so a setting that was skipped because
    // of its case would show up.
    writeText ("<testmaker><USEOPENGL>YES</USEOPENGL><SliderMode> linear</SliderMode>"
               "<mousesensitivity>150</mousesensitivity></testmaker>");
    auto list = loadedList();
    EXPECT_EQ (list->getParameter (GlobalParamList::useOpenGL).getIntValue(), 1);
    EXPECT_EQ (list->getParameter (GlobalParamList::mouseSensitivity).getIntValue(), 150);
    // " linear" has a blank in front: neither a value text nor a number
    EXPECT_EQ (list->getParameter (GlobalParamList::sliderMode).getIntValue(), 0);
}

TEST_F (GlobalParamListTest, BadFilesLeaveTheDefaultsInForce)
{
    struct Case
    {
        const char* text;
        // True when the whole file is refused: it is moved to the .refused name and a new one
        // takes its place.
        bool setAside; // else left as it is
    };
    // Broken or empty text, a foreign root and a document type with an entity refuse the file as a
    // whole. The well-formed TestMaker file with unusable values is different: it stays, and its
    // values are passed over one by one. Among them 1e400 is beyond the range of a double, so it
    // is no finite number either.
    const Case cases[] {
        { "", true },
        { "not xml at all", true },
        { "<Other><useOpenGL>yes</useOpenGL></Other>", true },
        { "<!DOCTYPE TestMaker [<!ENTITY y \"yes\">]><TestMaker><useOpenGL>&y;</useOpenGL></TestMaker>", true },
        { "<TestMaker><useOpenGL>maybe</useOpenGL><mouseSensitivity>nan</mouseSensitivity>"
          "<checkForUpdate>1e400</checkForUpdate><id>inf</id><sliderMode></sliderMode></TestMaker>",
          false },
        { "<TestMaker><useOpenGL>yes", true },
    };
    const auto setAside = file.getSiblingFile ("global.conf.refused");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        writeText (c.text);
        // Built by hand instead of through loadedList, because the id must be read between
        // construction and load. It has no constant default to compare with.
        auto list = std::make_unique<GlobalParamList> (product, clock);
        const auto idBefore = settingText (*list, GlobalParamList::id);
        list->load ("global.conf");
        EXPECT_EQ (settingText (*list, GlobalParamList::useOpenGL), "no");
        EXPECT_EQ (settingText (*list, GlobalParamList::mouseSensitivity), "100");
        EXPECT_EQ (settingText (*list, GlobalParamList::checkForUpdate), "no");
        EXPECT_EQ (settingText (*list, GlobalParamList::id), idBefore);
        if (c.setAside)
        {
            EXPECT_EQ (setAside.loadFileAsString(), c.text);
            EXPECT_NE (juce::parseXML (file)->getChildByName ("useOpenGL"), nullptr) << "written afresh";
        }
        else
        {
            EXPECT_EQ (file.loadFileAsString(), c.text) << "loading never writes over an existing file";
        }
        // Removes the refused copy so that the next case starts without one.
        setAside.deleteFile();
    }
}

// A finite number outside the range is still used, moved to the nearest limit: 100000 becomes 200
// and -7 becomes 0. Text such as nan leaves the default instead.
TEST_F (GlobalParamListTest, OutOfRangeValuesAreClamped)
{
    writeText ("<TestMaker><mouseSensitivity>100000</mouseSensitivity><id>-7</id></TestMaker>");
    auto list = loadedList();
    EXPECT_EQ (settingText (*list, GlobalParamList::mouseSensitivity), "200");
    EXPECT_EQ (settingText (*list, GlobalParamList::id), "0");
}

TEST_F (GlobalParamListTest, WriteKeepsForeignContentAndSetsForeignRootsAside)
{
    // Holds what a rewrite could lose: a root attribute, an unknown element, and a setting spelt
    // in another case with a child of its own.
    writeText ("<TestMaker version=\"3\"><other keep=\"1\"/><UseOpenGL>no<sub/></UseOpenGL></TestMaker>");
    auto list = loadedList();
    list->getParameter (GlobalParamList::useOpenGL).setValueFromText ("yes");
    ASSERT_TRUE (list->writeFile ("global.conf"));

    auto document = juce::parseXML (file);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getStringAttribute ("version"), "3");
    EXPECT_NE (document->getChildByName ("other"), nullptr);
    const auto* openGL = document->getChildByName ("UseOpenGL");
    ASSERT_NE (openGL, nullptr);
    // The old text must be replaced, not added to, while the sub element beside it survives.
    EXPECT_EQ (openGL->getAllSubText(), "yes");
    EXPECT_NE (openGL->getChildByName ("sub"), nullptr);
    // Counts without regard to case, so a second useOpenGL written beside the existing UseOpenGL
    // would give 2.
    int openGLElements = 0;
    for (auto* child : document->getChildIterator())
        openGLElements += child->getTagName().equalsIgnoreCase ("useOpenGL") ? 1 : 0;
    EXPECT_EQ (openGLElements, 1);

    // The same list now meets a root it never loaded, so writeFile has to look at the file on disk
    // before merging. The foreign document goes aside whole, and the new one takes nothing from
    // it.
    writeText ("<Other><x/></Other>");
    ASSERT_TRUE (list->writeFile ("global.conf"));
    EXPECT_EQ (file.getSiblingFile ("global.conf.refused").loadFileAsString(), "<Other><x/></Other>");
    document = juce::parseXML (file);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "TestMaker");
    EXPECT_EQ (document->getChildByName ("x"), nullptr);
    EXPECT_EQ (document->getChildByName ("useOpenGL")->getAllSubText(), "yes");
}

TEST_F (GlobalParamListTest, WriteFailsWhenTheFolderCannotBeMade)
{
    // A plain file where the maker's folder should be.
    folder.getParentDirectory().createDirectory();
    // A file under the folder's own name keeps the folder from being created. The write must
    // report false, and neither call may alter the blocking file.
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    GlobalParamList list (product, clock);
    EXPECT_FALSE (list.writeFile ("global.conf"));
    list.load ("global.conf");
    EXPECT_EQ (folder.loadFileAsString(), "in the way");
}

TEST_F (GlobalParamListTest, ModificationCheckReloadsOtherWritersOncePerSecond)
{
    auto mine = loadedList();
    // Sets the state of the file that later checks compare with.
    mine->rememberFileTime();
    auto other = loadedList();

    EXPECT_FALSE (mine->checkForFileChange()) << "own file unchanged";

    // Another instance writes twice within the same second.
    other->getParameter (GlobalParamList::useOpenGL).setValueFromText ("yes");
    other->save();
    clock.advanceMilliseconds (999);
    // A check that comes too early must not use up the change: the same change is still reported
    // one millisecond later, when 1000 ms have passed.
    EXPECT_FALSE (mine->checkForFileChange()) << "checked at most once a second";
    clock.advanceMilliseconds (1);
    EXPECT_TRUE (mine->checkForFileChange());
    EXPECT_EQ (settingText (*mine, GlobalParamList::useOpenGL), "yes");

    other->getParameter (GlobalParamList::useOpenGL).setValueFromText ("no");
    other->save();
    clock.advanceMilliseconds (1000);
    EXPECT_TRUE (mine->checkForFileChange());
    EXPECT_EQ (settingText (*mine, GlobalParamList::useOpenGL), "no");

    // Its own save does not come back as a change.
    mine->getParameter (GlobalParamList::sliderMode).setValueFromText ("linear");
    // A full second passes before the next check, so its false means that the saved file counts as
    // known, not that the check came too soon.
    mine->save();
    clock.advanceMilliseconds (1000);
    EXPECT_FALSE (mine->checkForFileChange());
}
