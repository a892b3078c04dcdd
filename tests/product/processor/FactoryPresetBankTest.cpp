/*
 * Checks how an XML preset bank is turned into the parameter manager's slots, both with the
 * embedded bank and with small banks written for the tests. Filling places each preset in a slot,
 * records in a mask which parameters it sets, and brings slot 0 into the live parameters, where
 * its values also become the defaults. Selecting a preset later applies only what its mask covers
 * and leaves Quality alone. Entries that are deleted, badly numbered or unreadable must leave the
 * generated slots as they were.
 */
#include <gtest/gtest.h>

#include "framework/core/ParamController.h"
#include "product/processor/FactoryPresetBank.h"
#include "product/processor/GravoraProductInfo.h"
#include "product/processor/ProductParameters.h"

namespace
{
using namespace ProductParameters;

// Compares by text, so the tables below can use the names of choices and the rounded numbers a
// user sees.
juce::String textOf (const ParamManager& manager, const PresetState& state, int index)
{
    return manager.getParameter (index).valueToText (state.valueAt (index));
}

// Counts the parameters a slot sets: 48 for a complete preset, fewer for a partial one.
int maskCount (const PresetState& state)
{
    return (int) std::count (state.mask.begin(), state.mask.end(), true);
}

// The product's parameters and string states with a bank of our own.
std::unique_ptr<ParamManager> managerWithBank (const juce::String& bankText)
{
    // The parameters and string states have to be in place before fill, which reads the bank's
    // texts through them, completes a preset's missing strings from the defaults and writes slot 0
    // into the live parameters.
    auto manager = std::make_unique<ParamManager> (gravoraProductInfo(), count, factorySlotCount, userSlotCount);
    for (int i = 0; i < count; ++i)
        manager->setParameter (i, makeParameter (i));
    manager->declareStringStates (defaultStringStates());
    FactoryPresetBank::fill (*manager, bankText);
    return manager;
}

TEST (FactoryPresetBankTest, NewManagerHoldsTheFactoryPresetsAndUserSlots)
{
    const auto manager = createParameters();
    const char* factoryNames[] = {
        "Default",
        "01 Hot 12\" 45rpm Maxi <9min",
        "02 Hot 12\" 33rpm Maxi <14min",
        "03 Nice 7\" 45rpm <4:30 min",
        "04 Punk 7\" 33rpm <6min",
        "05 Pop 12\" LP 33rpm <20min",
        "06 Super HiFi 12\" 45rpm <14min",
        "07 Classic 12\" 33rpm <18min",
    };
    // Eight factory slots followed by twenty user slots.
    ASSERT_EQ (manager->slotCount(), 28);
    for (int slot = 0; slot < 8; ++slot)
    {
        const auto& state = manager->slots[(size_t) slot];
        EXPECT_EQ (state.name, factoryNames[slot]);
        EXPECT_TRUE (state.stored);
        // Only Default is complete and carries string states. The other seven are partial, so
        // selecting one keeps the project's range and markers.
        EXPECT_EQ (state.partial, slot != 0) << slot;
        EXPECT_EQ (maskCount (state), slot == 0 ? 48 : 38) << slot;
        EXPECT_EQ (state.stringStates.empty(), slot != 0) << slot;
    }
    for (int user = 1; user <= 20; ++user)
    {
        // User slots follow the eight factory slots, so USER001 is slot 8 and USER020 is slot 27.
        const auto& state = manager->slots[(size_t) (user + 7)];
        EXPECT_EQ (state.name, "USER" + juce::String (user).paddedLeft ('0', 3));
        EXPECT_FALSE (state.stored);
        // User slots hold 0.0 although Default has set the live trim to -6.0: they are generated
        // from the constructor values, not from the preset that went live.
        EXPECT_EQ (state.valueAt (InputTrim), 0.0); // the constructor values
        EXPECT_EQ (maskCount (state), 48);
    }
    for (const auto& state : manager->slots)
        EXPECT_FALSE (state.modified) << state.name;

    EXPECT_EQ (manager->currentSlot, 0);
    EXPECT_FALSE (manager->bActive);
    EXPECT_TRUE (manager->abLinked);
    EXPECT_TRUE (manager->presetSelectionChanged);
    EXPECT_EQ (manager->currentStrings, defaultStringStates());
    // Both halves of the A/B comparison start as copies of slot 0, so switching between them
    // changes nothing at first.
    EXPECT_EQ (manager->stateA.values, manager->slots[0].values);
    EXPECT_EQ (manager->stateB.values, manager->slots[0].values);
}

TEST (FactoryPresetBankTest, DefaultPresetBecomesTheDefaults)
{
    const auto manager = createParameters();
    // The parameters for which Default differs from the constructor value. Any parameter not
    // listed here must come out unchanged, so a change to the Default preset has to be entered in
    // this table.
    const std::tuple<int, const char*, double> changed[] = {
        { ProcessorActive, "Off", 1 },        { EllipticalHPSlope, "18 dB/Oct", 2 }, { InputTrim, "-6.0", 0 },
        { PickupDustActive, "Off", 1 },       { PickupNoiseActive, "Off", 1 },       { CircuitBreaker, "Action", 0 },
    };
    for (int i = 0; i < count; ++i)
    {
        const auto& p = manager->getParameter (i);
        // Built apart from any bank, this is the baseline that shows what the preset changed.
        const auto fresh = makeParameter (i);
        const auto* entry = std::find_if (std::begin (changed), std::end (changed),
                                          [i] (const auto& c) { return std::get<0> (c) == i; });
        SCOPED_TRACE (p.getName());
        if (entry != std::end (changed))
        {
            EXPECT_EQ (p.getValueText(), std::get<1> (*entry));
            EXPECT_NE (p.getValue(), fresh->getValue());
        }
        else
        {
            EXPECT_EQ (p.getValue(), fresh->getValue());
        }
        // The current default moves with the preset, so a reset goes to Default's value, while the
        // initial default keeps the constructor's.
        EXPECT_EQ (p.getDefaultValue(), p.getValue());
        EXPECT_EQ (p.getInitialDefault(), fresh->getInitialDefault()); // the factory default stays
    }
    EXPECT_EQ (manager->getParameter (InputTrim).getDefaultValue(), -6.0);
}

TEST (FactoryPresetBankTest, PresetsHoldTheirValues)
{
    const auto manager = createParameters();
    // One text per factory slot, in slot order. These 12 parameters and the 26 in the next table
    // make up the 38 that a partial preset sets.
    const std::pair<int, std::array<const char*, 8>> differing[] = {
        { DiscDiameterType, { "12", "12", "12", "7", "7", "12", "12", "12" } },
        { DiscSpeedRPM, { "33 1/3", "45", "33 1/3", "45", "33 1/3", "33 1/3", "45", "33 1/3" } },
        { GrooveWidthPreset, { "Normal", "Deep", "Deep", "Deep", "Normal", "Normal", "Normal", "Normal" } },
        { ProcessorActive, { "Off", "On", "On", "On", "On", "On", "On", "On" } },
        { EllipticalHPActive, { "Off", "On", "On", "On", "On", "On", "On", "On" } },
        { EllipticalHPFreq, { "100", "500", "150", "150", "200", "200", "99", "50" } },
        { ExcursionHPActive, { "Off", "On", "On", "On", "On", "On", "On", "On" } },
        { HPFreq, { "30", "30", "30", "40", "40", "30", "25", "25" } },
        { VelocityLPActive, { "Off", "On", "On", "On", "On", "On", "On", "On" } },
        { VelocityLPFreq, { "17000", "12000", "16000", "16000", "12000", "17000", "18000", "19000" } },
        { LatheGain, { "0.0", "12.0", "10.0", "6.0", "5.0", "3.0", "3.5", "1.5" } },
        { PickupType, { "Lathe: Input", "Lathe: Input", "Lathe: Input", "Pickup: Hifi", "Lathe: Input",
                        "Lathe: Input", "Lathe: Input", "Lathe: Input" } },
    };
    const std::pair<int, const char*> alike[] = {
        { PitchModePreset, "Variable Pitch" }, { EllipticalHPSlope, "18 dB/Oct" }, { HPSlope, "18 dB/Oct" },
        { VelocityLPSlope, "18 dB/Oct" },      { InputTrim, "-6.0" },              { LatheActive, "On" },
        { LatheWidth, "100.0" },               { LatheMeterPitchType, "Lines" },   { PickupDelta, "Off" },
        { PickupWearActive, "On" },            { PickupWearAmount, "10" },         { PickupDustActive, "Off" },
        { PickupDustLevel, "0.0" },            { PickupCrackleAmount, "10" },      { PickupClicksAmount, "10" },
        { PickupNoiseActive, "Off" },          { PickupNoiseLevel, "0.0" },        { PickupRIAADecode, "Normal" },
        { PickupTrackingAngleAuto, "On" },     { PickupTrackingAngleValue, "0.0" }, { PickupDefectActive, "On" },
        { LacquerUnevenness, "0.0" },          { ImperialDistances, "Metric" },    { Quality, "Precise" },
        { Bypass, "Off" },                     { AutomatedPlayhead, "Off" },
    };
    for (int slot = 0; slot < 8; ++slot)
    {
        const auto& state = manager->slots[(size_t) slot];
        SCOPED_TRACE (state.name);
        for (const auto& [index, texts] : differing)
        {
            EXPECT_EQ (textOf (*manager, state, index), texts[(size_t) slot]);
            EXPECT_TRUE (state.mask[(size_t) index]);
        }
        for (const auto& [index, text] : alike)
        {
            EXPECT_EQ (textOf (*manager, state, index), text);
            EXPECT_TRUE (state.mask[(size_t) index]);
        }
        // The partial presets leave these three out, so the user's choices for them survive a
        // change of preset. Only the complete Default covers them.
        for (const int index : { HostPlayHeadSync, HostPlayheadDiscPos, CircuitBreaker })
            EXPECT_EQ (state.mask[(size_t) index], slot == 0);
    }
    EXPECT_EQ (textOf (*manager, manager->slots[0], HostPlayheadDiscPos), "0.00");
    EXPECT_EQ (textOf (*manager, manager->slots[0], CircuitBreaker), "Action");
    // Complete but silent on them: Default keeps the constructor values.
    EXPECT_EQ (textOf (*manager, manager->slots[0], LandThreshold), "15.0");
    EXPECT_EQ (textOf (*manager, manager->slots[0], ReportPreviewLatency), "Off");
}

TEST (FactoryPresetBankTest, EmbeddedBankTextsAreTheParametersOwnTexts)
{
    const auto manager = createParameters();
    // parseXML returns null for text it cannot parse, hence the assertion before the first use.
    const auto bank = juce::parseXML (FactoryPresetBank::embeddedText());
    ASSERT_NE (bank, nullptr);

    int presets = 0;
    for (const auto* preset : bank->getChildWithTagNameIterator ("preset"))
    {
        ++presets;
        const auto* values = preset->getChildByName ("Veltmoor");
        ASSERT_NE (values, nullptr);
        for (int a = 0; a < values->getNumAttributes(); ++a)
        {
            const auto name = values->getAttributeName (a);
            // This attribute is a flag of the bank and not a parameter, so the name search below
            // would fail on it.
            if (name == "_Partial_")
                continue;
            int index = 0;
            while (index < count && manager->getParameter (index).getName() != name)
                ++index;
            // The search stops at count when no name matches, so a misspelt attribute in the bank
            // is caught here before the index is used.
            ASSERT_LT (index, (int) count) << "unknown parameter " << name;
            const auto& p = manager->getParameter (index);
            double value = 0.0;
            ASSERT_TRUE (p.textToValue (values->getAttributeValue (a), value)) << name;
            // Reading a text and writing it again must give the same text. A value out of range,
            // off the rounding grid or spelt differently would come back changed.
            EXPECT_EQ (p.valueToText (value), values->getAttributeValue (a)) << name;
        }
    }
    // Without this count the test would pass on a bank in which the loop finds no presets.
    EXPECT_EQ (presets, 8);
}

TEST (FactoryPresetBankTest, SelectingAPresetKeepsWhatItDoesNotSet)
{
    ParamController controller (createParameters());
    auto& manager = controller.getManager();
    const StringStateMap project { { "project_begin_time_sec", "0:01:00.000" },
                                   { "project_end_time_sec", "0:05:00.000" },
                                   { "markers", "0:02:00.000" } };
    controller.setStringStates (project, false);
    // Circuit breaker, excursion threshold and head sync are absent from preset 3, while Quality
    // is named in it, so the checks below cover both reasons for a value to stay.
    manager.getParameter (CircuitBreaker).setValue (true, 1);
    manager.getParameter (ExcursionThreshold).setValue (true, 50.0);
    manager.getParameter (HostPlayHeadSync).setValue (true, 0);
    manager.getParameter (Quality).setValue (true, 0);

    controller.selectPreset (3);

    EXPECT_EQ (manager.getParameter (PickupType).getValueText(), "Pickup: Hifi");
    EXPECT_EQ (manager.getParameter (DiscDiameterType).getValueText(), "7");
    // 1 is the choice Indication. Default would have set Action.
    EXPECT_EQ (manager.getParameter (CircuitBreaker).getValueText(), "Indication");
    EXPECT_EQ (manager.getParameter (ExcursionThreshold).getValue(), 50.0);
    EXPECT_EQ (manager.getParameter (HostPlayHeadSync).getValueText(), "Off");
    // A partial preset has no string states, so the project's range and markers stay as they were.
    EXPECT_EQ (manager.currentStrings, project);

    // Every preset names Quality, and none applies it.
    for (int slot = 0; slot < 8; ++slot)
    {
        controller.selectPreset (slot);
        EXPECT_EQ (manager.getParameter (Quality).getValueText(), "Eco") << slot;
    }
}

TEST (FactoryPresetBankTest, FixtureBankPlacesPresetsByNumberAndOrder)
{
    // The two deleted entries take no slot, and " yes" counts as deleted just like "1". First and
    // Second fill slots 0 and 1; tag names match in any case, and values may stand on the preset
    // element itself. Number 1003 means user slot 8 + 3 = 11, while 1020 would be slot 28, one
    // past the last. Numbers 0 and 9 name no slot either, and these presets are dropped.
    const auto manager = managerWithBank (R"(<?xml version="1.0"?>
<bank>
  <!-- a comment -->
  <preset _Deleted_="1" _Name_="Gone"><Veltmoor InputTrim="-1.0"/></preset>
  <PRESET _Name_="First"><VELTMOOR _Partial_="1" InputTrim="-3.0" Quality="Eco"/></PRESET>
  <preset _Deleted_="0" _Name_="Second" LatheGain="4.0" Unknown="1" markers="0:00:02.000"/>
  <preset _Deleted_=" yes" _Name_="Skipped"/>
  <preset _No_="1003" _Name_="User Four"><Veltmoor _Partial_="true" LatheGain="-2.0"/></preset>
  <preset _No_="0" _Name_="Below"/>
  <preset _No_="1020" _Name_="Beyond"/>
  <preset _No_="9" _Name_="Past the factory slots"/>
  <other _Name_="Not a preset"/>
  <preset _Name_="Third"><Veltmoor _Partial_="1" HPFreq="fast" DiscSpeedRPM="78"/></preset>
</bank>)");
    const auto& slots = manager->slots;

    EXPECT_EQ (slots[0].name, "First");
    EXPECT_TRUE (slots[0].partial);
    // The two are InputTrim and Quality: naming a parameter puts it in the mask, even Quality,
    // which is not applied.
    EXPECT_EQ (maskCount (slots[0]), 2);
    EXPECT_EQ (slots[0].valueAt (InputTrim), -3.0);

    EXPECT_EQ (slots[1].name, "Second");
    // Without the partial flag a preset is complete: its mask covers all 48, and what it does not
    // name takes the constructor value. The unknown attribute is ignored.
    EXPECT_FALSE (slots[1].partial);
    EXPECT_EQ (maskCount (slots[1]), 48);
    EXPECT_EQ (slots[1].valueAt (LatheGain), 4.0);
    EXPECT_EQ (slots[1].stringStates.at ("markers"), "0:00:02.000");
    // The preset gives only markers, so the end time is filled in from the default string states.
    EXPECT_EQ (slots[1].stringStates.at ("project_end_time_sec"), "0:00:01.000");

    // The numbered preset counted too: the next one without a number goes to slot 3.
    EXPECT_EQ (slots[2].name, "PRST002");
    EXPECT_FALSE (slots[2].stored);
    EXPECT_EQ (slots[3].name, "Third");
    // A choice is stored as its index: the text 78 is choice 4, not the number 78.
    EXPECT_EQ (slots[3].valueAt (DiscSpeedRPM), 4.0);
    EXPECT_EQ (slots[3].valueAt (HPFreq), 30.0); // unreadable: the constructor value
    EXPECT_FALSE (slots[3].mask[InputTrim]);
    EXPECT_EQ (slots[11].name, "User Four");
    EXPECT_EQ (slots[11].valueAt (LatheGain), -2.0);
    EXPECT_EQ (slots[8].name, "USER001"); // factory number 9 names no slot
    EXPECT_EQ (slots[27].name, "USER020");
    for (const auto& state : slots)
        EXPECT_FALSE (state.modified) << state.name;
    // Filling the bank has to announce the new list, so that whatever shows the presets can
    // refresh.
    EXPECT_TRUE (manager->presetListChanged);

    // Slot 0 went live: only what it sets, and never Quality.
    EXPECT_EQ (manager->getParameter (InputTrim).getValue(), -3.0);
    EXPECT_EQ (manager->getParameter (InputTrim).getDefaultValue(), -3.0);
    // Slot 0 names Eco, but the live parameter keeps its constructor value.
    EXPECT_EQ (manager->getParameter (Quality).getValueText(), "Precise");
    // First does not set this one, so it stays On, whereas the embedded Default turns it off.
    EXPECT_EQ (manager->getParameter (ProcessorActive).getValueText(), "On");
}

TEST (FactoryPresetBankTest, UnreadableBankLeavesTheGeneratedSlots)
{
    // The last text is XML that breaks off in the middle of a tag. A bank that fails to parse must
    // have no partial effect.
    for (const char* text : { "", "not xml", "<presets><preset" })
    {
        const auto manager = managerWithBank (text);
        EXPECT_EQ (manager->slots[0].name, "Default");
        EXPECT_EQ (manager->slots[7].name, "PRST007");
        // The generated slots have names but are not marked as stored, and the live parameters
        // keep their constructor values: trim 0.0 and breaker Off, where the embedded bank gives
        // -6.0 and Action.
        EXPECT_FALSE (manager->slots[0].stored);
        EXPECT_EQ (manager->getParameter (InputTrim).getValue(), 0.0);
        EXPECT_EQ (manager->getParameter (CircuitBreaker).getValueText(), "Off");
    }
}
} // namespace
