#pragma once

#include <vector>

#include "product/inspection/PanelIcon.h"
#include "ui/lookandfeel/LookAndFeelLargeLabel.h"
#include "ui/lookandfeel/LookAndFeelList.h"
#include "ui/lookandfeel/LookAndFeelNakedButtonSymbol.h"
#include "ui/foundations/ScalableComp.h"

// The statistics of one series on the inspection page: its worst minimum and maximum,
// each with a jump button that steps the play head through the places it occurs, and the
// quantity's icon. The page fills the values; the panel only formats and lays them out.
class StatsPanel : public ScalableComp,
                   public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void statsPanelJumpRequested (StatsPanel* panel, const std::vector<double>& times) = 0;
        virtual void statsPanelMouseDown (StatsPanel* panel) = 0;
    };

    static constexpr float missing = -99999.0f;

    explicit StatsPanel (int unitKind);
    ~StatsPanel() override;

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }

    // The readouts from the stored values, when set.
    void refreshMinReadout();
    void refreshMaxReadout();

    // The text of a value in this panel's unit (metres or metres per second in).
    juce::String formatValue (double value) const;
    // Metres (per second) to the display unit of a unit kind.
    static double displayScale (int unitKind);

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    using ScalableComp::setScale;
    void setScale (float newScale) override;
    void buttonClicked (juce::Button*) override;

    LookAndFeelList listLook;
    LookAndFeelLargeLabel largeLabelLook;
    LookAndFeelNakedButtonSymbol glyphButtonLook;
    juce::String currentText;
    juce::Label minValueLabel, maxValueLabel, minCaption, maxCaption;
    juce::TextButton minJumpButton, maxJumpButton;
    PanelIcon icon;
    bool currentSet = false, minSet = false, maxSet = false;
    float displayFactor = 1.0f;
    float currentValue = missing, minValue = missing, maxValue = missing;
    std::vector<double> minTimes, maxTimes;
    int unitKind;
    int decimals = 1;
    bool imperial = false;

private:
    juce::Array<Listener*> listeners;

    void refreshReadout (juce::Label& label, juce::Button& jump, float value, const std::vector<double>& times);

    JUCE_DECLARE_NON_COPYABLE (StatsPanel)
};
