/*
 * Places the inspection page's child components, turning design lengths into whole pixels with the
 * page's scale. Positions form chains: a component takes its place from the edges of one placed
 * before it, so the order of the calls matters. The microscope comes first because the control
 * column hangs from its right edge, and the right block places the statistics holder whose edges
 * and size resized() reads afterwards. The groove mode flag decides which controls of the column
 * get a place and how the right block is filled.
 */
#include "product/inspection/InspectionPage.h"

namespace
{
// A design length at the page's scale: the integer part of n * s + 0.5, in single precision.
struct Scaled
{
    float s;
    // At scale 1.25 a length of 27 gives 33.75 + 0.5, cut to 34. Each length is rounded by itself,
    // so sums can differ by a pixel: sc (7) + sc (6) is 9 + 8 = 17 there, while sc (13) is 16. The
    // cast cuts toward zero, so a negative length comes out differently from its positive twin: at
    // scale 1, sc (-2) is -1.
    int operator() (float n) const { return (int) (n * s + 0.5f); }
};
} // namespace

void InspectionPage::resized()
{
    ScalableComp::resized();
    const Scaled sc { scale };
    // Must precede layoutControlColumn(), which reads the microscope's right edge and top.
    microscope.setBounds (sc (7), sc (6), sc (600), sc (479));
    layoutControlColumn();
    layoutTransportRow();
    layoutWaveform();
    layoutRightBlock();

    cutterIllustration.setBounds (sc (740), sc (242), sc (342), sc (216));
    // Takes its left edge from the statistics holder, so this has to follow layoutRightBlock().
    playheadSpeedIcon.setBounds (statsPanelHolder.getX(), sc (466), sc (22), sc (18));
    playheadSpeedSlider.setBounds (playheadSpeedIcon.getRight(), playheadSpeedIcon.getY(), sc (120), sc (18));
    // The four panels get the same bounds, the full size of the holder, and so lie on top of one
    // another.
    for (auto* panel : { &excursionPanel, &widthPanel, &velocityPanel, &landPanel })
        panel->setBounds (0, 0, statsPanelHolder.getWidth(), statsPanelHolder.getHeight());
    backToLatheButton.setBounds (getWidth() - sc (120), sc (10), sc (110), sc (34));
    // The style is set only when it differs from the wanted one, so a repeated layout leaves the
    // slider's text box alone.
    if (waveformZoomSlider.getTextBoxPosition() != juce::Slider::NoTextBox || waveformZoomSlider.getTextBoxWidth() != 0
        || waveformZoomSlider.getTextBoxHeight() != 0)
        waveformZoomSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

// Works down the column with y0 to y10, each derived from the one before, so a changed height
// moves everything below it. At scale 1 the column starts at x = 607 + 12 = 619 and y0 = 6 - 4 =
// 2, which gives y1 = 58, y2 = 85, y3 = 115 and y4 = 141.
void InspectionPage::layoutControlColumn()
{
    const Scaled sc { scale };
    const int rowH = sc (27), colW = sc (92);
    const int x = microscope.getRight() + sc (12);
    const int y0 = microscope.getY() - sc (4);

    markerLabel.setBounds (x, y0, colW, rowH);
    markerCombo.setBounds (x, y0 + rowH, colW, sc (24));
    const int y1 = y0 + 2 * rowH + sc (2);
    magnificationLabel.setBounds (x, y1, colW, rowH);
    const int y2 = y1 + rowH;
    // The buttons are 32 wide but step by 30, so neighbours overlap by 2, and the third ends at 60
    // + 32 = 92, the column's width. The angle buttons below follow the same pattern.
    viewZoomDiscButton.setBounds (x, y2, sc (32), sc (30));
    viewZoomThreeButton.setBounds (x + sc (30), y2, sc (32), sc (30));
    viewZoomOneButton.setBounds (x + sc (60), y2, sc (32), sc (30));
    const int y3 = y2 + sc (30);
    viewZoomSlider.setBounds (x, y3, colW, sc (20));
    const int y4 = y3 + sc (6) + sc (20);
    // The halves use integer division: at scale 1.25 the column is 115 wide and each button 57,
    // which leaves one pixel free at the right.
    zoomModeButton.setBounds (x, y4, colW / 2, sc (32));
    dollyModeButton.setBounds (x + colW / 2, y4, colW / 2, sc (32));
    const int y5 = y4 + sc (6) + sc (32);
    camAngleLabel.setBounds (x, y5, colW, rowH);
    const int y6 = y5 + rowH - sc (2);
    viewAngle10Button.setBounds (x, y6, sc (32), sc (30));
    viewAngle15Button.setBounds (x + sc (30), y6, sc (32), sc (30));
    viewAngle90Button.setBounds (x + sc (60), y6, sc (32), sc (30));
    const int y7 = y6 + sc (30);
    camAngleSlider.setBounds (x, y7, colW, sc (20));

    // The light and mesh controls get bounds only in groove mode; in disc mode they keep whatever
    // bounds they had.
    if (! grooveMode)
        return;
    lightLabel.setBounds (x, y7 + rowH, sc (50), sc (34));
    lightIllustration.setBounds (x, y7 + 2 * rowH, colW, sc (55));
    const int y8 = y7 + 2 * rowH + sc (60);
    lightAngleSlider.setBounds (x, y8, colW, sc (23));
    // The third argument of setTextBoxStyle means read-only, so passing false matches the test for
    // an editable box. Leaving that test out or turning it round would make the guard disagree
    // with the style it sets.
    if (lightAngleSlider.getTextBoxPosition() != juce::Slider::NoTextBox || lightAngleSlider.isTextBoxEditable() != true
        || lightAngleSlider.getTextBoxWidth() != colW || lightAngleSlider.getTextBoxHeight() != sc (23))
        lightAngleSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, colW, sc (23));
    const int y9 = y8 + rowH + sc (2);
    wireframeButton.setBounds (x, y9, colW, sc (34));
    const int y10 = y9 + rowH + sc (2);
    meshQualityLabel.setBounds (x, y10, sc (90), sc (34));
    meshQualityCombo.setBounds (x + sc (2), y10 + rowH + sc (2), colW, sc (23));
}

void InspectionPage::layoutTransportRow()
{
    const Scaled sc { scale };
    const int rowH = sc (27), y = sc (494);
    // Puts a component directly against the right edge of the previous one, at the row's top and
    // height. The width has to be scaled already. Since each call reads finished bounds, the calls
    // must run from left to right.
    auto after = [y, rowH] (juce::Component& c, const juce::Component& previous, int width) {
        c.setBounds (previous.getRight(), y, width, rowH);
    };

    positionCaptionLabel.setBounds (sc (4), y, sc (34), rowH);
    after (positionValueLabel, positionCaptionLabel, sc (62));
    after (lengthLabel, positionValueLabel, sc (80));
    jumpToStartButton.setBounds (lengthLabel.getRight(), y, sc (30), sc (32));
    // The step of 28 is 2 less than the button's width of 30, so the pair overlaps slightly, as
    // the groove step buttons do.
    jumpToEndButton.setBounds (lengthLabel.getRight() + sc (28), y, sc (30), sc (32));
    revolutionCaptionLabel.setBounds (jumpToEndButton.getRight() + sc (32), y, sc (34), rowH);
    // Wide enough for "9999.9" and "/  9999.9" (a long side at 78 rpm); the room comes out
    // of the gap before the distances, which keep their places.
    after (revolutionValueLabel, revolutionCaptionLabel, sc (48));
    after (revolutionCountLabel, revolutionValueLabel, sc (64));
    grooveStepLeftButton.setBounds (revolutionCountLabel.getRight(), y, sc (30), sc (32));
    grooveStepRightButton.setBounds (revolutionCountLabel.getRight() + sc (28), y, sc (30), sc (32));
    distanceLeftLabel.setBounds (grooveStepRightButton.getRight() + sc (16), y, sc (68), rowH);
    after (distanceCentreLabel, distanceLeftLabel, sc (68));
    after (distanceRightLabel, distanceCentreLabel, sc (68));
    playheadSyncLabel.setBounds (distanceRightLabel.getRight() + sc (32), y, sc (126), rowH);
    playheadReadCoarseButton.setBounds (playheadSyncLabel.getRight(), y, sc (50), sc (32));
    // The groove button covers exactly the bounds of the coarse one, so either of the two can
    // stand in this place; the write pair does the same.
    playheadReadGrooveButton.setBounds (playheadReadCoarseButton.getBounds());
    playheadWriteCoarseButton.setBounds (playheadReadCoarseButton.getRight() + sc (-2), y, sc (50), sc (32));
    playheadWriteGrooveButton.setBounds (playheadWriteCoarseButton.getBounds());
    // Tied to the page's right edge and not to the chain, so it moves with the page's width while
    // the rest of the row stays put.
    waveformZoomSlider.setBounds (getWidth() - sc (126), y + sc (3), sc (120), sc (18));
}

void InspectionPage::layoutWaveform()
{
    const Scaled sc { scale };
    waveform.setBounds (sc (6), sc (525), getWidth() - sc (12), sc (105));
    // The rulers cover the waveform and reach sc (17) below it, which makes room for the bottom
    // margin of sc (16).
    waveformRulers.setBounds (waveform.getX(), waveform.getY(), waveform.getWidth(), waveform.getHeight() + sc (17));
    waveformRulers.leftMargin = 0;
    waveformRulers.bottomMargin = sc (16);
    waveformRulers.tickLength = sc (3);
    // The overlay sticks out above and below the waveform: at scale 1 the waveform spans 525 to
    // 630 and the overlay 524 to 633.
    playHeadOverlay.setBounds (waveform.getX(), waveform.getY() + sc (1) - sc (2), juce::jmax (0, waveform.getWidth()),
                               juce::jmax (0, waveform.getHeight() + 2 * sc (2)));
    waveformScrollBar.setBounds (sc (6), waveformRulers.getBottom() + sc (3), waveform.getWidth(), sc (10));
}

void InspectionPage::layoutRightBlock()
{
    const Scaled sc { scale };
    const int rowH = sc (27), right = sc (736);

    titleLabel.setBounds (right, sc (10), sc (110), rowH);
    // The side box's own flag, not isShowing: the editor switches modes before it shows the page.
    if (discSideCombo.isVisible())
    {
        discSideCombo.setBounds (titleLabel.getRight(), titleLabel.getY() + sc (2), sc (60), sc (24));
        coarseModelRefreshButton.setBounds (discSideCombo.getRight() + sc (4), titleLabel.getY(), sc (30), sc (34));
    }
    else
    {
        // Without the side box the refresh button moves left into its place, so no gap stays after
        // the title.
        coarseModelRefreshButton.setBounds (titleLabel.getRight(), titleLabel.getY(), sc (30), sc (34));
    }

    const int p = sc (10) + rowH + sc (16);
    // The number is how far the value label is shifted left of its column, in design units.
    const std::tuple<juce::Component*, juce::Component*, juce::Component*, float> columns[] = {
        { &excursionButton, &excursionNameLabel, &excursionValueLabel, 10.0f },
        { &widthButton, &widthNameLabel, &widthValueLabel, 10.0f },
        { &velocityButton, &velocityNameLabel, &velocityValueLabel, 8.0f },
        { &landButton, &landNameLabel, &landValueLabel, 12.0f },
    };
    int k = 0;
    for (auto [button, name, value, d] : columns)
    {
        // Columns are 82 wide and step by 88. At scale 1 they start at 736, 824, 912 and 1000, so
        // the last one ends at 1082, the right edge of the info background (736 + 346).
        const int x = right + k++ * sc (88);
        // The button spans both labels: at scale 1 p is 53, the button covers 51 to 105, the name
        // 53 to 77 and the value 77 to 101.
        button->setBounds (x, p - sc (2), sc (82), 2 * rowH);
        name->setBounds (x, p, sc (82), sc (24));
        value->setBounds (x - sc (d), p + sc (24), sc (82), sc (24));
    }

    const int p2 = p + 2 * rowH + sc (4);
    if (grooveMode)
    {
        infoBackground.setBounds (right, p2, sc (346), sc (70));
        statsPanelHolder.setBounds (sc (746), p2 + sc (8), sc (324), sc (66));
        projectNameEditor.setBounds (right, infoBackground.getBottom() + sc (20), sc (220), sc (24));
    }
    else
    {
        layoutDiscStatistics (p2);
    }
    // Placed after the branch because each mode puts the project name editor at a different
    // height, and the report buttons follow it.
    viewReportButton.setBounds (getWidth() - sc (138), projectNameEditor.getY() - sc (3), sc (102), sc (34));
    exportReportButton.setBounds (viewReportButton.getRight() - sc (2), viewReportButton.getY(), sc (28), sc (34));
}

// Stacks the disc mode block downwards from p2: histogram, marker, statistics holder, heat map
// label, threshold row. At scale 1 p2 is 111, so the histogram spans 127 to 233, the marker 235 to
// 255 and the holder 255 to 321.
void InspectionPage::layoutDiscStatistics (int p2)
{
    const Scaled sc { scale };
    const int rowH = sc (27), right = sc (736);

    infoBackground.setBounds (right, p2, sc (346), sc (274));
    histogram.setBounds (sc (749), p2 + sc (16), sc (320), sc (106));
    // The marker reaches sc (8) beyond the histogram on both sides.
    histogramMarker.setBounds (histogram.getX() - sc (8), histogram.getBottom() + sc (2), histogram.getWidth() + sc (16), sc (20));
    histogramValueLabel.setBounds (histogram.getRight() - sc (80), histogram.getY() - sc (4), sc (80), rowH);
    statsPanelHolder.setBounds (sc (746), histogramMarker.getBottom(), sc (324), sc (66));
    heatmapLabel.setBounds (statsPanelHolder.getX(), statsPanelHolder.getBottom(), sc (100), rowH);
    greaterThanLabel.setBounds (statsPanelHolder.getX(), heatmapLabel.getBottom() - sc (2), sc (86), rowH);

    // The controls arrive from the editor after construction; until then only their place is known.
    const juce::Rectangle<int> control (greaterThanLabel.getRight(), greaterThanLabel.getY() + sc (2), sc (68), sc (24));
    // All the threshold controls share one place; updateZoneLegend() shows the one whose series
    // button is on.
    for (int i = 0; i < 4; ++i)
    {
        auto* slider = zoneThresholdControls[(size_t) i];
        if (slider == nullptr)
            continue;
        const auto& zone = seriesZone (i);
        // Land is critical when it is small, so its control takes the cold colour; the other
        // series are critical when large and take the hot one.
        slider->setColour (juce::Slider::rotarySliderFillColourId, i == landSeries ? zone.coldColour : zone.hotColour);
        slider->setBounds (control);
        if (slider->getTextBoxPosition() != juce::Slider::TextBoxBelow || ! slider->isTextBoxEditable()
            || slider->getTextBoxWidth() != sc (60) || slider->getTextBoxHeight() != sc (24))
            slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, sc (60), sc (24));
    }
    projectNameEditor.setBounds (right, infoBackground.getBottom() + sc (10), sc (220), sc (24));
    zoneColourCircle.setBounds (control.getRight() + sc (8), control.getY() + sc (7), sc (10), sc (10));
}
