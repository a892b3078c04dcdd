/*
 * Shows a movable cursor over the frequency plot together with the frequency and curve values
 * beneath it. Mouse presses and drags store a raw position in cursorPosition; the methods that
 * read it limit it to plotArea themselves. readout turns that position into texts using the
 * display's per-column curve values, and paint draws them. Each move also tells the display's
 * background which axis labels the frequency badge covers.
 */
#include "ui/displays/GVPlotLegend.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/displays/FrequencyMagnitudeDisplay.h"
#include "ui/foundations/Palettes.h"

namespace
{
int t (double x) { return (int) x; }

void drawCentred (juce::Graphics& g, const juce::String& text, int x, int baseline, int width)
{
    g.drawMultiLineText (text, x, baseline, width, juce::Justification::centred);
}
} // namespace

GVPlotLegend::GVPlotLegend()
{
    setBufferedToImage (true);
    setOpaque (false);
    setInterceptsMouseClicks (true, false);
}

void GVPlotLegend::resized()
{
    const double s = scale;
    plotArea = { (float) t (36.5 * s), (float) t (46.5 * s), (float) (getWidth() - t (56.5 * s)),
                 (float) (getHeight() - t (72.5 * s)) };
    // Must follow the new plotArea, which both the cursor limits and the badge position depend on.
    showBadgeToDisplay();
}

void GVPlotLegend::showBadgeToDisplay()
{
    if (display == nullptr)
        return;
    // The same span that paint gives the badge, 20 pixels left of the cursor and 40 wide at scale
    // 1. Change both together, or labels vanish in the wrong place.
    const auto x = cursorX() - plotArea.getX() - (float) t (20.5 * scale);
    display->background.setAxisBadge ({ x, x + (float) t (40.5 * scale) });
}

void GVPlotLegend::setScale (float s)
{
    // Runs while scale still holds the old value: x = 268 going from scale 1 to 1.5 becomes 402.
    // An old scale of zero is skipped to avoid dividing by it.
    if (scale > 0.0f)
        cursorPosition.x = cursorPosition.x * s / scale;
    scale = s;
    resized();
    repaint();
}

void GVPlotLegend::moveCursor (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    // Stored without limits, so a drag may leave the plot while the drawn cursor stops at its
    // edge.
    cursorPosition = e.position;
    showBadgeToDisplay();
    repaint();
}

void GVPlotLegend::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        return;

    // A listener may delete the legend (or other listeners) while the menu is requested.
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this, &e] (Listener& l) { l.requestContextMenu (this, e); });
}

//==============================================================================
float GVPlotLegend::cursorFrequency() const
{
    // An area without width gives 0 and so minFrequency, avoiding a division by zero.
    const float r = plotArea.getWidth() > 0.0f ? (cursorPosition.x + 1.0f - plotArea.getX()) / plotArea.getWidth() : 0.0f;
    if (r <= 0.0f)
        return minFrequency;
    if (r >= 1.0f)
        return maxFrequency;
    // Interpolates between the logarithms, so the middle of the plot reads about 671 Hz, not 15
    // kHz. lnMinFrequency and lnMaxFrequency must be changed along with the limits they belong to.
    return std::exp (r * (lnMaxFrequency - lnMinFrequency) + lnMinFrequency);
}

float GVPlotLegend::valueAtCursor (int layer, int curve) const
{
    int column = t (cursorPosition.x + 1.0f - plotArea.getX() + 0.5f);
    // Keeps to columns from 2 up to two short of the plot's width. In a very narrow plot the
    // result can turn negative, which the check below answers with 0.
    column = column <= 1 ? 2 : std::min (column, juce::roundToInt (plotArea.getWidth()) - 2);

    // The display must be set; readout returns before calling this when it is not.
    const auto& values = display->getLayer (layer).curveValue[(size_t) curve];
    return juce::isPositiveAndBelow (column, (int) values.size()) ? values[(size_t) column] : 0.0f;
}

GVPlotLegend::Readout GVPlotLegend::readout() const
{
    Readout r;
    const float f = cursorFrequency();
    // 799 Hz reads "799" and 800 Hz reads "0.8 k"; the unit itself is painted separately.
    r.frequency = f >= 800.0f ? juce::String (f / 1000.0f, 1) + " k" : juce::String (juce::roundToInt (f));

    if (display == nullptr)
    {
        r.excursion = r.width = r.velocity = "-";
        return r;
    }

    // Converts metres to micrometres or mil, so 50.8e-6 reads "50.8" or "2.0". The velocity below
    // does not use it and stays in cm/sec in both systems.
    const double micro = (imperial ? 1.0 / 25.4 : 1.0) * 1.0e6;
    const double w0 = valueAtCursor (1, 0) * micro;
    r.excursion = juce::String (valueAtCursor (0, 0) * micro, 1);
    r.width = juce::String (w0, 1) + " - " + juce::String (valueAtCursor (1, 1) * micro, 1);
    r.velocity = juce::String (valueAtCursor (2, 0) * 0.62831855 * 1.0e6, 1);
    // Tests the unrounded width, so a small positive value that prints as "0.0" still counts as
    // positive.
    r.widthPositive = w0 > 0.0;
    return r;
}

//==============================================================================
juce::String GVPlotLegend::unitText() const
{
    // The metric unit holds non-ASCII bytes, which need CharPointer_UTF8 to become a correct
    // juce::String.
    return imperial ? juce::String ("mil") : juce::String (juce::CharPointer_UTF8 ("\xc2\xb5m"));
}

float GVPlotLegend::cursorX() const
{
    const float lo = plotArea.getX() + 0.5f;
    // Keeps the upper limit from falling below the lower one, as jlimit requires, even when the
    // plot area is empty.
    const float hi = std::max (lo, plotArea.getRight() - 0.5f);
    return juce::jlimit (lo, hi, cursorPosition.x + 0.5f);
}

void GVPlotLegend::paintCursor (juce::Graphics& g, float cx) const
{
    const float dash[] = { 2.0f * scale, 3.0f * scale };
    g.setColour (MainPalette[18].withAlpha ((juce::uint8) 0x7f));
    g.drawDashedLine ({ cx, plotArea.getY(), cx, plotArea.getBottom() }, dash, 2);
}

void GVPlotLegend::paintColumns (juce::Graphics& g, const Readout& values) const
{
    const double s = scale;
    const auto unit = unitText();
    struct Column
    {
        double x;
        juce::Colour colour;
        const char* title;
        juce::String value;
    };
    const Column columns[] = {
        { 19.5, MainPalette[6], "Sine", "0.0 dB Peak" },
        { 178.5, MainPalette[6], "Excursion", values.excursion + " " + unit },
        { 270.5, values.widthPositive ? MainPalette[26] : MainPalette[12], "Width", values.width + " " + unit },
        { 372.5, MainPalette[17], "Velocity", values.velocity + " cm/sec" },
    };

    for (const auto& column : columns)
    {
        g.setColour (column.colour);
        drawCentred (g, column.title, t (column.x * s), t (21.5 * s), t (100.5 * s));
        // The leading line break moves the value to the second line, beneath its title.
        drawCentred (g, "\n" + column.value, t (column.x * s), t (22.5 * s), t (100.5 * s));
    }
}

void GVPlotLegend::paint (juce::Graphics& g)
{
    const double s = scale;
    const float cx = cursorX();
    // The line comes first so that the badge covers it where they meet.
    paintCursor (g, cx);

    // paintColumns relies on this font, as it sets only colours.
    g.setFont (makeBoldFont (15.0f * scale));
    const auto values = readout();
    const int boxX = t (cx - t (20.5 * s));
    g.setColour (MainPalette[8]);
    g.fillRoundedRectangle (cx - (float) t (20.5 * s), (float) t (207.5 * s), (float) t (40.5 * s), 20.0f * scale, 5.0f * scale);
    g.setColour (MainPalette[26]);
    drawCentred (g, values.frequency, boxX, t (221.5 * s), t (40.5 * s));

    g.setColour (MainPalette[8]);
    drawCentred (g, "Hz", getWidth() - t (36.5 * s), getHeight() - t (9.5 * s), t (30.5 * s));
    drawCentred (g, unitText(), t (2.5 * s), t (28.5 * s), t (30.5 * s));

    paintColumns (g, values);
}
