#pragma once

#include <array>
#include <memory>

#include "framework/core/ParamManager.h"

// The product's 48 parameters. Indices, names and host names are external
// interface (host automation, preset files, saved sessions): none may change.
namespace ProductParameters
{
enum Index : int
{
    HostPlayHeadSync,
    HostPlayheadDiscPos,
    DiscDiameterType,
    DiscSpeedRPM,
    GrooveWidthPreset,
    PitchModePreset,
    ProcessorActive,
    EllipticalHPActive,
    EllipticalHPFreq,
    EllipticalHPSlope,
    ExcursionHPActive,
    HPFreq,
    HPSlope,
    VelocityLPActive,
    VelocityLPFreq,
    VelocityLPSlope,
    InputTrim,
    LatheActive,
    LatheGain,
    LatheWidth,
    LatheMeterPitchType,
    PickupType,
    PickupDelta,
    PickupWearActive,
    PickupWearAmount,
    PickupDustActive,
    PickupDustLevel,
    PickupCrackleAmount,
    PickupClicksAmount,
    PickupNoiseActive,
    PickupNoiseLevel,
    PickupRIAADecode,
    PickupTrackingAngleAuto,
    PickupTrackingAngleValue,
    PickupDefectActive,
    LacquerUnevenness,
    ImperialDistances,
    ExcursionThreshold,
    WidthThreshold,
    VelocityThreshold,
    LandThreshold,
    CircuitBreaker,
    Quality,
    Bypass,
    AutomatedPlayhead,
    AutomatedPlayheadPosition,
    ReportPreviewLatency,
    MasterBypass,
    count
};

constexpr int factorySlotCount = 8;
constexpr int userSlotCount = 20;

// The parameter at index with its constructor values; null for any other index.
std::unique_ptr<Parameter> makeParameter (int index);

// The string states that presets and saved states carry, with their defaults.
StringStateMap defaultStringStates();

// The product's parameter manager: the 48 parameters, the string states and the
// 28 preset slots filled from the factory bank, with the "Default" preset live.
std::unique_ptr<ParamManager> createParameters();
} // namespace ProductParameters

// The parameters every disc side keeps for itself, in the order every reader walks them.
inline constexpr std::array<int, 15> SideParameterIndices {
    ProductParameters::DiscDiameterType,   ProductParameters::DiscSpeedRPM,     ProductParameters::GrooveWidthPreset,
    ProductParameters::PitchModePreset,    ProductParameters::LatheGain,        ProductParameters::LatheWidth,
    ProductParameters::ExcursionHPActive,  ProductParameters::HPFreq,           ProductParameters::HPSlope,
    ProductParameters::EllipticalHPActive, ProductParameters::EllipticalHPFreq, ProductParameters::EllipticalHPSlope,
    ProductParameters::VelocityLPActive,   ProductParameters::VelocityLPFreq,   ProductParameters::VelocityLPSlope
};
