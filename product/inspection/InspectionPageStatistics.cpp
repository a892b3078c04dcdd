/*
 * Takes in the data of a groove or a disc side and spreads it over the page: waveform, time axis,
 * zoom and scroll limits, histograms and peak readouts. It also turns the threshold parameters
 * into the colour zones used by the microscope, waveform and histogram marker. setSeriesData()
 * fixes seriesLength and the per-series factors that the legend and marker scale by, while
 * setThreshold() fills a zone and then refreshes whatever shows it. A series is known by its
 * index: excursion, width, velocity, land. Histograms and threshold controls belong to disc mode;
 * groove mode colours the waveform with the neutral zone.
 */
#include "product/inspection/InspectionPage.h"

#include <cmath>

#include "engine/dsp/PeakTracker.h"
#include "product/processor/DiscReportStatistics.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// The distance thresholds are micrometres; the multiplier is held in single precision.
constexpr double micrometre = (double) 1e-6f;
// Half the width of the band around a distance threshold, in metres: a threshold of 50 micrometres
// gives a band from 48.75 to 51.25.
constexpr float transitionHalfWidth = 1.25e-6f;
// The same for velocity, in metres per second: a threshold of 20 cm/s gives 0.19 to 0.21.
constexpr float velocityHalfWidth = 0.01f;

// Adds the series to the thumbnail with unknown (non-finite) values as 0, a slice at a
// time: a copy of the whole series would be tens of megabytes more on a long groove.
void addDrawable (juce::AudioThumbnail& thumbnail, const juce::AudioBuffer<float>& series)
{
    constexpr int sliceLength = 65536;
    const auto total = series.getNumSamples();
    juce::AudioBuffer<float> slice (series.getNumChannels(), std::min (sliceLength, total));
    for (int start = 0; start < total; start += sliceLength)
    {
        // The last slice is shorter: 150000 samples go in as 65536, 65536 and 18928.
        const auto n = std::min (sliceLength, total - start);
        for (int c = 0; c < series.getNumChannels(); ++c)
        {
            const float* from = series.getReadPointer (c, start);
            float* to = slice.getWritePointer (c);
            for (int i = 0; i < n; ++i)
                to[i] = std::isfinite (from[i]) ? from[i] : 0.0f;
        }
        thumbnail.addBlock (start, slice, 0, n);
    }
}
} // namespace

// The length that zoom and scrolling work with. The series can be longer than what has been drawn,
// so the shorter of the two counts, and anything not finite or not positive becomes 0.
double InspectionPage::thumbnailLength() const
{
    const double length = juce::jmin (waveform.thumbnail.getTotalLength(), seriesLength);
    return std::isfinite (length) && length > 0.0 ? length : 0.0;
}

// Replaces the series on display. The length comes before the zoom range, the limits and the
// scroll position, since these are derived from it, and the legend is refreshed after the
// histograms because it uses their factors.
void InspectionPage::setSeriesData (const juce::AudioBuffer<float>& series, double pointsPerSecond, double startSec,
                                    std::optional<double> lengthSec)
{
    seriesStartSec = startSec;

    waveform.thumbnail.clear();
    const bool drawable = pointsPerSecond > 0.0 && std::isfinite (pointsPerSecond) && series.getNumChannels() > 0
                          && series.getNumSamples() > 0;
    if (drawable)
    {
        waveform.thumbnail.reset (series.getNumChannels(), pointsPerSecond, series.getNumSamples());
        addDrawable (waveform.thumbnail, series);
    }
    // A given length wins over the number of samples, so a side can be longer than its data.
    // Without drawable data the length is 0 even if one was given.
    const bool lengthGiven = lengthSec.has_value() && std::isfinite (*lengthSec) && *lengthSec > 0.0;
    const double length = drawable ? (lengthGiven ? *lengthSec : series.getNumSamples() / pointsPerSecond) : 0.0;
    seriesLength = length;

    if (length != playHeadOverlay.length)
    {
        playHeadOverlay.length = length;
        playHeadOverlay.updateLine();
    }

    const double secondsPerRevolution = 60.0 / microscope.rpm;
    lengthLabel.setText ("/  " + formatShortTime (startSec + length), juce::dontSendNotification);
    revolutionCountLabel.setText ("/  " + juce::String ((startSec + length) / secondsPerRevolution, 1), juce::dontSendNotification);

    // At the largest zoom one point spans 20 pixels; a short or empty series, or a waveform
    // not laid out yet, still gets a range the slider can hold.
    const double widest = waveform.getWidth() > 0 ? length * pointsPerSecond / waveform.getWidth() * 20.0 : 0.0;
    // For 100 s at 1000 points per second on 1000 pixels the largest zoom is 100000 / 1000 * 20 =
    // 2000. The small excess over 1 keeps the maximum above the minimum.
    waveformZoomSlider.setRange (1.0, std::isfinite (widest) && widest > 1.0 ? widest : 1.0 + 1e-6, 0.0);
    waveformZoomSlider.setValue (thumbnailZoom, juce::dontSendNotification);

    // The limits go first, since the bar confines its current range to them.
    waveformScrollBar.setRangeLimits (0.0, length, juce::dontSendNotification);
    waveformScrollBar.setCurrentRange (0.0, length, juce::dontSendNotification);

    if (waveform.shownLength != length)
    {
        waveform.shownLength = length;
        waveform.repaint();
    }
    if (waveformRulers.seriesStart != seriesStartSec || waveformRulers.secondsPerRevolution != secondsPerRevolution)
    {
        waveformRulers.seriesStart = seriesStartSec;
        waveformRulers.secondsPerRevolution = secondsPerRevolution;
        waveformRulers.repaint();
    }

    // Keeps the play head in the middle of the window. As the notification comes later,
    // scrollBarMoved() is called directly so that the views match the new data now.
    waveformScrollBar.setCurrentRangeStart (playHeadOverlay.position - length / waveformZoomSlider.getValue() * 0.5,
                                            juce::sendNotificationAsync);
    scrollBarMoved (&waveformScrollBar, waveformScrollBar.getCurrentRangeStart());

    if (grooveMode)
    {
        waveform.channel = -1;
        waveform.zoneGradient = juce::ColourGradient::vertical (MainPalette[17], 0.0f, MainPalette[17], (float) waveform.getHeight());
    }
    else
    {
        // In disc mode each series has a channel of its own, and the selected one is drawn; with
        // none selected it is the first.
        waveform.channel = juce::jmax (0, selectedSeries());
        for (int i = 0; i < 4; ++i)
        {
            computeHistogram (seriesHistograms[(size_t) i], series, i);
            // Read only after computeHistogram() has run for the same series, so that the panel
            // gets the factor belonging to the new data.
            seriesPanel (i).displayFactor = seriesFactor[(size_t) i];
        }
        // New data bring new peaks: the histogram shown scales by the selected series' one.
        if (selectedSeries() >= 0)
            histogram.factor = seriesFactor[(size_t) selectedSeries()];
    }
    updateZoneLegend();

    waveform.halfWave = ! grooveMode;
    waveformRulers.unipolar = ! grooveMode;
    waveform.repaint();
    waveformRulers.repaint();
}

// Reads the diameters from the microscope's groove or coarse model, so that has to hold the new
// data before this is called. The jump times are set in both modes, the peak readouts only in
// groove mode.
void InspectionPage::setStatistics (const PeakTracker& landMin, const PeakTracker& excursionMax, const PeakTracker& widthMin,
                                    const PeakTracker& widthMax, const PeakTracker& velocityMax, double pointsPerSecond)
{
    // Zero stands for unknown, and timerCallback() then shows dots.
    startDiameter = endDiameter = 0.0;
    if (grooveMode)
    {
        const auto& groove = microscope.getGroove();
        // The point count may differ from what the groove holds; the smaller number keeps the last
        // index valid.
        const auto n = juce::jmin ((size_t) microscope.groovePointCount, groove.size());
        if (n > 0)
        {
            startDiameter = 2.0 * groove.pointAt (0).centre;
            endDiameter = 2.0 * groove.pointAt (n - 1).centre;
        }
    }
    else if (const auto& points = microscope.getCoarseModelPoints(); ! points.empty())
    {
        startDiameter = 2.0 * points.front().radius;
        endDiameter = 2.0 * points.back().radius;
    }

    excursionPanel.maxTimes = makeJumpTimes (excursionMax, pointsPerSecond);
    widthPanel.minTimes = makeJumpTimes (widthMin, pointsPerSecond);
    widthPanel.maxTimes = makeJumpTimes (widthMax, pointsPerSecond);
    velocityPanel.maxTimes = makeJumpTimes (velocityMax, pointsPerSecond);
    landPanel.minTimes = makeJumpTimes (landMin, pointsPerSecond);
    // Land keeps just its first place, so its button has nothing to step through.
    if (landPanel.minTimes.size() > 1)
        landPanel.minTimes.resize (1);
    for (auto* panel : { &excursionPanel, &widthPanel, &velocityPanel })
    {
        panel->maxJumpButton.setVisible (! panel->maxTimes.empty());
        panel->repaint();
    }

    if (! grooveMode)
        return;

    // Ties each tracker to its panel and to the maximum or minimum side, so that one loop serves
    // all five readouts.
    struct Readout
    {
        const PeakTracker& tracker;
        StatsPanel& panel;
        bool maximum;
    };
    for (const auto& r : { Readout { excursionMax, excursionPanel, true }, Readout { widthMin, widthPanel, false },
                           Readout { widthMax, widthPanel, true }, Readout { velocityMax, velocityPanel, true },
                           Readout { landMin, landPanel, false } })
    {
        auto& value = r.maximum ? r.panel.maxValue : r.panel.minValue;
        auto& set = r.maximum ? r.panel.maxSet : r.panel.minSet;
        // Only the first entry of a tracker is shown as the value. If it is empty no peak was
        // found: the readout gets dots, loses its jump button, and the panel is laid out again.
        if (! r.tracker[0].isEmpty())
        {
            value = (float) r.tracker[0].value;
            set = true;
            r.maximum ? r.panel.refreshMaxReadout() : r.panel.refreshMinReadout();
        }
        else
        {
            (r.maximum ? r.panel.maxValueLabel : r.panel.minValueLabel).setText ("...", juce::dontSendNotification);
            set = false;
            (r.maximum ? r.panel.maxJumpButton : r.panel.minJumpButton).setVisible (false);
            r.panel.resized();
        }
    }
}

// Resets the readouts to a dash, unlike the dots that setStatistics() shows when a tracker is
// empty. In disc mode it does nothing.
void InspectionPage::clearStatistics()
{
    if (! grooveMode)
        return;
    for (auto* panel : { &excursionPanel, &widthPanel, &velocityPanel, &landPanel })
    {
        panel->currentText = "-";
        panel->currentSet = false;
        panel->minValueLabel.setText ("-", juce::dontSendNotification);
        panel->minSet = false;
        panel->minJumpButton.setVisible (false);
        panel->resized();
        panel->maxValueLabel.setText ("-", juce::dontSendNotification);
        panel->maxSet = false;
        panel->maxJumpButton.setVisible (false);
        panel->resized();
        panel->currentValue = panel->minValue = panel->maxValue = StatsPanel::missing;
    }
}

// Gives the threshold in the unit of the data, metres or metres per second: a velocity setting of
// 20 becomes 0.2, a width setting of 50 becomes 0.00005. Without a processor it is 0.
double InspectionPage::seriesThreshold (int series) const
{
    if (processor == nullptr)
        return 0.0;
    static constexpr int parameters[] = { ProductParameters::ExcursionThreshold, ProductParameters::WidthThreshold,
                                          ProductParameters::VelocityThreshold, ProductParameters::LandThreshold };
    const double value = processor->controller.getManager().getParameter (parameters[juce::jlimit (0, 3, series)]).getValue();
    // The velocity threshold is in centimetres per second, the others in micrometres.
    return series == velocitySeries ? value * 0.01 : value * micrometre;
}

// Maps a value to its place on the histogram shown, from 0 at the left to 1 at the right. With a
// factor of 0.00006 and a range from 0 to 1, a value of 0.00003 lands at 0.5. A missing histogram,
// an empty range or a factor of 0 gives 0.
float InspectionPage::histogramPosition (double value) const
{
    const auto* h = histogram.series;
    if (h == nullptr || ! h->hasRange() || ! (histogram.factor != 0.0f))
        return 0.0f;
    const double f = (value / histogram.factor - h->minimum) / (h->maximum - h->minimum);
    return std::isfinite (f) ? (float) juce::jlimit (0.0, 1.0, f) : 0.0f;
}

void InspectionPage::setThreshold (HeatMapZone& zone)
{
    int series = -1;
    // The series is found by the address of its zone, so a copy of a zone, or the neutral zone,
    // matches none and is ignored.
    for (int i = 0; i < 4; ++i)
        if (&zone == &seriesZone (i))
            series = i;
    if (series < 0 || processor == nullptr)
        return;

    const float t = (float) seriesThreshold (series);
    const float d = series == velocitySeries ? velocityHalfWidth : transitionHalfWidth;
    // The five stops must rise. Land is critical below its threshold, so its band takes the two
    // lowest stops: 50 micrometres gives t0 = 48.75 and t1 = 51.25, with the rest running up to 1.
    // The other series are critical above it, so the band takes the two highest: t3 = 48.75 and t4
    // = 51.25, with t2 halfway from 0 to t3.
    if (series == landSeries)
    {
        zone.t0 = t - d;
        zone.t1 = t + d;
        zone.t2 = (t + d + 1.0f) / 2.0f;
        zone.t3 = 1.0f;
        zone.t4 = 1.0f;
    }
    else
    {
        zone.t0 = 0.0f;
        zone.t1 = 0.0f;
        zone.t2 = (t - d) / 2.0f;
        zone.t3 = t - d;
        zone.t4 = t + d;
    }
    // The palette holds three colours per series in the order cold, normal, hot, so series 2 uses
    // entries 6 to 8.
    const int first = series * 3;
    zone.coldColour = ZonePalette[first];
    zone.normalColour = ZonePalette[first + 1];
    zone.hotColour = ZonePalette[first + 2];

    updateZoneLegend();
    histogram.repaint();
    histogramMarker.setThreshold (histogramPosition (t));
    microscope.requestFrame();
}

// Brings everything that shows the selected zone into line with it: circle, waveform gradient,
// caption, threshold control and marker. Call it after a change of zone, factor, selection or
// mode.
void InspectionPage::updateZoneLegend()
{
    const int s = selectedSeries();
    if (grooveMode)
    {
        waveform.makeZoneGradient (microscope.neutralZone, (float) waveform.getHeight(), 1.0f);
    }
    else if (s >= 0)
    {
        const auto& zone = seriesZone (s);
        zoneColourCircle.setColour (s == landSeries ? zone.coldColour : zone.hotColour);
        waveform.makeZoneGradient (zone, (float) waveform.getHeight(), seriesFactor[(size_t) s]);
        greaterThanLabel.setText (s == landSeries ? "Smaller than" : "Greater than", juce::dontSendNotification);
    }

    // The controls lie on the same spot, so only the one of the selected series may show, and none
    // in groove mode. Entries can still be null.
    for (int i = 0; i < 4; ++i)
        if (auto* control = zoneThresholdControls[(size_t) i])
            control->setVisible (seriesButton (i).getToggleState() && ! grooveMode);

    if (! grooveMode)
        updateHistogramMarker();
}

// Colours the two sides of the threshold. For land the critical colour lies below it, for the
// other series above; the normal side is brightened to set it off.
void InspectionPage::updateHistogramMarker()
{
    const int s = selectedSeries();
    if (s < 0)
        return;

    const auto& zone = seriesZone (s);
    if (s == landSeries)
    {
        histogramMarker.setBelowColour (zone.coldColour);
        histogramMarker.setAboveColour (zone.normalColour.brighter (0.5f));
    }
    else
    {
        histogramMarker.setBelowColour (zone.normalColour.brighter (0.5f));
        histogramMarker.setAboveColour (zone.hotColour);
    }
    histogramMarker.setThreshold (histogramPosition (seriesThreshold (s)));

    const auto& panel = seriesPanel (s);
    histogramMarker.setValue (histogramPosition (panel.currentValue));
}

void InspectionPage::setImperialUnits (bool imperial)
{
    if (imperial == imperialUnits)
        return;
    imperialUnits = imperial;
    updateZoneLegend();
    // Velocity is not a distance and keeps its unit. The values are stored without regard to the
    // display unit, so the texts can be formatted again from them.
    for (auto* panel : { &excursionPanel, &widthPanel, &landPanel })
    {
        panel->imperial = imperial;
        if (panel->currentSet)
            panel->currentText = panel->formatValue (panel->currentValue);
        panel->refreshMinReadout();
        panel->refreshMaxReadout();
    }
    updateHistogramMarker();
    repaint();
}
