// The editor's scale and layout. The shell's setUIScale snaps the scale, sizes the window
// from the content size and stores the scale; here every length is written at 100 % and
// scaled on its own with floor (n x s + 0.5), and positions add separately scaled lengths.

#include "framework/editor/UIScale.h"
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/widgets/LatheMeterTables.h"

namespace
{
// Sets a meter-style view's vertical insets (at the scale, unrounded) and lays it out again.
void setInsets (ScalableView& view, float top, float bottom, float s)
{
    view.insetLeft = view.insetRight = 0.0f;
    view.insetTop = top * s;
    view.insetBottom = bottom * s;
    // Called by hand because setBounds() has laid the view out with the former insets, and does
    // not call resized() at all when the size stays the same.
    view.resized();
}

// The bounds of c moved down by dy, with the same size. They are relative to c's parent, so they
// suit a sibling of c.
juce::Rectangle<int> onTopOf (const juce::Component& c, int dy)
{
    return c.getBounds().translated (0, dy);
}
} // namespace

void VmrGravoraVeAudioProcessorEditor::applyScaleToControls()
{
    // layoutTimelineArea() sizes the marker list by the scale that markerPanel gets here, so this
    // has to run before the layout does.
    const float s = uiScale;
    VeltmoorEditor::applyScaleToControls();

    // The element type is spelled out so that pointers to different look classes can share one
    // list; a bare brace list, as used for the bars below, needs pointers of one type.
    for (auto* look : std::initializer_list<juce::ScalableLookAndFeel*> {
             &customLook, &invertedSliderLook, &nakedButtonLook, &listLook, &symbolLook, &discIconLook,
             &microscopeIconLook, &grSliderLook, &largeLabelLook })
        look->scale = s;

    background.setScale (s);

    for (auto* bar : { &latheMeterPitch, &latheStereoMeter, &latheMeterWidth, &latheMeterVelocity })
        bar->setScale (s);
    for (auto* box : std::initializer_list<BoxMeter*> { &latheMeterBoxTemp, &latheMeterBoxCurrentL,
                                                        &latheMeterBoxCurrentR, &latheMeterBoxTHD, &latheMeterBoxSNR,
                                                        &outputMeterA, &outputMeterB })
        box->setScale (s);

    breakerIndicator.setScale (s);
    outputLevelMeter.setScale (s);
    outputLevelScale.setScale (s);
    outputOverLED.setScale (s);
    playheadProgressBar.setScale (s);
    playheadTooltip.setScale (s);

    sineToGeometryDisplay.setScale (s);
    sineToGeometryGraph.setScale (s);

    turntable.setScale (s, false);
    markerPanel.setScale (s);
    // Both pop-up panels follow the UI scale, their rows with them.
    simpleConfigPanel.setScale (s);
    defectsPanel.setScale (s);
    inspectionPage.setScale (s);
    meterBackground.setScale (s);
}

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::resized()
{
    VeltmoorEditor::resized();
    // The pages take what the toolbar leaves. The limit keeps the height from going negative in a
    // window shorter than the toolbar.
    const auto content = juce::Rectangle<int> (0, toolbarHeight, getWidth(), juce::jmax (0, getHeight() - toolbarHeight));
    for (auto* page : std::initializer_list<juce::Component*> { &background, &mainPage, &inspectionPage })
        page->setBounds (content);

    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    // Placed before the sections because layoutMeterPanel() divides up its width and
    // layoutMonitorColumn() starts from its right edge.
    meterBackground.setBounds (r (617), r (256), r (378), r (436));

    // The order of these calls matters: layoutDiscHeader() reads the progress bar placed by
    // layoutTimelineArea(), and layoutPanels() hangs the pop-ups from the buttons placed by
    // layoutLatheSection().
    layoutToolbarRow();
    layoutSideButtons();
    playheadCaption.setBounds (r (18), r (79), r (140), r (29));
    // The two sync buttons share one pixel at 100 %: this one covers 116 to 166 and the next
    // starts at 165.
    dawSyncButton.setBounds (r (18) + r (104) - r (6), r (79), r (50), r (34));
    manualSyncButton.setBounds (r (18) + r (104) + r (49) - r (6), r (79), r (60), r (34));
    layoutTimelineArea();
    layoutDiscHeader();
    layoutPreprocessorSection();
    layoutLatheSection();
    layoutMeterPanel();
    layoutMonitorColumn();
    layoutPanels();
    layoutSliderTextBoxes();
}

void VmrGravoraVeAudioProcessorEditor::layoutToolbarRow()
{
    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    // Measured back from the help button: at 100 % the two 80 wide buttons and the pixel between
    // them take 161 of the 173, which leaves 12 before the help button.
    qualityButton.setBounds (helpButton.getX() - r (173), r (3), r (80), r (21));
    metricImperialButton.setBounds (qualityButton.getRight() + r (1), r (3), r (80), r (21));
    resetButton.setBounds (toolbarRightControlsX(), r (3), r (48), r (21));
}

// The reset button leads the product's buttons in the toolbar row; the shell lays out the
// help button first, so this holds before the row itself is laid out.
int VmrGravoraVeAudioProcessorEditor::toolbarRightControlsX() const
{
    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    // At 100 % this is 231 left of the help button. The reset button is 48 wide, so 10 remain
    // between it and the quality button.
    return helpButton.getX() - r (173) - r (58);
}

// The layout has room for two sides; a larger count (from an old or foreign state)
// still shows only those two.
void VmrGravoraVeAudioProcessorEditor::layoutSideButtons()
{
    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    juce::TextButton* sideButtons[] = { &discSideButton, &discSideButtonB };
    // With no sides the add and delete buttons move into the first slot. A side button past the
    // count is not moved here.
    const int n = juce::jlimit (0, 2, lastSideCount);

    for (int i = 0; i < n; ++i)
        sideButtons[i]->setBounds (r (270) + i * r (27), r (14), r (28), r (48));

    // The step of 27 is one less than the button width, so neighbours share an edge pixel at 100
    // %. Two sides put this at 270 + 54 = 324.
    const int x = r (270) + n * r (27);
    // Add and delete share one slot, one above the other. At 100 % they cover 14 to 40 and 35 to
    // 61; the halves are whole-number divisions, so at 125 % r (42) / 2 is 53 / 2 = 26.
    addDiscSideButton.setBounds (x, r (14), r (28), r (48) / 2 + r (2));
    deleteDiscSideButton.setBounds (x, r (14) + r (42) / 2, r (28), r (48) / 2 + r (2));
}

void VmrGravoraVeAudioProcessorEditor::layoutTimelineArea()
{
    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    const int top = r (79) + r (29) + r (16);
    // How far left of the bar's end the duration label starts. At 100 % the bar ends at 528: in
    // time setup the label covers 432 to 532, otherwise 382 to 482, which leaves 50 pixels for the
    // setup button beside it.
    const int k = discTimeSetupOpen ? r (100) : r (150);

    auto& bar = playheadProgressBar;
    bar.setBounds (r (18), top, r (510), r (14));
    // Reaches 10 pixels past the bar on either side and, at 100 %, ends 2 pixels below the bar's
    // top edge.
    playheadTooltip.setBounds (r (18) - r (10), top - r (76), r (530), r (78));
    // The slider surrounds the bar evenly, 4 pixels at the sides and 3 above and below. The margin
    // is rounded first and then doubled: at 150 % 2 * r (3) is 10, while r (6) would be 9 and
    // leave the bar off centre.
    fixedPositionSlider.setBounds (bar.getX() - r (4), bar.getY() - r (3), juce::jmax (0, bar.getWidth() + 2 * r (4)),
                                   juce::jmax (0, bar.getHeight() + 2 * r (3)));
    // This value and the next share one rectangle, as alternatives for manual and DAW sync.
    fixedPositionValue.setBounds (r (18) - r (4), top + r (16), r (100), r (29));
    discPositionValue.setBounds (r (18) - r (4), top + r (16), r (100), r (29));
    discPositionDiameterLabel.setBounds (r (18), top + r (36), r (120), r (29));
    discDurationLabel.setBounds (bar.getRight() + r (4) - k, top + r (16), r (100), r (29));
    discDurationDiameterLabel.setBounds (bar.getRight() - r (120), top + r (36), r (120), r (29));
    discTimeSetup.setBounds (discDurationLabel.getRight(), discDurationLabel.getY() + r (4), r (50), r (26));

    // In time setup the start and end values stand where the position and duration stood, so those
    // two must already have their bounds. The set buttons and captions then follow from the
    // copies.
    discStartValue.setBounds (discPositionValue.getBounds());
    const auto start = discStartValue.getBounds();
    discStartCaption.setBounds (start.getX() + r (4), start.getY() + r (20), start.getWidth(), start.getHeight());
    discStartSetButton.setBounds (start.getRight() - r (4), start.getY() + r (4), r (50), r (26));

    discEndValue.setBounds (discDurationLabel.getBounds());
    const auto end = discEndValue.getBounds();
    discEndCaption.setBounds (end.getX() + r (-4), end.getY() + r (20), end.getWidth(), end.getHeight());
    discEndSetButton.setBounds (end.getX() - r (38), end.getY() + r (4), r (50), r (26));
    // Sits under the end's set button in the same column, overlapping it by 4 pixels at 100 %.
    discTimeConfirm.setBounds (end.getX() - r (38), end.getY() + r (26), r (50), r (26));

    positionValue.setBounds (r (210), end.getY(), r (100), r (29));
    positionCaption.setBounds (onTopOf (positionValue, r (20)));
    // Two short lines left of "Ok", after the position's caption.
    discTimeNote.setBounds (positionValue.getRight(), discTimeConfirm.getY() - r (5),
                            discTimeConfirm.getX() - r (2) - positionValue.getRight(),
                            discTimeConfirm.getHeight() + r (10));

    // The height comes from the start value, but the horizontal place is fixed: at 100 % the edit
    // button covers 170 to 300 and the add button 298 to 326.
    editMarkerButton.setBounds (r (170), start.getY() + r (4), r (130), r (26));
    addMarkerButton.setBounds (r (170) + r (128), start.getY() + r (4), r (28), r (26));

    // The marker list sizes itself by its own scale and rows.
    const float p = markerPanel.scale;
    // The cast cuts towards zero, which equals rounding with floor as long as the lengths are not
    // negative.
    const auto panelLength = [p] (float n) { return (int) (n * p + 0.5f); };
    // Set before the panel's height is worked out, which reads it back.
    markerPanel.listContent.rowHeight = panelLength (30);
    const int rows = (int) markerPanel.listContent.markerTimes.size();
    // The list grows with its markers up to 255, that is eight and a half rows, plus 38 for the
    // rest of the panel. At 100 % three markers give 90 + 38 = 128 and ten give 255 + 38 = 293.
    // The count is read here, so adding or removing a marker needs a new layout to change the
    // height.
    markerPanel.setBounds (editMarkerButton.getX() - r (2), editMarkerButton.getBottom() - r (4), panelLength (260),
                           juce::jmin (panelLength (255), rows * markerPanel.listContent.rowHeight) + panelLength (38));

    const auto edit = editMarkerButton.getBounds(), add = addMarkerButton.getBounds();
    // An empty rectangle is left out, since getUnion() would count its position. At 100 % the
    // countdown label gets the 156 pixels from 170 to 326, 20 lower than the buttons.
    const auto markers = edit.isEmpty() ? add : add.isEmpty() ? edit : edit.getUnion (add);
    markerCountdownLabel.setBounds (markers.translated (0, r (20)));
}

void VmrGravoraVeAudioProcessorEditor::layoutDiscHeader()
{
    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    // The labels are 29 high but stand closer than that: at 100 % the caption starts at 8, the
    // value at 28 and the distance at 47, so their boxes overlap and the lines of text move
    // together.
    discCapacityCaption.setBounds (r (558), r (14) - r (6), r (110), r (29));
    discCapacityValueLabel.setBounds (r (558), r (14) + r (29) - r (15), r (110), r (29));
    discCapacityDistanceLabel.setBounds (r (558), r (14) + r (29) + r (4), r (110), r (29));
    discConsumptionCaption.setBounds (r (660), r (14) - r (6), r (90), r (29));
    discConsumptionValue.setBounds (r (660), r (14) + r (29) - r (15), r (90), r (29));
    turntable.setBounds (r (586), r (90), r (449), r (101));
    // These two buttons are held by the right edge of the main page, whose bounds must be set by
    // now. Together they take 152 + 128 = 280 of the 293, leaving 13 at the edge.
    microscopeButton.setBounds (mainPage.getWidth() - r (293), r (14), r (152), r (48));
    coarseModelButton.setBounds (microscopeButton.getRight(), r (14), r (128), r (48));
    modelProgressBar.setBounds (coarseModelButton.getX() + r (4), coarseModelButton.getBottom(),
                                coarseModelButton.getWidth() - r (8), r (2));
    discTypeCaption.setBounds (r (28) + r (296), r (79), r (104), r (29));
    // Both combos hang from the bar's right end: at 100 % they cover 412 to 458 and 460 to 524.
    discDiameterCombo.setBounds (playheadProgressBar.getRight() - r (116), r (79), r (46), r (29));
    discRPMCombo.setBounds (playheadProgressBar.getRight() - r (68), r (79), r (64), r (29));
    previewBufferLabel.setBounds (r (503), r (616), r (100), r (40));
}

void VmrGravoraVeAudioProcessorEditor::layoutPreprocessorSection()
{
    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    // Summed from rounded parts just as the columns are, so that the bar ends with the third
    // column at any scale. At 150 % this gives 3 * 216 + 2 * 17 = 682, where a single r (454)
    // would give 681.
    const int columnsWidth = 3 * r (144) + 2 * r (11);
    preprocessorActiveButton.setBounds (r (15), r (218), columnsWidth + r (4), r (34));

    struct Column
    {
        juce::TextButton& active;
        RotaryVUSlider2& knob;
        ComboSlider& slope;
    };
    // The rows run from left to right on screen, at x 15, 170 and 325 at 100 %. Reordering them
    // swaps the columns.
    const Column columns[] = { { excursionHPFActiveButton, excursionHPFreqSlider, excursionSlopeCombo },
                               { ellipticalHPFActiveButton, ellipticalHPFreqSlider, ellipticalSlopeCombo },
                               { velocityLPFActiveButton, velocityLPFreqSlider, velocitySlopeCombo } };
    for (int c = 0; c < 3; ++c)
    {
        const int x = r (15) + c * r (144) + c * r (11);
        columns[c].active.setBounds (x, r (262), r (144) + r (4), r (34));
        columns[c].knob.setBounds (x + r (14) + r (8), r (262) + r (27) + r (10) + r (2), r (98), r (98));
        // Centred under the knob, 8 in from either side, and starting 2 pixels above its lower
        // edge.
        columns[c].slope.setBounds (columns[c].knob.getX() + r (8), r (262) + r (27) + r (10) + r (98), r (98) - r (16),
                                    r (25));
    }

    // The graph and the display end on the same line at 100 %, 430 + 230 = 464 + 196 = 660.
    // Changing the top of one means changing its height as well.
    sineToGeometryGraph.setBounds (r (15) - r (4), r (430), columnsWidth + r (23), r (230));
    sineToGeometryDisplay.setBounds (r (15) - r (4), r (464), columnsWidth + r (3), r (196));
    // The section's title heads its switch bar, left of the switch's own text and on the
    // same middle line: the label centres its text between one-pixel borders.
    const auto& bar = preprocessorActiveButton;
    const auto band = LookAndFeelCustom::buttonTextArea (bar.getWidth(), bar.getHeight(), uiScale, false);
    preprocessorTitle.setBounds (bar.getX() + r (10), bar.getY() + band.getY() - 1, r (150), band.getHeight() + 2);
}

void VmrGravoraVeAudioProcessorEditor::layoutLatheSection()
{
    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    // The reference height of this section, 284 at 100 %. The trim and LED row is measured up from
    // it and the dials down, so changing it moves the whole column below the switch bar.
    const int a = r (218) + r (29) + r (12) + r (25);

    latheActiveButton.setBounds (r (617) + r (12), r (218), r (362) - r (30), r (34));
    latheModelButton.setBounds (latheActiveButton.getRight() - r (2), r (218), r (32), r (34));
    inputTrimCaption.setBounds (r (496) + r (5), a - r (63), r (40), r (25));
    inputTrimSlider.setBounds (r (496) + r (29), a - r (62), r (54), r (25));
    outputOverLED.setBounds (r (496) + r (81), a - r (62), r (26), r (26));
    // The LED's caption stands under it, in two short lines.
    outputOverCaption.setBounds (r (496) + r (72), a - r (37), r (46), r (34));
    // Ends 4 pixels above the gain dial: 284 + 24 - 4 - 27 = 277 at 100 %, with the dial at 308.
    discCutTitle.setBounds (r (496), a + r (24) - r (4) - r (27), r (110), r (27));
    latheGainSlider.setBounds (r (496), a + r (24), r (110), r (110));
    // The stereo dial is 18 narrower than the gain dial and set in by 9, so both share a middle
    // line. It and its meter hang from the dial above, so a taller gain dial pushes both down.
    latheStereoSlider.setBounds (latheGainSlider.getX() + r (9), latheGainSlider.getBottom() + r (16), r (92), r (92));
    latheStereoMeter.setBounds (latheGainSlider.getX() - r (2), latheStereoSlider.getBottom() + r (4),
                                latheGainSlider.getWidth() + r (6), r (50));

    const auto& stereo = lathemeters::stereo();
    latheStereoMeter.setTicks (stereo.minorTicks, stereo.majorTicks, stereo.labelPositions, stereo.labels);
}

void VmrGravoraVeAudioProcessorEditor::layoutMeterPanel()
{
    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    // Positions in this method count from the meter panel's own corner, not from the page.
    const int panel = meterBackground.getWidth();
    // The three bars and the two gaps between them, less 4: 20 + 276 - 4 = 292 at 100 %.
    const int levelHeight = 2 * r (10) + 3 * r (92) - r (4);

    outputLevelScale.setBounds (panel - r (100), 0, r (36), levelHeight);
    outputLevelMeter.setBounds (panel - r (100) + r (40), 0, r (52), levelHeight);

    const int barWidth = panel - r (18) - r (68) - r (2) - r (4);
    latheMeterPitch.setBounds (r (2), 0, barWidth, r (92));
    latheMeterWidth.setBounds (r (2), latheMeterPitch.getBottom() + r (10), barWidth, r (92));
    latheMeterVelocity.setBounds (r (2), latheMeterWidth.getBottom() + r (10), barWidth, r (92));

    const int y0 = latheMeterVelocity.getBottom() + r (8);
    // Four equal columns after the margins and gaps: (378 - 16 - 16) / 4 = 86 at 100 %, the
    // division dropping a remainder. Half boxes are (94 - 4) / 2 = 45 high, so two of them and
    // their gap match the tall box.
    const int bw = (panel - 4 * r (4) - r (16)) / 4, bh = r (94), hh = (bh - r (4)) / 2;
    const int lowerRow = y0 + hh + r (4);
    latheMeterBoxTemp.setBounds (r (14), y0, bw, bh);
    latheMeterBoxCurrentL.setBounds (latheMeterBoxTemp.getRight() + r (4), y0, bw, hh);
    latheMeterBoxCurrentR.setBounds (latheMeterBoxCurrentL.getX(), lowerRow, bw, hh);
    latheMeterBoxTHD.setBounds (latheMeterBoxCurrentL.getRight() + r (4), y0, bw, hh);
    latheMeterBoxSNR.setBounds (latheMeterBoxTHD.getX(), lowerRow, bw, hh);
    outputMeterA.setBounds (latheMeterBoxTHD.getRight() + r (4), y0, bw, hh);
    outputMeterB.setBounds (outputMeterA.getX(), lowerRow, bw, hh);
    // Spans the whole row of boxes from the first column to just past the last, 14 to 374 at 100
    // %.
    breakerIndicator.setBounds (r (14), y0, outputMeterA.getRight() + r (4) - r (14), bh);

    // Must follow the setBounds() calls above, since the views are laid out again within the
    // bounds they have.
    setInsets (outputLevelScale, 10.0f, 10.0f, uiScale);
    setInsets (outputLevelMeter, 10.0f, 8.0f, uiScale);
    outputLevelMeter.innerWidth = 10;
    outputLevelMeter.outerWidth = 12;
}

void VmrGravoraVeAudioProcessorEditor::layoutMonitorColumn()
{
    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    const int m = meterBackground.getRight() + 2 * r (12);
    const int w = r (60), h = r (34);
    // Steps by 27 plus the gap from the top of c, not from its bottom. The buttons are 34 high, so
    // with a gap of 2 the next one starts 29 lower and overlaps by 5. As each place is read from
    // the control before, the calls below must stay in this order.
    const auto below = [&r] (const juce::Component& c, float gap) { return c.getY() + r (27) + r (gap); };

    monitorTitle.setBounds (m - r (10), r (219), r (80), r (27));
    bypassButton.setBounds (m, r (236) + r (27) - r (5), w, h);
    monitorLatheCaption.setBounds (m, below (bypassButton, 2), w, h);
    monitorAButton.setBounds (m, monitorLatheCaption.getY() + r (27), w, h);
    monitorBButton.setBounds (m, below (monitorAButton, 2), w, h);
    pickupActiveButton.setBounds (m, below (monitorBButton, 2), w, h);
    pickupType.setBounds (m + r (2), below (pickupActiveButton, 4), r (54), r (27));
    pickupDeltaButton.setBounds (m, below (pickupType, 2), w, h);
    defectsActiveButton.setBounds (m, below (pickupDeltaButton, 16), w, h);
    defectsEditButton.setBounds (m, below (defectsActiveButton, 2), w, h);
}

void VmrGravoraVeAudioProcessorEditor::layoutPanels()
{
    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    // A 200 column for captions, a 100 column for controls and four margins of 10: 340 at 100 %.
    const int panelWidth = r (100) + r (200) + 4 * r (10);
    const int row = r (4) + r (27);
    // Each panel's height is scaled as one length: summing a dozen rounded rows and gaps
    // made the defects panel cover the titles of the box meters under it at 125 and 150 %.
    simpleConfigPanel.setBounds (latheModelButton.getRight() - panelWidth, latheModelButton.getBottom(), panelWidth,
                                 r (2 * 16 + 2 * 10 + 3 * (4 + 27)));
    // Heights at 100 % are 145 for the small panel and 70 + 248 = 318 here. At 125 % the single
    // rounding gives 398, where the rounded parts would add up to 403. Both panels end at x 991 at
    // 100 %.
    defectsPanel.setBounds (r (514) + r (477) - panelWidth, latheActiveButton.getBottom(), panelWidth,
                            r (7 * 10 + 8 * (4 + 27)));

    // index counts the rows above and gaps the extra spaces of 10 among them, so rows with equal
    // gaps stand close together as a group. The places are relative to the panel. The last row,
    // with index 6 and 4 gaps, starts at 50 + 186 + 40 = 276.
    const auto place = [&] (juce::Component& caption, std::initializer_list<juce::Component*> controls, int index, int gaps)
    {
        const int y = r (50) + index * row + gaps * r (10);
        caption.setBounds (r (3) + r (10), y, r (200) - r (3), r (27));
        for (auto* control : controls)
            control->setBounds (2 * r (10) + r (200), y, r (100), r (27));
    };
    place (grooveWidthCaption, { &grooveWidthCombo }, 0, 0);
    place (pitchModeCaption, { &pitchModeCombo }, 1, 1);
    // The slider and the auto label get the same rectangle and so take turns in one place.
    place (trackingAngleButton, { &trackingAngleSlider, &trackingAngleAutoLabel }, 0, 0);
    place (wearButton, { &wearSlider }, 1, 1);
    place (dustButton, { &dustSlider }, 2, 2);
    // Crackle and click keep the gap count of dust, which groups them under it at 132, 163 and
    // 194.
    place (dustCrackleCaption, { &dustCrackleSlider }, 3, 2);
    place (dustClickCaption, { &dustClickSlider }, 4, 2);
    place (noiseButton, { &noiseSlider }, 5, 3);
    place (riaaDecoderCaption, { &riaaDecoderCombo }, 6, 4);
}

void VmrGravoraVeAudioProcessorEditor::layoutSliderTextBoxes()
{
    const auto r = [s = uiScale] (float n) { return UIScale::scaled (n, s); };
    using S = juce::Slider;
    // Box widths are written at 100 % like the other lengths. For the slider with NoTextBox the
    // width has no visible effect.
    const struct
    {
        S& slider;
        S::TextEntryBoxPosition position;
        float width;
    } boxes[] = { { dustCrackleSlider, S::TextBoxAbove, 100 }, { dustClickSlider, S::TextBoxAbove, 100 },
                  { noiseSlider, S::TextBoxAbove, 100 },        { trackingAngleSlider, S::TextBoxAbove, 100 },
                  { ellipticalHPFreqSlider, S::TextBoxBelow, 70 }, { inputTrimSlider, S::TextBoxAbove, 60 },
                  { excursionHPFreqSlider, S::TextBoxBelow, 70 }, { velocityLPFreqSlider, S::TextBoxBelow, 70 },
                  { latheGainSlider, S::TextBoxBelow, 80 },      { latheStereoSlider, S::TextBoxBelow, 70 },
                  { fixedPositionSlider, S::NoTextBox, 70 },      { wearSlider, S::TextBoxAbove, 60 },
                  { dustSlider, S::TextBoxAbove, 60 } };
    // Repeated on every layout so that the boxes follow the scale. The false means not read-only,
    // so values can be typed in.
    for (const auto& box : boxes)
        box.slider.setTextBoxStyle (box.position, false, r (box.width), r (25));
}
