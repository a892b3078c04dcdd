#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>

#include <juce_core/juce_core.h>

// One value of a plug-in: range, default, decimals, unit, value texts and flags,
// kept as a plain value (double, in its own units) and as a normalised value
// (float, 0 to 1). Converts between plain, normalised and text, and carries a word
// of change bits through which editors, the DSP dispatch and the host adapter learn
// of changes. Kinds override single operations, so every operation is virtual and
// is called through the object, also from inside this class.
class Parameter
{
public:
    enum Flags : std::uint32_t
    {
        noRounding = 0x1,
        notAutomatable = 0x4,
        dependsOnSampleRate = 0x8,
        notRecorded = 0x10,
        inverted = 0x20,
        notSetByPresets = 0x100,
        metaParameter = 0x200,
        notStored = 0x400,
        bypass = 0x1000
    };

    enum ChangeBits : std::uint32_t
    {
        dspChange = 0x1,
        controlChange = 0x2,
        hostChange = 0x4,
        allChanges = 0xffff,
        defaultChange = 0x40000
    };

    // nameAndShortName is "name" or "name|short name"; an empty label makes the label the
    // whole nameAndShortName text. valueTexts is "|"-separated (a double quote quotes).
    Parameter (const juce::String& nameAndShortName, const juce::String& label, const juce::String& unit, int decimals,
               const juce::String& valueTexts, double minimum, double maximum, double defaultValue,
               std::uint32_t flags);
    virtual ~Parameter() = default;

    virtual juce::String getTypeName() const { return typeName; }
    virtual juce::String getName() const { return name; }
    virtual bool hasShortName() const { return shortName.isNotEmpty(); }
    virtual juce::String getShortName() const { return shortName; }
    virtual juce::String getID() const { return label; }
    virtual juce::String getUnit() const { return unit; }
    virtual std::uint32_t getFlags() const { return flags; }

    virtual float getNormalisedValue() const;
    virtual void setNormalisedValue (bool force, std::uint32_t bits, float x);
    virtual float getTickInterval (bool overDisplayRange) const;
    virtual double roundValue (double value) const;
    virtual double roundValueTo (int numDecimals, double value) const;
    virtual int getNumSteps() const { return 0; }
    virtual void reconfigure (int numDecimals, bool keepValue, double newMinimum, double newMaximum, double newDefault);
    virtual void setDisplayRange (int numDecimals, double low, double high, double newInitialDefault);
    virtual void setRange (double newMinimum, double newMaximum);
    virtual void setValue (bool force, double value);
    virtual double getProcessingValue() const { return roundValue (getValue()); }
    virtual int getIntValue() const { return roundToInt (getValue()); }
    virtual bool getBoolValue() const { return getValue() >= 0.5; }
    virtual double getValue() const { return juce::jlimit (displayMinimum, displayMaximum, plainValue.load()); }
    virtual bool isAtMinimum() const { return getValue() <= minimum; }
    virtual bool isAtMaximum() const { return getValue() >= maximum; }
    virtual bool isMinimumValue (double value) const { return value <= minimum; }
    virtual bool isAtLeastMinimum (double value) const { return value >= minimum; }
    virtual double getMinimum() const { return minimum; }
    virtual double getMaximum() const { return maximum; }
    virtual double getDefaultValue() const { return defaultValue; }
    virtual void setDefaultFromNormalised (float x) { setDefaultValue (normalisedToValue (x)); }
    virtual void setDefaultValue (double value);
    virtual int getMinimumInt() const { return roundToInt (minimum); }
    virtual int getMaximumInt() const { return roundToInt (maximum); }
    virtual int getDefaultInt() const { return roundToInt (defaultValue); }
    virtual juce::String getValueText() const { return valueToText (getValue()); }
    virtual juce::String getValueTextWithUnit() const { return valueToTextWithUnit (getValue()); }
    virtual bool setValueFromText (const juce::String& text);
    virtual double normalisedToValue (float x) const;
    virtual float valueToNormalised (double value) const;
    virtual juce::String normalisedToText (float x) const { return valueToText (normalisedToValue (x)); }
    virtual juce::String normalisedToTextWithUnit (float x) const { return valueToTextWithUnit (normalisedToValue (x)); }
    virtual juce::String valueToText (double value) const;
    virtual juce::String valueToTextWithUnit (double value) const;
    virtual bool textToValue (const juce::String& text, double& out) const;
    virtual bool textWithUnitToValue (const juce::String& text, double& out) const { return textToValue (text, out); }
    virtual bool textToNormalised (const juce::String& text, float& out) const;
    virtual bool textWithUnitToNormalised (const juce::String& text, float& out) const;
    virtual bool testChangeBits (std::uint32_t mask) const { return (changeBits.load() & mask) != 0; }
    virtual bool consumeChangeBits (std::uint32_t mask);
    virtual void setChangeBits (std::uint32_t mask) { changeBits.fetch_or (mask); }
    virtual void setSnapPoints (const juce::String& pattern);
    virtual juce::String getSnapPointsText() const;
    virtual void makeDefaultSnapPoints();
    virtual bool isLinearSnapping() const { return true; }

    const juce::Array<double>& getSnapValues() const { return snapValues; }
    double getDisplayMinimum() const { return displayMinimum; }
    double getDisplayMaximum() const { return displayMaximum; }
    double getInitialDefault() const { return initialDefault; }
    int getDecimals() const { return decimals; }

    // A "round" ruler interval for span: 1, 2, 5 or 10 times a power of ten, about
    // span / limit wide once the displayed precision is taken into account.
    static double niceInterval (double span, int numDecimals, double limit);

    // (int) floor (x + 0.5), the rounding every integer view of a value uses.
    static int roundToInt (double x) { return (int) std::floor (x + 0.5); }

    Parameter (const Parameter&) = delete;
    Parameter& operator= (const Parameter&) = delete;

protected:
    juce::String typeName { "Parameter" };
    juce::String name, shortName, label, unit;
    double minimum = 0.0, maximum = 1.0, centre = 0.5;
    double defaultValue = 0.0, initialDefault = 0.0;
    double displayMinimum = 0.0, displayMaximum = 1.0;
    int decimals = 0;
    juce::StringArray valueTexts;
    juce::String minimumText, maximumText, centreText;
    std::uint32_t flags = 0;
    // Hosts read the value on their own threads while it is being set on another.
    std::atomic<float> normalisedValue { 0.0f };
    // Written from the host, audio and message threads; no bit may be lost.
    std::atomic<std::uint32_t> changeBits { 0 };
    juce::Array<double> snapValues;
    std::atomic<double> plainValue { 0.0 };

    // The normalised value from the plain one, after a kind changed the mapping.
    void refreshNormalisedValue() { normalisedValue = valueToNormalised (getValue()); }

    // The text of x when it sits at an end of the range that has a text of its own.
    bool endText (double x, juce::String& out) const;

    // Matches text, ignoring case, against the minimum, maximum and (optionally)
    // centre texts; out becomes the value the matching text names.
    bool matchEndText (const juce::String& text, bool withCentre, double& out) const;

private:
    void storeValue (double value, float normalised, std::uint32_t bits);
};
