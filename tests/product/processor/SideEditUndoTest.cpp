// An edit of a side's span or markers is undone and redone on that side, whichever side
// is selected by then and however it came to be: the other side and the selection stay.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "framework/editor/ToolbarCommands.h"
#include "product/processor/SideStringStates.h"
#include "support/FakePlayHead.h"
#include "support/HostRender.h"
#include "tests/product/processor/SidePlan.h"

using namespace processortest;

namespace
{
struct Plan
{
    std::vector<SidePlan> sides;
    int selected;

    bool operator== (const Plan& o) const { return sides == o.sides && selected == o.selected; }
};

std::ostream& operator<< (std::ostream& out, const Plan& plan)
{
    for (const auto& side : plan.sides)
        out << side << "; ";
    return out << "side " << plan.selected << " selected";
}

Plan readPlan (VmrGravoraVeAudioProcessor& p)
{
    const int selected = p.sides.selectedSide.load();
    return { readSides (p), selected };
}

const SidePlan sideA { 0.0, 120.0, { 10.0 } }, sideB { 125.0, 240.0, { 130.0 } }, sideC { 1200.0, 1300.0, { 1210.0 } };

struct Edit
{
    const char* name;
    std::function<void (VmrGravoraVeAudioProcessor&)> run;
    SidePlan after; // side A once edited
};

void setRange (VmrGravoraVeAudioProcessor& p, double begin, double end)
{
    command (p, ProcessorCommandId::SetProjectRange, range (begin, end));
}

const Edit edits[] {
    { "Begin", [] (auto& p) { setRange (p, 5.0, 120.0); }, { 5.0, 120.0, { 10.0 } } },
    { "End", [] (auto& p) { setRange (p, 0.0, 110.0); }, { 0.0, 110.0, { 10.0 } } },
    { "MarkerAdded", [] (auto& p) { setMarkers (p, { 10.0, 20.0 }); }, { 0.0, 120.0, { 10.0, 20.0 } } },
    { "MarkerMoved", [] (auto& p) { setMarkers (p, { 15.0 }); }, { 0.0, 120.0, { 15.0 } } },
};

struct SideEditUndo : public testing::Test
{
    SideEditUndo()
    {
        p.setPlayHead (&playHead);
        playHead.sampleRate = 48000.0;
        p.prepareToPlay (48000.0, 64);
        {
            const juce::ScopedLock lock (p.controller.getLock());
            p.controller.getManager().getParameter (ProductParameters::HostPlayHeadSync).setValue (false, 1.0);
        }
        p.updateAllDspParameters();
    }

    ~SideEditUndo() override { p.releaseResources(); }

    void selectSide (int index) { command (p, ProcessorCommandId::SelectSide, index); }

    void lay (const SidePlan& side)
    {
        setRange (p, side.begin, side.end);
        setMarkers (p, side.markers);
    }

    // Sides A, B (and C), side A selected, and no undo step yet.
    void makeSides (int count)
    {
        lay (sideA);
        for (int i = 1; i < count; ++i)
        {
            command (p, ProcessorCommandId::AddSide, 1000.0);
            selectSide (i);
            lay (i == 1 ? sideB : sideC);
        }
        selectSide (0);
        const juce::ScopedLock lock (p.controller.getLock());
        p.controller.getHistory().init (HistoryRing::defaultCapacity);
    }

    // One block with the play head at seconds, rendered on this thread or on another, as a
    // host's audio thread does; the message thread finishes that switch at once, or later.
    void play (double seconds, bool realtime, bool finish = true)
    {
        playHead.seconds = seconds;
        const auto render = [this] {
            juce::AudioBuffer<float> block (2, 64);
            block.clear();
            juce::MidiBuffer midi;
            testsupport::renderAsHost (p, block, midi);
        };
        if (! realtime)
            return render();
        std::thread audio (render);
        audio.join();
        if (finish)
            p.finishSideSwitch();
    }

    VmrGravoraVeAudioProcessor p;
    testsupport::FakePlayHead playHead;
    ToolbarCommands toolbar { p };
};

struct Selection
{
    const char* name;
    std::function<void (SideEditUndo&)> selectB;
};

const Selection selections[] {
    { "Editor", [] (auto& t) { t.selectSide (1); } },
    { "PlayHeadAtOnce", [] (auto& t) { t.play (130.0, false); } },
    { "PlayHeadInRealtime", [] (auto& t) { t.play (130.0, true); } },
    { "PlayHeadInRealtimeUnfinished", [] (auto& t) { t.play (130.0, true, false); } },
};

class SideEditUndoCases : public SideEditUndo, public testing::WithParamInterface<std::tuple<int, int>>
{
};
} // namespace

TEST_P (SideEditUndoCases, UndoAndRedoReachTheSideEdited)
{
    const auto& edit = edits[std::get<0> (GetParam())];
    makeSides (2);
    edit.run (p);
    ASSERT_EQ (readPlan (p), (Plan { { edit.after, sideB }, 0 }));
    selections[std::get<1> (GetParam())].selectB (*this);
    ASSERT_EQ (p.sides.selectedSide.load(), 1);

    toolbar.undo();
    p.finishSideSwitch(); // when the message loop did not get to it before the undo
    EXPECT_EQ (readPlan (p), (Plan { { sideA, sideB }, 1 })) << "after the undo";
    toolbar.redo();
    EXPECT_EQ (readPlan (p), (Plan { { edit.after, sideB }, 1 })) << "after the redo";

    // Back on side A, its own strings are live again and the steps act on them.
    selectSide (0);
    toolbar.undo();
    EXPECT_EQ (readPlan (p), (Plan { { sideA, sideB }, 0 })) << "undone on side A";
    EXPECT_EQ (p.controller.getStringState (SideStringKeys::markers), "0:00:10.000");
}

INSTANTIATE_TEST_SUITE_P (EditsAndSelections, SideEditUndoCases,
                          testing::Combine (testing::Range (0, (int) std::size (edits)),
                                            testing::Range (0, (int) std::size (selections))),
                          [] (const testing::TestParamInfo<std::tuple<int, int>>& test) {
                              return std::string (edits[std::get<0> (test.param)].name) + "_"
                                     + selections[std::get<1> (test.param)].name;
                          });

// The placement model of the side undone counts the gaps of the markers it has now.
TEST_F (SideEditUndo, TheModelOfASideNotShownFollowsItsMarkers)
{
    makeSides (2);
    setMarkers (p, { 10.0, 20.0 });
    selectSide (1);

    toolbar.undo();
    EXPECT_EQ (p.getCoarseSet (0).getMarkers(), sideA.markers);
    toolbar.redo();
    EXPECT_EQ (p.getCoarseSet (0).getMarkers(), (MarkerSet { 10.0, 20.0 }));
    EXPECT_EQ (p.getCoarseSet (1).getMarkers(), sideB.markers);
}

// Two edits on two sides less than 49 ms apart stay two steps, one per side.
TEST_F (SideEditUndo, EditsOnTwoSidesAreNeverOneStep)
{
    makeSides (2);
    setMarkers (p, { 10.0, 20.0 });
    selectSide (1);
    setMarkers (p, { 130.0, 140.0 });

    toolbar.undo();
    EXPECT_EQ (readPlan (p), (Plan { { { 0.0, 120.0, { 10.0, 20.0 } }, sideB }, 1 }));
    toolbar.undo();
    EXPECT_EQ (readPlan (p), (Plan { { sideA, sideB }, 1 }));
}

// A deleted side's steps go with it; the steps of a side after it follow it to its new place.
TEST_F (SideEditUndo, ADeletedSidesStepsGoWithIt)
{
    makeSides (3);
    selectSide (2);
    setMarkers (p, { 1220.0 });
    selectSide (1);
    setMarkers (p, { 140.0 });
    command (p, ProcessorCommandId::DeleteSide, 1); // side C, now the second, is selected
    selectSide (0);
    const SidePlan edited { 1200.0, 1300.0, { 1220.0 } };
    ASSERT_EQ (readPlan (p), (Plan { { sideA, edited }, 0 }));

    ASSERT_TRUE (p.controller.canUndo());
    toolbar.undo();
    EXPECT_EQ (readPlan (p), (Plan { { sideA, sideC }, 0 }));
    EXPECT_FALSE (p.controller.canUndo());
    toolbar.redo();
    EXPECT_EQ (readPlan (p), (Plan { { sideA, edited }, 0 }));
}
