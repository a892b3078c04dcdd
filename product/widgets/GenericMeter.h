#pragma once

#include <limits>

#include "product/widgets/MeterZone.h"
#include "ui/lookandfeel/LookAndFeelLargeLabel.h"
#include "ui/lookandfeel/LookAndFeelList.h"
#include "ui/lookandfeel/LookAndFeelSmallLabel.h"
#include "ui/foundations/ScalableComp.h"

// The base of the lathe meters: a value and an optional second value with their running
// minimum and maximum (the holds), text peaks that the owner fills between text refreshes,
// two limits, a special value shown as a fixed text, an optional colour zone, and the
// title, unit and value labels. The labels take no clicks, so every click reaches the
// meter: a left click is reported as meterClicked, a right press as requestContextMenu.
class GenericMeter : public ScalableComp,
                     public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void meterClicked (GenericMeter* meter) = 0;
        virtual void requestContextMenu (const juce::MouseEvent& event, GenericMeter* meter) = 0;
    };

    GenericMeter();
    ~GenericMeter() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override = 0;

    using ScalableComp::setScale;
    void setScale (float s) override;

    virtual void setValue (float v) = 0;
    virtual void setValues (float a, float b) = 0;
    virtual void setValueText (float v) = 0;
    virtual void setValuesText (float a, float b) = 0;
    virtual void setShowSecondValue (bool on);
    virtual void setUpperLimit (float limit) { upperLimit = limit; }
    virtual void setWarningLimit (float limit) { warningLimit = limit; }
    virtual void resetHolds (bool repaintNow);
    virtual void setTitleAndUnit (const juce::String& title, const juce::String& unit);
    virtual void setTicks (const juce::Array<float>& minor, const juce::Array<float>& major,
                           const juce::Array<float>& labelPositions, const juce::StringArray& labels);
    virtual void setTicksAndRange (const juce::Array<float>& minor, const juce::Array<float>& major,
                                   const juce::Array<float>& labelPositions, const juce::StringArray& labels,
                                   float low, float high);

    // v with the given decimals, or the special text for the special value; never "-0.0".
    juce::String formatValue (int decimals, float v) const;

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    bool firstValueSeen = false;
    juce::Range<float> holdRange, holdRange2;
    float value = 0.0f, value2 = 0.0f;
    float textPeak = std::numeric_limits<float>::lowest();
    float textPeak2 = std::numeric_limits<float>::lowest();
    float upperLimit = 100.0f;
    float warningLimit = 100.0f;
    bool hasSpecialValue = false;
    float specialValue = -100.0f;
    juce::String specialText;
    bool showSecondValue = false;
    const MeterZone* zone = nullptr;

    LookAndFeelList listLookAndFeel;
    LookAndFeelLargeLabel largeLabelLookAndFeel;
    LookAndFeelSmallLabel smallLabelLookAndFeel;
    juce::Label titleLabel, unitLabel, valueLabel;

protected:
    // The holds widen to take in x.
    static void takeIntoHolds (juce::Range<float>& holds, float x);

    // Stores v in stored unless equal, after the holds took in the value it replaces;
    // true when it changed.
    static bool replaceValue (float& stored, juce::Range<float>& holds, float v);

    // The first value after construction or a new range starts fresh holds.
    void startHoldsOnFirstValue();

    void setLookAndFeelScales (float s);

    juce::ListenerList<Listener> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericMeter)
};
