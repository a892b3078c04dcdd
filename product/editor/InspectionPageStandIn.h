#pragma once

#include <array>
#include <cstdint>

#include "ui/BetterSlider.h"
#include "ui/ScalableComp.h"

class ParamManager;
class VmrGravoraVeAudioProcessor;

// Holds the place of the inspection page (groove microscope and disc statistics) in the
// product editor until that page exists: the same constructor, listener interface, side
// box, threshold sliders and setters the editor uses, drawing only a dark panel with the
// view's name. Replace it by the page and drop the alias in the editor's header.
class InspectionPageStandIn : public ScalableComp
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void backToLatheClicked() = 0;
        virtual void coarseModelRefreshClicked() = 0;
        virtual void projectNameChanged() = 0;
        virtual void requestContextMenu (const juce::MouseEvent& event) = 0;
    };

    InspectionPageStandIn (ParamManager* manager, VmrGravoraVeAudioProcessor& processor);

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    // excursion, width, velocity, land; children of the page, owned by the editor.
    void setThresholdSliders (const std::array<BetterSlider*, 4>& sliders) { thresholdSliders = sliders; }
    void setMicroscopeMode (bool groove);
    void setPlayheadPosition (int origin, double seconds);
    void setImperialUnits (bool imperial) { imperialUnits = imperial; }
    using ScalableComp::setScale;
    void setScale (float s, bool force) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // What the editor writes into the groove microscope the page holds.
    struct Microscope
    {
        int diameterType = 2;
        float outerRadius = 0.15f;
        double rpm = 33.333333333333336;
        bool discChanged = false;
        bool imperial = false;
        double grooveStartSeconds = 0.0;
        std::uint64_t grooveSampleCount = 0;
    };

    // zone: 0 excursion, 1 width, 2 velocity, 3 land.
    void setThreshold (int zone) { ++thresholdReads[(size_t) juce::jlimit (0, 3, zone)]; }

    Microscope microscope;
    std::array<int, 4> thresholdReads {};
    juce::ToggleButton playheadReadGrooveButton, playheadReadCoarseButton;
    double prerollGroove = 1.0, prerollCoarse = 1.0;
    bool microscopeMode = true;
    bool imperialUnits = false;
    double playheadSeconds = 0.0;
    juce::ComboBox sideBox;
    juce::TextEditor projectNameEditor;
    std::array<BetterSlider*, 4> thresholdSliders {};

private:
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InspectionPageStandIn)
};
