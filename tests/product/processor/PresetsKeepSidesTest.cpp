// A disc plan belongs to the project, not to a preset: choosing a preset in any way, an A/B
// switch or copy, and undoing or redoing any of them leave every side's span and markers,
// and which side is selected, as they were, whichever side was selected when the presets
// and A/B states were last visited.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/core/LocalDataFile.h"
#include "framework/editor/ToolbarCommands.h"
#include "framework/overlays/PresetDecisions.h"
#include "product/processor/GravoraProductInfo.h"
#include "product/processor/SideStringStates.h"
#include "tests/product/processor/SidePlan.h"

using namespace processortest;

namespace
{
struct Plan
{
    StringStateMap live;
    std::vector<SidePlan> sides;
    int selected;

    bool operator== (const Plan& o) const { return live == o.live && sides == o.sides && selected == o.selected; }
};

std::ostream& operator<< (std::ostream& out, const Plan& plan)
{
    for (const auto& [key, text] : plan.live)
        out << key << "=\"" << text << "\" ";
    for (const auto& side : plan.sides)
        out << side << "; ";
    return out << "side " << plan.selected << " selected";
}

// The side strings the editor shows, and every side as a save would keep it (the live
// side strings go into the selected side first).
Plan readPlan (VmrGravoraVeAudioProcessor& p)
{
    Plan plan { copyStringStates (p.controller), {}, p.sides.selectedSide.load() };
    plan.sides = readSides (p);
    return plan;
}

void selectSide (VmrGravoraVeAudioProcessor& p, int index)
{
    command (p, ProcessorCommandId::SelectSide, index);
}

// Side A [0 s, 120 s] with a marker at 10 s, side B [125 s, 240 s] with one at 130 s.
void makeTwoSides (VmrGravoraVeAudioProcessor& p)
{
    command (p, ProcessorCommandId::SetProjectRange, range (0.0, 120.0));
    setMarkers (p, { 10.0 });
    command (p, ProcessorCommandId::AddSide, 120.0);
    selectSide (p, 1);
    command (p, ProcessorCommandId::SetProjectRange, range (125.0, 240.0));
    setMarkers (p, { 130.0 });
}

constexpr int userSlot = 8;

struct Action
{
    const char* name;
    std::function<void (VmrGravoraVeAudioProcessor&, ToolbarCommands&)> run;
};

// What the preset box, its arrows, the host and the A/B buttons do.
const Action actions[] {
    { "DefaultFromThePresetBox", [] (auto& p, auto&) { p.controller.selectPreset (0); } },
    { "FactoryPresetFromThePresetBox", [] (auto& p, auto&) { p.controller.selectPreset (1); } },
    { "UserPresetFromThePresetBox", [] (auto& p, auto&) { p.controller.selectPreset (userSlot); } },
    { "NextPresetArrow", [] (auto&, auto& toolbar) { ASSERT_TRUE (toolbar.stepPreset (1)); } },
    { "PreviousPresetArrow", [] (auto&, auto& toolbar) { ASSERT_TRUE (toolbar.stepPreset (-1)); } },
    { "HostProgramChange", [] (auto& p, auto&) { p.setCurrentProgram (2); } },
    { "ResetToOriginalState", [] (auto& p, auto&) { p.controller.revertToStoredPreset(); } },
    { "AbSwitch", [] (auto&, auto& toolbar) { toolbar.switchAb(); } },
    { "AbCopyAToB", [] (auto&, auto& toolbar) { toolbar.copyAb (true); } },
    { "AbCopyBToA", [] (auto&, auto& toolbar) { toolbar.copyAb (false); } },
};

class PresetsKeepSidesTest : public testing::TestWithParam<std::tuple<int, int>>
{
protected:
    PresetsKeepSidesTest() { prepareAt (p, 48000.0); }

    VmrGravoraVeAudioProcessor p;
    ToolbarCommands toolbar { p };
};
} // namespace

// The presets, a user preset and the A/B states are visited with the other side selected;
// then the side under test is selected and given one more marker, which no preset and no
// A/B state has seen. Then the action, its undo and its redo.
TEST_P (PresetsKeepSidesTest, ActionUndoAndRedoLeaveEverySidesSpanAndMarkers)
{
    const auto [side, actionIndex] = GetParam();
    const auto& action = actions[actionIndex];
    makeTwoSides (p);
    selectSide (p, 1 - side);
    ASSERT_EQ (PresetDecisions::createUserPreset (p.controller, "Mine"), PresetDecisions::Outcome::changed);
    toolbar.copyAb (true); // unlinks A and B
    for (int slot = 1; slot < 8; ++slot)
        p.controller.selectPreset (slot);
    selectSide (p, side);
    setMarkers (p, { side == 0 ? 10.0 : 130.0, side == 0 ? 20.0 : 140.0 });

    const auto before = readPlan (p);
    ASSERT_EQ (before.selected, side);

    action.run (p, toolbar);
    EXPECT_EQ (readPlan (p), before) << "after the action";
    ASSERT_TRUE (p.controller.canUndo());
    toolbar.undo();
    EXPECT_EQ (readPlan (p), before) << "after its undo";
    ASSERT_TRUE (p.controller.canRedo());
    toolbar.redo();
    EXPECT_EQ (readPlan (p), before) << "after its redo";
}

INSTANTIATE_TEST_SUITE_P (EitherSideSelected, PresetsKeepSidesTest,
                          testing::Combine (testing::Values (0, 1), testing::Range (0, (int) std::size (actions))),
                          [] (const testing::TestParamInfo<std::tuple<int, int>>& test) {
                              return std::string (std::get<0> (test.param) == 0 ? "SideA_" : "SideB_")
                                     + actions[std::get<1> (test.param)].name;
                          });

// Presets tried while the default span was all there was: a preset chosen on a side
// laid out since keeps that side's span and markers.
TEST (PresetsKeepSides, PresetsTriedBeforeTheSidesExistedLeaveThemAlone)
{
    VmrGravoraVeAudioProcessor p;
    for (int slot = 1; slot < 8; ++slot)
        p.controller.selectPreset (slot);
    p.controller.selectPreset (0);
    makeTwoSides (p);
    const auto before = readPlan (p);

    p.controller.selectPreset (1);
    EXPECT_EQ (readPlan (p), before);
}

// User presets stored with the side strings by earlier versions still load every value
// they hold, from the presets file too, and leave the disc plan alone.
TEST (PresetsKeepSides, AStoredPresetCarryingSideStringsLoadsItsOtherValues)
{
    const juce::File file (getLocalDataFile (gravoraProductInfo(), "VMR Gravora REF.conf"));
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?>
<Veltmoor><presets><preset _No_="1000" _Name_="Old" LatheGain="5.0" DiscSpeedRPM="45"
  project_begin_time_sec="0:10:00.000" project_end_time_sec="0:12:00.000" markers="0:10:30.000"/></presets></Veltmoor>)"));
    VmrGravoraVeAudioProcessor p;
    makeTwoSides (p);
    const auto before = readPlan (p);
    const auto gain = [&p] {
        const juce::ScopedLock lock (p.controller.getLock());
        return p.controller.getManager().getParameter (ProductParameters::LatheGain).getValue();
    };

    p.controller.selectPreset (userSlot);
    EXPECT_EQ (gain(), 5.0);
    EXPECT_EQ (normalised (p, ProductParameters::DiscSpeedRPM), 0.25f);
    EXPECT_EQ (readPlan (p), before);

    setNormalised (p, ProductParameters::LatheGain, 0.5f);
    p.controller.revertToStoredPreset(); // read again from the file
    EXPECT_EQ (gain(), 5.0);
    EXPECT_EQ (readPlan (p), before);
}
