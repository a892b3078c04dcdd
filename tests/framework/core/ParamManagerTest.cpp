/*
 * Checks how ParamManager moves parameter values and string states between the live parameters,
 * preset XML, the preset slots and the A/B states. Reading XML only fills a PresetState; the live
 * values change when that state is applied, and capturing goes the opposite way. The tests
 * therefore often make the live value, the starting state and the XML differ, so that the result
 * shows which of them was used. Later tests cover the comparisons with the inactive A/B state and
 * the saved copy, reverting, and strings that belong to the project instead of a preset.
 */
#include <gtest/gtest.h>

#include "TestParamManager.h"

using namespace testproduct;

namespace
{
class ParamManagerTest : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with its own manager and
    // default values.
    std::unique_ptr<ParamManager> manager = makeManager();

    Parameter& parameter (int index) { return manager->getParameter (index); }

    // The state passed in supplies what the XML does not mention. It is taken by value, so the
    // caller's own stays as it was. The text must be well-formed, because parseXML returns null
    // for anything else and the result is dereferenced.
    PresetState read (const juce::String& xml, PresetState state)
    {
        const auto element = juce::parseXML (xml);
        manager->readPresetXml (state, *element);
        return state;
    }

    // Snapshots the live values and all live strings, without going through a capture and so
    // without touching any slot or A/B state.
    PresetState liveState() const
    {
        PresetState state (parameterCount);
        for (int i = 0; i < parameterCount; ++i)
            state.values[(size_t) i] = manager->getParameter (i).getValue();
        state.stringStates = manager->currentStrings;
        return state;
    }

    // Keeps the element's order, which the writing test depends on.
    static juce::StringArray attributeNames (const juce::XmlElement& element)
    {
        juce::StringArray names;
        for (int i = 0; i < element.getNumAttributes(); ++i)
            names.add (element.getAttributeName (i));
        return names;
    }
};
} // namespace

TEST_F (ParamManagerTest, WritesValueTextsThenStringStatesAndSkipsUnstoredParameters)
{
    auto state = liveState();
    state.values[gain] = -6.0;
    state.values[enable] = 1.0;
    state.values[mode] = 2.0;
    state.values[freq] = 17000.0;
    state.stringStates = { { "project_begin_time_sec", "0:01:00.000" }, { "markers", "0:00:10.000" } };

    juce::XmlElement element ("preset");
    // Set before writing, to show that attributes already on the element stay, and stay in front.
    element.setAttribute ("_No_", 3);
    manager->writePresetXml (state, element, true);

    // Parameters come in index order, then the strings sorted by key: markers is first here
    // although it was given second. The parameter "Hidden" is left out, as it is from "logical"
    // below.
    EXPECT_EQ (attributeNames (element).joinIntoString (","),
               "_No_,Gain,Freq,Enable,Mode,Mix,Bypass,Drive,Tone,markers,project_begin_time_sec");
    EXPECT_EQ (element.getStringAttribute ("Gain"), "-6.0");
    EXPECT_EQ (element.getStringAttribute ("Freq"), "17000");
    EXPECT_EQ (element.getStringAttribute ("Enable"), "On");
    EXPECT_EQ (element.getStringAttribute ("Mode"), "Precise");

    const auto* logical = element.getChildByName ("logical");
    ASSERT_NE (logical, nullptr);
    EXPECT_FALSE (logical->hasAttribute ("Hidden"));
    EXPECT_EQ (logical->getStringAttribute ("Gain"), "-6.0");
    EXPECT_EQ (logical->getStringAttribute ("Mix"), "50.0");

    // Writing again updates in place: same attributes, one "logical".
    manager->writePresetXml (state, element, true);
    // Eleven are "_No_", eight parameters and two strings. A second write that appended instead of
    // updating would give more.
    EXPECT_EQ (element.getNumAttributes(), 11);
    EXPECT_EQ (element.getNumChildElements(), 1);
}

TEST_F (ParamManagerTest, RoundTripReproducesValuesAndStringStates)
{
    auto state = liveState();
    state.values[gain] = -7.3;
    state.values[mix] = 12.25;   // the text "12" loses the fraction; "logical" does not help
    state.values[drive] = 3.14159; // the same, one decimal
    state.stringStates["markers"] = "0:00:01.000 0:00:02.500";

    juce::XmlElement element ("preset");
    manager->writePresetXml (state, element, true);
    // Goes through real text and starts from an empty state instead of the live one, so the values
    // have to come from the XML.
    const auto back = read (element.toString(), PresetState (parameterCount));

    EXPECT_DOUBLE_EQ (back.values[gain], -7.3);
    EXPECT_DOUBLE_EQ (back.values[mix], 12.0);
    EXPECT_DOUBLE_EQ (back.values[drive], 3.1);
    EXPECT_EQ (back.stringStates, state.stringStates);
    EXPECT_TRUE (back.stored);
    EXPECT_FALSE (back.partial);
}

TEST_F (ParamManagerTest, UnreadableTextFallsBackToLogicalThenToTheLiveValue)
{
    // Differs from the default, so a result of 4.0 shows that the fallback is the live value.
    parameter (drive).setValue (true, 4.0);
    // The child is written in capitals here and as "logical" by the writer; reading finds it
    // either way.
    const auto withLogical = read ("<p Drive=\"lots\"><LOGICAL Drive=\"12.5\"/></p>", PresetState (parameterCount));
    EXPECT_DOUBLE_EQ (withLogical.values[drive], 12.5);

    const auto without = read ("<p Drive=\"lots\"/>", PresetState (parameterCount));
    EXPECT_DOUBLE_EQ (without.values[drive], 4.0);

    // Non-finite numbers are no numbers.
    const auto nonFinite = read ("<p Drive=\"nan\" Tone=\"inf\"/>", PresetState (parameterCount));
    EXPECT_DOUBLE_EQ (nonFinite.values[drive], 4.0);
    EXPECT_DOUBLE_EQ (nonFinite.values[tone], 5.0);
}

TEST_F (ParamManagerTest, ShortNameIsReadWhenTheNameIsMissing)
{
    const auto state = read ("<p G=\"3.5\"/>", PresetState (parameterCount));
    EXPECT_DOUBLE_EQ (state.values[gain], 3.5);
}

TEST_F (ParamManagerTest, FullElementKeepsMissingValuesMasked)
{
    auto start = liveState();
    // Only the starting state has 7.0; the live tone is still 5.0. A missing attribute keeps the
    // starting state's value, whereas unreadable text falls back to the live one.
    start.values[tone] = 7.0;
    const auto state = read ("<p Drive=\"1.0\"/>", start);

    EXPECT_DOUBLE_EQ (state.values[tone], 7.0);
    // In a full element a missing parameter stays in the mask, so applying the state sets it too.
    EXPECT_TRUE (state.mask[tone]);
    EXPECT_TRUE (state.modified); // drive changed

    manager->applyState (state);
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 7.0);
    EXPECT_DOUBLE_EQ (parameter (drive).getValue(), 1.0);
}

TEST_F (ParamManagerTest, PartialElementChangesOnlyItsParametersAndMergesStrings)
{
    manager->currentStrings["markers"] = "0:00:05.000";
    const auto toneDefault = parameter (tone).getDefaultValue();
    const auto state = read ("<p _Partial_=\"yes\" Drive=\"6.0\" Mix=\"80\" project_begin_time_sec=\"0:00:30.000\"/>",
                             liveState());
    EXPECT_TRUE (state.partial);
    EXPECT_FALSE (state.mask[tone]);
    EXPECT_TRUE (state.mask[mix]);

    // Changed after the reading, so the 9.0 survives only if applying the state skips parameters
    // outside the mask.
    parameter (tone).setValue (true, 9.0);
    manager->applyState (state);

    EXPECT_DOUBLE_EQ (parameter (drive).getValue(), 6.0);
    EXPECT_DOUBLE_EQ (parameter (mix).getValue(), 80.0);
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 9.0);
    EXPECT_DOUBLE_EQ (parameter (tone).getDefaultValue(), toneDefault);
    // The string in the element is added to the live ones; a full element would have put markers
    // back to its default text.
    EXPECT_EQ (manager->currentStrings,
               (StringStateMap { { "markers", "0:00:05.000" }, { "project_begin_time_sec", "0:00:30.000" } }));
}

TEST_F (ParamManagerTest, StringStatesFromElements)
{
    struct Case
    {
        const char* xml;
        const char* expectedMarkers; // after applyState
    };
    const Case cases[] = {
        { "<p markers=\"0:00:01.000\"/>", "0:00:01.000" },         // replaces the text
        { "<p Drive=\"1.0\"/>", "" },                              // full: the default text
        { "<p _Partial_=\"1\" Drive=\"1.0\"/>", "live" },          // partial: the live text stays
        { "<p unregistered=\"x\" Markers=\"wrong case\"/>", "" },  // only registered keys, exactly
    };

    for (const auto& c : cases)
    {
        // Set again on each pass, since applying the previous case may have replaced it.
        manager->currentStrings["markers"] = "live";
        // The starting state carries "live" too, so an empty result for a full element shows that
        // reading it resets strings it does not name.
        const auto state = read (c.xml, liveState());
        manager->applyState (state);
        EXPECT_EQ (manager->getStringState ("markers"), c.expectedMarkers) << c.xml;
        EXPECT_EQ (manager->currentStrings.count ("unregistered"), 0u) << c.xml;
    }
}

TEST_F (ParamManagerTest, ApplyLeavesParametersThatPresetsDoNotSet)
{
    auto state = liveState();
    // Applying a state leaves bypass alone even if the state holds a value for it; a revert,
    // tested below, does set it.
    state.values[bypass] = 1.0;
    manager->applyState (state);
    EXPECT_DOUBLE_EQ (parameter (bypass).getValue(), 0.0);
}

TEST_F (ParamManagerTest, CaptureGoesToBothAbStatesOnlyWhileLinked)
{
    parameter (drive).setValue (true, 3.0);
    // While linked, one capture reaches the current preset and both A/B states.
    manager->captureCurrentState();
    EXPECT_DOUBLE_EQ (manager->stateA.values[drive], 3.0);
    EXPECT_DOUBLE_EQ (manager->stateB.values[drive], 3.0);
    EXPECT_DOUBLE_EQ (manager->currentState().values[drive], 3.0);
    EXPECT_TRUE (manager->currentState().modified);

    manager->abLinked = false;
    manager->bActive = true;
    parameter (drive).setValue (true, 4.0);
    manager->captureCurrentState();
    // With B active and unlinked the capture goes to B, and A keeps the 3.0 from the first
    // capture.
    EXPECT_DOUBLE_EQ (manager->stateA.values[drive], 3.0);
    EXPECT_DOUBLE_EQ (manager->stateB.values[drive], 4.0);
}

TEST_F (ParamManagerTest, AbStatesEqualComparesWithTheInactiveState)
{
    EXPECT_TRUE (manager->abStatesEqual());
    // The comparison uses the live value, not the last captured one, so an edit counts before any
    // capture.
    parameter (mix).setValue (true, 10.0);
    EXPECT_FALSE (manager->abStatesEqual());
    manager->captureCurrentState(); // linked: A and B follow
    EXPECT_TRUE (manager->abStatesEqual());
    manager->currentStrings["markers"] = "0:00:01.000";
    EXPECT_FALSE (manager->abStatesEqual());
}

TEST_F (ParamManagerTest, ModifiedComparesNameValuesAndStringsWithTheSavedCopy)
{
    EXPECT_FALSE (manager->isCurrentPresetModified());
    manager->currentState().name = "Other";
    EXPECT_TRUE (manager->isCurrentPresetModified());
    // Each difference is taken back before the next is made, so every check rests on one cause.
    manager->currentState().name = "Default";
    parameter (tone).setValue (true, 1.0);
    EXPECT_TRUE (manager->isCurrentPresetModified());
    parameter (tone).setValue (true, 5.0);
    manager->currentStrings["markers"] = "x";
    EXPECT_TRUE (manager->isCurrentPresetModified());
}

TEST_F (ParamManagerTest, RevertRestoresTheSavedCopyAndClearsFlagsOutsideFactorySlots)
{
    struct Case
    {
        int slot;
        bool storedAfter;
    };
    // One slot of each sort: the stored flag survives the revert in slot 3 and is cleared in slots
    // 0 and 8.
    for (const auto c : { Case { 0, false }, Case { 3, true }, Case { 8, false } })
    {
        manager->currentSlot = c.slot;
        // Set in the saved copy, so a cleared flag afterwards is the work of the revert and not of
        // the copy.
        manager->savedCopies[(size_t) c.slot].stored = true;
        manager->savedCopies[(size_t) c.slot].values[bypass] = 1.0;
        manager->currentState().name = "Renamed";
        parameter (tone).setValue (true, 9.0);
        manager->presetListChanged = false;

        manager->revertCurrentPreset();

        EXPECT_EQ (manager->currentState().stored, c.storedAfter) << c.slot;
        EXPECT_FALSE (manager->currentState().modified) << c.slot;
        EXPECT_TRUE (manager->presetListChanged) << c.slot;
        EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 5.0) << c.slot;
        EXPECT_DOUBLE_EQ (parameter (bypass).getValue(), 1.0) << c.slot; // every parameter
        // Puts bypass back to 0, or the next pass would find 1.0 whether or not the revert had set
        // it.
        parameter (bypass).setValue (true, 0.0);
    }
}

// A project string is the project's: no capture takes it, no preset, A/B state or revert
// sets it, even one that carries it, and it makes no preset modified; a whole state does.
TEST_F (ParamManagerTest, ProjectStringsStayOutOfPresets)
{
    const juce::String project = "project_begin_time_sec";
    // The second argument names the keys that belong to the project; markers remains an ordinary
    // preset string.
    manager->declareStringStates ({ { "markers", "" }, { project, "0:00:00.000" } }, { project });
    manager->currentStrings = { { "markers", "m1" }, { project, "0:01:00.000" } };
    manager->captureCurrentState();
    const StringStateMap carried { { "markers", "m1" } };
    EXPECT_EQ (manager->currentState().stringStates, carried);
    EXPECT_EQ (manager->stateA.stringStates, carried);

    manager->savedCopies[0] = manager->currentState();
    // Only the project string now differs from the saved copy and the inactive state, and neither
    // comparison may notice.
    manager->currentStrings[project] = "0:02:00.000";
    EXPECT_FALSE (manager->isCurrentPresetModified());
    EXPECT_TRUE (manager->abStatesEqual());

    auto stored = liveState();
    // The state carries a project string of its own, 0:09, which must lose to the live 0:02
    // whether the preset is full or partial.
    stored.stringStates = { { "markers", "m2" }, { project, "0:09:00.000" } };
    for (const bool partial : { false, true })
    {
        stored.partial = partial;
        manager->applyPreset (stored);
        EXPECT_EQ (manager->currentStrings, (StringStateMap { { "markers", "m2" }, { project, "0:02:00.000" } }))
            << partial;
    }

    // The saved copy has no markers, so the revert removes that key from the live strings, while
    // its project string is ignored.
    manager->savedCopies[0].stringStates = { { project, "0:00:00.000" } };
    manager->revertCurrentPreset();
    EXPECT_EQ (manager->currentStrings, (StringStateMap { { project, "0:02:00.000" } })) << "a full state replaces the rest";

    // Applying the same state as a whole state instead of as a preset does set the project string.
    manager->applyState (stored);
    EXPECT_EQ (manager->getStringState (project), "0:09:00.000");
}
