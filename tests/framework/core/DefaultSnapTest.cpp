/*
 * Checks which snap points a parameter gets from a default spec and from the user's settings file.
 * The fixture holds two parameters from 0 to 100. A test writes the file if it needs one, calls
 * applyDefaultSnap for an index and reads the points back as text.
 */
#include <gtest/gtest.h>

#include "framework/core/DefaultSnap.h"
#include "framework/core/LocalDataFile.h"
#include "TestProduct.h"

namespace
{
class DefaultSnapTest : public testing::Test
{
protected:
    SettingsStore store;
    SettingsFileLocation location { testproduct::info() };
    ParamList params { 2 };

    void SetUp() override
    {
        params.setParameter (0, std::make_unique<Parameter> ("HPFreq", "", "", 0, "", 0.0, 100.0, 0.0, 0));
        params.setParameter (1, std::make_unique<Parameter> ("Other", "", "", 0, "", 0.0, 100.0, 0.0, 0));
    }

    void writeSettings (const juce::String& text) const
    {
        const juce::File file (location.settingsFilePath);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }

    juce::String snapText (int index) const { return params.getParameter (index).getSnapPointsText(); }
};
} // namespace

TEST_F (DefaultSnapTest, UserSpecReplacesTheDefaultByExactName)
{
    // The section is found as SNAP here and as snap in the last test, while parameter names must
    // match in case. The spec ":::25" means steps of 25 between the ends.
    writeSettings ("<TestMaker><SNAP HPFreq=\":::25\" other=\"50\"/></TestMaker>");
    applyDefaultSnap (location, params, 0, "15,30", store);
    applyDefaultSnap (location, params, 1, "15,30", store);
    EXPECT_EQ (snapText (0), "0,25,50,75,100");
    EXPECT_EQ (snapText (1), "0,15,30,100") << "a name differing in case is another name";
}

TEST_F (DefaultSnapTest, DefaultSpecWithoutSettings)
{
    applyDefaultSnap (location, params, 0, "15,30,40,50,60,70,80,90", store);
    EXPECT_EQ (snapText (0), "0,15,30,40,50,60,70,80,90,100");

    writeSettings ("garbage");
    applyDefaultSnap (location, params, 1, ":::50", store);
    EXPECT_EQ (snapText (1), "0,50,100");
}

TEST_F (DefaultSnapTest, ChangedSnapSectionIsPickedUp)
{
    writeSettings ("<TestMaker><snap HPFreq=\":::50\"/></TestMaker>");
    applyDefaultSnap (location, params, 0, "", store);
    EXPECT_EQ (snapText (0), "0,50,100");

    // The new text is as long as the old one and may carry the same file time, so neither need
    // reveal the change. presetFileWritten() tells the store.
    writeSettings ("<TestMaker><snap HPFreq=\":::20\"/></TestMaker>");
    store.presetFileWritten(); // as any rewrite within one clock tick
    applyDefaultSnap (location, params, 0, "", store);
    EXPECT_EQ (snapText (0), "0,20,40,60,80,100");
}
