// The output level meter with its scale, and the inspection page's waveform with its
// rulers, laid out as the editor and the page lay them out.

#include <cmath>

#include "Gallery.h"
#include "product/widgets/LatheMeterTables.h"
#include "ui/displays/LevelMeterComponent.h"
#include "ui/displays/LevelMeterScale.h"
#include "ui/foundations/Palettes.h"
#include "ui/displays/ThumbnailComponent.h"
#include "ui/displays/ThumbnailRulers.h"

namespace
{
// Turns design units into whole pixels, for example 292 into 365 at scale 1.25. Each value is
// rounded by itself, so a sum of results can differ slightly from the rounded sum.
int sc (float design, float scale)
{
    return juce::roundToInt (design * scale);
}

// Draws a component that has no window at the place its bounds give. The origin has to be moved
// because paintEntireComponent draws from the component's own top left corner; its true argument
// ignores the component's alpha.
void paintAt (juce::Graphics& g, juce::Component& component)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (component.getPosition());
    component.paintEntireComponent (g, true);
}

// The editor's output meter: -30.1 .. +18 dB, the primary pair outside, over-range from 0 dB.
void setUpMeter (LevelMeterComponent& meter, float scale, int x, std::initializer_list<float> levels)
{
    meter.setScale (scale);
    meter.setBounds (x, 0, sc (52, scale), sc (292, scale));
    lathemeters::configureOutputLevelMeter (meter, scale);
    // Levels fill the slots from 0 in list order, and the refresh comes once, after the last of
    // them.
    int slot = 0;
    for (float level : levels)
        meter.setLevel (slot++, level);
    meter.refresh();
}

// Quiet, loud, over the threshold, and past the top of the range.
const GalleryRegistration levelMeter ("meters_levelMeter", [] (float scale)
{
    // The scale strip takes 36 units. The meters start at 40 and step by 64, each 52 wide, so 12
    // units separate them and the last ends at 284 of 300.
    return gallery::draw (300, 292, scale, [scale] (juce::Graphics& g)
    {
        LevelMeterScale dbScale;
        dbScale.setScale (scale);
        dbScale.setBounds (0, 0, sc (36, scale), sc (292, scale));
        dbScale.rangeMin = -30.0f;
        dbScale.rangeMax = 18.0f;
        // The difference of the two limits, 18 - (-30) = 48; change it together with them.
        dbScale.rangeSpan = 48.0f;
        dbScale.insetTop = dbScale.insetBottom = 10.0f * scale;
        // Called by hand because setBounds ran before the range and the insets had their values.
        dbScale.resized();
        paintAt (g, dbScale);

        LevelMeterComponent meters[4];
        setUpMeter (meters[0], scale, sc (40, scale), { -24.0f, -27.0f, -18.0f, -20.5f, -29.0f, -33.0f, -21.0f, -25.0f });
        setUpMeter (meters[1], scale, sc (104, scale), { -9.0f, -6.0f, -3.0f, -4.0f, -12.0f, -10.0f, -7.5f, -6.0f });
        setUpMeter (meters[2], scale, sc (168, scale), { 3.0f, 1.5f, 7.5f, 6.0f, -2.0f, 0.5f, 4.0f, 2.0f });
        // Also covers levels below the range, at -40, and one just inside its top, at 17.9.
        setUpMeter (meters[3], scale, sc (232, scale), { 25.0f, 12.0f, 30.0f, 16.0f, -40.0f, 17.9f, -40.0f, 22.0f });
        for (auto& meter : meters)
            paintAt (g, meter);
    });
});

// Some seconds of programme at the page's 195 points per second: decaying notes over a
// noise floor, different in each channel.
juce::AudioBuffer<float> programme (int channels, double seconds, double rate, bool magnitudes)
{
    const int n = (int) (seconds * rate);
    juce::AudioBuffer<float> buffer (channels, n);
    // The fixed seed gives the same noise, and so the same picture, on every run. One generator
    // serves the channels in turn.
    juce::Random random (17);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
        {
            const double t = i / rate;
            // Seconds since the last note began: notes repeat every 1.5 s, and each channel is
            // shifted by 0.37 s. At t = 1.3 in channel 1 this is 1.67 - 1.5 = 0.17.
            const double beat = std::fmod (t + 0.37 * c, 1.5);
            // Stays between 0.15 and 0.9, since the decay and the slow swell are both at most 1.
            // The mix below is at most 1 in size, so samples never pass 0.9.
            const double envelope = 0.15 + 0.75 * std::exp (-2.5 * beat) * (0.6 + 0.4 * std::sin (0.7 * t + c));
            const double tone = std::sin (2.0 * juce::MathConstants<double>::pi * (41.0 + 7.0 * c) * t)
                              * std::sin (2.0 * juce::MathConstants<double>::pi * 0.9 * t + c);
            const double v = envelope * (0.8 * tone + 0.2 * (random.nextDouble() * 2.0 - 1.0));
            buffer.setSample (c, i, (float) (magnitudes ? std::abs (v) : v));
        }
    return buffer;
}

// Pairs a waveform with its rulers. The constructor fills and places both, show sets the visible
// part, and paint draws the rulers over the waveform, so show belongs before paint.
struct WaveformView
{
    WaveformView (float scale, int channels, bool unipolar)
    {
        const double rate = 195.0;
        const auto buffer = programme (channels, 24.0, rate, unipolar);
        // Sets the channel count, rate and length that addBlock then fills, so it has to come
        // first.
        waveform.thumbnail.reset (channels, rate, buffer.getNumSamples());
        waveform.thumbnail.addBlock (0, buffer, 0, buffer.getNumSamples());

        // The page's layout at the top of this picture.
        waveform.setBounds (sc (6, scale), sc (6, scale), sc (588, scale), sc (105, scale));
        rulers.setScale (scale);
        rulers.setBounds (waveform.getX(), waveform.getY(), waveform.getWidth(), waveform.getHeight() + sc (17, scale));
        rulers.leftMargin = 0;
        rulers.bottomMargin = sc (16, scale);
        rulers.tickLength = sc (3, scale);
        // One turn at 45 rpm takes 60 / 45 = 1.33 s; whole-number division would give 1.
        rulers.secondsPerRevolution = 60.0 / 45.0;

        waveform.useZoom = true;
        waveform.halfWave = rulers.unipolar = unipolar;
        waveform.channel = unipolar ? 1 : -1;
        // Both gradients use the height in pixels, so they are made after setBounds. The second
        // has the same colour at both ends, which gives a flat fill.
        if (unipolar)
            waveform.makeZoneGradient ({ 0.0f, 0.0f, 0.2f, 0.4f, 0.5f, ZonePalette[3], ZonePalette[4], ZonePalette[5] },
                                       (float) waveform.getHeight(), 1.0f);
        else
            waveform.zoneGradient = juce::ColourGradient::vertical (MainPalette[17], 0.0f, MainPalette[17], (float) waveform.getHeight());
    }

    // Each component keeps its own zoom and start; setting only one would put the rulers out of
    // step with the waveform.
    void show (double zoom, double start)
    {
        waveform.zoom = rulers.zoom = zoom;
        waveform.startTime = rulers.viewOffset = start;
    }

    void paint (juce::Graphics& g)
    {
        paintAt (g, waveform);
        paintAt (g, rulers);
    }

    ThumbnailComponent waveform;
    // Takes a reference to waveform, so it stays declared after it.
    ThumbnailRulers rulers { waveform };
};

void registerWaveform (const char* name, int channels, bool unipolar, double zoom, double start)
{
    // Captures by value because the function can run after this call has returned, when references
    // to the parameters would dangle.
    Gallery::add ({ name, [=] (float scale)
    {
        return gallery::draw (600, 130, scale, [=] (juce::Graphics& g)
        {
            g.fillAll (MainPalette[9]);
            WaveformView view (scale, channels, unipolar);
            view.show (zoom, start);
            view.paint (g);
        });
    } });
}

// Its constructor makes the registrations during static initialisation, so the one object exists
// only for that effect.
const struct WaveformEntries
{
    WaveformEntries()
    {
        registerWaveform ("meters_thumbnail_stereo", 2, false, 1.0, 0.0);
        registerWaveform ("meters_thumbnail_stereo_zoomed", 2, false, 4.0, 9.0);
        registerWaveform ("meters_thumbnail_unipolar", 2, true, 1.0, 0.0);
    }
} waveformEntries;
} // namespace
