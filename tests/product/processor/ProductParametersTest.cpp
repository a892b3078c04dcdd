/*
 * Checks the product's parameter set against values written out by hand. One table holds what a
 * newly made parameter must report, and the tests after it cover the texts of the choices, the
 * reading of typed text, the shown precision, the snap points and the list of per-side indices.
 * Most tests build single parameters with makeParameter, so they see constructor values that no
 * preset has touched; the snap points are looked up in the manager from createParameters. Nothing
 * is shared between tests except constant data, so they may run in any order.
 */
#include <set>

#include <gtest/gtest.h>

#include "product/processor/DistanceParameter.h"
#include "product/processor/ProductParameters.h"

namespace
{
using namespace ProductParameters;

// One expected parameter. The test compares with exact equality, so a changed limit, default or
// flag in the product has to be changed here as well.
struct Row
{
    // Passed to makeParameter; the table covers 0 to count - 1 without gaps.
    int index;
    const char* name;
    // Compared with getID(), while name is compared with getName().
    const char* hostName;
    // Must be one of the constants below, since the distance check compares this pointer and not
    // its text.
    const char* type;
    const char* unit; // UTF-8
    double minimum, maximum, defaultValue;
    // Digits after the point as getDecimals() reports them; the text shown can differ, as 99 Hz
    // shows for a frequency parameter with one decimal.
    int decimals;
    std::uint32_t flags;
};

constexpr const char* boolean = "BooleanParameter";
constexpr const char* discrete = "DiscreteParameter";
constexpr const char* plain = "Parameter";
constexpr const char* decibel = "DecibelParameter";
constexpr const char* frequency = "FrequencyParameter";
constexpr const char* distance = "DistanceParameter";
// The hex escape ends before the m because m is not a hex digit, so the literal needs no split.
constexpr const char* um = "\xce\xbcm";

// The constructor values, before any preset is applied.
const Row rows[] = {
    { 0, "HostPlayHeadSync", "Host Playhead Sync", boolean, "", 0, 1, 1, 0, 0 },
    { 1, "HostPlayheadDiscPos", "Host Playhead Disc Pos", plain, "%", 0, 100, 0, 2, 0 },
    { 2, "DiscDiameterType", "Disc Diameter", discrete, "\"", 0, 2, 2, 0, 0 },
    { 3, "DiscSpeedRPM", "DiscSpeed", discrete, "RPM", 0, 4, 0, 0, 0x8 },
    { 4, "GrooveWidthPreset", "Groove Width", discrete, "", 0, 1, 0, 0, 0 },
    { 5, "PitchModePreset", "Pitch Mode", discrete, "", 0, 1, 0, 0, 0 },
    { 6, "ProcessorActive", "Preprocessors Active", boolean, "", 0, 1, 1, 0, 0 },
    { 7, "EllipticalHPActive", "EE Active", boolean, "", 0, 1, 0, 0, 0 },
    { 8, "EllipticalHPFreq", "EE Freq", frequency, "Hz", 40, 500, 100, 1, 0x8 },
    { 9, "EllipticalHPSlope", "EE Slope", discrete, "", 1, 3, 2, 0, 0 },
    { 10, "ExcursionHPActive", "HP Active", boolean, "", 0, 1, 0, 0, 0 },
    { 11, "HPFreq", "HP Freq", plain, "Hz", 15, 90, 30, 0, 0x8 },
    { 12, "HPSlope", "HP Slope", discrete, "", 0, 2, 1, 0, 0 },
    { 13, "VelocityLPActive", "LP Active", boolean, "", 0, 1, 0, 0, 0 },
    { 14, "VelocityLPFreq", "LP Freq", frequency, "Hz", 10000, 35000, 17000, 1, 0x8 },
    { 15, "VelocityLPSlope", "LP Slope", discrete, "", 0, 2, 2, 0, 0 },
    { 16, "InputTrim", "Input Trim", decibel, "dB", -24, 0, 0, 1, 0 },
    { 17, "LatheActive", "Lathe Active", boolean, "", 0, 1, 1, 0, 0 },
    { 18, "LatheGain", "Lathe Gain", decibel, "dB", -12, 12, 0, 1, 0 },
    { 19, "LatheWidth", "Lathe Width", plain, "%", 0, 200, 100, 1, 0 },
    { 20, "LatheMeterPitchType", "Meter Pitch", discrete, "", 0, 1, 0, 0, 0 },
    { 21, "PickupType", "Pickup Type", discrete, "", 0, 4, 0, 0, 0x8 },
    { 22, "PickupDelta", "Pickup Delta", boolean, "", 0, 1, 0, 0, 0 },
    { 23, "PickupWearActive", "Wear Active", boolean, "", 0, 1, 1, 0, 0 },
    { 24, "PickupWearAmount", "Wear Amount", plain, "%", 0, 100, 10, 0, 0 },
    { 25, "PickupDustActive", "Dust Active", boolean, "", 0, 1, 1, 0, 0 },
    { 26, "PickupDustLevel", "Dust Level", decibel, "dB", -20, 20, 0, 1, 0 },
    { 27, "PickupCrackleAmount", "Crackle Amount", plain, "%", 0, 100, 10, 0, 0 },
    { 28, "PickupClicksAmount", "Clicks Amount", plain, "%", 0, 100, 10, 0, 0 },
    { 29, "PickupNoiseActive", "Noise Active", boolean, "", 0, 1, 1, 0, 0 },
    { 30, "PickupNoiseLevel", "Noise Level", decibel, "dB", -20, 20, 0, 1, 0 },
    { 31, "PickupRIAADecode", "RIAA Decoder", discrete, "", 0, 2, 0, 0, 0 },
    { 32, "PickupTrackingAngleAuto", "Auto Tracking Angle", boolean, "", 0, 1, 1, 0, 0 },
    { 33, "PickupTrackingAngleValue", "Manual Tracking Angle", plain, "deg.", -6, 6, 0, 1, 0 },
    { 34, "PickupDefectActive", "Defects Active", boolean, "", 0, 1, 1, 0, 0 },
    { 35, "LacquerUnevenness", "Lacquer Unevenness", plain, "%", 0, 100, 0, 1, 0 },
    { 36, "ImperialDistances", "Imperial Distances", discrete, "", 0, 1, 0, 0, 0x200 },
    { 37, "ExcursionThreshold", "Excursion Threshold", distance, um, 0, 200, 100, 1, 0 },
    { 38, "WidthThreshold", "Width Threshold", distance, um, 0, 200, 100, 1, 0 },
    { 39, "VelocityThreshold", "Velocity Threshold", plain, "cm/s", 0, 90, 40, 1, 0 },
    { 40, "LandThreshold", "Land Threshold", distance, um, 0, 100, 15, 1, 0 },
    { 41, "CircuitBreaker", "Virtual Circuit Breaker", discrete, "", 0, 2, 0, 0, 0 },
    { 42, "Quality", "Quality", discrete, "", 0, 1, 1, 0, 0x100 },
    { 43, "Bypass", "Bypass", boolean, "", 0, 1, 0, 0, 0x10 },
    { 44, "AutomatedPlayhead", "Automated Playhead", boolean, "", 0, 1, 0, 0, 0 },
    { 45, "AutomatedPlayheadPosition", "Automated Position", plain, "30 min.", 0, 1, 0, 6, 0x400 },
    { 46, "ReportPreviewLatency", "Report Preview Latency", boolean, "", 0, 1, 0, 0, 0 },
    { 47, "MasterBypass", "MasterBypass", boolean, "", 0, 1, 0, 0, 0x1410 },
};

// Builds each parameter from its index and compares its properties with the row, then tries the
// indices just outside the range.
TEST (ProductParametersTest, EveryRowOfTheTable)
{
    // A parameter added to the product without a row here fails at once, before any row is
    // compared.
    ASSERT_EQ (std::size (rows), (size_t) count);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto p = makeParameter (row.index);
        // Fatal, because the lines below dereference the pointer.
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getName(), row.name);
        EXPECT_FALSE (p->hasShortName());
        EXPECT_EQ (p->getID(), row.hostName);
        EXPECT_EQ (p->getTypeName(), row.type);
        // The unit goes through CharPointer_UTF8 because juce::String expects plain ASCII from a
        // bare char pointer, and the distance unit is not ASCII.
        EXPECT_EQ (p->getUnit(), juce::String (juce::CharPointer_UTF8 (row.unit)));
        EXPECT_EQ (p->getMinimum(), row.minimum);
        EXPECT_EQ (p->getMaximum(), row.maximum);
        EXPECT_EQ (p->getDefaultValue(), row.defaultValue);
        // A new parameter starts at its default, so both are checked against the same column.
        EXPECT_EQ (p->getValue(), row.defaultValue);
        EXPECT_EQ (p->getDecimals(), row.decimals);
        EXPECT_EQ (p->getFlags(), row.flags);
        // Checks both directions: a distance row must have the base class, and any other row must
        // not. Rows 37, 38 and 40 are the distance ones.
        EXPECT_EQ (dynamic_cast<BaseDistanceParameter*> (p.get()) != nullptr, row.type == distance);
    }
    // The first index below and the first above the valid range give null and no parameter.
    EXPECT_EQ (makeParameter (-1), nullptr);
    EXPECT_EQ (makeParameter (count), nullptr);
}

// Takes each choice through valueToText and back through textToValue, so a text that is shown can
// also be typed in.
TEST (ProductParametersTest, ValueTextsOfTheChoices)
{
    const std::pair<int, std::vector<const char*>> cases[] = {
        { DiscDiameterType, { "7", "10", "12" } },
        { DiscSpeedRPM, { "33 1/3", "45", "16 2/3", "22.5", "78" } },
        { GrooveWidthPreset, { "Normal", "Deep" } },
        { PitchModePreset, { "Variable Pitch", "Fixed Pitch" } },
        { EllipticalHPSlope, { "6 dB/Oct", "12 dB/Oct", "18 dB/Oct" } },
        { HPSlope, { "12 dB/Oct", "18 dB/Oct", "24 dB/Oct" } },
        { VelocityLPSlope, { "6 dB/Oct", "12 dB/Oct", "18 dB/Oct" } },
        { LatheMeterPitchType, { "Lines", "Distance" } },
        { PickupType, { "Lathe: Input", "Lathe: Feedbk", "Pickup: Hifi", "Pickup: Club", "Pickup: Midfi" } },
        { PickupRIAADecode, { "Normal", "Placement", "Velocity" } },
        { ImperialDistances, { "Metric", "Imperial" } },
        { CircuitBreaker, { "Off", "Indication", "Action" } },
        { Quality, { "Eco", "Precise" } },
        { Bypass, { "Off", "On" } },
        { MasterBypass, { "Off", "On" } },
    };
    for (const auto& [index, texts] : cases)
    {
        const auto p = makeParameter (index);
        SCOPED_TRACE (p->getName());
        // The step count is the number of choices, not the number of gaps between them: three
        // diameters give 3.
        EXPECT_EQ (p->getNumSteps(), (int) texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
        {
            // Texts are listed from the parameter's minimum, which need not be 0.
            // EllipticalHPSlope starts at 1, so its third text, "18 dB/Oct", belongs to 1 + 2 = 3.
            const double value = p->getMinimum() + (double) i;
            EXPECT_EQ (p->valueToText (value), texts[i]);
            // Starts outside every range in the list, so a call that returns true without writing
            // the value is caught.
            double read = -1.0;
            EXPECT_TRUE (p->textToValue (texts[i], read));
            EXPECT_EQ (read, value) << texts[i];
        }
    }
}

// Some choice texts are numbers themselves. A match with a text must come first: "45" as a disc
// speed means choice 1, not the value 45, and "12" as a diameter means choice 2.
TEST (ProductParametersTest, ValueTextsWinOverNumbers)
{
    const std::tuple<int, const char*, double> cases[] = {
        { DiscSpeedRPM, "45", 1 },
        { DiscSpeedRPM, "78", 4 },
        { DiscSpeedRPM, "2", 2 }, // not a text: read as the number
        { DiscDiameterType, "7", 0 },
        { DiscDiameterType, "12", 2 },
        { EllipticalHPSlope, "18 dB/Oct", 3 },
        { VelocityLPSlope, "18 dB/Oct", 2 },
        { HPSlope, "18 dB/Oct", 1 },
    };
    // The three slope cases read the same text, "18 dB/Oct", as 3, 2 or 1, depending on the
    // parameter's own list and minimum.
    for (const auto& [index, text, expected] : cases)
    {
        const auto p = makeParameter (index);
        double value = -1.0;
        EXPECT_TRUE (p->textToValue (text, value));
        EXPECT_EQ (value, expected) << p->getName() << " " << text;
    }

    // The same value gives different texts because the first list starts at 1 and the second at 0.
    EXPECT_EQ (makeParameter (EllipticalHPSlope)->valueToText (1), "6 dB/Oct");
    EXPECT_EQ (makeParameter (VelocityLPSlope)->valueToText (1), "12 dB/Oct");
}

TEST (ProductParametersTest, ShownPrecisionOfTheContinuousKinds)
{
    // The frequency kind shows 99 without decimals but 17000 as 17.0 kHz. The tie at -1.25 goes
    // upwards to -1.2, not away from zero to -1.3.
    const std::tuple<int, double, const char*> cases[] = {
        { HPFreq, 42.4, "42 Hz" },                 // linear, whole hertz
        { EllipticalHPFreq, 99.0, "99 Hz" },       // logarithmic
        { VelocityLPFreq, 17000.0, "17.0 kHz" },
        { HostPlayheadDiscPos, 12.346, "12.35 %" },
        { AutomatedPlayheadPosition, 0.5, "0.500000 30 min." },
        { InputTrim, -6.0, "-6.0 dB" },
        { PickupTrackingAngleValue, -1.25, "-1.2 deg." }, // halves round up
        { DiscDiameterType, 2, "12 \"" },
    };
    for (const auto& [index, value, expected] : cases)
        EXPECT_EQ (makeParameter (index)->valueToTextWithUnit (value), expected);

    // The middle of a logarithmic range is the geometric mean, here sqrt (20000), about 141.4 Hz.
    EXPECT_NEAR (makeParameter (EllipticalHPFreq)->valueToNormalised (std::sqrt (40.0 * 500.0)), 0.5, 1e-6);
    // The middle of a linear range is the arithmetic mean, (15 + 90) / 2 = 52.5, so this frequency
    // parameter does not use the logarithmic mapping.
    EXPECT_NEAR (makeParameter (HPFreq)->valueToNormalised (52.5), 0.5, 1e-6);
}

TEST (ProductParametersTest, ContinuousParametersGetDefaultSnapPoints)
{
    const auto manager = createParameters();
    // The indices of the table rows that are neither boolean nor discrete.
    const std::set<int> continuous { 1, 8, 11, 14, 16, 18, 19, 24, 26, 27, 28, 30, 33, 35, 37, 38, 39, 40, 45 };
    // Comparing the two conditions tests both ways: a continuous parameter must have snap points,
    // and a switch or choice must have none.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ (manager->getParameter (i).getSnapValues().isEmpty(), continuous.count (i) == 0)
            << manager->getParameter (i).getName();
}

// The order counts as well as the contents, and it is not ascending: 18 and 19 come before 10, and
// 7 to 9 after 12.
TEST (ProductParametersTest, SideParameters)
{
    const int expected[] = { 2, 3, 4, 5, 18, 19, 10, 11, 12, 7, 8, 9, 13, 14, 15 };
    // Fatal, so the loop cannot index past the end of a shorter list.
    ASSERT_EQ (SideParameterIndices.size(), std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_EQ (SideParameterIndices[i], expected[i]);
}
} // namespace
