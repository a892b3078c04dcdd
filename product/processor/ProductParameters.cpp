/*
 * Builds the parameter manager from one constant table, where a row's position is the index of its
 * parameter. createParameters walks the indices, has makeParameter turn each row into an object of
 * the class its kind calls for, and hands the result to the manager. It then declares the side
 * strings, gives the continuous parameters snap points, and fills the preset slots last, once the
 * manager has everything else.
 */
#include "product/processor/ProductParameters.h"

#include "framework/core/BooleanParameter.h"
#include "framework/core/DecibelParameter.h"
#include "framework/core/DiscreteParameter.h"
#include "framework/core/FrequencyParameter.h"
#include "product/processor/DistanceParameter.h"
#include "product/processor/FactoryPresetBank.h"
#include "product/processor/GravoraProductInfo.h"

namespace ProductParameters
{
namespace
{
// Selects the class that make constructs, and with it the columns of a row that are used. A new
// kind needs a case there; without one it would come out as a base Parameter through the final
// return.
enum class Kind
{
    boolean,
    discrete,
    plain,
    decibel,
    frequency,
    distance
};

// The constructor values of one parameter. A column that the row's kind does not pass on has no
// effect, such as decimals in a discrete row or valueTexts in a decibel row.
struct Row
{
    const char* name;
    const char* hostName;
    Kind kind;
    const char* unit;
    // In the parameter's own unit, not normalised. Discrete rows count whole steps with both ends
    // included, so 0 to 4 gives five choices.
    double minimum, maximum, defaultValue;
    int decimals;
    // Choices separated by "|", one for each step: a discrete row needs maximum - minimum + 1 of
    // them. EE Slope runs from 1 to 3 and so lists three.
    const char* valueTexts;
    // A bit mask, not interpreted here. MasterBypass's 0x1410, for example, combines the bits
    // 0x1000, 0x400 and 0x10.
    std::uint32_t flags;
};

// Shared by two rows whose ranges start differently: EE Slope counts from 1, LP Slope from 0. With
// the first text at the minimum, value 2 is 12 dB/Oct in the former and 18 dB/Oct in the latter.
constexpr const char* slopes = "6 dB/Oct|12 dB/Oct|18 dB/Oct";

// In index order. Booleans take 0..1 and "Off|On" from their kind, distances
// micrometres with one decimal, frequencies hertz with one decimal.
constexpr Row table[count] {
    { "HostPlayHeadSync", "Host Playhead Sync", Kind::boolean, "", 0, 1, 1, 0, "", 0 },
    { "HostPlayheadDiscPos", "Host Playhead Disc Pos", Kind::plain, "%", 0, 100, 0, 2, "", 0 },
    { "DiscDiameterType", "Disc Diameter", Kind::discrete, "\"", 0, 2, 2, 0, "7|10|12", 0 },
    { "DiscSpeedRPM", "DiscSpeed", Kind::discrete, "RPM", 0, 4, 0, 0, "33 1/3|45|16 2/3|22.5|78", 0x8 },
    { "GrooveWidthPreset", "Groove Width", Kind::discrete, "", 0, 1, 0, 0, "Normal|Deep", 0 },
    { "PitchModePreset", "Pitch Mode", Kind::discrete, "", 0, 1, 0, 0, "Variable Pitch|Fixed Pitch", 0 },
    { "ProcessorActive", "Preprocessors Active", Kind::boolean, "", 0, 1, 1, 0, "", 0 },
    { "EllipticalHPActive", "EE Active", Kind::boolean, "", 0, 1, 0, 0, "", 0 },
    { "EllipticalHPFreq", "EE Freq", Kind::frequency, "Hz", 40, 500, 100, 1, "", 0x8 },
    { "EllipticalHPSlope", "EE Slope", Kind::discrete, "", 1, 3, 2, 0, slopes, 0 },
    { "ExcursionHPActive", "HP Active", Kind::boolean, "", 0, 1, 0, 0, "", 0 },
    { "HPFreq", "HP Freq", Kind::plain, "Hz", 15, 90, 30, 0, "", 0x8 },
    { "HPSlope", "HP Slope", Kind::discrete, "", 0, 2, 1, 0, "12 dB/Oct|18 dB/Oct|24 dB/Oct", 0 },
    { "VelocityLPActive", "LP Active", Kind::boolean, "", 0, 1, 0, 0, "", 0 },
    { "VelocityLPFreq", "LP Freq", Kind::frequency, "Hz", 10000, 35000, 17000, 1, "", 0x8 },
    { "VelocityLPSlope", "LP Slope", Kind::discrete, "", 0, 2, 2, 0, slopes, 0 },
    { "InputTrim", "Input Trim", Kind::decibel, "dB", -24, 0, 0, 1, "", 0 },
    { "LatheActive", "Lathe Active", Kind::boolean, "", 0, 1, 1, 0, "", 0 },
    { "LatheGain", "Lathe Gain", Kind::decibel, "dB", -12, 12, 0, 1, "", 0 },
    { "LatheWidth", "Lathe Width", Kind::plain, "%", 0, 200, 100, 1, "", 0 },
    { "LatheMeterPitchType", "Meter Pitch", Kind::discrete, "", 0, 1, 0, 0, "Lines|Distance", 0 },
    { "PickupType", "Pickup Type", Kind::discrete, "", 0, 4, 0, 0,
      "Lathe: Input|Lathe: Feedbk|Pickup: Hifi|Pickup: Club|Pickup: Midfi", 0x8 },
    { "PickupDelta", "Pickup Delta", Kind::boolean, "", 0, 1, 0, 0, "", 0 },
    { "PickupWearActive", "Wear Active", Kind::boolean, "", 0, 1, 1, 0, "", 0 },
    { "PickupWearAmount", "Wear Amount", Kind::plain, "%", 0, 100, 10, 0, "", 0 },
    { "PickupDustActive", "Dust Active", Kind::boolean, "", 0, 1, 1, 0, "", 0 },
    { "PickupDustLevel", "Dust Level", Kind::decibel, "dB", -20, 20, 0, 1, "", 0 },
    { "PickupCrackleAmount", "Crackle Amount", Kind::plain, "%", 0, 100, 10, 0, "", 0 },
    { "PickupClicksAmount", "Clicks Amount", Kind::plain, "%", 0, 100, 10, 0, "", 0 },
    { "PickupNoiseActive", "Noise Active", Kind::boolean, "", 0, 1, 1, 0, "", 0 },
    { "PickupNoiseLevel", "Noise Level", Kind::decibel, "dB", -20, 20, 0, 1, "", 0 },
    { "PickupRIAADecode", "RIAA Decoder", Kind::discrete, "", 0, 2, 0, 0, "Normal|Placement|Velocity", 0 },
    { "PickupTrackingAngleAuto", "Auto Tracking Angle", Kind::boolean, "", 0, 1, 1, 0, "", 0 },
    { "PickupTrackingAngleValue", "Manual Tracking Angle", Kind::plain, "deg.", -6, 6, 0, 1, "", 0 },
    { "PickupDefectActive", "Defects Active", Kind::boolean, "", 0, 1, 1, 0, "", 0 },
    { "LacquerUnevenness", "Lacquer Unevenness", Kind::plain, "%", 0, 100, 0, 1, "", 0 },
    { "ImperialDistances", "Imperial Distances", Kind::discrete, "", 0, 1, 0, 0, "Metric|Imperial", 0x200 },
    { "ExcursionThreshold", "Excursion Threshold", Kind::distance, "", 0, 200, 100, 1, "", 0 },
    { "WidthThreshold", "Width Threshold", Kind::distance, "", 0, 200, 100, 1, "", 0 },
    { "VelocityThreshold", "Velocity Threshold", Kind::plain, "cm/s", 0, 90, 40, 1, "", 0 },
    { "LandThreshold", "Land Threshold", Kind::distance, "", 0, 100, 15, 1, "", 0 },
    { "CircuitBreaker", "Virtual Circuit Breaker", Kind::discrete, "", 0, 2, 0, 0, "Off|Indication|Action", 0 },
    { "Quality", "Quality", Kind::discrete, "", 0, 1, 1, 0, "Eco|Precise", 0x100 },
    { "Bypass", "Bypass", Kind::boolean, "", 0, 1, 0, 0, "", 0x10 },
    { "AutomatedPlayhead", "Automated Playhead", Kind::boolean, "", 0, 1, 0, 0, "", 0 },
    { "AutomatedPlayheadPosition", "Automated Position", Kind::plain, "30 min.", 0, 1, 0, 6, "", 0x400 },
    { "ReportPreviewLatency", "Report Preview Latency", Kind::boolean, "", 0, 1, 0, 0, "", 0 },
    { "MasterBypass", "MasterBypass", Kind::boolean, "", 0, 1, 0, 0, "", 0x1410 },
};

// The switch has no default, so a compiler that checks enum switches can warn when a new kind
// lacks its case.
std::unique_ptr<Parameter> make (const Row& row)
{
    switch (row.kind)
    {
        case Kind::boolean:
            return std::make_unique<BooleanParameter> (row.name, row.hostName, "Off|On", row.defaultValue, row.flags);
        case Kind::discrete:
            // Discrete rows hold whole numbers in all three columns, so the casts to int lose
            // nothing.
            return std::make_unique<DiscreteParameter> (row.name, row.hostName, row.unit, (int) row.minimum,
                                                        (int) row.maximum, (int) row.defaultValue, row.valueTexts,
                                                        row.flags);
        case Kind::decibel:
            return std::make_unique<DecibelParameter> (row.name, row.hostName, row.unit, row.decimals, "",
                                                       row.minimum, row.maximum, row.defaultValue, row.flags);
        case Kind::frequency:
            return std::make_unique<FrequencyParameter> (row.name, row.hostName, "", row.minimum, row.maximum,
                                                         row.defaultValue);
        case Kind::distance:
            // No minimum is passed on. The distance rows all have 0 there, and another value in
            // that column would not reach the parameter.
            return std::make_unique<DistanceParameter> (row.name, row.hostName, row.maximum, row.defaultValue);
        // Plain rows leave the switch for the base class below, which needs no class of its own.
        case Kind::plain:
            break;
    }
    return std::make_unique<Parameter> (row.name, row.hostName, row.unit, row.decimals, "", row.minimum,
                                        row.maximum, row.defaultValue, row.flags);
}
} // namespace

std::unique_ptr<Parameter> makeParameter (int index)
{
    // The range check has to come before the table access: 0 to 47 finds a row, while -1 and 48
    // give null.
    return juce::isPositiveAndBelow (index, (int) count) ? make (table[index]) : nullptr;
}

StringStateMap defaultStringStates()
{
    // A new project spans one second from zero and has no markers.
    return { { "project_begin_time_sec", "0:00:00.000" }, { "project_end_time_sec", "0:00:01.000" }, { "markers", "" } };
}

std::unique_ptr<ParamManager> createParameters()
{
    auto manager = std::make_unique<ParamManager> (gravoraProductInfo(), count, factorySlotCount, userSlotCount);
    // The loop stays within the table, so makeParameter gives no null here.
    for (int i = 0; i < count; ++i)
        manager->setParameter (i, makeParameter (i));

    // The side strings mirror the selected side of the disc plan: no preset carries them.
    const auto sideStrings = defaultStringStates();
    // Takes every key of defaultStringStates, so a string added there is treated as a side string
    // too, without a change here.
    std::set<juce::String> sideKeys;
    for (const auto& entry : sideStrings)
        sideKeys.insert (entry.first);
    manager->declareStringStates (sideStrings, sideKeys);

    // Needs all parameters in place, as it asks each finished object for its step count. Zero
    // steps stands for a continuous range; parameters with steps are left as they are.
    for (int i = 0; i < count; ++i)
        if (auto& parameter = manager->getParameter (i); parameter.getNumSteps() == 0)
            parameter.makeDefaultSnapPoints();

    // Comes last so that the bank is read into a manager that already has its parameters and
    // strings. Moved further up, it would fill the slots against an incomplete set.
    FactoryPresetBank::fill (*manager, FactoryPresetBank::embeddedText());
    return manager;
}
} // namespace ProductParameters
