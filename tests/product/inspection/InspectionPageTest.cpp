/*
 * Checks the page's controls in their initial state, their order and visibility in groove and disc
 * mode, and the way series, thresholds and peak trackers turn into histograms, readouts and jump
 * lists. Most tests build a PageFixture, lay it out in one mode and hand data straight to the
 * page, whose members they then read directly. Values are kept in metres and metres per second and
 * formatted only for display. Clicks and some updates are posted, so messages are delivered before
 * their effects are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "InspectionPageTestSupport.h"
#include "engine/dsp/PeakTracker.h"
#include "ui/foundations/Palettes.h"

using inspectiontest::PageFixture;
using inspectiontest::RecordingListener;

namespace
{
// For texts with characters beyond ASCII, which a juce::String must not be given as a plain char
// pointer.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// JUCE paints children in index order, so a higher index lies in front of a lower one.
int childIndex (InspectionPage& page, juce::Component& child)
{
    return page.getIndexOfChildComponent (&child);
}

// Four equal channels that rise evenly from 0 to 1, so their peak is 1 and a page factor alone
// sets the scale. The jmax keeps a single sample from dividing by zero, and with no samples
// nothing is written.
juce::AudioBuffer<float> discSeries (int samples)
{
    juce::AudioBuffer<float> series (4, samples);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < samples; ++i)
            series.setSample (c, i, (float) i / (float) juce::jmax (1, samples - 1));
    return series;
}

// A tracker of maxima or minima, filled with pairs of point index and value in the order given.
// The index turns into a time only when setStatistics() gets the point rate.
PeakTracker trackerWith (bool maximum, std::initializer_list<std::pair<std::int64_t, double>> events)
{
    PeakTracker t (maximum);
    for (auto [index, value] : events)
        t.add (index, 10, value);
    return t;
}
} // namespace

TEST (InspectionPage, ControlsStartWithTheirTextsRangesAndValues)
{
    PageFixture f;
    auto& p = f.page;

    struct SliderCase
    {
        const char* name;
        juce::Slider& slider;
        double minimum, maximum, skew, value;
    };
    // The skew of the speed slider is a float widened to double. It is compared exactly below, and
    // a plain 0.3 would differ from it in the last digits.
    const SliderCase sliders[] = {
        { "view zoom", p.viewZoomSlider, 10.0, 16384.0, 0.2, 32.0 },
        { "play-head speed", p.playheadSpeedSlider, 5e-5, 1.0, (double) 0.3f, 0.001 },
        { "camera angle", p.camAngleSlider, 10.0, 90.0, 0.5, 90.0 },
        { "light angle", p.lightAngleSlider, 10.0, 90.0, 1.0, 40.0 },
        { "waveform zoom", p.waveformZoomSlider, 0.0, 10.0, 0.2, 1.0 },
    };
    for (const auto& c : sliders)
    {
        EXPECT_EQ (c.slider.getMinimum(), c.minimum) << c.name;
        EXPECT_EQ (c.slider.getMaximum(), c.maximum) << c.name;
        // An interval of 0 means that the slider does not snap to steps.
        EXPECT_EQ (c.slider.getInterval(), 0.0) << c.name;
        EXPECT_EQ (c.slider.getSkewFactor(), c.skew) << c.name;
        EXPECT_DOUBLE_EQ (c.slider.getValue(), c.value) << c.name;
        EXPECT_EQ (c.slider.getTextBoxPosition(), juce::Slider::NoTextBox) << c.name;
    }
    EXPECT_EQ (p.lightAngleSlider.getNumDecimalPlacesToDisplay(), 2);
    EXPECT_FALSE (p.viewZoomSlider.getWantsKeyboardFocus());

    struct ButtonCase
    {
        juce::Button& button;
        juce::String text;
        bool toggles, on;
    };
    const ButtonCase buttons[] = {
        { p.coarseModelRefreshButton, utf8 ("\xef\x80\xa1"), false, false }, { p.wireframeButton, "Wireframe", true, false },
        { p.zoomModeButton, "Zoom", true, true }, { p.dollyModeButton, "Dolly", true, false },
        { p.viewZoomDiscButton, utf8 ("\xef\x84\x8c"), false, false }, { p.viewZoomThreeButton, "III", false, false },
        { p.viewAngle15Button, utf8 ("15\xc2\xb0"), false, false }, { p.jumpToEndButton, utf8 ("\xef\x81\x91"), false, false },
        { p.playheadReadCoarseButton, "Read", true, false }, { p.playheadWriteGrooveButton, "Write", true, false },
        { p.backToLatheButton, "Back to Lathe", false, false }, { p.viewReportButton, "Project Report", false, false },
        { p.exportReportButton, utf8 ("\xef\x83\x87"), false, false }, { p.landButton, "Land", true, false },
    };
    for (const auto& c : buttons)
    {
        EXPECT_EQ (c.button.getButtonText(), c.text);
        EXPECT_EQ (c.button.getClickingTogglesState(), c.toggles) << c.text;
        EXPECT_EQ (c.button.getToggleState(), c.on) << c.text;
        EXPECT_FALSE (c.button.getWantsKeyboardFocus()) << c.text;
    }

    // This is an item id, while getItemText() takes an index that starts at 0, so 1 is the second
    // entry.
    EXPECT_EQ (p.markerCombo.getSelectedId(), 3);
    EXPECT_EQ (p.markerCombo.getItemText (1), "Hair Cross");
    EXPECT_EQ (p.meshQualityCombo.getNumItems(), 5);
    EXPECT_EQ (p.meshQualityCombo.getText(), "Very Low");
    EXPECT_EQ (p.discSideCombo.getText(), "Side: A");
    EXPECT_EQ (p.discSideCombo.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xff161616));
    EXPECT_EQ (p.projectNameEditor.getTextToShowWhenEmpty(), "Project Name");
    EXPECT_EQ (p.projectNameEditor.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff1a1a1a));
    // Angle brackets and double quotes are filtered out of typed text; the ampersand and the slash
    // stay.
    p.projectNameEditor.insertTextAtCaret ("<b>Side & \"Two\"</b>");
    EXPECT_EQ (p.projectNameEditor.getText(), "bSide & Two/b");
    EXPECT_EQ (p.titleLabel.getText(), "");
    EXPECT_EQ (p.landValueLabel.getText(), "-");
    EXPECT_EQ (p.velocityPanel.unitKind, 4);
    EXPECT_EQ (p.landPanel.icon.kind, 3);
    EXPECT_EQ (p.statsPanelHolder.getChildComponent (0), &p.excursionPanel);
    // The slider already stands at 40, but its change has not reached the illustration yet. Once
    // the messages are delivered the illustration gets 90 - 40 = 50.
    EXPECT_EQ (p.lightIllustration.lightAngle, -2.0f);
    inspectiontest::deliverMessages();
    EXPECT_EQ (p.lightIllustration.lightAngle, 50.0f) << "the initial 40 reaches the page once, later";
    EXPECT_TRUE (p.isTimerRunning());
    EXPECT_EQ (p.getTimerInterval(), 50);
    EXPECT_EQ (p.rememberedCameraAngle, 90.0f);
}

TEST (InspectionPage, ChildrenLieInTheirOrderAndBothModesShowUntilTheFirstSwitch)
{
    PageFixture f;
    auto& p = f.page;
    // In each pair the first component must lie behind the second, or it would cover it: the
    // play-head overlay in front of the waveform, for example, and the labels in front of their
    // buttons.
    std::pair<juce::Component*, juce::Component*> belowAbove[] = {
        { &p.infoBackground, &p.excursionButton }, { &p.excursionButton, &p.excursionNameLabel },
        { &p.landButton, &p.landValueLabel }, { &p.waveform, &p.playHeadOverlay }, { &p.waveformRulers, &p.waveform },
        { &p.microscope, &p.markerCombo }, { &p.histogram, &p.histogramMarker }, { &p.histogramMarker, &p.histogramValueLabel },
        { &p.statsPanelHolder, &p.histogram },
    };
    for (auto [below, above] : belowAbove)
        EXPECT_LT (childIndex (p, *below), childIndex (p, *above));
    EXPECT_EQ (childIndex (p, p.infoBackground), 0);
    // Fixes the number of children behind this label at 74, so a child added or removed behind it
    // changes the value.
    EXPECT_EQ (childIndex (p, p.histogramValueLabel), 74);

    for (auto* child : p.getChildren())
    {
        const bool hidden = child == &p.histogramValueLabel || child == &p.playheadSpeedIcon || child == &p.playheadSpeedSlider;
        // The threshold controls belong to the fixture, not to the page, and follow rules of their
        // own, so they are left out here.
        const bool editorControl = std::any_of (f.thresholds.begin(), f.thresholds.end(), [child] (auto& t) { return &t == child; });
        // The scroll bar hides itself while the whole series fits.
        if (! editorControl && child != &p.waveformScrollBar)
        {
            // Before the first mode switch the groove controls and the disc controls are visible
            // together.
            EXPECT_EQ (child->isVisible(), ! hidden);
        }
    }
}

TEST (InspectionPage, TheModeSwitchSortsTheControls)
{
    PageFixture f;
    auto& p = f.page;
    const std::vector<juce::Component*> grooveOnly = { &p.wireframeButton, &p.meshQualityLabel, &p.meshQualityCombo, &p.lightLabel,
                                                       &p.lightAngleSlider, &p.lightIllustration, &p.cutterIllustration,
                                                       &p.playheadReadGrooveButton, &p.playheadWriteGrooveButton };
    const std::vector<juce::Component*> discOnly = { &p.coarseModelRefreshButton, &p.discSideCombo, &p.projectNameEditor,
                                                     &p.viewReportButton, &p.exportReportButton, &p.playheadReadCoarseButton,
                                                     &p.playheadWriteCoarseButton, &p.heatmapLabel, &p.greaterThanLabel,
                                                     &p.histogram, &p.histogramMarker, &p.zoneColourCircle };
    // Goes back to groove mode at the end, so that both directions of the switch are checked and
    // not only the state after one call.
    for (bool groove : { true, false, true })
    {
        p.setMicroscopeMode (groove);
        EXPECT_EQ (p.titleLabel.getText(), groove ? "Microscope" : "Disc Statistics");
        EXPECT_EQ (p.microscope.grooveMode, groove);
        for (auto* c : grooveOnly)
            EXPECT_EQ (c->isVisible(), groove);
        for (auto* c : discOnly)
            EXPECT_EQ (c->isVisible(), ! groove);
        for (auto* c : std::initializer_list<juce::Component*> { &p.microscope, &p.waveform, &p.markerCombo, &p.excursionButton })
            EXPECT_TRUE (c->isVisible());
    }

    // A threshold control shows only in disc mode, and only under its own series button.
    auto shown = [&f] {
        return std::array<bool, 4> { f.thresholds[0].isVisible(), f.thresholds[1].isVisible(), f.thresholds[2].isVisible(),
                                     f.thresholds[3].isVisible() };
    };
    p.setMicroscopeMode (false);
    // The threshold control shown depends on the selected series, so pending messages are handled
    // before looking.
    inspectiontest::deliverMessages();
    EXPECT_EQ (shown(), (std::array<bool, 4> { true, false, false, false })) << "the restored series";
    p.widthButton.triggerClick();
    inspectiontest::deliverMessages();
    // Only one control shows at a time: choosing width hides the one for excursion.
    EXPECT_EQ (shown(), (std::array<bool, 4> { false, true, false, false }));
    // Leaving disc mode hides the controls at once, without waiting for messages.
    p.setMicroscopeMode (true);
    EXPECT_EQ (shown(), (std::array<bool, 4> { false, false, false, false }));

    // This page is made with false instead of the fixture's default. Nothing is compared; both
    // calls only have to run through.
    PageFixture without (false);
    without.page.setMicroscopeMode (false);
    without.page.updateZoneLegend();
}

TEST (InspectionPage, HelpRegionsFollowTheMode)
{
    PageFixture f;
    f.layOut (true, 1.0f);
    auto keys = [&f] {
        // Puts the regions in a map so that a test can look them up by key. A key that should
        // exist is read with at(), which throws if it is missing; absent keys are checked with
        // count().
        std::map<juce::String, juce::Rectangle<int>> m;
        for (auto& [key, area] : f.page.getHelpRegions())
            m[key] = area;
        return m;
    };
    auto groove = keys();
    EXPECT_EQ (groove.at ("microscopeView"), f.page.microscope.getBounds());
    EXPECT_EQ (groove.at ("viewZoomButton"), juce::Rectangle<int> (619, 85, 92, 30));
    EXPECT_EQ (groove.at ("microscopeCloseButton"), f.page.backToLatheButton.getBounds());
    EXPECT_EQ (groove.count ("discStatsView"), 0u);

    f.layOut (false, 1.0f);
    auto disc = keys();
    // One region covers both parts, so it is the smallest rectangle around the histogram and the
    // statistics panel.
    EXPECT_EQ (disc.at ("discStatsInfoArea"), f.page.histogram.getBounds().getUnion (f.page.statsPanelHolder.getBounds()));
    EXPECT_EQ (disc.at ("landThresholdSlider"), f.thresholds[3].getBounds());
    EXPECT_EQ (disc.count ("wireframeButton"), 0u);
}

//==============================================================================
TEST (InspectionPageStatistics, ThresholdsBecomeZoneBandsInMetresAndMetresPerSecond)
{
    PageFixture f;
    // The parameters are in micrometres for land and excursion and in cm/s for velocity; the zones
    // below are in metres and m/s.
    f.setParameter (ProductParameters::LandThreshold, 15.0);
    f.setParameter (ProductParameters::ExcursionThreshold, 100.0);
    f.setParameter (ProductParameters::VelocityThreshold, 45.0);
    auto& m = f.page.microscope;

    struct Case
    {
        const char* name;
        HeatMapZone& zone;
        int heatMapMode;
        std::array<float, 5> edges;
        juce::Colour cold, normal, hot;
    };
    // t1 and t2 or t3 and t4 do not all follow one pattern. Land blends around its threshold
    // between t0 and t1: 15 um gives 13.75 and 16.25 um. Excursion and velocity blend between t3
    // and t4: 100 um gives 98.75 and 101.25 um, 45 cm/s gives 0.44 and 0.46 m/s. t2 is the middle
    // between t1 and t3, such as 49.375 um for excursion. A narrow land is coloured at the cold
    // end, the others at the hot end.
    const Case cases[] = {
        { "land", m.landZone, 3, { 13.75e-6f, 16.25e-6f, 0.5000081f, 1.0f, 1.0f }, MainPalette[19], juce::Colour (0xff101010), juce::Colour (0xff101010) },
        { "excursion", m.excursionZone, 0, { 0.0f, 0.0f, 49.375e-6f, 98.75e-6f, 101.25e-6f }, juce::Colour (0xff101010), juce::Colour (0xff101010), juce::Colour (0xffb98ffe) },
        { "velocity", m.velocityZone, 2, { 0.0f, 0.0f, 0.22f, 0.44f, 0.46f }, juce::Colour (0xff101010), juce::Colour (0xff101010), MainPalette[18] },
    };
    for (const auto& c : cases)
    {
        f.page.setThreshold (c.zone);
        const float edges[] = { c.zone.t0, c.zone.t1, c.zone.t2, c.zone.t3, c.zone.t4 };
        // The tolerance is relative, because the edges range from micrometres to 1. For an edge of
        // 0 it is 0 as well, so that edge must match exactly.
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR (edges[i], c.edges[(size_t) i], std::abs (c.edges[(size_t) i]) * 1e-5f) << c.name << " t" << i;
        EXPECT_EQ (c.zone.coldColour, c.cold) << c.name;
        EXPECT_EQ (c.zone.normalColour, c.normal) << c.name;
        EXPECT_EQ (c.zone.hotColour, c.hot) << c.name;
        // The disc-model shader of the next frame gets the new bands and colours.
        const auto& shown = inspectiontest::nextFrameInputs (m).zones[(size_t) c.heatMapMode];
        // The shader gets four thresholds; t2 is left out.
        EXPECT_EQ (shown.thresholds, (std::array<float, 4> { c.zone.t0, c.zone.t1, c.zone.t3, c.zone.t4 })) << c.name;
        EXPECT_EQ (shown.cold, c.cold.getARGB()) << c.name;
        EXPECT_EQ (shown.hot, c.hot.getARGB()) << c.name;
    }
}

TEST (InspectionPageStatistics, TheHistogramMarkerReadsTheSelectedSeriesThresholdAndValue)
{
    PageFixture f;
    f.setParameter (ProductParameters::VelocityThreshold, 45.0);
    f.layOut (false, 1.0f);
    // The factors turn stored samples into real values, in the order excursion, width, velocity,
    // land. Velocity therefore peaks at 1.0 * 0.9 = 0.9 m/s, which the panel shows as 90.0 cm/s.
    f.page.seriesFactor = { 1.0f, 1.0f, 0.9f, 1.0f };
    f.page.setSeriesData (discSeries (100), 195.0, 0.0);
    f.page.setThreshold (f.page.microscope.velocityZone);
    // Divided by the peak of 0.9 this must put the marker's value at 0.25.
    f.page.velocityPanel.currentValue = 0.225f;

    f.page.velocityButton.triggerClick();
    inspectiontest::deliverMessages();
    EXPECT_EQ (f.page.selectedSeries(), InspectionPage::velocitySeries);
    // The histogram view points at the page's own array instead of holding a copy, so refilling
    // the array changes what it shows.
    EXPECT_EQ (f.page.histogram.series, &f.page.seriesHistograms[2]);
    EXPECT_EQ (f.page.histogram.factor, 0.9f);
    EXPECT_EQ (f.page.waveform.channel, 2);
    EXPECT_EQ (f.page.microscope.heatMapMode, 2);
    // 0.45 m/s over a series of 0..1 scaled by 0.9.
    EXPECT_NEAR (f.page.histogramMarker.threshold, 0.5f, 1e-5f);
    EXPECT_NEAR (f.page.histogramMarker.value, 0.25f, 1e-5f);
    EXPECT_EQ (f.page.histogramMarker.belowColour, juce::Colour (0xff5f5f5f));
    EXPECT_EQ (f.page.histogramMarker.aboveColour, MainPalette[18]);
    EXPECT_EQ (f.page.zoneColourCircle.colour, MainPalette[18]);
    EXPECT_EQ (f.page.greaterThanLabel.getText(), "Greater than");
    EXPECT_EQ (f.page.velocityPanel.maxValueLabel.getText(), "90.0 cm/s");
    EXPECT_TRUE (f.thresholds[2].isVisible());
    EXPECT_EQ (f.page.selectionUnderline.getBounds(), juce::Rectangle<int> (912, 105, 82, 6));

    f.setParameter (ProductParameters::LandThreshold, 15.0);
    f.page.setThreshold (f.page.microscope.landZone);
    // Refreshed data with a new peak rescale the histogram shown without another click.
    f.page.seriesFactor[2] = 0.45f;
    // With the new factor the peak is 0.45 m/s, the same as the threshold, so the marker moves
    // from 0.5 to the right end at 1.0.
    f.page.setSeriesData (discSeries (100), 195.0, 0.0);
    EXPECT_EQ (f.page.histogram.factor, 0.45f);
    EXPECT_NEAR (f.page.histogramMarker.threshold, 1.0f, 1e-5f);

    f.page.landButton.triggerClick();
    inspectiontest::deliverMessages();
    // A land is critical when it is small, so the wording turns round and the coloured side of the
    // marker is the one below the threshold.
    EXPECT_EQ (f.page.greaterThanLabel.getText(), "Smaller than");
    EXPECT_EQ (f.page.histogramMarker.belowColour, MainPalette[19]);
    // The series buttons exclude each other, and the panel in the holder changes with them.
    EXPECT_FALSE (f.page.velocityButton.getToggleState());
    EXPECT_EQ (f.page.statsPanelHolder.getChildComponent (0), &f.page.landPanel);
}

TEST (InspectionPageStatistics, SeriesOfAnyLengthGiveTheZoomSliderAUsableRange)
{
    struct Case
    {
        const char* name;
        int samples;
        double pointsPerSecond;
        bool laidOut;
        double length, maximum;
    };
    // The first four cases lack something the zoom limit is worked out from: samples, a width,
    // enough samples for the width, or a rate. They must fall back to a limit of about 1. The long
    // series gives 19500 / 1084 * 20, about 359.8.
    const Case cases[] = {
        { "empty", 0, 195.0, true, 0.0, 1.0 },
        { "before layout", 1950, 195.0, false, 10.0, 1.0 },
        { "shorter than the waveform", 10, 195.0, true, 10.0 / 195.0, 1.0 },
        { "no rate", 100, 0.0, true, 0.0, 1.0 },
        { "long", 19500, 195.0, true, 100.0, 19500.0 / 1084.0 * 20.0 },
    };
    for (const auto& c : cases)
    {
        PageFixture f;
        if (c.laidOut)
            f.layOut (true, 1.0f);
        f.page.setSeriesData (discSeries (c.samples), c.pointsPerSecond, 0.0);
        // Without a rate the length must be 0 rather than 100 / 0.
        EXPECT_NEAR (f.page.playHeadOverlay.length, c.length, 1e-9) << c.name;
        EXPECT_EQ (f.page.waveformZoomSlider.getMinimum(), 1.0) << c.name;
        EXPECT_TRUE (std::isfinite (f.page.waveformZoomSlider.getMaximum())) << c.name;
        // Together with the tolerance of 1e-5 below, this asks for a limit just above 1 in the
        // fallback cases. The slider's range must not be empty, since its minimum is 1 too.
        EXPECT_GT (f.page.waveformZoomSlider.getMaximum(), 1.0) << c.name;
        EXPECT_NEAR (f.page.waveformZoomSlider.getMaximum(), c.maximum, 1e-5) << c.name;
        EXPECT_EQ (f.page.waveformZoomSlider.getValue(), 1.0) << c.name;
        EXPECT_TRUE (std::isfinite (f.page.waveformScrollBar.getCurrentRangeStart())) << c.name;
        inspectiontest::deliverMessages();
    }
}

TEST (InspectionPageStatistics, DiscSeriesFillTheHistogramsAndReadouts)
{
    PageFixture f;
    f.layOut (false, 1.0f);
    f.page.microscope.rpm = 45.0;
    // Chosen apart from 1 for excursion and land, so that the check of displayFactor shows each
    // panel getting the factor of its own channel.
    f.page.seriesFactor = { 2e-5f, 1.0f, 1.0f, 3e-5f };
    auto series = discSeries (390);
    series.setSample (3, 5, std::numeric_limits<float>::quiet_NaN()); // an unknown land
    f.page.setSeriesData (series, 195.0, 60.0);

    EXPECT_EQ (f.page.seriesHistograms[0].bins.size(), 64u);
    // The NaN must not spoil the maximum, which is still the ramp's last value.
    EXPECT_EQ (f.page.seriesHistograms[3].maximum, 1.0f);
    EXPECT_EQ (f.page.excursionPanel.displayFactor, 2e-5f);
    EXPECT_EQ (f.page.landPanel.displayFactor, 3e-5f);
    // 390 samples at 195 per second last 2 s and start at 60 s, so the end is shown as 1 min 2 s.
    // At 45 rpm those 62 s are 46.5 revolutions.
    EXPECT_EQ (f.page.lengthLabel.getText(), "/  01:02.000");
    EXPECT_EQ (f.page.revolutionCountLabel.getText(), "/  46.5");
    // Disc series hold magnitudes from 0 upwards, so the waveform and its rulers show one half
    // only.
    EXPECT_TRUE (f.page.waveform.halfWave);
    EXPECT_TRUE (f.page.waveformRulers.unipolar);
    EXPECT_EQ (f.page.waveformRulers.seriesStart, 60.0);
    EXPECT_NEAR (f.page.waveformRulers.secondsPerRevolution, 60.0 / 45.0, 1e-12);
    EXPECT_EQ (f.page.waveform.channel, 0);
    inspectiontest::deliverMessages();
}

TEST (InspectionPageStatistics, TrackersGiveJumpListsAndGrooveReadouts)
{
    PageFixture f;
    f.layOut (true, 1.0f);
    GroovePoints points (50, GroovePoint { 0.1, 0.1001, 0.0, 0.12 });
    // Only the last point differs, so the start and end diameters must come from the two ends of
    // the groove: 2 * 0.12 = 0.24 and 2 * 0.08 = 0.16.
    points.back().centre = 0.08;
    f.page.microscope.setGroovePoints (points, 50, 195.0, 0.0);

    const auto landMin = trackerWith (false, { { 100, 12e-6 }, { 300, 14e-6 }, { 500, 15e-6 } });
    // Indices 195 and 390 at 195 points per second are 1.0 s and 2.0 s. The jump list puts the
    // larger peak first, so it reads 2.0, 1.0.
    const auto excursionMax = trackerWith (true, { { 195, 30e-6 }, { 390, 40e-6 } });
    const auto widthMin = trackerWith (false, { { 20, 50e-6 } });
    // A tracker without events: the readout must show "..." and offer no jump button.
    const auto widthMax = PeakTracker (true);
    const auto velocityMax = trackerWith (true, { { 39, 0.3 } });
    f.page.clearStatistics();
    f.page.setStatistics (landMin, excursionMax, widthMin, widthMax, velocityMax, 195.0);

    EXPECT_EQ (f.page.excursionPanel.maxTimes, (std::vector<double> { 2.0, 1.0 }));
    // Three minima were added but one time is kept, while the readout below shows the smallest of
    // them, 12 um.
    EXPECT_EQ (f.page.landPanel.minTimes.size(), 1u);
    EXPECT_EQ (f.page.excursionPanel.maxValueLabel.getText(), utf8 ("40.0 \xce\xbcm"));
    EXPECT_TRUE (f.page.excursionPanel.maxJumpButton.isVisible());
    EXPECT_EQ (f.page.widthPanel.maxValueLabel.getText(), "...");
    EXPECT_FALSE (f.page.widthPanel.maxJumpButton.isVisible());
    EXPECT_EQ (f.page.landPanel.minValueLabel.getText(), utf8 ("12.0 \xce\xbcm"));
    EXPECT_EQ (f.page.velocityPanel.maxValueLabel.getText(), "30.0 cm/s");
    EXPECT_DOUBLE_EQ (f.page.startDiameter, 0.24);
    EXPECT_DOUBLE_EQ (f.page.endDiameter, 0.16);

    f.page.setMicroscopeMode (false);
    // Without model points there is no first or last radius, so the start diameter falls back to
    // 0.
    f.page.microscope.setCoarseModelPoints ({});
    f.page.setStatistics (landMin, excursionMax, widthMin, widthMax, velocityMax, 195.0);
    EXPECT_EQ (f.page.startDiameter, 0.0);
    EXPECT_EQ (f.page.excursionPanel.maxValueLabel.getText(), utf8 ("40.0 \xce\xbcm")) << "disc mode leaves readouts";
}

TEST (InspectionPageStatistics, ImperialUnitsReformatDistancesButNotVelocities)
{
    PageFixture f;
    f.layOut (true, 1.0f);
    for (auto* panel : { &f.page.excursionPanel, &f.page.velocityPanel })
    {
        // 25.4 um is a thousandth of an inch, which makes the expected imperial text exactly 1.00
        // mil.
        panel->maxValue = panel == &f.page.velocityPanel ? 0.3f : 25.4e-6f;
        panel->maxSet = true;
        panel->currentValue = panel->maxValue;
        panel->currentSet = true;
        // Formats the maximum in metric first, so that the later text proves that the switch
        // formats it again.
        panel->refreshMaxReadout();
    }
    f.page.setImperialUnits (true);
    EXPECT_TRUE (f.page.imperialUnits);
    EXPECT_EQ (f.page.excursionPanel.maxValueLabel.getText(), "1.00 mil");
    EXPECT_EQ (f.page.excursionPanel.currentText, "1.00 mil");
    EXPECT_TRUE (f.page.landPanel.imperial);
    // The velocity panel is never told of the imperial setting, which is why its text stays in
    // cm/s.
    EXPECT_FALSE (f.page.velocityPanel.imperial);
    EXPECT_EQ (f.page.velocityPanel.maxValueLabel.getText(), "30.0 cm/s");
}

TEST (InspectionPageStatistics, ClearingResetsGrooveReadoutsAndLeavesDiscReadouts)
{
    PageFixture f;
    // Disc mode comes first and must keep the values; groove mode then clears the same fields.
    // Each round writes them anew, so neither depends on the other.
    for (bool groove : { false, true })
    {
        f.page.setMicroscopeMode (groove);
        f.page.excursionPanel.maxValueLabel.setText ("7.0", juce::dontSendNotification);
        f.page.excursionPanel.maxSet = true;
        f.page.excursionPanel.maxValue = 7e-6f;
        f.page.excursionPanel.currentText = "3.0";
        f.page.clearStatistics();
        EXPECT_EQ (f.page.excursionPanel.maxValueLabel.getText(), groove ? "-" : "7.0");
        EXPECT_EQ (f.page.excursionPanel.maxSet, ! groove);
        EXPECT_EQ (f.page.excursionPanel.currentText, groove ? "-" : "3.0");
        // A cleared maximum goes back to -99999, not to 0, and maxSet turns false with it.
        EXPECT_EQ (f.page.excursionPanel.maxValue, groove ? -99999.0f : 7e-6f);
    }
}

TEST (InspectionPage, ScalingReachesEveryScaledPartAndRefreshesAShowingDiscView)
{
    PageFixture f;
    RecordingListener editor;
    f.page.addListener (&editor);
    f.layOut (false, 1.0f);
    f.page.setScale (1.25f);
    EXPECT_TRUE (editor.calls.isEmpty()) << "not showing";

    // Puts the page on the desktop as a window of its own. Only a page that is showing asks its
    // listener for a refresh, so the same call to setScale() now has an effect that it lacked
    // above.
    f.page.addToDesktop (0);
    f.page.setVisible (true);
    f.page.setScale (1.5f);
    // One change of scale must cause exactly one refresh.
    EXPECT_EQ (editor.calls, juce::StringArray ("refresh"));
    for (auto* scaled : std::initializer_list<ScalableComp*> { &f.page.statsPanelHolder, &f.page.waveformRulers, &f.page.playHeadOverlay,
                                                               &f.page.cutterIllustration, &f.page.landPanel, &f.page.histogramMarker })
        EXPECT_EQ (scaled->scale, 1.5f);
    EXPECT_EQ (f.page.lightIllustration.scale, 1.5f);
    EXPECT_EQ (f.page.microscope.uiScale, 1.5f);
    EXPECT_EQ (f.page.largeLabelLookAndFeel.scale, 1.5f);
    // The bounds are scaled from the unscaled layout, not from the earlier 1.25: 600 by 479
    // becomes 900 by 718.5, rounded to 719.
    EXPECT_EQ (f.page.microscope.getBounds(), juce::Rectangle<int> (11, 9, 900, 719));
    // Takes the window down before the fixture and the listener are destroyed.
    f.page.removeFromDesktop();
}

// A long series reaches the waveform whole, slice after slice, with unknown values drawn
// as 0.
TEST (InspectionPageStatistics, LongSeriesReachTheWaveformWhole)
{
    PageFixture f;
    f.layOut (true, 1.0f);
    constexpr int length = 150000;
    // Channel 0 swings slowly, by at most 0.0005 per sample, so neighbouring samples merged in the
    // thumbnail hardly change the value. Channel 1 is constant and negative, which shows a mix-up
    // of channels.
    juce::AudioBuffer<float> series (2, length);
    for (int i = 0; i < length; ++i)
    {
        series.setSample (0, i, 0.5f * std::sin ((float) i * 0.001f));
        series.setSample (1, i, -0.25f);
    }
    series.setSample (0, 140000, std::numeric_limits<float>::quiet_NaN());
    f.page.setSeriesData (series, 1000.0, 0.0);

    auto& thumbnail = f.page.waveform.thumbnail;
    EXPECT_DOUBLE_EQ (thumbnail.getTotalLength(), 150.0);
    // Samples from the start, the middle, just before the unknown value and near the end, so a
    // part that was dropped or moved along the time axis shows.
    for (const int i : { 10, 70000, 139999, 149990 })
    {
        float low = 0.0f, high = 0.0f;
        // Asks for the span of a single sample: 1 ms at 1000 points per second.
        thumbnail.getApproximateMinMax (i / 1000.0, (i + 1) / 1000.0, 0, low, high);
        EXPECT_NEAR (high, series.getSample (0, i), 0.02f) << i;
        thumbnail.getApproximateMinMax (i / 1000.0, (i + 1) / 1000.0, 1, low, high);
        EXPECT_NEAR (low, -0.25f, 0.02f) << i;
    }
    // Starts at 1 so that a call which writes nothing cannot pass for the expected 0.
    float low = 1.0f, high = 1.0f;
    thumbnail.getApproximateMinMax (140.0, 140.001, 0, low, high); // 0.49 around it
    // Only the low value is checked, because neighbouring samples of about 0.49 may share the
    // thumbnail's entry and set the high one.
    EXPECT_NEAR (low, 0.0f, 0.02f);
    inspectiontest::deliverMessages();
}
