/*
 * Collects the rectangles over which the editor offers help and hands them to the help overlay,
 * each with a text key and a side number. collectHelpRegions() reads the present layout and state
 * (open page, visible pop-up panels, toggles) without changing anything, and registerHelpRegions()
 * passes the result on. The areas are a snapshot in editor coordinates, so they have to be
 * collected again after a resize, a page change or a toggle that the list depends on. List order
 * matters because areas overlap: a pop-up panel, for example, is listed ahead of the controls it
 * covers.
 */
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"

#include "framework/editor/DynamicHelpOverlay.h"

#include <cmath>

namespace
{
// Visible together with every parent up to the editor (a window is not needed).
bool visibleWithin (const juce::Component& c, const juce::Component& top)
{
    // The walk stops at top without testing it, so the editor's own visibility has no say. A
    // component that is not below top is tested up to its last parent.
    for (auto* p = &c; p != nullptr && p != &top; p = p->getParentComponent())
        if (! p->isVisible())
            return false;
    return true;
}

// The smallest rectangle holding every non-empty area.
juce::Rectangle<int> unionOf (std::initializer_list<juce::Rectangle<int>> areas)
{
    // Empty areas are skipped because getUnion() counts the position of an empty rectangle too: a
    // control without a size, still at 0, 0, would stretch the region to its parent's corner. If
    // all areas are empty, so is the result.
    juce::Rectangle<int> result;
    for (auto a : areas)
        if (a.getWidth() > 0 && a.getHeight() > 0)
            result = result.isEmpty() ? a : result.getUnion (a);
    return result;
}

int r (float v)
{
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. Without floor, the cast would
    // cut towards zero and turn -2.7 into -2 instead of -3.
    return (int) std::floor (v + 0.5f);
}
} // namespace

void VmrGravoraVeAudioProcessorEditor::registerHelpRegions (AbstractOverlay& overlay)
{
    // The shell empties its list and adds the toolbar's regions; the product's follow,
    // so that the toolbar keeps its tips over anything below it.
    VeltmoorEditor::registerHelpRegions (overlay);
    // Another kind of overlay ends up with just what the shell's call gave it.
    auto* help = dynamic_cast<DynamicHelpOverlay*> (&overlay);
    if (help == nullptr)
        return;
    // The list order is kept, so the precedence chosen in collectHelpRegions() reaches the overlay
    // unchanged.
    for (const auto& region : collectHelpRegions())
        help->addHelpRegion (region.area, region.key, region.side);
}

std::vector<ProductHelpRegion> VmrGravoraVeAudioProcessorEditor::collectHelpRegions() const
{
    std::vector<ProductHelpRegion> regions;
    // Nothing is filtered here: a control without a size yields an empty area that is still
    // listed.
    const auto add = [&regions] (juce::Rectangle<int> area, const char* key, int side) {
        regions.push_back ({ area, key, side });
    };
    // Bounds moved by every container between the control and the editor.
    const auto at = [this] (const juce::Component& c) { return getLocalArea (&c, c.getLocalBounds()); };
    // One row of a table for addOwn(). The area is worked out during that call, so the control
    // pointer is not kept afterwards.
    struct Own
    {
        const juce::Component* control;
        const char* key;
        int side;
    };
    const auto addOwn = [&] (std::initializer_list<Own> rows) {
        for (auto& row : rows)
            add (at (*row.control), row.key, row.side);
    };
    // These names, and inPanel() with its unused panel argument, all do the same conversion and
    // merely tell the reader where a control belongs. A control moved to another container still
    // gets the right area, since getLocalArea() follows its actual parents.
    const auto& page = at;
    const auto& main = at;
    const auto& meter = at;
    const auto inPanel = [&at] (const ModelConfigPanel&, const juce::Component& c) { return at (c); };
    const float s = uiScale;
    // The help area of a pop-up is not the panel's own rectangle. At 100 % it starts 20 + 40 = 60
    // pixels left of the panel and is 40 wider, so its right edge lies 20 inside the panel's; with
    // grows set it also reaches 60 further down. At 125 % the shift to the left is 25 + 50 = 75.
    const auto panelArea = [&] (const ModelConfigPanel& panel, bool grows) {
        const auto b = main (panel);
        // floor (0.5 - 40 s) is -40 s already rounded, which is why it is added and not
        // subtracted.
        const auto left = b.getX() - r (20 * s) + (int) std::floor (0.5f - 40 * s);
        const auto width = juce::jmax (0, b.getWidth() + 2 * r (20 * s));
        const auto height = grows ? juce::jmax (0, b.getHeight() + 2 * r (30 * s)) : juce::jmax (0, b.getHeight());
        return juce::Rectangle<int> (left, b.getY(), width, height);
    };

    // getBounds() is relative to the parent, so these two rely on being direct children of the
    // editor. A control inside a page has to go through at().
    add (qualityButton.getBounds(), "qualityButton", 0);
    add (metricImperialButton.getBounds(), "metricImperialButton", 0);

    const auto& ip = inspectionPage;
    if (visibleWithin (ip, *this))
    {
        addOwn ({
            { &ip.excursionButton, "excursionButton", 2 },
            { &ip.widthButton, "widthButton", 2 },
            { &ip.velocityButton, "velocityButton", 2 },
            { &ip.landButton, "landButton", 2 },
        });
        // The waveform and the microscope view carry different keys in the two modes, so a mode
        // change calls for a fresh list even when nothing has moved.
        if (ip.grooveMode)
        {
            addOwn ({
                { &ip.wireframeButton, "wireframeButton", 3 },
                { &ip.meshQualityCombo, "meshQualityCombo", 3 },
                { &ip.lightAngleSlider, "lightAngleSlider", 3 },
                { &ip.lightIllustration, "lightIllustration", 3 },
                { &ip.cutterIllustration, "cutterIllustration", 0 },
                { &ip.waveform, "waveformGroove", 0 },
                { &ip.statsPanelHolder, "microscopeInfoArea", 0 },
                { &ip.microscope, "microscopeView", 1 },
            });
        }
        else
        {
            add (page (ip.coarseModelRefreshButton), "coarseModelRefreshButton", 0);
            add (page (ip.waveform), "waveformCoarse", 0);
            add (unionOf ({ page (ip.statsPanelHolder), page (ip.histogram) }), "discStatsInfoArea", 0);
            add (page (ip.microscope), "discStatsView", 1);
            add (page (ip.discSideCombo), "discSideButton", 0);
            // thresholds and sliders are matched by index: a new entry must take the same place in
            // both, and the loop's count must grow with them.
            const std::array<std::pair<const juce::Button*, const char*>, 4> thresholds { {
                { &ip.excursionButton, "excursionThresholdSlider" },
                { &ip.widthButton, "widthThresholdSlider" },
                { &ip.velocityButton, "velocityThresholdSlider" },
                { &ip.landButton, "landThresholdSlider" } } };
            const std::array<const BetterSlider*, 4> sliders { &excursionThresholdSlider, &widthThresholdSlider,
                                                               &velocityThresholdSlider, &landThresholdSlider };
            // A threshold has a region while its button is on. The two labels are part of all four
            // areas, so with several buttons on the areas overlap and the earlier table entry
            // comes first.
            for (size_t i = 0; i < 4; ++i)
                if (thresholds[i].first->getToggleState())
                    add (unionOf ({ page (ip.heatmapLabel), page (ip.greaterThanLabel), page (*sliders[i]) }),
                         thresholds[i].second, 0);
        }
        add (unionOf ({ page (ip.viewZoomDiscButton), page (ip.viewZoomThreeButton), page (ip.viewZoomOneButton) }),
             "viewZoomButton", 3);
        add (unionOf ({ page (ip.viewAngle10Button), page (ip.viewAngle15Button), page (ip.viewAngle90Button) }),
             "viewAngleButton", 3);
        add (page (ip.viewZoomSlider), "viewZoomSlider", 3);
        add (page (ip.camAngleSlider), "camAngleSlider", 3);
        add (unionOf ({ page (ip.zoomModeButton), page (ip.dollyModeButton) }), "perspectiveButtons", 3);
        addOwn ({
            { &ip.grooveStepLeftButton, "jumpToPrevGrooveButton", 2 },
            { &ip.grooveStepRightButton, "jumpToNextGrooveButton", 2 },
            { &ip.jumpToStartButton, "jumpToStartButton", 2 },
            { &ip.jumpToEndButton, "jumpToEndButton", 2 },
            { &ip.playheadReadCoarseButton, "playheadReadCoarseButton", 2 },
            { &ip.playheadWriteCoarseButton, "playheadWriteCoarseButton", 2 },
            { &ip.playheadReadGrooveButton, "playheadReadGrooveButton", 2 },
            { &ip.playheadWriteGrooveButton, "playheadWriteGrooveButton", 2 },
            { &ip.waveformZoomSlider, "waveformZoomSlider", 2 },
            { &ip.markerCombo, "markerCombo", 0 },
            { &ip.backToLatheButton, "microscopeCloseButton", 0 },
        });
        // Leaving here keeps the main page out of the list. Both pages fill the same rectangle, so
        // its areas would lie among those of the inspection page.
        return regions;
    }

    // At 100 % both pop-ups open at 651, 252, over the meter panel that starts at 617, 256, so
    // they are listed before the meters. Within a pop-up the rows come before the area of the
    // whole panel, which would otherwise take their place.
    if (visibleWithin (simpleConfigPanel, *this))
    {
        const auto& p = simpleConfigPanel;
        add (unionOf ({ inPanel (p, grooveWidthCaption), inPanel (p, grooveWidthCombo) }), "grooveWidthPreset", 3);
        add (unionOf ({ inPanel (p, pitchModeCaption), inPanel (p, pitchModeCombo) }), "pitchModePreset", 3);
        add (panelArea (p, true), "simpleConfigPanel", 3);
    }
    if (visibleWithin (defectsPanel, *this))
    {
        const auto& p = defectsPanel;
        add (unionOf ({ inPanel (p, trackingAngleButton), inPanel (p, trackingAngleSlider) }), "trackingAngle", 3);
        add (unionOf ({ inPanel (p, wearButton), inPanel (p, wearSlider) }), "wear", 3);
        add (unionOf ({ inPanel (p, dustButton), inPanel (p, dustSlider) }), "dust", 3);
        add (unionOf ({ inPanel (p, dustCrackleCaption), inPanel (p, dustCrackleSlider) }), "dustCrackle", 3);
        add (unionOf ({ inPanel (p, dustClickCaption), inPanel (p, dustClickSlider) }), "dustClick", 3);
        add (unionOf ({ inPanel (p, noiseButton), inPanel (p, noiseSlider) }), "noise", 3);
        add (unionOf ({ inPanel (p, riaaDecoderCaption), inPanel (p, riaaDecoderCombo) }), "riaaDecoder", 3);
        add (panelArea (p, false), "defectsPanel", 3);
    }
    // This asks for the caption's own flag, not its parents', and takes the value label to follow
    // it.
    if (discConsumptionCaption.isVisible())
        add (unionOf ({ main (discConsumptionCaption), main (discConsumptionValue) }), "discConsumptionLabel", 0);
    if (discCapacityCaption.isVisible())
    {
        add (unionOf ({ main (discCapacityCaption), main (discCapacityValueLabel) }), "discCapacityLabel", 0);
        add (main (discCapacityValueLabel), "discCapacityValueLabel", 0);
    }

    add (main (previewBufferLabel), "previewBufferLabel", 0);
    add (main (bypassButton), "bypassButton", 3);
    add (mapRectangle(), "modelProgressBar", 0);
    addOwn ({
        { &discDiameterCombo, "discDiameterCombo", 0 },
        { &discRPMCombo, "discRPMCombo", 0 },
        { &discSideButton, "discSideButton", 0 },
        { &addDiscSideButton, "addDiscSideButton", 3 },
        { &deleteDiscSideButton, "deleteDiscSideButton", 3 },
        { &dawSyncButton, "dawSyncButton", 2 },
        { &manualSyncButton, "manualSyncButton", 2 },
        { &microscopeButton, "microscopeButton", 0 },
        { &coarseModelButton, "coarseModelButton", 0 },
    });

    // The sync button decides what the timeline strip holds: the progress bar with markers or time
    // setup, or else the fixed position slider, which is laid out around the same bar.
    if (dawSyncButton.getToggleState())
    {
        add (main (playheadProgressBar), "playheadProgressBar", 0);
        if (discTimeSetupOpen)
        {
            // Listed before the disc end, whose union covers most of it: at 100 % that spans 394
            // to 532 by 140 to 189, and this button 394 to 444 by 166 to 192.
            add (main (discTimeConfirm), "discTimeConfirm", 0);
            add (unionOf ({ main (discStartCaption), main (discStartValue), main (discStartSetButton) }), "discStart", 0);
            add (unionOf ({ main (discEndCaption), main (discEndValue), main (discEndSetButton) }), "discEnd", 0);
            add (unionOf ({ main (positionCaption), main (positionValue) }), "positionLabel", 0);
        }
        else
        {
            // The marker buttons must precede the position union below. That one joins two values
            // lying apart, at 14 and 210, so at 100 % it spans 14 to 310 and includes the edit
            // button at 170 to 300.
            add (main (editMarkerButton), "editMarkerButton", 0);
            add (main (addMarkerButton), "addMarkerButton", 0);
            add (unionOf ({ main (positionValue), main (discPositionValue) }), "discPositionLabel", 0);
            addOwn ({
                { &discPositionDiameterLabel, "discPositionDiameterLabel", 0 },
                { &discDurationDiameterLabel, "discDurationDiameterLabel", 0 },
                { &discDurationLabel, "discDurationLabel", 0 },
                { &discTimeSetup, "discTimeSetup", 0 },
            });
        }
    }
    else
    {
        add (unionOf ({ main (fixedPositionValue), main (fixedPositionSlider) }), "fixedPositionSlider", 0);
        add (main (discPositionDiameterLabel), "discPositionDiameterLabel", 0);
    }

    addOwn ({
        { &preprocessorActiveButton, "preprocessorActiveButton", 2 },
        { &ellipticalHPFActiveButton, "ellipticalHPFActiveButton", 2 },
        { &ellipticalHPFreqSlider, "ellipticalHPFreqSlider", 1 },
        { &ellipticalSlopeCombo, "ellipticalSlopeCombo", 1 },
        { &excursionHPFActiveButton, "excursionHPFActiveButton", 2 },
        { &excursionHPFreqSlider, "excursionHPFreqSlider", 1 },
        { &excursionSlopeCombo, "excursionSlopeCombo", 1 },
        { &velocityLPFActiveButton, "velocityLPFActiveButton", 2 },
        { &velocityLPFreqSlider, "velocityLPFreqSlider", 1 },
        { &velocitySlopeCombo, "velocitySlopeCombo", 1 },
        { &latheActiveButton, "latheActiveButton", 0 },
        { &sineToGeometryGraph, "sineToGeometryGraph", 0 },
        { &latheModelButton, "latheModelButton", 0 },
        { &inputTrimSlider, "inputTrimSlider", 2 },
        { &latheGainSlider, "latheGainSlider", 3 },
        { &latheStereoSlider, "latheStereoSlider", 3 },
        { &latheStereoMeter, "latheStereoMeter", 3 },
        { &latheMeterPitch, "latheMeterPitch", 3 },
        { &latheMeterWidth, "latheMeterWidth", 3 },
        { &latheMeterVelocity, "latheMeterVelocity", 3 },
    });
    // At 100 % this union starts at 568 because the caption is wider than the LED, while the trim
    // slider reaches 579. The slider is listed earlier and so keeps the shared strip.
    add (unionOf ({ meter (outputOverCaption), meter (outputOverLED) }), "outputOverLED", 2);
    addOwn ({
        { &latheMeterBoxTemp, "latheMeterBoxTemp", 2 },
        { &latheMeterBoxCurrentL, "latheMeterBoxCurrentL", 2 },
        { &latheMeterBoxCurrentR, "latheMeterBoxCurrentR", 2 },
        { &latheMeterBoxTHD, "latheMeterBoxTHD", 2 },
        { &latheMeterBoxSNR, "latheMeterBoxSNR", 2 },
    });
    // The level views stand above the two box meters, and one rectangle holds all four. At 100 %
    // it starts at 278, two pixels into the THD and SNR boxes, which are listed before it.
    add (unionOf ({ meter (outputMeterA), meter (outputMeterB), meter (outputLevelMeter), meter (outputLevelScale) }),
         "latheOutputMeter", 3);
    addOwn ({
        { &pickupDeltaButton, "pickupDeltaButton", 3 },
        { &defectsActiveButton, "defectsActiveButton", 3 },
        { &defectsEditButton, "defectsEditButton", 3 },
        { &monitorAButton, "monitorAButton", 3 },
        { &monitorBButton, "monitorBButton", 3 },
        { &pickupActiveButton, "pickupActiveButton", 3 },
        { &pickupType, "pickupType", 3 },
    });
    add (resetButton.getBounds(), "resetButton", 2);
    add (main (turntable), "turntable", 2);
    return regions;
}
