/*
 * Checks a hand-written table that pairs parameter indexes with the editor control through which a
 * user reaches them. A row holds an index, a route that fetches the control from a given editor,
 * and a phrase for failure messages. One test compares the table's indexes with P::count; the
 * other opens an editor on the fixture's processor, follows the routes and moves the sliders it
 * finds. The table stores no component pointers, so the same rows serve whichever editor is handed
 * to them.
 */
#include <functional>
#include <set>

#include "ProductEditorFixture.h"
#include "product/processor/ProductParameters.h"

// Every parameter a user may set has a way in from the editor: a control on a page or
// a panel, or an item of a menu behind a control. A parameter that only the host sets
// has no row with a control, and its reason stands in the table.
namespace
{
using P = ProductParameters::Index;
using Editor = VmrGravoraVeAudioProcessorEditor;
using Route = std::function<juce::Component*(Editor&)>;

// One row of the table. Rows may share a control, as CircuitBreaker, Quality and
// ReportPreviewLatency share qualityButton, but an index may appear only once.
struct Coverage
{
    int index;
    Route control; // null: the editor has no way to this parameter
    // Printed in the trace of a failing row; where the route is null it gives the reason instead
    // of a place.
    const char* how;
};

// Turns a pointer to an editor member into a route. The member is looked up when the route is
// called, so the table can be built before an editor exists. A member whose address does not
// convert to juce::Component* fails to compile.
template <typename Member>
Route via (Member Editor::* member)
{
    return [member] (Editor& e) -> juce::Component* { return &(e.*member); };
}

const std::vector<Coverage>& coverageTable()
{
    // Built on the first call and kept for the rest of the run. A nullptr in the second place
    // makes an empty std::function, which the control test skips.
    static const std::vector<Coverage> table {
        { P::HostPlayHeadSync, via (&Editor::dawSyncButton), "host and manual sync buttons" },
        { P::HostPlayheadDiscPos, via (&Editor::fixedPositionSlider), "fixed position slider" },
        { P::DiscDiameterType, via (&Editor::discDiameterCombo), "combo box" },
        { P::DiscSpeedRPM, via (&Editor::discRPMCombo), "combo box" },
        { P::GrooveWidthPreset, via (&Editor::grooveWidthCombo), "lathe settings panel" },
        { P::PitchModePreset, via (&Editor::pitchModeCombo), "lathe settings panel" },
        { P::ProcessorActive, via (&Editor::preprocessorActiveButton), "button" },
        { P::EllipticalHPActive, via (&Editor::ellipticalHPFActiveButton), "button" },
        { P::EllipticalHPFreq, via (&Editor::ellipticalHPFreqSlider), "knob" },
        { P::EllipticalHPSlope, via (&Editor::ellipticalSlopeCombo), "combo box" },
        { P::ExcursionHPActive, via (&Editor::excursionHPFActiveButton), "button" },
        { P::HPFreq, via (&Editor::excursionHPFreqSlider), "knob" },
        { P::HPSlope, via (&Editor::excursionSlopeCombo), "combo box" },
        { P::VelocityLPActive, via (&Editor::velocityLPFActiveButton), "button" },
        { P::VelocityLPFreq, via (&Editor::velocityLPFreqSlider), "knob" },
        { P::VelocityLPSlope, via (&Editor::velocitySlopeCombo), "combo box" },
        { P::InputTrim, via (&Editor::inputTrimSlider), "slider" },
        { P::LatheActive, via (&Editor::latheActiveButton), "button" },
        { P::LatheGain, via (&Editor::latheGainSlider), "knob" },
        { P::LatheWidth, via (&Editor::latheStereoSlider), "knob" },
        { P::LatheMeterPitchType, via (&Editor::latheMeterPitch), "the pitch meter's menu" },
        { P::PickupType, via (&Editor::pickupType), "combo box and monitor buttons" },
        { P::PickupDelta, via (&Editor::pickupDeltaButton), "button" },
        { P::PickupWearActive, via (&Editor::wearButton), "playback defects panel" },
        { P::PickupWearAmount, via (&Editor::wearSlider), "playback defects panel" },
        { P::PickupDustActive, via (&Editor::dustButton), "playback defects panel" },
        { P::PickupDustLevel, via (&Editor::dustSlider), "playback defects panel" },
        { P::PickupCrackleAmount, via (&Editor::dustCrackleSlider), "playback defects panel" },
        { P::PickupClicksAmount, via (&Editor::dustClickSlider), "playback defects panel" },
        { P::PickupNoiseActive, via (&Editor::noiseButton), "playback defects panel" },
        { P::PickupNoiseLevel, via (&Editor::noiseSlider), "playback defects panel" },
        { P::PickupRIAADecode, via (&Editor::riaaDecoderCombo), "playback defects panel" },
        { P::PickupTrackingAngleAuto, via (&Editor::trackingAngleButton), "playback defects panel" },
        { P::PickupTrackingAngleValue, via (&Editor::trackingAngleSlider), "playback defects panel" },
        { P::PickupDefectActive, via (&Editor::defectsActiveButton), "button" },
        { P::LacquerUnevenness, nullptr, "set by presets and the host only" },
        { P::ImperialDistances, via (&Editor::metricImperialButton), "button" },
        { P::ExcursionThreshold, via (&Editor::excursionThresholdSlider), "inspection page" },
        { P::WidthThreshold, via (&Editor::widthThresholdSlider), "inspection page" },
        { P::VelocityThreshold, via (&Editor::velocityThresholdSlider), "inspection page" },
        { P::LandThreshold, via (&Editor::landThresholdSlider), "inspection page" },
        { P::CircuitBreaker, via (&Editor::qualityButton), "the quality menu" },
        { P::Quality, via (&Editor::qualityButton), "the quality menu" },
        { P::Bypass, via (&Editor::bypassButton), "button" },
        { P::AutomatedPlayhead, nullptr, "host automation of the play head" },
        { P::AutomatedPlayheadPosition, nullptr, "host automation of the play head" },
        { P::ReportPreviewLatency, via (&Editor::qualityButton), "the quality menu" },
        { P::MasterBypass, nullptr, "the host's own bypass" },
    };
    return table;
}

using ParameterCoverageTest = ProductEditorFixture;
} // namespace

TEST_F (ParameterCoverageTest, TheTableNamesEveryParameterOnce)
{
    std::set<int> seen;
    // insert() gives false in second when the index is already in the set, so a repeated row is
    // named here; the size checks below would only show that the numbers differ.
    for (const auto& row : coverageTable())
        EXPECT_TRUE (seen.insert (row.index).second) << "twice: " << row.index;

    // The set must hold as many different indexes as P::count gives. A new parameter that raises
    // the count fails here until it has a row, even if that row only carries nullptr and a reason.
    EXPECT_EQ ((int) seen.size(), (int) P::count);
    EXPECT_EQ (seen.size(), coverageTable().size());
}

// The control is inside the editor (on a page or in a panel); a bound control edits
// its own parameter when the user moves it.
TEST_F (ParameterCoverageTest, EveryControlLiesInTheEditorAndBoundOnesEditTheirParameter)
{
    auto editor = makeEditor();
    auto& manager = processor.controller.getManager();

    for (const auto& row : coverageTable())
    {
        SCOPED_TRACE (manager.getParameter (row.index).getName().toStdString() + " (" + row.how + ")");
        if (row.control == nullptr)
            continue;

        auto* control = row.control (*editor);
        // isParentOf() looks through every level of nesting, so a control deep inside a page or
        // panel passes too.
        EXPECT_TRUE (editor->isParentOf (control));

        // Only sliders are moved; for buttons and combo boxes the check ends with their place in
        // the editor. The ASSERT leaves the whole test when a slider is bound to another index,
        // because moving it would say nothing about this row's parameter.
        if (auto* slider = dynamic_cast<BetterSlider*> (control))
        {
            ASSERT_EQ (slider->parameterIndex, row.index);
            const auto before = manager.getParameter (row.index).getValue();
            // The target must differ from the present value, since a slider set to the value it
            // already has sends no notification. On a range of 0 to 10, a slider at 10 goes to 0
            // and one at 4 goes to 10.
            const auto target = slider->getValue() == slider->getMaximum() ? slider->getMinimum() : slider->getMaximum();
            // Synchronous, so the slider's listeners have run before the next line reads the
            // parameter.
            slider->setValue (target, juce::sendNotificationSync);
            EXPECT_NE (manager.getParameter (row.index).getValue(), before);
        }
    }
}
