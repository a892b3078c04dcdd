/*
 * Checks the titles, units, scales and limits the editor gives its meters for each unit system and
 * pitch display. The tests set the parameters first and then call updateUnitLabel for one meter,
 * which applies the choice to that meter. One editor serves all the rows of a table, so each call
 * must also replace whatever the row before left in the meter.
 */
#include "ProductEditorFixture.h"
#include "product/processor/ProductParameters.h"

namespace
{
using ProductEditorUnitsTest = ProductEditorFixture;
using P = ProductParameters::Index;

// The text is given as UTF-8 bytes and wrapped in CharPointer_UTF8 so that JUCE decodes the two
// bytes as one character, the Greek mu.
const juce::String micrometres = juce::CharPointer_UTF8 ("\xce\xbcm");

// These functions share one signature, so the table below can name a meter before an editor
// exists.
LinearMeter* pitch (VmrGravoraVeAudioProcessorEditor& e) { return &e.latheMeterPitch; }
LinearMeter* width (VmrGravoraVeAudioProcessorEditor& e) { return &e.latheMeterWidth; }
LinearMeter* velocity (VmrGravoraVeAudioProcessorEditor& e) { return &e.latheMeterVelocity; }
} // namespace

// The seven scales: positions stay in micrometres (cm/s for the velocity); only the marks'
// spacing and the texts change with the unit system and the pitch display.
TEST_F (ProductEditorUnitsTest, EachUnitSystemAndPitchDisplayHasItsScale)
{
    const struct
    {
        const char* name;
        bool imperial;
        int pitchType;
        LinearMeter* (*meter) (VmrGravoraVeAudioProcessorEditor&);
        juce::String title, unit;
        int minorCount;
        // Positions are distances even where the labels count lines: 20 lines per mm lie 1000 / 20
        // = 50 micrometres apart, and 600 lines per inch 25400 / 600, which is 254 / 6. More lines
        // therefore lie nearer the low end, and those labels run downwards.
        float firstMajor, lastMajor;
        juce::StringArray labels;
        // A label need not sit on its mark. The "20" of the metric line scale has its mark at 50
        // but stands at 45.45, which is 1000 / 22.
        float firstLabel;
        // The ends of the scale do not follow the marks: 10 mil is 254 micrometres and lies past
        // the imperial width's end at 250.
        float low, high;
    } cases[] = {
        { "width metric", false, 0, width, "Groove Width", micrometres, 20, 0.0f, 250.0f,
          { "0", "50", "100", "150", "200", "250" }, 0.0f, 0.0f, 250.0f },
        { "width imperial", true, 0, width, "Groove Width", "mil", 40, 0.0f, 254.0f,
          { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }, 0.0f, 0.0f, 250.0f },
        { "pitch lines metric", false, 0, pitch, "Pitch", "R/mm", 13, 50.0f, 1000.0f / 3.0f,
          { "20", "14", "10", "8", "6", "5", "4", "3" }, 45.454544f, 25.0f, 350.0f },
        { "pitch lines imperial", true, 0, pitch, "Pitch", "LPIx100", 7, 254.0f / 6.0f, 254.0f / 0.75f,
          { "6", "5", "4", "3", "2", "1.5", "1", "0.75" }, 37.91045f, 25.0f, 350.0f },
        { "pitch distance metric", false, 1, pitch, "Pitch", micrometres, 26, 50.0f, 350.0f, { "100", "200", "300" },
          100.0f, 25.0f, 350.0f },
        { "pitch distance imperial", true, 1, pitch, "Pitch", "mil", 28, 0.0f, 355.6f,
          { "0", "2", "4", "6", "8", "10", "12", "14" }, 0.0f, 25.0f, 350.0f },
        { "velocity", false, 0, velocity, "Velocity", "cm/s", 48, 0.0f, 60.0f,
          { "0", "10", "20", "30", "40", "50", "60" }, 0.0f, 0.0f, 60.0f },
    };
    auto editor = makeEditor();

    for (const auto& c : cases)
    {
        // Both parameters are set for every row, so that nothing carries over from the row before.
        setParameter (P::ImperialDistances, c.imperial ? 1.0 : 0.0);
        setParameter (P::LatheMeterPitchType, c.pitchType);
        auto& meter = *c.meter (*editor);
        editor->updateUnitLabel (meter);

        EXPECT_EQ (meter.titleLabel.getText(), c.title) << c.name;
        EXPECT_EQ (meter.unitLabel.getText(), c.unit) << c.name;
        EXPECT_EQ (meter.minorTicks.size(), c.minorCount) << c.name;
        // Positions such as 1000 / 3 come from a division, hence the tolerance; the range ends
        // below are plain numbers and are compared exactly.
        EXPECT_NEAR (meter.majorTicks.getFirst(), c.firstMajor, 1e-3) << c.name;
        EXPECT_NEAR (meter.majorTicks.getLast(), c.lastMajor, 1e-3) << c.name;
        EXPECT_EQ (meter.tickLabels, c.labels) << c.name;
        EXPECT_NEAR (meter.labelPositions.getFirst(), c.firstLabel, 1e-4) << c.name;
        EXPECT_EQ (meter.rangeLow, c.low) << c.name;
        EXPECT_EQ (meter.rangeHigh, c.high) << c.name;
        // Only the velocity meter shows a second value, which comparing the function pointers
        // picks out.
        EXPECT_EQ (meter.showSecondValue, c.meter == velocity) << c.name;
        // Strictly ascending, so a mark drawn twice at the same position fails too.
        for (int i = 1; i < meter.minorTicks.size(); ++i)
            EXPECT_LT (meter.minorTicks[i - 1], meter.minorTicks[i]) << c.name;
    }
}

TEST_F (ProductEditorUnitsTest, TheBoxesKeepTheirUnitsAndTakeTheirWarningLimits)
{
    auto editor = makeEditor();
    auto& e = *editor;
    const struct
    {
        GenericMeter& box;
        // The degree sign's bytes and the C are separate literals because C is a hex digit and
        // would otherwise be read as part of the escape.
        juce::String title, unit;
        // Where both limits are equal, as with 100 for the PPM and VU boxes, the warning starts
        // only at the top of the range.
        float warning, upper;
    } cases[] = { { e.latheMeterBoxTemp, "Temp", juce::CharPointer_UTF8 ("\xc2\xb0" "C"), 200.0f, 200.0f },
                  { e.latheMeterBoxTHD, "THD", "dB", 0.0f, 100.0f },
                  { e.latheMeterBoxSNR, "SNR", "dB", 0.0f, 100.0f },
                  { e.latheMeterBoxCurrentL, "Current L", "A", 1.5f, 100.0f },
                  { e.latheMeterBoxCurrentR, "Current R", "A", 1.5f, 100.0f },
                  { e.outputMeterA, "PPM Cut", "dB", 100.0f, 100.0f },
                  { e.outputMeterB, "VU Cut", "dB", 100.0f, 100.0f } };

    // The same table holds for both passes: the temperature stays in degrees Celsius with imperial
    // distances on.
    for (bool imperial : { false, true })
    {
        setParameter (P::ImperialDistances, imperial ? 1.0 : 0.0);
        for (const auto& c : cases)
        {
            editor->updateUnitLabel (c.box);
            EXPECT_EQ (c.box.titleLabel.getText(), c.title);
            EXPECT_EQ (c.box.unitLabel.getText(), c.unit) << c.title;
            EXPECT_EQ (c.box.warningLimit, c.warning) << c.title;
            EXPECT_EQ (c.box.upperLimit, c.upper) << c.title;
        }
    }
}

// A pitch of 0 lines is shown as 1000, which reads "..." in every pitch display.
TEST_F (ProductEditorUnitsTest, ThePitchMeterShowsDotsForItsSpecialValue)
{
    auto editor = makeEditor();

    for (int pitchType : { 0, 1 })
    {
        setParameter (P::LatheMeterPitchType, pitchType);
        // The display is applied before any value is written, so that the text is made under the
        // pitch display being tested.
        editor->updateUnitLabel (editor->latheMeterPitch);
        editor->latheMeterPitch.setValueText (1000.0f);
        EXPECT_EQ (editor->latheMeterPitch.valueLabel.getText(), "...") << pitchType;
        // An ordinary pitch afterwards must replace the dots, so they cannot stick once shown.
        editor->latheMeterPitch.setValueText (120.0f);
        EXPECT_NE (editor->latheMeterPitch.valueLabel.getText(), "...") << pitchType;
    }
}

TEST_F (ProductEditorUnitsTest, AMeterWithoutARowIsOnlyRepainted)
{
    auto editor = makeEditor();
    auto& stereo = editor->latheStereoMeter;
    // Copies taken before the call, so the comparison below is with the old texts and not with the
    // meter itself.
    const auto labels = stereo.tickLabels;
    const auto title = stereo.titleLabel.getText();

    // Imperial is switched on first so that the call has a changed unit system to apply, and
    // unchanged texts then mean something.
    setParameter (P::ImperialDistances, 1.0);
    editor->updateUnitLabel (stereo);

    EXPECT_EQ (stereo.tickLabels, labels);
    EXPECT_EQ (stereo.titleLabel.getText(), title);
}
