#pragma once

// The ids of the editor's data channel: values the editor reads from the processor,
// and commands it sends. Both are external interface between editor and processor.
namespace ProcessorDataId
{
enum : int
{
    BypassState,
    PlayheadInfo,
    CoarseModel,
    GrooveBufferData,
    PreviewBufferFill,
    ModelPositionSec,
    ContentSections,
    StereoSliderLevels,
    StereoMeterValue,
    OutputLevelsA,
    OutputLevelsB,
    OutputOvershoot,
    VelocityMeterValues,
    VelocityMeterHolds,
    HeadCurrentValues,
    WidthMeterValue,
    PitchDistanceValue,
    ThdValue,
    SnrValue,
    HeadTemperatureValue,
    BreakerTripped,
    ManualPositionRadius,
    TurntableAngleDeg,
    ManualModeValue,
    DiscCapacityValue,
    ManualModePosition,
    ResponseCurve,
    TrippedOutput,
    count
};

// The values of the lathe's meters that run only while someone reads them.
constexpr int latheMeters[] { StereoSliderLevels, StereoMeterValue, OutputLevelsA, OutputLevelsB,
                              WidthMeterValue,    ThdValue,         SnrValue };

// The values the render call publishes at its end, the lathe's meters among them: an editor
// reads them every frame without the audio callback lock.
constexpr int published[] { BypassState,         PreviewBufferFill, StereoSliderLevels, StereoMeterValue,
                            OutputLevelsA,       OutputLevelsB,     OutputOvershoot,    VelocityMeterValues,
                            HeadCurrentValues,   WidthMeterValue,   PitchDistanceValue, ThdValue,
                            SnrValue };
} // namespace ProcessorDataId

// TrippedOutput's values: what the output plays while a breaker tripped in "Action" holds
// the cutter.
namespace TrippedOutput
{
enum : int
{
    silence,
    input,          // the input monitor, or the input around a lathe switched off or bypassed
    limitedFeedback // the feedback monitor, limited to +30 dB over its smoothed level
};
} // namespace TrippedOutput

namespace ProcessorCommandId
{
enum : int
{
    SetProjectRange,
    MarkersChanged,
    SetProjectName,
    SelectSide,
    DeleteSide,
    AddSide,
    StoreSideSettings,
    ClearSideModel,
    ClearModelOverflow,
    NewSeed,
    ResetModelState,
    ResetGrooveBuffer,
    SetMicroscopeActive,
    ResetCircuitBreaker,
    ForgetCoarseModel,
    RequestResponseCurve,
    ProjectRangeChanged,
    count
};
} // namespace ProcessorCommandId
