/*
 * Builds the constant tick tables and colour zones for the meters, and sets up the output level
 * meter. Each table is a function-local static, made at the first call and returned by reference
 * afterwards. Regular scales come from steps and countLabels, while scales in line density come
 * from pitches, which turns densities into distances. Label positions and label texts are matched
 * by index, so the two lists of a scale must keep the same length and order.
 */
#include "product/widgets/LatheMeterTables.h"

#include "ui/displays/LevelMeterComponent.h"
#include "ui/foundations/Palettes.h"

namespace lathemeters
{
namespace
{
constexpr double micrometresPerMil = 25.4;

// Multiples of step from first to last (in steps), leaving out those that are multiples
// of skipEvery steps, each times unit, as single-precision values.
juce::Array<float> steps (int first, int last, int skipEvery, double step, double unit = 1.0)
{
    // Minor ticks use skipEvery to leave room for the major ones: steps (1, 24, 5, 10.0) gives 10,
    // 20, 30, 40, 60 and so on up to 240. A skipEvery of 0 keeps every multiple and also avoids
    // the division by zero in the remainder.
    juce::Array<float> values;
    for (int i = first; i <= last; ++i)
        if (skipEvery == 0 || i % skipEvery != 0)
            values.add ((float) (i * step * unit));
    return values;
}

// Texts of the multiples of step from first to last (in steps).
juce::StringArray countLabels (int first, int last, int step)
{
    juce::StringArray texts;
    for (int i = first; i <= last; ++i)
        texts.add (juce::String (i * step));
    return texts;
}

// Pitches of the given line densities, in micrometres: perUnit / density.
juce::Array<float> pitches (double perUnit, std::initializer_list<double> densities)
{
    // Distance is the inverse of density, so densities listed from high to low give rising
    // positions: with perUnit 1000, 20 lines per millimetre lie at 50 and 10 lines at 100. A
    // density must not be 0.
    juce::Array<float> values;
    for (double d : densities)
        values.add ((float) (perUnit / d));
    return values;
}
} // namespace

const Scale& stereo()
{
    static const Scale scale = []
    {
        Scale s;
        s.minorTicks = { -0.8f, -0.6f, -0.4f, -0.2f, 0.2f, 0.4f, 0.6f, 0.8f };
        s.majorTicks = { -1.0f, 0.0f, 1.0f };
        s.labelPositions = { -1.0f, 0.0f, 1.0f };
        s.labels = { "-1", "0", "1" };
        return s;
    }();
    return scale;
}

const Scale& widthMetric()
{
    static const Scale scale { "Groove Width", juce::CharPointer_UTF8 ("\xce\xbcm"), steps (1, 24, 5, 10.0),
                               steps (0, 5, 0, 50.0), steps (0, 5, 0, 50.0), countLabels (0, 5, 50), 0.0f, 250.0f };
    return scale;
}

// The ticks are counted in mil but stored in micrometres: a minor step of 0.2 mil is 5.08. The
// range equals that of widthMetric, so a given width keeps its place when the unit changes. The 10
// mil tick lies at 254, just past the range's end at 250.
const Scale& widthImperial()
{
    static const Scale scale { "Groove Width", "mil", steps (1, 49, 5, 0.2, micrometresPerMil),
                               steps (0, 10, 0, 1.0, micrometresPerMil), steps (0, 10, 0, 1.0, micrometresPerMil),
                               countLabels (0, 10, 1), 0.0f, 250.0f };
    return scale;
}

const Scale& velocity()
{
    // Major ticks come every 5 cm/s but labels every 10, so every second major tick stays without
    // a number.
    static const Scale scale { "Velocity", "cm/s", steps (1, 59, 5, 1.0), steps (0, 12, 0, 5.0),
                               steps (0, 6, 0, 10.0), countLabels (0, 6, 10), 0.0f, 60.0f };
    return scale;
}

const Scale& pitchDistanceMetric()
{
    // Minor ticks run from 30 to 340 without the multiples of 50, which are the major ticks.
    static const Scale scale { "Pitch", juce::CharPointer_UTF8 ("\xce\xbcm"), steps (3, 34, 5, 10.0),
                               steps (1, 7, 0, 50.0), { 100.0f, 200.0f, 300.0f }, { "100", "200", "300" },
                               25.0f, 350.0f };
    return scale;
}

const Scale& pitchDistanceImperial()
{
    // A major step of 2 mil is 50.8 micrometres, and the four minor ticks between two major ones
    // stand 10.16 apart.
    static const Scale scale { "Pitch", "mil", steps (1, 34, 5, 0.4, micrometresPerMil),
                               steps (0, 7, 0, 2.0, micrometresPerMil), steps (0, 7, 0, 2.0, micrometresPerMil),
                               countLabels (0, 7, 2), 25.0f, 350.0f };
    return scale;
}

const Scale& pitchLinesMetric()
{
    // Lines per millimetre, falling from left to right; the "20" label stands left of its
    // tick (at 1000 / 22 µm) so that it clears the scale's start.
    static const Scale scale = []
    {
        Scale s { "Pitch", "R/mm",
                  pitches (1000.0, { 19, 17, 15, 13, 11, 10.5, 9.5, 8.5, 7.5, 6.5, 5.5, 4.5, 3.5 }),
                  pitches (1000.0, { 20, 18, 16, 14, 12, 10, 9, 8, 7, 6, 5, 4, 3 }),
                  pitches (1000.0, { 22, 14, 10, 8, 6, 5, 4, 3 }),
                  { "20", "14", "10", "8", "6", "5", "4", "3" },
                  25.0f, 350.0f };
        return s;
    }();
    return scale;
}

const Scale& pitchLinesImperial()
{
    // Hundreds of lines per inch, falling from left to right; the "6" label stands left of
    // its tick (at 254 / 6.7 µm).
    static const Scale scale = []
    {
        // An inch has 25400 micrometres, so a density given in hundreds of lines per inch becomes
        // 254 / density: 2 means 200 lines per inch and lies at 127. Ticks and labels use separate
        // lists, which lets a label move without its tick.
        Scale s { "Pitch", "LPIx100",
                  pitches (254.0, { 4.5, 3.5, 2.75, 2.5, 2.25, 1.75, 1.25 }),
                  pitches (254.0, { 6, 5, 4, 3, 2, 1.5, 1, 0.75 }),
                  pitches (254.0, { 6.7, 5, 4, 3, 2, 1.5, 1, 0.75 }),
                  { "6", "5", "4", "3", "2", "1.5", "1", "0.75" },
                  25.0f, 350.0f };
        return s;
    }();
    return scale;
}

// A meter refers to its zone through a plain pointer, so the zone has to be static here. The
// palette is read once, when the zone is first asked for.
const MeterZone& temperatureZone()
{
    static const MeterZone zone { 40.0f, 80.0f, 80.0f, 80.0f, 100.0f, MainPalette[0], MainPalette[0], MainPalette[19] };
    return zone;
}

const MeterZone& currentZone()
{
    static const MeterZone zone { 0.55f, 0.9f, 0.9f, 0.9f, 1.5f, MainPalette[0], MainPalette[0], MainPalette[19] };
    return zone;
}

const MeterZone& distortionZone()
{
    static const MeterZone zone { -26.0f, -23.0f, -23.0f, -23.0f, -20.0f, MainPalette[0], MainPalette[0], MainPalette[18] };
    return zone;
}

const MeterZone& stereoZone()
{
    static const MeterZone zone { -0.5f, -0.1f, 0.0f, 0.1f, 0.5f, MainPalette[19], MainPalette[17], MainPalette[17] };
    return zone;
}

// The insets are computed from the scale passed in, so a new UI scale needs another call; the bar
// widths are set unscaled.
void configureOutputLevelMeter (LevelMeterComponent& meter, float scale)
{
    meter.rangeMin = -30.1f;
    meter.rangeMax = 18.0f;
    // Has to equal rangeMax minus rangeMin: 18 - (-30.1) = 48.1. Change all three together.
    meter.rangeSpan = 48.1f;
    meter.insetTop = 10.0f * scale;
    meter.insetBottom = 8.0f * scale;
    meter.innerWidth = 10;
    meter.outerWidth = 12;
    meter.swapWidths = 1;
    meter.outerColour = MainPalette[0];
    meter.innerColour = MainPalette[18];
    meter.outerOverColour = meter.innerOverColour = MainPalette[19];
    meter.trackColour = MainPalette[9];
    meter.outerThreshold = meter.innerThreshold = 0.0;
    meter.resized();
}
} // namespace lathemeters
