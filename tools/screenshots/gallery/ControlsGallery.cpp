// The parameter-bound controls and the frequency display: the product's level-ring knobs,
// bound knobs with their tick rulers, bar and linear sliders, and the sine-to-geometry
// display under its legend, metric and imperial.

#include "Gallery.h"
#include "framework/core/DecibelParameter.h"
#include "framework/core/FrequencyParameter.h"
#include "ui/displays/FrequencyMagnitudeDisplay.h"
#include "ui/displays/GVPlotLegend.h"
#include "ui/lookandfeel/LookAndFeelCustom.h"
#include "ui/lookandfeel/LookAndFeelGRSlider.h"
#include "ui/foundations/Palettes.h"
#include "ui/controls/RotaryVUSlider2.h"

namespace
{
// Design units to whole pixels: 25 at scale 1.25 is 31.25, so 31.
int scaled (float size, float scale) { return juce::roundToInt (size * scale); }

// A canvas of design size at the scale; controls are placed on it in design units.
struct Canvas : juce::Component
{
    // A design of 440 by 130 at scale 1.5 makes a canvas of 660 by 195 pixels.
    Canvas (int w, int h, float s) : scale (s) { setSize (scaled ((float) w, s), scaled ((float) h, s)); }

    // The canvas does not own what is placed on it: the caller keeps the control alive until the
    // picture is taken. Position and size are rounded separately, so a right edge may fall a pixel
    // from the rounded design edge.
    void place (juce::Component& c, float x, float y, float w, float h)
    {
        addAndMakeVisible (c);
        c.setBounds (scaled (x, scale), scaled (y, scale), scaled (w, scale), scaled (h, scale));
    }

    float scale;
};

// A bound control at the UI scale, drawn with a look-and-feel the caller keeps.
void setUp (BetterSlider& slider, Parameter& parameter, juce::LookAndFeel& look, float scale, juce::Slider::SliderStyle style,
            juce::Slider::TextEntryBoxPosition box, float boxWidth)
{
    // The slider does not own the look, which must stay alive until the slider lets go of it or is
    // destroyed.
    slider.setLookAndFeel (&look);
    slider.setSliderStyle (style);
    slider.setColour (juce::Slider::rotarySliderFillColourId, MainPalette[0]);
    // Clears the text box's background; a caller that wants another colour sets it after this
    // call.
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    slider.setTextBoxStyle (box, true, scaled (boxWidth, scale), scaled (25.0f, scale));
    slider.scale = scale;
    slider.ruler.scale = scale;
    slider.attachParameter (&parameter, 0);
}

// The constructor only stores the lambda, during static initialisation. Its body, and so each read
// of MainPalette, runs when the entry is rendered, and builds everything anew for the scale asked
// for.
const GalleryRegistration productKnobs ("controls_levelRingKnobs", [] (float scale)
{
    // Looks and parameters are declared before the knobs that point to them, so they are destroyed
    // after them.
    LookAndFeelCustom custom;
    LookAndFeelGRSlider centred;
    custom.scale = centred.scale = scale;

    FrequencyParameter frequency ("Freq", "", "", 5.0, 200.0, 20.0);
    DecibelParameter gain ("Gain", "", "dB", 1, "", -12.0, 12.0, 0.0, 0);
    Parameter width ("Width", "", "%", 0, "", 0.0, 150.0, 100.0, 0);
    frequency.setValue (true, 32.0);
    gain.setValue (true, 3.5);
    width.setValue (true, 80.0);

    RotaryVUSlider2 freqKnob ("Freq"), gainKnob ("Gain"), widthKnob ("Width");
    setUp (freqKnob, frequency, custom, scale, juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow, 70.0f);
    setUp (gainKnob, gain, centred, scale, juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow, 80.0f);
    setUp (widthKnob, width, centred, scale, juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow, 70.0f);

    // Sets a ring from 0 to level. updateRing comes last, once all the fields it may draw from are
    // set.
    const auto ring = [] (RotaryVUSlider& knob, juce::Colour colour, float factor, float level)
    {
        knob.ringColour = colour;
        knob.ringThicknessFactor = factor;
        knob.ringA = 0.0f;
        knob.ringB = level;
        knob.updateRing();
    };
    const auto p19 = MainPalette[19];
    ring (freqKnob, MainPalette[17], 0.45f, 0.35f);
    // Half the palette colour's own alpha, so 200 becomes 100. The cast picks withAlpha's 0 to 255
    // overload; the float one takes 0 to 1.
    ring (gainKnob, p19.withAlpha ((juce::uint8) std::min (255, juce::roundToInt (p19.getAlpha() * 0.5f))), 0.55f, 0.8f);
    ring (widthKnob, MainPalette[17], 0.55f, 0.55f);

    Canvas canvas (360, 130, scale);
    canvas.place (freqKnob, 10.0f, 19.0f, 92.0f, 92.0f);
    canvas.place (gainKnob, 118.0f, 10.0f, 110.0f, 110.0f);
    canvas.place (widthKnob, 244.0f, 19.0f, 92.0f, 92.0f);
    // Taken while the looks are still set: once they are reset below, the knobs would draw with
    // the default look.
    const auto image = gallery::snapshot (canvas);
    for (auto* knob : { &freqKnob, &gainKnob, &widthKnob })
        knob->setLookAndFeel (nullptr);
    return image;
});

// Rulers sweep 264 degrees; these knobs are drawn over the same sweep.
const GalleryRegistration rulers ("controls_knobsWithRulers", [] (float scale)
{
    juce::LookAndFeel_V4 look;
    Parameter drive ("Drive", "", "", 1, "", 0.0, 10.0, 2.0, 0);
    Parameter mix ("Mix", "", "%", 0, "", 0.0, 100.0, 50.0, 0);
    Parameter level ("Level", "", "dB", 1, "", -24.0, 24.0, 0.0, 0);
    mix.setDisplayRange (0, 20.0, 80.0, 50.0);
    drive.setValue (true, 6.5);
    mix.setValue (true, 35.0);
    level.setValue (true, -6.0);

    BetterSlider fadeIn, fadeOut, banded;
    RotaryVUSlider twoRings;
    Canvas canvas (440, 130, scale);
    int i = 0;
    // The first pair spells out its type and the bare braces after it take the same one, which
    // lets the RotaryVUSlider stand in as a BetterSlider. The last two knobs share the level
    // parameter, so both show -6 dB.
    for (auto [slider, parameter] : { std::pair<BetterSlider*, Parameter*> { &fadeIn, &drive }, { &fadeOut, &mix },
                                      { &banded, &level }, { &twoRings, &level } })
    {
        setUp (*slider, *parameter, look, scale, juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow, 70.0f);
        slider->setRotaryParameters (juce::degreesToRadians (-132.0f), juce::degreesToRadians (132.0f), true);
        slider->setColour (juce::Slider::rotarySliderFillColourId, MainPalette[1]);
        // The place in the list above picks the fade mode, 0 to 3: reordering the pairs changes
        // which knob shows which.
        slider->ruler.fadeMode = i;
        // The marker stands at the parameter's default, not at the value set above, so it can be
        // told from the knob's own position.
        slider->ruler.marker = parameter->valueToNormalised (parameter->getInitialDefault());
        // The ruler is a member of the slider and becomes its child here; sent to the back, it
        // does not cover the slider's other children, such as the text box.
        slider->addAndMakeVisible (slider->ruler);
        slider->ruler.toBack();
        // Columns start 108 units apart and are 96 wide, leaving gaps of 12. The fourth spans 334
        // to 430 of the canvas's 440; a fifth would need a wider canvas.
        canvas.place (*slider, 10.0f + 108.0f * (float) i, 10.0f, 96.0f, 116.0f);
        ++i;
    }
    banded.ruler.bandOn = true;
    banded.pointerOn = true;
    // Given as a normalised position, like the marker, and set to 12 dB, away from the knob's own
    // -6 dB.
    banded.pointerValue = level.valueToNormalised (12.0);

    // The first ring covers 0.5 to 0.8 and the second 0.3 to 0.5, so their ranges meet without
    // overlapping. These fields too are set before updateRing.
    twoRings.ringInset = 6.0f;
    twoRings.ringA = 0.5f;
    twoRings.ringB = 0.8f;
    twoRings.secondRingOn = true;
    twoRings.secondRingColour = MainPalette[18];
    twoRings.secondRingA = 0.3f;
    twoRings.secondRingB = 0.5f;
    twoRings.updateRing();

    const auto image = gallery::snapshot (canvas);
    // The cast gives the list a single pointer type, without which it could not be deduced.
    for (auto* slider : { &fadeIn, &fadeOut, &banded, static_cast<BetterSlider*> (&twoRings) })
        slider->setLookAndFeel (nullptr);
    return image;
});

const GalleryRegistration sliders ("controls_sliders", [] (float scale)
{
    LookAndFeelCustom custom;
    custom.scale = scale;
    DecibelParameter trim ("InputTrim", "", "dB", 1, "", -24.0, 24.0, 0.0, 0);
    Parameter position ("Position", "", "%", 1, "", 0.0, 100.0, 0.0, 0);
    trim.setValue (true, -3.5);
    position.setValue (true, 62.0);

    BetterSlider trimSlider, positionSlider;
    setUp (trimSlider, trim, custom, scale, juce::Slider::LinearBarVertical, juce::Slider::TextBoxAbove, 60.0f);
    setUp (positionSlider, position, custom, scale, juce::Slider::LinearHorizontal, juce::Slider::NoTextBox, 70.0f);
    // Has to follow setUp, which makes this same colour transparent.
    trimSlider.setColour (juce::Slider::textBoxBackgroundColourId, MainPalette[9]);

    Canvas canvas (320, 50, scale);
    canvas.place (trimSlider, 10.0f, 12.0f, 54.0f, 25.0f);
    canvas.place (positionSlider, 80.0f, 12.0f, 230.0f, 25.0f);
    const auto image = gallery::snapshot (canvas);
    trimSlider.setLookAndFeel (nullptr);
    positionSlider.setLookAndFeel (nullptr);
    return image;
});

//==============================================================================
// Plausible groove geometry of a 0 dB sine: excursion falling with frequency above the
// turnover, the groove width band around it, and the stylus velocity, 100 points as
// the processor delivers them.
struct ResponseCurves
{
    ResponseCurves()
    {
        for (int i = 0; i < 100; ++i)
        {
            // Spaced evenly on a logarithmic axis: point 0 is 20 Hz, point 99 is 20 * 1000 = 20
            // kHz, and each is about 1.072 times the one before.
            const double f = 20.0 * std::pow (1000.0, i / 99.0);
            // A factor that rises towards 1: about 0.28 at 20 Hz and 0.97 at 1 kHz.
            const double rumbleFilter = std::pow (f / (f + 18.0), 2.0);
            // The constant at the end is a floor that keeps the excursion above zero at high
            // frequencies: about 1.1e-5 at 1 kHz, but 1.4e-6 at 20 kHz, nearly all of it the
            // floor.
            const double e = 6.0e-5 * std::pow (500.0 / (f + 500.0), 1.6) * rumbleFilter + 1.2e-6;
            x.push_back (f);
            excursion.push_back (e);
            // Both the factor and the offset are larger than those of widthLow, so the band never
            // closes or crosses: an excursion of 1e-5 gives 6.2e-5 here and 4.4e-5 below.
            widthHigh.push_back (2.2 * e + 4.0e-5);
            widthLow.push_back (1.4 * e + 3.0e-5);
            // Climbs slowly with frequency until the last divisor takes over; at 9 kHz that
            // divisor is 2 and halves the value.
            velocity.push_back (1.6e-5 * rumbleFilter * std::pow (f / 1000.0, 0.15) / (1.0 + std::pow (f / 9000.0, 2.0)));
        }
    }

    void feed (FrequencyMagnitudeDisplay& display) const
    {
        const int n = (int) x.size();
        display.setCurve (0, x.data(), excursion.data(), n, 0, false);
        // Both edges of the width band go to index 1, told apart by the last two arguments.
        display.setCurve (1, x.data(), widthLow.data(), n, 1, true);
        display.setCurve (1, x.data(), widthHigh.data(), n, 0, false);
        display.setCurve (2, x.data(), velocity.data(), n, 0, false);
    }

    std::vector<double> x, excursion, widthHigh, widthLow, velocity;
};

juce::Image frequencyDisplay (float scale, bool imperial)
{
    // Declared before the legend, which is given a pointer to it below, so the display is
    // destroyed after the legend.
    FrequencyMagnitudeDisplay display;
    GVPlotLegend legend;
    Canvas canvas (500, 250, scale);
    canvas.place (legend, 11.0f, 10.0f, 477.0f, 230.0f);
    canvas.place (display, 11.0f, 44.0f, 457.0f, 196.0f);
    // The legend was added first and would lie beneath the display, whose area overlaps its own.
    // It comes forward without taking the keyboard focus.
    legend.toFront (false);
    display.setScale (scale);
    legend.setScale (scale);
    // Set on both together, so that the display's background and the legend agree on the units.
    display.background.imperial = legend.imperial = imperial;
    legend.display = &display;
    // The curves are a temporary that is gone after this statement, before the snapshot paints:
    // the display may not rely on their arrays later.
    ResponseCurves().feed (display);
    return gallery::snapshot (canvas);
}

const GalleryRegistration metric ("controls_frequencyDisplay", [] (float scale) { return frequencyDisplay (scale, false); });
const GalleryRegistration imperial ("controls_frequencyDisplay_imperial", [] (float scale) { return frequencyDisplay (scale, true); });
} // namespace
