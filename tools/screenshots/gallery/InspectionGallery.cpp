// The inspection page in its two views over the editor's backdrop, fed with a synthetic
// disc: ten minutes of a 12-inch side at 33 1/3 rpm for the disc statistics and two
// seconds of cut groove for the microscope; and the disc report as a browser shows it.

#include <array>
#include <cmath>

#include "BinaryData.h"
#include "Gallery.h"
#include "MicroscopeCapture.h"
#include "engine/dsp/PeakTracker.h"
#include "product/inspection/DiscReport.h"
#include "product/inspection/DiscSeries.h"
#include "product/inspection/InspectionPage.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// Written with doubles, since 100 / 3 in integers would give 33. One revolution lasts 60 / rpm =
// 1.8 seconds.
constexpr double rpm = 100.0 / 3.0;

// Programme loudness over time: songs of a few minutes with quieter gaps between them.
double loudness (double t)
{
    // The pattern repeats every 150 seconds, and the first 4 seconds of each song ramp up from
    // silence: t = 152 gives song = 2 and gap = 0.5.
    const double song = std::fmod (t, 150.0);
    const double gap = song < 4.0 ? song / 4.0 : 1.0;
    // The bracket stays between 0.1 and 1.0, so the level never turns negative and the gap alone
    // can bring it to zero.
    return gap * (0.55 + 0.3 * std::sin (t * 0.05) + 0.15 * std::sin (t * 0.9));
}

// The points with the peak trackers fed from them. widthMin and widthMax receive the same values
// and differ only in the flag they are built with.
struct DiscModel
{
    std::vector<CoarseModelPoint> points;
    PeakTracker land { false }, excursion { true }, widthMin { false }, widthMax { true }, velocity { true };
};

// Works in two passes: the first lays out the spiral, the second compares each point with the one
// a revolution before it and feeds the trackers. Lengths are in metres.
DiscModel makeDiscModel (double seconds)
{
    DiscModel m;
    const int n = (int) (seconds * 195.0);
    // Adding 0.5 rounds instead of truncating: 1.8 s * 195 is 351 points, which a tiny
    // floating-point error could otherwise turn into 350.
    const int perRevolution = (int) (60.0 / rpm * 195.0 + 0.5);
    m.points.resize ((size_t) n);
    double radius = 0.1463;
    for (int i = 0; i < n; ++i)
    {
        const double t = i / 195.0, level = loudness (t);
        auto& p = m.points[(size_t) i];
        // Offsets are signed along the radius, negative towards the centre of the disc, which is
        // why the excursion below takes absolute values.
        p.innerOffset = -level * 38e-6 * (0.8 + 0.2 * std::sin (t * 7.0));
        p.outerOffset = level * 34e-6 * (0.8 + 0.2 * std::cos (t * 5.0));
        p.width = 62e-6 + level * 10e-6;
        p.velocity = level * 0.42 * (0.85 + 0.15 * std::sin (t * 3.1));
        // The groove moves inwards by 55 micrometres per revolution in silence and 150 at full
        // level, spread evenly over the points of that revolution.
        radius -= (55e-6 + level * 95e-6) / perRevolution;
        p.radius = radius;
    }
    for (int i = 0; i < n; ++i)
    {
        auto& p = m.points[(size_t) i];
        // The same angle one turn earlier, which lies further out. The first 351 points have no
        // such neighbour, so they add nothing to the land tracker.
        const int j = i - perRevolution;
        if (j >= 0)
        {
            const auto& q = m.points[(size_t) j];
            // The land is the gap from the earlier turn's inner edge to this turn's outer edge,
            // negative if they overlap. At a steady level of 1 with both offsets at their fullest
            // it is 150 - 38 - 34 - 72 = 6 micrometres.
            p.land = (q.radius + q.innerOffset - q.width / 2) - (p.radius + p.outerOffset + p.width / 2);
            m.land.add (i, perRevolution, p.land);
        }
        m.excursion.add (i, perRevolution, juce::jmax (std::abs (p.innerOffset), std::abs (p.outerOffset)));
        m.widthMin.add (i, perRevolution, p.width);
        m.widthMax.add (i, perRevolution, p.width);
        m.velocity.add (i, perRevolution, p.velocity);
    }
    return m;
}

struct GrooveStretch
{
    GroovePoints points;
    juce::AudioBuffer<float> series;
    PeakTracker land { false }, excursion { true }, widthMin { false }, widthMax { true }, velocity { true };
};

// One pass is enough here, because each point looks back only at points already written. For 2
// seconds at 2000 points per second there are 4000 points and 3600 to a revolution, so just the
// last 400 have a land value.
GrooveStretch makeGrooveStretch (double seconds, double rate)
{
    GrooveStretch g;
    const int n = (int) (seconds * rate);
    const int perRevolution = (int) (60.0 / rpm * rate + 0.5);
    g.points.resize ((size_t) n);
    g.series.setSize (2, n);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / rate;
        // The peaks are at most 0.8 and 0.7, so at 20 micrometres per unit the edges move by up to
        // 16 and 14, and the 64 micrometre groove stays at least 34 wide.
        const double left = 0.8 * std::sin (t * 2.0 * juce::MathConstants<double>::pi * 3.0) * (0.6 + 0.4 * std::sin (t * 9.0));
        const double right = 0.7 * std::sin (t * 2.0 * juce::MathConstants<double>::pi * 4.5 + 1.0);
        const double centre = 0.12 - t / (60.0 / rpm) * 130e-6;
        auto& p = g.points[(size_t) i];
        p.centre = centre;
        p.innerEdge = centre - 32e-6 + left * 20e-6;
        p.outerEdge = centre + 32e-6 + right * 20e-6;
        // The fraction of the current turn, from 0 up to but not including 1: at t = 1.9 it is
        // about 0.056, early in the second turn.
        p.revolution = std::fmod (t / (60.0 / rpm), 1.0);
        g.series.setSample (0, i, (float) left);
        g.series.setSample (1, i, (float) right);
        g.excursion.add (i, perRevolution, std::abs ((p.innerEdge + p.outerEdge) / 2 - centre));
        g.widthMin.add (i, perRevolution, p.outerEdge - p.innerEdge);
        g.widthMax.add (i, perRevolution, p.outerEdge - p.innerEdge);
        // Velocity is the step of the inner edge times the rate, in metres per second; the first
        // point has no predecessor to step from.
        if (i > 0)
            g.velocity.add (i, perRevolution, std::abs (p.innerEdge - g.points[(size_t) i - 1].innerEdge) * rate);
        if (i >= perRevolution)
            g.land.add (i, perRevolution, g.points[(size_t) (i - perRevolution)].innerEdge - p.outerEdge);
    }
    return g;
}

juce::Image backdrop (float scale)
{
    // The largest limit is tested first. The pictures are exact at 1, 1.25 and 1.5; a scale
    // between them takes the smaller one, which render() stretches: 1.4 draws the 1370 wide
    // picture across 1534 pixels.
    if (scale >= 1.5f)
        return juce::ImageCache::getFromMemory (BinaryData::editorBackgroundInspection_1644x996_png, BinaryData::editorBackgroundInspection_1644x996_pngSize);
    if (scale >= 1.25f)
        return juce::ImageCache::getFromMemory (BinaryData::editorBackgroundInspection_1370x830_png, BinaryData::editorBackgroundInspection_1370x830_pngSize);
    return juce::ImageCache::getFromMemory (BinaryData::editorBackgroundInspection_1096x664_png, BinaryData::editorBackgroundInspection_1096x664_pngSize);
}

// The page as the editor holds it: its processor, the four threshold knobs and a backdrop.
struct Scene
{
    explicit Scene (float scale)
    {
        for (size_t i = 0; i < 4; ++i)
        {
            thresholds[i].setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            thresholds[i].setLookAndFeel (&page.customLookAndFeel);
            thresholds[i].setRange (0.0, 200.0, 1.0);
            thresholds[i].setValue (i == 3 ? 15.0 : i == 2 ? 40.0 : i == 1 ? 100.0 : 30.0, juce::dontSendNotification);
            // Added without being made visible, so showing a knob is left to the page.
            page.addChildComponent (thresholds[i]);
            page.zoneThresholdControls[i] = &thresholds[i];
        }
        page.setScale (scale);
        // Rounded to the nearest pixel, so that at 1.25 and 1.5 the page matches its backdrop
        // picture exactly.
        page.setBounds (0, 0, (int) (1096.0f * scale + 0.5f), (int) (664.0f * scale + 0.5f));
        page.microscope.rpm = rpm;
        page.microscope.discRadius = 0.15f;
        page.microscope.discSizeIndex = 2;
    }

    // The knobs are declared before the page and so outlive it; they must let go of its
    // look-and-feel before the page is destroyed.
    ~Scene()
    {
        for (auto& t : thresholds)
            t.setLookAndFeel (nullptr);
    }

    // The page on the display, so that its microscope draws, and then as a picture.
    juce::Image render()
    {
        page.addToDesktop (0);
        page.setVisible (true);
        capture.waitUntilAtRest();
        juce::Image image (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
        juce::Graphics g (image);
        // Painted from back to front: backdrop, page, then the captured microscope, each covering
        // what lies beneath it.
        g.drawImage (backdrop (page.scale), image.getBounds().toFloat());
        page.paintEntireComponent (g, false);
        capture.paintOver (g, page);
        page.removeFromDesktop();
        return image;
    }

    // The order of these members matters: the page is built with pointers to the processor, and
    // the capture with a reference into the page. Destruction runs in reverse, so each goes before
    // what it refers to.
    VmrGravoraVeAudioProcessor processor;
    std::array<juce::Slider, 4> thresholds;
    InspectionPage page { &processor.controller, &processor };
    gallery::MicroscopeCapture capture { page.microscope };
};

// The play head at seconds with the readouts a timer tick writes.
void showPosition (InspectionPage& page, double seconds)
{
    // Reports no modifier keys, so a key held down while the pictures are made cannot affect them.
    page.currentModifiers = [] { return juce::ModifierKeys(); };
    page.updateVisibleRange (false, seconds);
    page.timerCallback();
}

const GalleryRegistration discStatistics ("inspection_discStatistics", [] (float scale) {
    Scene scene (scale);
    auto& page = scene.page;
    page.setMicroscopeMode (false);
    scene.processor.controller.getManager().getParameter (ProductParameters::ExcursionThreshold).setValue (true, 30.0);
    for (int i = 0; i < 4; ++i)
        page.setThreshold (page.seriesZone (i));

    // Built for the first picture and reused at the other scales, since the 117,000 points do not
    // depend on scale.
    static const auto model = makeDiscModel (600.0);
    page.microscope.setCoarseModelPoints (model.points);
    page.microscope.pointsPerSecond = 195.0;
    juce::AudioBuffer<float> series;
    makeDiscSeries (model.points, series, page.seriesFactor);
    page.projectNameEditor.setText ("Night Drive LP", false);
    page.setSeriesData (series, 195.0, 0.0);
    page.setStatistics (model.land, model.excursion, model.widthMin, model.widthMax, model.velocity, 195.0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50); // the series click the mode switch posted
    // 212 s is 62 s into the second song, well past its opening ramp, so the readouts have
    // programme to show.
    showPosition (page, 212.0);
    page.histogramMarker.position.current = page.histogramMarker.position.target; // where its glide ends
    return scene.render();
});

const GalleryRegistration grooveMicroscope ("inspection_grooveMicroscope", [] (float scale) {
    Scene scene (scale);
    auto& page = scene.page;
    page.setMicroscopeMode (true);
    page.lightIllustration.setLightAngle (50.0f);

    static const auto stretch = makeGrooveStretch (2.0, 2000.0);
    // Points and series are given the same rate and the same 184.5, which keeps the two aligned in
    // time.
    page.microscope.setGroovePoints (stretch.points, stretch.points.size(), 2000.0, 184.5);
    page.clearStatistics();
    page.setSeriesData (stretch.series, 2000.0, 184.5);
    page.setStatistics (stretch.land, stretch.excursion, stretch.widthMin, stretch.widthMax, stretch.velocity, 2000.0);
    // triggerClick only posts the click, so the dispatch loop below has to run before the position
    // is shown.
    page.widthButton.triggerClick();
    page.viewZoomThreeButton.triggerClick(); // close enough to see the groove's walls
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    showPosition (page, 1.9);
    return scene.render();
});

//==============================================================================
// The report of a two-sided project opened in headless Chromium, when it is installed.
std::vector<DiscReportValues> reportSides()
{
    // The unit holds a non-ASCII character in UTF-8, which a juce::String built from a plain char
    // pointer would not decode.
    const auto um = [] (const char* number) { return juce::String (number) + juce::String (juce::CharPointer_UTF8 (" \xce\xbcm")); };
    std::vector<DiscReportValues> sides;
    for (const char* letter : { "A", "B" })
    {
        DiscReportValues m { { "disc_side", letter }, { "disc_speed", "33 1/3" }, { "disc_diameter", "12 inch" },
                             { "content_duration", letter[0] == 'A' ? "19:42.310" : "17:05.880" },
                             { "estimated_consumption", letter[0] == 'A' ? "91 %" : "78 %" },
                             { "base_pitch", um ("118.0") }, { "base_pitch_imp", "4.65 mil" },
                             { "groove_width", um ("65.0") }, { "groove_width_imp", "2.56 mil" },
                             { "land", um ("12.5") }, { "land_imp", "0.49 mil" } };
        // Side A has four markers and side B none, so the report is drawn both with and without
        // them.
        const int markers = letter[0] == 'A' ? 4 : 0;
        m["markers_count"] = juce::String (markers);
        for (int k = 1; k <= markers; ++k)
        {
            // Marker 1 gets a length of 04:11.000 at 0:04:07.000 and marker 4 gets 03:44.000 at
            // 0:16:28.000. The fixed leading zero suits the minutes here, which are 3 or 4.
            m[juce::String::formatted ("marker_%d_length", k)] = juce::String::formatted ("0%d:%02d.000", 3 + k % 2, 11 * k);
            m[juce::String::formatted ("marker_%d_time", k)] = juce::String::formatted ("0:%02d:%02d.000", 4 * k, 7 * k);
        }
        if (markers > 0)
            m["marker_last_length"] = "03:58.310";
        sides.push_back (m);
    }
    return sides;
}

// The first path that exists wins; otherwise the empty File returned fails the caller's
// existsAsFile test.
juce::File findChromium()
{
    for (const char* path : { "/usr/bin/chromium", "/usr/bin/chromium-browser", "/usr/bin/google-chrome" })
        if (juce::File (path).existsAsFile())
            return juce::File (path);
    return {};
}

const GalleryRegistration report ("inspection_discReport", [] (float scale) {
    const auto chromium = findChromium();
    // createTempFile only picks an unused name; the folder itself is made by the next call.
    const auto folder = juce::File::createTempFile ("report");
    folder.createDirectory();
    const auto html = folder.getChildFile ("report.html"), png = folder.getChildFile ("report.png");
    // A fixed time keeps the report's text the same from run to run. juce::Time counts months from
    // 0, so 11 is December.
    html.replaceWithText (discreport::write ({ "Night Drive LP", juce::Time (2026, 11, 9, 16, 5, 0, 0, true), discreport::embeddedLogoSvg() },
                                             reportSides()));

    juce::Image image;
    if (chromium.existsAsFile())
    {
        juce::ChildProcess browser;
        // The window size is in CSS pixels and the scale factor multiplies it: at 1.5 the picture
        // is 1500 x 1290.
        const juce::StringArray args { chromium.getFullPathName(), "--headless", "--no-sandbox", "--disable-gpu",
                                       "--hide-scrollbars", "--force-device-scale-factor=" + juce::String (scale),
                                       "--window-size=1000,860", "--screenshot=" + png.getFullPathName(),
                                       "file://" + html.getFullPathName() };
        // Flags of 0 leave the browser's output uncaptured, so no unread pipe can fill up and
        // stall it. Success is judged by whether the picture loads, not by the exit code.
        if (browser.start (args, 0))
            browser.waitForProcessToFinish (60000);
        image = juce::ImageFileFormat::loadFrom (png);
    }
    // Safe to delete only now that the picture has been read into memory; it runs whether or not a
    // browser was found.
    folder.deleteRecursively();
    if (image.isValid())
        return image;

    // Reached too when a browser was found but left no readable picture within the 60 seconds.
    return gallery::draw (400, 60, scale, [] (juce::Graphics& g) {
        g.setColour (juce::Colours::white);
        g.drawText ("Chromium is not installed: no report picture", 0, 0, 400, 60, juce::Justification::centred);
    });
});
} // namespace
