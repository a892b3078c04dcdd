// The lathe meters' titles, units and scales for the chosen unit system and pitch display.

#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/ProductParameters.h"
#include "product/widgets/LatheMeterTables.h"

namespace
{
// Title, unit, ticks and range all come from one table entry, so a change of unit system can't
// leave the labels of one system on the range of the other.
void applyScale (LinearMeter& meter, const lathemeters::Scale& scale, bool secondValue)
{
    meter.setTitleAndUnit (scale.title, scale.unit);
    meter.setShowSecondValue (secondValue);
    meter.setTicksAndRange (scale.minorTicks, scale.majorTicks, scale.labelPositions, scale.labels, scale.low,
                            scale.high);
}

void applyBox (GenericMeter& box, const juce::String& title, const juce::String& unit, float warningLimit)
{
    box.setTitleAndUnit (title, unit);
    box.setWarningLimit (warningLimit);
}
} // namespace

// The meter is recognised by its address, since the argument is a plain component. A component
// that matches no branch gets no new title or scale and is only repainted.
void VmrGravoraVeAudioProcessorEditor::updateUnitLabel (juce::Component& meter)
{
    using namespace lathemeters;
    // Read afresh on every call and not kept, so a change of the parameter shows on a meter only
    // after this runs for it again.
    const bool imperial = parameterAt (ProductParameters::ImperialDistances).getBoolValue();
    const juce::String dB ("dB");

    if (&meter == &latheMeterWidth)
    {
        applyScale (latheMeterWidth, imperial ? widthImperial() : widthMetric(), false);
    }
    else if (&meter == &latheMeterPitch)
    {
        // Choice 0 counts lines and every other choice shows a distance; together with the unit
        // system this picks one of four tables.
        const bool lines = parameterAt (ProductParameters::LatheMeterPitchType).getIntValue() == 0;
        const auto& scale = lines ? (imperial ? pitchLinesImperial() : pitchLinesMetric())
                                  : (imperial ? pitchDistanceImperial() : pitchDistanceMetric());
        applyScale (latheMeterPitch, scale, false);
        // The refresh shows 1000 for a pitch of 0 lines.
        latheMeterPitch.hasSpecialValue = true;
        latheMeterPitch.specialValue = 1000.0f;
        latheMeterPitch.specialText = placeholderText;
    }
    else if (&meter == &latheMeterVelocity)
    {
        applyScale (latheMeterVelocity, velocity(), true);
    }
    else if (&meter == &latheMeterBoxTemp)
    {
        latheMeterBoxTemp.setTitleAndUnit ("Temp", juce::CharPointer_UTF8 ("\xc2\xb0" "C"));
        latheMeterBoxTemp.setShowSecondValue (false);
        // The column is full at the warning limit, not at the 100 it starts with.
        latheMeterBoxTemp.setWarningLimit (200.0f);
        latheMeterBoxTemp.setUpperLimit (200.0f);
    }
    else if (&meter == &latheMeterBoxTHD || &meter == &latheMeterBoxSNR)
    {
        // Both boxes share this branch, and the address settles which of the two is set up and
        // which title it gets. Their warning limit is 0 dB.
        auto& box = &meter == &latheMeterBoxTHD ? latheMeterBoxTHD : latheMeterBoxSNR;
        applyBox (box, &box == &latheMeterBoxTHD ? "THD" : "SNR", dB, 0.0f);
        box.setShowSecondValue (false);
    }
    else if (&meter == &latheMeterBoxCurrentL || &meter == &latheMeterBoxCurrentR)
    {
        const bool left = &meter == &latheMeterBoxCurrentL;
        // Whether a second value shows is left as it was here, whereas the branches above set it.
        applyBox (left ? latheMeterBoxCurrentL : latheMeterBoxCurrentR, left ? "Current L" : "Current R", "A", 1.5f);
    }

    meter.repaint();
}
