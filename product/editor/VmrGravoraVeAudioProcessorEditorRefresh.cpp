// The per-frame refresh: the frame order, the data requests and the lathe meters.

#include <cmath>
#include <limits>

#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "ui/foundations/EmbeddedFonts.h"

namespace
{
using P = ProductParameters::Index;
namespace Id = ProcessorDataId;

constexpr float lowestHold = std::numeric_limits<float>::lowest();

// 20 log10 (max (0.001, x)): every level is floored at -60 dB.
double decibels (double x)
{
    return std::log (juce::jmax (0.001, x)) * 8.685889638065035;
}

// Hands a value to a meter and raises its display hold; on a text tick the hold becomes
// the meter's text and starts again.
void feed (GenericMeter& meter, float v, bool textTick)
{
    meter.setValue (v);
    meter.textPeak = juce::jmax (meter.textPeak, v);
    if (textTick)
    {
        meter.setValueText (meter.textPeak);
        meter.textPeak = lowestHold;
    }
}

bool isPickup (int pickupType)
{
    return pickupType >= 2 && pickupType <= 4;
}

double degrees (double radians)
{
    return radians * 180.0 / juce::MathConstants<double>::pi;
}
} // namespace

//==============================================================================
bool VmrGravoraVeAudioProcessorEditor::isValid (int id) const
{
    return product.isValueValid (id);
}

const juce::var& VmrGravoraVeAudioProcessorEditor::valueOf (int id) const
{
    return product.getCachedValue (id);
}

// Element index of an array value as a double; 0 for a value that is no array or too short.
double VmrGravoraVeAudioProcessorEditor::element (int id, int index) const
{
    const auto* array = valueOf (id).getArray();
    return array != nullptr && index < array->size() ? (double) (*array)[index] : 0.0;
}

bool VmrGravoraVeAudioProcessorEditor::imperialUnits()
{
    return parameterAt (P::ImperialDistances).getBoolValue();
}

bool VmrGravoraVeAudioProcessorEditor::hostSync()
{
    return parameterAt (P::HostPlayHeadSync).getBoolValue();
}

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::editorTick()
{
    // Out of sight (a host closed, minimised or hid the window or its tab, or another window
    // covers it whole) nothing of the editor runs: frames come four times a second only to
    // see whether it is back, the inspection page's timers stop, and nothing is mirrored,
    // painted or asked of the audio side. The first frame back catches up on it all, and the
    // window's expose repaints it.
    const bool outOfSight = ! windowVisibility.isOnScreen (*this);
    setOutOfSight (outOfSight);
    if (windowVisibility.wasHidden())
        windowHidden();
    inspectionPage.setInSight (! outOfSight && inspectionPage.isVisible());
    if (outOfSight)
        return;

    const juce::ScopedNoDenormals noDenormals;
    Frame frame;

    refreshProjectRange();
    refreshSyncMode();
    refreshSides();
    mirrorParameters();

    const auto now = frameClock.milliseconds();
    if (now - lastTextUpdate >= 100u)
    {
        frame.textTick = true;
        lastTextUpdate = now;
    }
    if (now - lastHoldReset >= 5000u)
    {
        frame.holdResetTick = true;
        lastHoldReset = now;
    }

    mirrorImperialDistances (frame);

    // The shell's tick runs in every view: the preset box, banners, the scale chosen in
    // another instance and the settings reload.
    product.pollDataValues();
    if (! mainPage.isVisible())
    {
        refreshInspectionFrame();
        refreshBreaker();
        refreshBreakerBanner();
        product.markDataRequest (Id::BreakerTripped);
        product.markDataRequest (Id::TrippedOutput);
        VeltmoorEditor::editorTick();
        return;
    }

    refreshPreviewBuffer();
    refreshMarkers();
    if (hostSync())
        refreshHostDisc (frame);
    else
        refreshManualDisc (frame);
    refreshStereo();
    if (! inspectionPage.isVisible())
        refreshMicroscopeButton();
    refreshResponseCurve();
    refreshGrooveMeters (frame);
    refreshOutputLevels (frame);
    refreshOvershoot();
    refreshVelocity (frame);
    refreshBoxes (frame);
    refreshBreaker();
    refreshBreakerBanner();
    refreshTrackingAngleLabel (frame.discRadius);
    refreshReaperRegions();
    modelProgressBar.setEnabled (coarseModelButton.isEnabled() && mainPage.isEnabled());

    requestNextFrame();
    VeltmoorEditor::editorTick();
}

void VmrGravoraVeAudioProcessorEditor::requestNextFrame()
{
    const auto request = [this] (std::initializer_list<int> ids)
    {
        for (int id : ids)
            product.markDataRequest (id);
    };

    if (hostSync())
        request ({ Id::PlayheadInfo, Id::CoarseModel });
    else
        request ({ Id::ManualPositionRadius, Id::TurntableAngleDeg, Id::DiscCapacityValue });

    request ({ Id::StereoMeterValue, Id::StereoSliderLevels, Id::OutputLevelsA, Id::OutputLevelsB,
               Id::WidthMeterValue, Id::PitchDistanceValue, Id::VelocityMeterValues, Id::VelocityMeterHolds,
               Id::HeadCurrentValues, Id::ThdValue, Id::SnrValue, Id::HeadTemperatureValue, Id::OutputOvershoot,
               Id::ResponseCurve, Id::BreakerTripped, Id::TrippedOutput });

    if (parameterAt (P::LatheActive).getBoolValue())
        request ({ Id::PreviewBufferFill });

    // The data channel fills a slot only when asked: host bypass is asked for every frame.
    request ({ Id::ModelPositionSec, Id::BypassState });

    if (reaperAvailable())
        request ({ Id::ContentSections });
}

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::refreshStereo()
{
    if (isValid (Id::StereoMeterValue))
        latheStereoMeter.setValue ((float) (double) valueOf (Id::StereoMeterValue));

    if (! isValid (Id::StereoSliderLevels))
        return;

    const double ratio = element (Id::StereoSliderLevels, 1) / juce::jmax (1e-6, element (Id::StereoSliderLevels, 0));
    const auto span = (float) juce::jlimit (0.0, 1.0, juce::jmin (1.5, ratio) / 1.5);
    if (latheStereoSlider.ringA != 0.0f || latheStereoSlider.ringB != span)
    {
        latheStereoSlider.ringA = 0.0f;
        latheStereoSlider.ringB = span;
        latheStereoSlider.updateRing();
    }
}

void VmrGravoraVeAudioProcessorEditor::refreshResponseCurve()
{
    if (! isValid (Id::ResponseCurve) || ! valueOf (Id::ResponseCurve).isArray())
        return;

    std::array<double, 500> values {};
    for (int i = 0; i < (int) values.size(); ++i)
        values[(size_t) i] = element (Id::ResponseCurve, i);

    const double* x = values.data();
    sineToGeometryDisplay.setCurve (0, x, x + 100, 100, 0, false);
    sineToGeometryDisplay.setCurve (1, x, x + 200, 100, 1, true);
    sineToGeometryDisplay.setCurve (1, x, x + 300, 100, 0, false);
    sineToGeometryDisplay.setCurve (2, x, x + 400, 100, 0, false);
    sineToGeometryGraph.repaint();
}

void VmrGravoraVeAudioProcessorEditor::refreshGrooveMeters (const Frame& frame)
{
    const bool imperial = imperialUnits();

    if (isValid (Id::WidthMeterValue))
    {
        const auto w = (float) ((double) valueOf (Id::WidthMeterValue) * -2.0 * 1e6);
        latheMeterWidth.setValue (w);
        if (frame.textTick)
            latheMeterWidth.valueLabel.setText (latheMeterWidth.formatValue (1, imperial ? w / 25.4f : w),
                                                juce::dontSendNotification);
    }

    if (isValid (Id::PitchDistanceValue))
    {
        const double v = valueOf (Id::PitchDistanceValue);
        const auto p = (float) (v * 1e6);
        latheMeterPitch.setValue (p);
        if (frame.textTick)
        {
            float shown = 1000.0f;
            if (parameterAt (P::LatheMeterPitchType).getIntValue() == 1)
                shown = imperial ? p / 25.4f : p;
            else if (v != 0.0)
                shown = imperial ? (float) (1.0 / (v * 100.0 / 2.54)) / 100.0f : (float) (1.0 / (v * 1000.0));
            latheMeterPitch.valueLabel.setText (latheMeterPitch.formatValue (1, shown), juce::dontSendNotification);
        }
    }
}

void VmrGravoraVeAudioProcessorEditor::refreshOutputLevels (const Frame& frame)
{
    if (! isValid (Id::OutputLevelsA) || ! isValid (Id::OutputLevelsB))
        return;

    const auto levels = [&] (int id, double (&holds)[2], int firstSlot)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            const double level = decibels (element (id, channel));
            holds[channel] = frame.holdResetTick ? level : juce::jmax (holds[channel], level);
            outputLevelMeter.setLevel (firstSlot + channel, (float) level);
            outputLevelMeter.setLevel (firstSlot + 2 + channel, (float) holds[channel]);
        }
    };
    levels (Id::OutputLevelsB, outputHoldBDb, 0);
    levels (Id::OutputLevelsA, outputHoldADb, 4);
    outputLevelMeter.refresh();

    feed (outputMeterA, (float) juce::jmax (outputHoldADb[0], outputHoldADb[1]), frame.textTick);
    feed (outputMeterB, (float) juce::jmax (outputHoldBDb[0], outputHoldBDb[1]), frame.textTick);
}

// Lit red while the output overshoots, orange while the hold remembers an overshoot
// (until the LED is clicked), dark otherwise.
void VmrGravoraVeAudioProcessorEditor::refreshOvershoot()
{
    if (! isValid (Id::OutputOvershoot))
        return;

    const double current = juce::jmax (decibels (element (Id::OutputOvershoot, 0)),
                                       decibels (element (Id::OutputOvershoot, 1)));
    overshootHoldDb = juce::jmax (overshootHoldDb, current);

    const float lit = current > -1.0 || overshootHoldDb > -1.0 ? 1.0f : 0.0f;
    const int colour = current <= -1.0 && overshootHoldDb > -1.0 ? LEDComponent::orange : LEDComponent::pink;
    // The hold lies this far above -1 dB: the input must come down by as much.
    const auto tooltip = lit > 0.0f ? "Reduce plugin input signal level by " + juce::String (overshootHoldDb + 1.0, 1)
                                          + " dB to prevent plugin output overshoots"
                                    : juce::String();

    if (lit != outputOverLED.level || colour != outputOverLED.colourIndex)
    {
        outputOverLED.level = lit;
        outputOverLED.colourIndex = colour;
        outputOverLED.repaint();
    }
    if (tooltip != overshootTooltip)
    {
        overshootTooltip = tooltip;
        outputOverLED.setTooltip (tooltip);
    }
}

void VmrGravoraVeAudioProcessorEditor::refreshVelocity (const Frame& frame)
{
    auto& meter = latheMeterVelocity;

    if (isValid (Id::VelocityMeterHolds))
        meter.widenHolds ((float) (element (Id::VelocityMeterHolds, 0) * 100.0),
                          (float) (element (Id::VelocityMeterHolds, 1) * 100.0));

    if (! isValid (Id::VelocityMeterValues))
        return;

    const auto a = (float) (element (Id::VelocityMeterValues, 0) * 100.0);
    const auto b = (float) (element (Id::VelocityMeterValues, 1) * 100.0);
    meter.setValues (a, b);
    meter.textPeak = juce::jmax (meter.textPeak, a);
    meter.textPeak2 = juce::jmax (meter.textPeak2, b);
    if (frame.textTick)
    {
        meter.setValuesText (meter.textPeak, meter.textPeak2);
        meter.textPeak = meter.textPeak2 = lowestHold;
    }
}

void VmrGravoraVeAudioProcessorEditor::refreshBoxes (const Frame& frame)
{
    if (isValid (Id::HeadCurrentValues))
    {
        feed (latheMeterBoxCurrentL, (float) std::abs (element (Id::HeadCurrentValues, 0)), frame.textTick);
        feed (latheMeterBoxCurrentR, (float) std::abs (element (Id::HeadCurrentValues, 1)), frame.textTick);
    }

    if (isValid (Id::ThdValue))
    {
        const double v = valueOf (Id::ThdValue);
        feed (latheMeterBoxTHD, (float) (v >= 0.001 ? 20.0 * std::log10 (v) : levelFloorDb), frame.textTick);
    }

    if (isValid (Id::SnrValue))
    {
        if (isPickup (parameterAt (P::PickupType).getIntValue()))
        {
            feed (latheMeterBoxSNR, (float) decibels (valueOf (Id::SnrValue)), frame.textTick);
        }
        else
        {
            // Without a pickup there is no noise to measure: the floor, every frame.
            latheMeterBoxSNR.setValue ((float) levelFloorDb);
            latheMeterBoxSNR.setValueText (juce::jmax (latheMeterBoxSNR.textPeak, (float) levelFloorDb));
            latheMeterBoxSNR.textPeak = lowestHold;
        }
    }

    if (isValid (Id::HeadTemperatureValue))
        feed (latheMeterBoxTemp, (float) (double) valueOf (Id::HeadTemperatureValue), frame.textTick);
}

void VmrGravoraVeAudioProcessorEditor::refreshBreaker()
{
    breakerIndicator.setVisible (breakerTripped);

    if (breakerTripped || ! isValid (Id::BreakerTripped))
        return;

    breakerTripped = (bool) valueOf (Id::BreakerTripped);
    // The bubble points at the main page's indicator; the inspection views have the banner.
    if (! breakerTripped || ! mainPage.isVisible())
        return;

    juce::AttributedString message;
    message.append (breakerMessage (parameterAt (P::CircuitBreaker).getIntValue()), makeRegularFont (18.0f * uiScale),
                    juce::Colour (0xff000000));
    messageBubble.showAt (&breakerIndicator, message, 0, true, false);
    messageBubble.toFront (false);
}

juce::String VmrGravoraVeAudioProcessorEditor::breakerBannerText (int trippedOutput)
{
    const juce::String what = trippedOutput == TrippedOutput::input             ? "the cut stopped, the input plays on."
                              : trippedOutput == TrippedOutput::limitedFeedback ? "the cut stopped, feedback plays limited."
                                                                                : "the output is silent.";
    return "Breaker tripped: " + what + " Click to reset.";
}

// A breaker tripped in "Action" lifts the cutter until it is reset: the playback falls
// silent, a lathe monitor plays on. The banner says which in every view, and changes with
// the monitor. A banner the user closed stays closed until the next trip; one that another
// banner replaced comes back after it. It goes before a notice that stands in the toolbar
// (a latency change that waits): the notice comes back once the breaker is reset.
void VmrGravoraVeAudioProcessorEditor::refreshBreakerBanner()
{
    const bool lifted = breakerTripped && parameterAt (P::CircuitBreaker).getIntValue() > 1;
    const auto text = breakerBannerText (isValid (Id::TrippedOutput) ? (int) valueOf (Id::TrippedOutput)
                                                                     : (int) TrippedOutput::silence);
    const bool shown = infoBanner != nullptr && infoBanner->link == breakerBannerLink;
    const auto show = [&] { showInfoBanner (juce::Colours::red, text, breakerBannerLink, 0, false,
                                            BannerPlace::betweenToolbarControls, BannerRank::alarm); };
    if (lifted && shown && infoBanner->text != text)
        show();

    switch (breakerBanner.step (lifted, shown, bannerRowFor (BannerRank::alarm)))
    {
        case StandingBanner::Step::show: show(); break;
        case StandingBanner::Step::close: closeInfoBanner(); break;
        case StandingBanner::Step::none: break;
    }
}

juce::String VmrGravoraVeAudioProcessorEditor::breakerMessage (int circuitBreaker)
{
    const juce::String advice ("Reduce the input gain and check that the head temperature / current stays within "
                               "reasonable limits.\r\n\r\n");
    return circuitBreaker == 1 ? "Warning: The circuit breaker would now trip.\r\n\r\n" + advice
                                     + "Circuit breaker preferences be adjusted in the toolbar's quality menu."
                               : "The circuit breaker tripped, lathe deactivated.\r\n\r\n" + advice
                                     + "Circuit breaker preferences can be adjusted in the toolbar's quality menu.";
}

double VmrGravoraVeAudioProcessorEditor::automaticTrackingAngle (int pickupType, double radius)
{
    const double r = juce::jmax (0.048, radius);
    double angle = 0.0;

    if (pickupType == 2)
    {
        angle = 90.0 - 17.13296344131566 - degrees (std::acos ((r * r + 0.093025 - 0.0857) / (2.0 * r * 0.305)));
    }
    else if (pickupType == 3)
    {
        const double a = 0.23, e = 0.015, l = a - e;
        angle = 90.0 - 22.0 - degrees (std::acos (((e + l) * (e + l) + r * r - l * l) / (2.0 * r * (e + l))));
    }
    else if (pickupType == 4)
    {
        const double a = 0.23, l = std::sqrt (a * a - 0.00819698), s = a - l;
        angle = 90.0 - degrees (std::asin (0.09345 / a))
              - degrees (std::acos (((s + l) * (s + l) + r * r - l * l) / (2.0 * r * (s + l))));
    }

    return std::isfinite (angle) ? juce::jlimit (-6.0, 6.0, angle) : 0.0;
}

void VmrGravoraVeAudioProcessorEditor::refreshTrackingAngleLabel (double radius)
{
    const int selectedPickup = parameterAt (P::PickupType).getIntValue();

    if (! isPickup (selectedPickup) || ! parameterAt (P::PickupTrackingAngleAuto).getBoolValue())
    {
        trackingAngleAutoLabel.setText ("-", juce::dontSendNotification);
        return;
    }

    if (radius == 0.0)
        return;

    trackingAngleAutoLabel.setText (juce::String::formatted ("%.1f", automaticTrackingAngle (selectedPickup, radius))
                                        + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0")) + " (auto)",
                                    juce::dontSendNotification);
}
