/*
 * Checks the legend over the frequency plot: a cursor picked with the mouse, the values read at
 * its frequency, and the request for a context menu. The Legend fixture pairs a legend with a
 * display, whose layers supply the values. Tests place the cursor by frequency, fill the layers
 * with flat curves and then look at the readout, the drawn glyphs or the display's backdrop.
 * Others send mouse events and log the listeners' calls in order, including listeners that delete
 * the legend or remove each other during a call.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/DrawnText.h"
#include "support/SyntheticMouse.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/displays/FrequencyMagnitudeDisplay.h"
#include "ui/displays/GVPlotLegend.h"
#include "ui/foundations/Palettes.h"

namespace
{
using testsupport::mouseEvent;
using Mods = juce::ModifierKeys;

// Display and legend laid out as the product editor lays them out at scale 1.
struct Legend
{
    // The legend is 34 pixels taller than the display, the room it has above the plot: its plot
    // area starts at 46, the display's at 12.
    Legend()
    {
        display.setSize (457, 196);
        legend.setSize (477, 230);
        legend.display = &display;
    }

    void cursorAt (double hz)
    {
        // The axis is logarithmic from 15 Hz to 30 kHz. For 440 Hz the share is ln (440 / 15) / ln
        // (2000), about 0.4445, and the cursor lands at 0.4445 * 421 + 36 - 1, about 222.1.
        const double r = (std::log (hz) - std::log (15.0)) / (std::log (30000.0) - std::log (15.0));
        legend.cursorPosition.x = (float) (r * legend.plotArea.getWidth() + legend.plotArea.getX() - 1.0);
    }

    void setFlat (int layer, int curve, double metres, bool defer = false)
    {
        const std::vector<double> x { 10.0, 1000.0, 40000.0 }, y (3, metres);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE (display.setCurve (layer, x.data(), y.data(), 3, curve, defer));
    }

    FrequencyMagnitudeDisplay display;
    GVPlotLegend legend;
};

struct MenuRequests : GVPlotLegend::Listener
{
    MenuRequests (juce::StringArray& log, juce::String name) : calls (log), id (std::move (name)) {}
    void requestContextMenu (GVPlotLegend*, const juce::MouseEvent&) override
    {
        // The call is logged before onCall runs, because onCall may delete the legend or change
        // its listeners.
        calls.add (id);
        if (onCall)
            onCall();
    }
    juce::StringArray& calls;
    juce::String id;
    std::function<void()> onCall;
};
} // namespace

TEST (GVPlotLegend, TheCursorReadsItsFrequency)
{
    struct Case
    {
        double cursorX; // < 0: place the cursor on hz
        double hz;
        const char* text;
    };
    // Cursors left or right of the plot read as the ends of the axis. The readout changes from
    // whole hertz to kilohertz at 800 Hz, and 799.2 is still shown as "799".
    const Case cases[] = {
        { 0.0, 0, "15" },        { 477.0, 0, "30.0 k" },  { -1, 800.2, "0.8 k" }, { -1, 799.2, "799" },
        { -1, 440.0, "440" },    { -1, 1234.0, "1.2 k" },
    };
    for (const auto& c : cases)
    {
        Legend l;
        if (c.cursorX >= 0.0)
            l.legend.cursorPosition.x = (float) c.cursorX;
        else
            l.cursorAt (c.hz);
        EXPECT_EQ (l.legend.readout().frequency, c.text);
    }
}

TEST (GVPlotLegend, ValuesComeFromTheDisplaysLayersInMicrometresOrMil)
{
    struct Case
    {
        bool withDisplay, withCurves, imperial;
        const char *excursion, *width, *velocity;
        bool widthPositive;
    };
    // Without a display there are dashes; with one but no curves there are zeros, and a width of
    // zero is not positive. Velocity is 2 pi * 1000 Hz * 10 um, or 6.28 cm/s, and keeps its unit
    // in mil mode. There 10 um becomes 10 / 25.4 = 0.39, shown as "0.4".
    const Case cases[] = {
        { false, false, false, "-", "-", "-", true },
        { true, false, false, "0.0", "0.0 - 0.0", "0.0", false },
        { true, true, false, "10.0", "30.0 - 20.0", "6.3", true },
        { true, true, true, "0.4", "1.2 - 0.8", "6.3", true },
    };
    for (const auto& c : cases)
    {
        Legend l;
        l.legend.imperial = c.imperial;
        if (! c.withDisplay)
            l.legend.display = nullptr;
        if (c.withCurves)
        {
            l.setFlat (0, 0, 1.0e-5);
            l.setFlat (1, 1, 2.0e-5, true);
            l.setFlat (1, 0, 3.0e-5);
            l.setFlat (2, 0, 1.0e-5);
        }
        l.cursorAt (1000.0);
        const auto r = l.legend.readout();
        EXPECT_EQ (r.excursion, c.excursion);
        EXPECT_EQ (r.width, c.width);
        EXPECT_EQ (r.velocity, c.velocity);
        EXPECT_EQ (r.widthPositive, c.widthPositive);
    }
}

TEST (GVPlotLegend, PaintsCursorTitlesValuesAndUnits)
{
    for (const bool imperial : { false, true })
    {
        Legend l;
        l.legend.imperial = imperial;
        l.setFlat (1, 1, 2.0e-5, true);
        // Curve 0 at zero lies below curve 1 at 20 um, so the difference of the two is negative.
        l.setFlat (1, 0, 0.0); // no width: the title turns red
        l.cursorAt (440.0);
        testsupport::Recording r (477, 230);
        l.legend.paint (r.g);

        const auto values = l.legend.readout();
        // The micro sign is given as UTF-8 bytes and marked as such, since JUCE expects plain
        // ASCII in an ordinary char literal.
        const juce::String unit = imperial ? juce::String ("mil") : juce::String (juce::CharPointer_UTF8 ("\xc2\xb5m"));
        const juce::StringArray texts { values.frequency, "Hz", unit, "Sine", "0.0 dB Peak", "Excursion",
                                        values.excursion + unit, "Width", values.width + unit, "Velocity",
                                        values.velocity + "cm/sec" };
        EXPECT_EQ (testsupport::drawnGlyphs (r.renderer), testsupport::glyphsOf (makeBoldFont (15.0f), texts));

        const auto glyphs = r.renderer.ofKind (testsupport::RecordingRenderer::Kind::glyph);
        EXPECT_TRUE (std::any_of (glyphs.begin(), glyphs.end(), [] (const auto& g) { return g.isColour (MainPalette[12]); }));
    }
}

TEST (GVPlotLegend, LeftPressesMoveTheCursorAndPopupClicksAskTheListenersForAMenu)
{
    Legend l;
    juce::StringArray calls;
    MenuRequests first (calls, "first"), second (calls, "second");
    l.legend.addListener (&first);
    l.legend.addListener (&second);
    // Added a second time on purpose: the log below must still hold "first" only once.
    l.legend.addListener (&first);

    const juce::Point<float> at (100.0f, 50.0f), elsewhere (300.0f, 60.0f);
    l.legend.mouseDown (mouseEvent (l.legend, at));
    l.legend.mouseDrag (mouseEvent (l.legend, at.translated (5.0f, 0.0f), Mods::leftButtonModifier, at));
    EXPECT_EQ (l.legend.cursorPosition, at.translated (5.0f, 0.0f));
    l.legend.mouseUp (mouseEvent (l.legend, at));
    EXPECT_TRUE (calls.isEmpty());

    // The platform's popup-menu click: the right button (with ctrl as well on the Mac).
    const Mods popup (Mods::rightButtonModifier);
    // The popup button goes through the whole press, drag and release, but the cursor must stay
    // where the left button put it and each listener be asked just once.
    l.legend.mouseDown (mouseEvent (l.legend, elsewhere, popup, elsewhere));
    l.legend.mouseDrag (mouseEvent (l.legend, elsewhere, popup, elsewhere));
    l.legend.mouseUp (mouseEvent (l.legend, elsewhere, popup, elsewhere));
    EXPECT_EQ (l.legend.cursorPosition, at.translated (5.0f, 0.0f));
    EXPECT_EQ (calls, juce::StringArray ({ "second", "first" })); // last added first
}

TEST (GVPlotLegend, AListenerMayDeleteTheLegendOrAnotherListenerWhileAMenuIsRequested)
{
    juce::StringArray calls;
    // The release alone is enough to ask for the menu, so no press is sent.
    const auto rightUp = [] (GVPlotLegend& legend)
    { legend.mouseUp (mouseEvent (legend, { 10.0f, 10.0f }, Mods::rightButtonModifier, { 10.0f, 10.0f })); };

    {
        auto legend = std::make_unique<GVPlotLegend>();
        MenuRequests first (calls, "first"), deleter (calls, "deleter");
        deleter.onCall = [&legend] { legend.reset(); };
        legend->addListener (&first);
        // Added last, so called first: the legend is gone while "first" is still waiting its turn.
        // The round must then stop without touching the deleted legend, which is why only
        // "deleter" is logged.
        legend->addListener (&deleter);
        rightUp (*legend);
        EXPECT_EQ (legend, nullptr);
        EXPECT_EQ (calls, juce::StringArray ("deleter"));
    }

    calls.clear();
    GVPlotLegend legend;
    MenuRequests first (calls, "first"), remover (calls, "remover");
    // The removed listener has not been called yet in this round, and must not be called later in
    // it.
    remover.onCall = [&] { legend.removeListener (&first); };
    legend.addListener (&first);
    legend.addListener (&remover);
    rightUp (legend);
    EXPECT_EQ (calls, juce::StringArray ("remover"));
}

TEST (GVPlotLegend, ANewScaleKeepsTheCursorInItsPlace)
{
    Legend l;
    EXPECT_EQ (l.legend.cursorPosition, juce::Point<float> (268.0f, 0.0f));
    EXPECT_EQ (l.legend.plotArea, juce::Rectangle<float> (36.0f, 46.0f, 421.0f, 158.0f));

    l.legend.setSize (716, 345);
    l.legend.setScale (1.5f);
    // The cursor moves with the scale, 268 * 1.5 = 402, and so stays on the same frequency, about
    // 1 kHz.
    EXPECT_FLOAT_EQ (l.legend.cursorPosition.x, 402.0f);
    EXPECT_EQ (l.legend.plotArea, juce::Rectangle<float> (54.0f, 69.0f, 632.0f, 237.0f));
}

// With the preprocessors off the legend is drawn translucent: the display leaves out the
// axis label under the frequency badge, so "1.0 k" never shows "1k" through it.
TEST (GVPlotLegend, TheAxisLabelUnderTheBadgeIsLeftOut)
{
    for (const float s : testsupport::uiScales)
    {
        Legend l;
        l.display.setScale (s);
        l.display.setSize (juce::roundToInt (457 * s), juce::roundToInt (196 * s));
        l.legend.setSize (juce::roundToInt (477 * s), juce::roundToInt (230 * s));
        l.legend.setScale (s);
        // The badge starts at 5 kHz, away from both labels that are compared. Since cursorAt only
        // writes the field, showBadgeToDisplay has to be called after each move.
        l.cursorAt (5000.0);
        l.legend.showBadgeToDisplay();
        // Only the backdrop is captured, so the legend's own badge text cannot be mistaken for the
        // axis label.
        const auto before = l.display.background.createComponentSnapshot (l.display.background.getLocalBounds());
        l.cursorAt (1000.0);
        l.legend.showBadgeToDisplay();
        const auto after = l.display.background.createComponentSnapshot (l.display.background.getLocalBounds());

        // The label row under 1 kHz loses its text; the 100 Hz label stays.
        const auto left = (int) (36.5 * s), plotW = l.display.background.getWidth() - left;
        const auto labelTop = l.display.background.getHeight() - (int) (38.5 * s) + (int) (12.5 * s);
        const auto column = [&] (double hz) { return left + (int) (FrequencyMagnitudeBackground::frequencyPosition (hz) * (float) plotW); };
        // Counts the bright pixels in the label's box, 10 scaled pixels either side of the centre.
        // The grid's greys stay below half brightness, so what counts is text.
        const auto brightIn = [&] (const juce::Image& image, int centre)
        {
            int bright = 0;
            for (int y = labelTop; y < juce::jmin (image.getHeight(), labelTop + (int) (22.5 * s)); ++y)
                for (int x = centre - (int) (10 * s); x <= centre + (int) (10 * s); ++x)
                    bright += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
            return bright;
        };
        // Shows that the label was there at first; without this, finding none afterwards would
        // prove nothing.
        EXPECT_GT (brightIn (before, column (1000.0)), 0) << s;
        EXPECT_EQ (brightIn (after, column (1000.0)), 0) << s;
        EXPECT_EQ (brightIn (after, column (100.0)), brightIn (before, column (100.0))) << s;
    }
}
