// The lathe meter panel as the editor lays it out and feeds it: the pitch, width and
// velocity bars, the seven number boxes, the output level meter with its scale, and the
// breaker banner when tripped; the thermometer at several temperatures; the stereo meter;
// and the pitch and width scales in every unit.

#include "Gallery.h"
#include "product/widgets/BoxMeter.h"
#include "product/widgets/BreakerIndicator.h"
#include "product/widgets/LatheMeterTables.h"
#include "product/widgets/LinearMeter.h"
#include "product/widgets/MainMeterBackground.h"
#include "product/widgets/TempBoxMeter.h"
#include "resources/EmbeddedResources.h"
#include "ui/displays/LevelMeterComponent.h"
#include "ui/displays/LevelMeterScale.h"
#include "ui/lookandfeel/LookAndFeelCustom.h"
#include "ui/foundations/Palettes.h"

namespace
{
// Rounds a design length to whole pixels, so 86 at scale 1.5 gives 129. Each length is rounded on
// its own, so the box grid adds up parts that are already rounded.
int sc (float design, float scale)
{
    return juce::roundToInt (design * scale);
}

void applyScale (LinearMeter& meter, const lathemeters::Scale& s)
{
    meter.setTitleAndUnit (s.title, s.unit);
    meter.setTicksAndRange (s.minorTicks, s.majorTicks, s.labelPositions, s.labels, s.low, s.high);
}

void setUpBar (LinearMeter& meter, const lathemeters::Scale& s, float scale, juce::Rectangle<int> bounds)
{
    // The scale goes in before the bounds: setBounds makes JUCE call resized when the size
    // changes, and a layout done there can then use the new scale.
    meter.setScale (scale);
    meter.setBounds (bounds);
    meter.barColour = MainPalette[17];
    applyScale (meter, s);
}

// The zone is handed over by address, so the MeterZone must outlive the box; null means no zone.
// The special value and text are set either way, and only the flag differs.
void setUpBox (BoxMeter& box, const juce::String& title, const juce::String& unit, int decimals, juce::Colour colour,
               const MeterZone* zone, bool special)
{
    box.setTitleAndUnit (title, unit);
    box.decimals = decimals;
    box.boxColour = colour;
    box.valueLabel.setColour (juce::Label::textColourId, colour);
    box.zone = zone;
    box.hasSpecialValue = special;
    box.specialValue = -60.0f;
    box.specialText = "...";
}

// Value and printed text are set by separate calls. The linear meters skip this helper because
// they take several values but one text.
void feed (GenericMeter& meter, float v)
{
    meter.setValue (v);
    meter.setValueText (v);
}

// The panel with its children, sized and fed at one scale.
struct LathePanel
{
    explicit LathePanel (float s)
    {
        const int P = sc (378, s);
        panel.setScale (s);
        panel.setBounds (0, 0, P, sc (436, s));

        const int barWidth = sc (378 - 18 - 68 - 2 - 4, s), barHeight = sc (92, s);
        setUpBar (pitch, lathemeters::pitchDistanceMetric(), s, { sc (2, s), 0, barWidth, barHeight });
        pitch.hasSpecialValue = true;
        pitch.specialValue = 1000.0f;
        pitch.specialText = "...";
        setUpBar (width, lathemeters::widthMetric(), s, { sc (2, s), sc (102, s), barWidth, barHeight });
        setUpBar (velocity, lathemeters::velocity(), s, { sc (2, s), sc (204, s), barWidth, barHeight });
        velocity.setShowSecondValue (true);

        // The literal is split because a hex escape takes in every hex digit that follows, and C
        // is one. CharPointer_UTF8 makes JUCE read the two bytes as one character, the degree
        // sign.
        setUpBox (temp, "Temp", juce::CharPointer_UTF8 ("\xc2\xb0" "C"), 1, MainPalette[1], &lathemeters::temperatureZone(), false);
        temp.setUpperLimit (200.0f);
        temp.setWarningLimit (200.0f);
        setUpBox (currentL, "Current L", "A", 2, MainPalette[0], &lathemeters::currentZone(), false);
        setUpBox (currentR, "Current R", "A", 2, MainPalette[0], &lathemeters::currentZone(), false);
        setUpBox (thd, "THD", "dB", 1, MainPalette[1], &lathemeters::distortionZone(), true);
        setUpBox (snr, "SNR", "dB", 1, MainPalette[1], &lathemeters::distortionZone(), true);
        setUpBox (outA, "PPM Cut", "dB", 1, MainPalette[0], nullptr, true);
        setUpBox (outB, "VU Cut", "dB", 1, MainPalette[18], nullptr, true);

        // A grid of four columns and two rows. At scale 1 a full-height box is 94 = 45 + 4 + 45,
        // so it lines up with two half-height boxes and their gap.
        const int y0 = sc (304, s), bw = sc (86, s), bh = sc (94, s), hh = sc (45, s), gap = sc (4, s);
        const auto place = [&] (BoxMeter& box, int column, int row, int height)
        {
            box.setScale (s);
            box.setBounds (sc (14, s) + column * (bw + gap), y0 + row * (hh + gap), bw, height);
        };
        place (temp, 0, 0, bh);
        place (currentL, 1, 0, hh);
        place (currentR, 1, 1, hh);
        place (thd, 2, 0, hh);
        place (snr, 2, 1, hh);
        place (outA, 3, 0, hh);
        place (outB, 3, 1, hh);

        breaker.setScale (s);
        // outA sits in the last column and must be placed before this line. At scale 1 its right
        // edge is 284 + 86 = 370, so the banner is 370 + 4 - 14 = 360 wide and covers the boxes.
        breaker.setBounds (sc (14, s), y0, outA.getRight() + gap - sc (14, s), bh);
        breaker.resetButton.setLookAndFeel (&lookAndFeel);
        lookAndFeel.scale = s;
        breaker.setVisible (false);

        setUpLevelMeter (s, P);

        // addChildComponent puts each child in front of the earlier ones, so the breaker lies over
        // the boxes. It does not take ownership: the children are members of this struct.
        for (auto* child : std::initializer_list<juce::Component*> { &pitch, &width, &velocity, &temp, &currentL, &currentR,
                                                                     &thd, &snr, &outA, &outB, &breaker, &levelScale, &level })
            panel.addChildComponent (child), child->setVisible (child != &breaker);
    }

    // JUCE asserts when a look-and-feel is destroyed while a component still uses it. The
    // destructor body runs before any member is destroyed, so the link is cut in time.
    ~LathePanel() { breaker.resetButton.setLookAndFeel (nullptr); }

    void setUpLevelMeter (float s, int P)
    {
        const int height = sc (292, s);
        levelScale.setScale (s);
        levelScale.setBounds (P - sc (100, s), 0, sc (36, s), height);
        levelScale.rangeMin = -30.0f;
        levelScale.rangeMax = 18.0f;
        levelScale.rangeSpan = 48.0f;
        levelScale.insetTop = levelScale.insetBottom = 10.0f * s;
        // The range and insets are plain fields written after setBounds, so the layout is run
        // again by hand once they are in place.
        levelScale.resized();

        level.setScale (s);
        level.setBounds (P - sc (60, s), 0, sc (52, s), height);
        lathemeters::configureOutputLevelMeter (level, s);
        // Slots 0 to 7 are filled in list order. Slot 2 gets -3.2 dB and slot 6 gets -9.8 dB, the
        // figures feedTypicalValues gives outA and outB.
        int slot = 0;
        for (float dB : { -9.5f, -8.0f, -3.2f, -2.9f, -14.0f, -12.5f, -9.8f, -9.1f })
            level.setLevel (slot++, dB);
    }

    // A passage of programme: pitch 118 µm, groove width 95 µm, velocity 21 / 17 cm/s
    // with holds, a warm head, quiet distortion, the outputs a few dB below full scale.
    void feedTypicalValues()
    {
        // The bar passes through 110 and 131 and ends on 118, which is also the text. Feeding 118
        // alone would give the hold range no spread to show.
        for (float v : { 110.0f, 131.0f, 118.0f })
            pitch.setValue (v);
        pitch.setValueText (118.0f);
        for (float v : { 84.0f, 103.0f, 95.0f })
            width.setValue (v);
        width.setValueText (95.0f);
        velocity.setValues (14.0f, 11.0f);
        velocity.setValues (29.5f, 26.0f);
        velocity.setValues (21.3f, 17.2f);
        velocity.setValuesText (21.3f, 17.2f);

        feed (temp, 62.4f);
        feed (currentL, 0.42f);
        feed (currentR, 0.71f);
        feed (thd, -38.2f);
        // -60 equals the specialValue from setUpBox, so this box pictures the special case, while
        // thd at -38.2 is an ordinary reading.
        feed (snr, -60.0f);
        feed (outA, -3.2f);
        feed (outB, -9.8f);
    }

    juce::Image render() { return gallery::snapshot (panel); }

    // Members are destroyed in reverse order, so the look goes last, and panel, declared before
    // its children, outlives them.
    LookAndFeelCustom lookAndFeel;
    MainMeterBackground panel;
    LinearMeter pitch, width, velocity;
    TempBoxMeter temp;
    BoxMeter currentL, currentR, thd, snr, outA, outB;
    BreakerIndicator breaker;
    LevelMeterScale levelScale;
    LevelMeterComponent level;
};

// The editor's main-view backdrop bitmap for the scale.
juce::Image editorBackdrop (float scale)
{
    // 1.25 and 1.5 have exact float forms, so == works on them. Any other scale gets the 1096 x
    // 664 picture, of which the other two are 1.25 and 1.5 times the size.
    const char* name = scale == 1.25f ? "editorBackgroundMain_1370x830_png"
                     : scale == 1.5f  ? "editorBackgroundMain_1644x996_png"
                                      : "editorBackgroundMain_1096x664_png";
    int size = 0;
    const char* data = findEmbeddedResource (name, size);
    return juce::ImageCache::getFromMemory (data, size);
}

// The panel in its place on the editor's backdrop: the lathe section from x 605 and y 206
// to the editor's bottom edge.
juce::Image panelOnEditor (float scale, bool tripped)
{
    LathePanel p (scale);
    p.feedTypicalValues();
    p.breaker.setVisible (tripped);
    const auto panel = p.render();
    return gallery::draw (402, 458, scale, [&] (juce::Graphics& g)
    {
        // The negative offset brings the backdrop's point (605, 206) to the picture's corner. The
        // picture's height of 458 is 664 - 206, so it ends at the backdrop's bottom edge.
        g.drawImageAt (editorBackdrop (scale), -sc (605, scale), -sc (206, scale));
        // The panel lands at (12, 50). Its height of 436 runs to 486, past the picture's 458, but
        // the boxes end at 50 + 304 + 94 = 448.
        g.drawImageAt (panel, sc (617 - 605, scale), sc (256 - 206, scale));
    });
}

const GalleryRegistration panel ("latheMeters_panel", [] (float scale) { return panelOnEditor (scale, false); });
const GalleryRegistration breaker ("latheMeters_panelBreakerTripped", [] (float scale) { return panelOnEditor (scale, true); });

// The temperature box cold, warm, in the blend to the warning colour, past the zone and
// past the full scale.
const GalleryRegistration thermometer ("latheMeters_thermometer", [] (float scale)
{
    return gallery::draw (460, 110, scale, [scale] (juce::Graphics& g)
    {
        int x = 8;
        // Each temperature gets a fresh box, so no state carries over. The left edges run from 8
        // to 368, and the last box ends at 454 of 460.
        for (float celsius : { 22.0f, 64.0f, 91.0f, 150.0f, 250.0f })
        {
            TempBoxMeter box;
            setUpBox (box, "Temp", juce::CharPointer_UTF8 ("\xc2\xb0" "C"), 1, MainPalette[1], &lathemeters::temperatureZone(), false);
            box.setUpperLimit (200.0f);
            box.setScale (scale);
            box.setBounds (0, 0, sc (86, scale), sc (94, scale));
            feed (box, celsius);
            juce::Graphics::ScopedSaveState state (g);
            // setOrigin adds to the current origin, so without the saved state the second box
            // would land at 8 + 98 = 106, not 98.
            g.setOrigin (sc ((float) x, scale), sc (8, scale));
            box.paintEntireComponent (g, true);
            x += 90;
        }
    });
});

// The stereo meter under the stereo knob, in the three zone colours.
const GalleryRegistration stereo ("latheMeters_stereo", [] (float scale)
{
    return gallery::draw (372, 62, scale, [scale] (juce::Graphics& g)
    {
        int x = 4;
        for (float balance : { -0.8f, -0.3f, 0.6f })
        {
            LinearMeter meter;
            meter.setScale (scale);
            meter.setBounds (0, 0, sc (116, scale), sc (50, scale));
            meter.barHeight = 8;
            meter.drawHoldRange = false;
            meter.zone = &lathemeters::stereoZone();
            for (auto* label : { &meter.titleLabel, &meter.valueLabel, &meter.unitLabel })
                label->setVisible (false);
            // The bar height and the hidden labels changed after setBounds, so the layout is run
            // again by hand.
            meter.resized();
            const auto& s = lathemeters::stereo();
            meter.setTicks (s.minorTicks, s.majorTicks, s.labelPositions, s.labels);
            meter.setValue (balance);
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (sc ((float) x, scale), sc (6, scale));
            meter.paintEntireComponent (g, true);
            x += 122;
        }
    });
});

// The width and pitch scales in every unit, each meter at the same 118 µm.
const GalleryRegistration scales ("latheMeters_scales", [] (float scale)
{
    const lathemeters::Scale* all[] = { &lathemeters::widthMetric(), &lathemeters::widthImperial(),
                                        &lathemeters::pitchDistanceMetric(), &lathemeters::pitchDistanceImperial(),
                                        &lathemeters::pitchLinesMetric(), &lathemeters::pitchLinesImperial() };
    return gallery::draw (590, 300, scale, [&] (juce::Graphics& g)
    {
        for (int i = 0; i < 6; ++i)
        {
            LinearMeter meter;
            setUpBar (meter, *all[i], scale, { 0, 0, sc (286, scale), sc (92, scale) });
            meter.setValue (118.0f);
            meter.setValueText (118.0f);
            juce::Graphics::ScopedSaveState state (g);
            // Two columns and three rows: i = 3 gives column 1 and row 1, so x is 4 + 296 = 300
            // and y is 4 + 98 = 102.
            g.setOrigin (sc ((float) (4 + (i % 2) * 296), scale), sc ((float) (4 + (i / 2) * 98), scale));
            meter.paintEntireComponent (g, true);
        }
    });
});
} // namespace
