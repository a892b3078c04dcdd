#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "product/inspection/BackgroundButton.h"
#include "product/inspection/BackgroundRect.h"
#include "product/inspection/ColourCircle.h"
#include "product/inspection/CutterIllustration.h"
#include "product/inspection/HistogramComponent.h"
#include "product/inspection/HistogramMarker.h"
#include "product/microscope/MicroscopeComponent.h"
#include "product/inspection/LightIllustration.h"
#include "product/inspection/PlayHeadOverlay.h"
#include "product/inspection/SeriesHistogram.h"
#include "product/inspection/StatsPanel.h"
#include "platform/Clock.h"
#include "platform/DesktopOpenWatcher.h"
#include "ui/controls/ComboSlider.h"
#include "ui/lookandfeel/LookAndFeelCustom.h"
#include "ui/lookandfeel/LookAndFeelCustomSymbol.h"
#include "ui/lookandfeel/LookAndFeelLargeLabel.h"
#include "ui/lookandfeel/LookAndFeelList.h"
#include "ui/foundations/ScalableComp.h"
#include "ui/displays/ThumbnailComponent.h"
#include "ui/displays/ThumbnailRulers.h"

#include "framework/core/VeltmoorAudioPlayHead.h"

class ParamController;
class PeakTracker;
class VmrGravoraVeAudioProcessor;

// The page the product editor shows instead of its main page in two views: the groove
// microscope (groove mode: the last cut stretch of groove with the waveform of its two
// channels) and the disc statistics (disc mode: the coarse model of a disc side with
// histograms, heat-map thresholds and the project report). One set of children serves
// both; the mode decides which show and how the right-hand block is laid out.
class InspectionPage : public ScalableComp,
                       public juce::Button::Listener,
                       public StatsPanel::Listener,
                       public juce::Slider::Listener,
                       public juce::ComboBox::Listener,
                       public juce::TextEditor::Listener,
                       public juce::ChangeListener,
                       public PlayHeadOverlay::Listener,
                       public juce::ScrollBar::Listener,
                       public MicroscopeComponent::Listener,
                       public juce::Timer
{
public:
    // What the product editor hears from the page, last registered listener first.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void backToLatheClicked() = 0;
        virtual void coarseModelRefreshClicked() = 0;
        virtual void projectNameChanged() = 0;
        virtual void requestContextMenu (const juce::MouseEvent&) = 0;
    };

    // The series of the disc statistics, in channel order.
    enum Series : int { excursionSeries = 0, widthSeries = 1, velocitySeries = 2, landSeries = 3 };

    // Neither is owned; both outlive the page.
    InspectionPage (ParamController* paramController, VmrGravoraVeAudioProcessor* processor);
    ~InspectionPage() override;

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }

    //==============================================================================
    // Operations of the product editor.

    using ScalableComp::setScale;
    void setScale (float newScale) override;
    // Shows the groove microscope (true) or the disc statistics (false).
    void setMicroscopeMode (bool groove);
    // The page's animation and its histogram marker's run only while the page can be seen;
    // they start running.
    void setInSight (bool inSight);

    // Moves the play head (clamped into the series) and tells the page, later, why.
    void setPlayheadPosition (PositionOrigin origin, double seconds);
    // Follows a move of the play head: microscope focus (or a travel), readouts and the
    // values at the play head.
    void updateVisibleRange (bool fromTimer, double seconds);

    // The series starts at startSec on the host's timeline and lasts lengthSec when given
    // (a disc side's own length, which its points cover in whole steps), else as long as
    // its points.
    void setSeriesData (const juce::AudioBuffer<float>& series, double pointsPerSecond, double startSec,
                        std::optional<double> lengthSec = std::nullopt);
    void setStatistics (const PeakTracker& landMin, const PeakTracker& excursionMax, const PeakTracker& widthMin,
                        const PeakTracker& widthMax, const PeakTracker& velocityMax, double pointsPerSecond);
    void clearStatistics();
    // Re-reads the threshold of one of the microscope's zones from its parameter.
    void setThreshold (HeatMapZone& zone);
    void setImperialUnits (bool imperial);
    void updateZoneLegend();
    void updateHistogramMarker();

    //==============================================================================
    // View state, per mode, in the product settings file.

    void saveViewState();
    void restoreViewState();
    // "Dolly" lets the camera tilt; "Zoom" keeps the user's angle aside and looks straight down.
    void applyMagnificationMode();
    // The pre-roll menu's answer: item k + 1 is k revolutions; 0 (dismissed) changes nothing.
    static void prerollMenuCallback (int result, InspectionPage* page);
    // The pre-roll menu for the current mode and disc speed.
    juce::PopupMenu makePrerollMenu();

    //==============================================================================
    // The disc report.

    // "Gravora/Gravora Report.html" in the maker's folder.
    static juce::File defaultReportFile();
    // Stores the side settings and writes the report of every side to file; false when it
    // could not be written.
    bool writeReport (const juce::File& file);
    // Writes the default report file and opens it; a failed write is reported and nothing is opened.
    void exportProjectReport();
    // Asks for a file (asynchronously) and writes the report there.
    void exportReportToChosenFile();
    // The file name the save dialog suggests: the project's name, or "Gravora Report", with ".html".
    juce::String suggestedReportName() const;
    // Saves to the file chosen in the dialog, with ".html" added when it has no such ending.
    void saveChosenReport (const juce::File& chosen);
    // Writes the report to a file the user chose and remembers its folder.
    void saveReportAs (const juce::File& file);
    // A failure told in an alert box in front of the page's window (or to showFailure).
    void tellFailure (const juce::String& title, const juce::String& message);

    // The help key of each region the editor registers while the page shows, with its
    // bounds in the page, for the current mode.
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> getHelpRegions() const;

    // The selected series: the first series button that is on, or -1.
    int selectedSeries() const;
    // The series' button, panel and zone.
    juce::Button& seriesButton (int series);
    StatsPanel& seriesPanel (int series);
    HeatMapZone& seriesZone (int series);

    //==============================================================================
    // juce::Component and the listener callbacks.

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    void scrollBarMoved (juce::ScrollBar*, double) override;
    void microscopeMouseDown (const juce::MouseEvent&) override;
    void microscopeMouseDrag (const juce::MouseEvent&) override;
    void microscopeAltDrag (const juce::MouseEvent&) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void playHeadPositionChanged (PositionOrigin origin, double seconds) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void statsPanelMouseDown (StatsPanel*) override {}
    void statsPanelJumpRequested (StatsPanel*, const std::vector<double>&) override;
    void timerCallback() override;

    //==============================================================================
    // Members in construction order.

    LookAndFeelCustom customLookAndFeel;
    LookAndFeelList listLookAndFeel;
    LookAndFeelCustomSymbol symbolLookAndFeel;
    LookAndFeelLargeLabel largeLabelLookAndFeel;

    MicroscopeComponent microscope;
    juce::TextButton coarseModelRefreshButton, wireframeButton, zoomModeButton, dollyModeButton;
    juce::Label markerLabel;
    ComboSlider markerCombo;
    juce::TextButton viewZoomDiscButton, viewZoomThreeButton, viewZoomOneButton;
    juce::TextButton viewAngle10Button, viewAngle15Button, viewAngle90Button;
    juce::Slider viewZoomSlider, playheadSpeedSlider;
    juce::Label playheadSpeedIcon, meshQualityLabel;
    ComboSlider meshQualityCombo;
    juce::TextButton grooveStepLeftButton, grooveStepRightButton, jumpToStartButton, jumpToEndButton;
    juce::Label playheadSyncLabel;
    juce::TextButton playheadReadCoarseButton, playheadWriteCoarseButton, playheadReadGrooveButton, playheadWriteGrooveButton;
    std::array<double, 2> prerollRevolutions { 0.0, 0.0 }; // index 0 disc mode, 1 groove mode
    juce::Label magnificationLabel, lightLabel, heatmapLabel, greaterThanLabel, camAngleLabel;
    juce::Slider camAngleSlider, lightAngleSlider;
    LightIllustration lightIllustration;

    juce::Label titleLabel;
    juce::TextButton backToLatheButton;
    juce::TextEditor projectNameEditor;
    juce::TextButton viewReportButton, exportReportButton;
    ComboSlider discSideCombo;
    ScalableComp statsPanelHolder;
    StatsPanel excursionPanel { 2 }, widthPanel { 2 }, velocityPanel { 4 }, landPanel { 2 };
    CutterIllustration cutterIllustration;
    std::array<SeriesHistogram, 4> seriesHistograms;
    HistogramComponent histogram;
    HistogramMarker histogramMarker;
    juce::Label histogramValueLabel;
    BackgroundRect infoBackground, selectionUnderline;
    BackgroundButton excursionButton;
    juce::Label excursionNameLabel, excursionValueLabel;
    BackgroundButton widthButton;
    juce::Label widthNameLabel, widthValueLabel;
    BackgroundButton velocityButton;
    juce::Label velocityNameLabel, velocityValueLabel;
    BackgroundButton landButton;
    juce::Label landNameLabel, landValueLabel;

    ThumbnailComponent waveform;
    ThumbnailRulers waveformRulers { waveform };
    PlayHeadOverlay playHeadOverlay;
    juce::Label positionCaptionLabel, positionValueLabel, lengthLabel;
    juce::Label revolutionCaptionLabel, revolutionValueLabel, revolutionCountLabel;
    juce::Label distanceRightLabel, distanceCentreLabel, distanceLeftLabel;
    juce::ScrollBar waveformScrollBar { false };
    juce::Slider waveformZoomSlider;
    double thumbnailZoom = 1.0;
    int dragAnchorY = 0;
    float rememberedCameraAngle = 90.0f;
    std::array<float, 4> seriesFactor { 1.0f, 1.0f, 1.0f, 1.0f };
    ColourCircle zoneColourCircle;

    std::array<juce::Slider*, 4> zoneThresholdControls { nullptr, nullptr, nullptr, nullptr }; // not owned
    double startDiameter = 0.0, endDiameter = 0.0, currentDiameter = 0.0;
    double seriesStartSec = 0.0;
    double seriesLength = 0.0; // seconds, as the last series was given
    // Written by the editor with each groove: the points the readouts show. The groove's
    // ends narrow to nothing for the view; at a play-head there the readouts show the
    // nearest point inside, as the statistics leave the ends out. Empty: every point.
    juce::Range<std::int64_t> measuredPoints;
    bool grooveMode = true;
    bool imperialUnits = false;
    bool viewStateRestored = false;
    // Written by the editor with each disc model.
    double nominalGrooveWidth = 0.0; // metres
    double usedDiscFraction = 0.0;

private:
    juce::Array<Listener*> listeners;

public:
    ParamController* const paramController;
    VmrGravoraVeAudioProcessor* const processor;
    static constexpr int tickMs = 50;
    double lastTickMs = 0.0;
    bool animating = false;
    double animationPos = 0.0, animationTarget = 0.0;

    // What the page reaches outside itself; tests put their own in place.
    const platform::Clock* clock = &platform::Clock::system();
    platform::DesktopOpenWatcher desktopOpener;
    platform::DesktopOpener* fileOpener = &desktopOpener;
    std::function<juce::ModifierKeys()> currentModifiers = [] { return juce::ModifierKeys::getCurrentModifiersRealtime(); };
    std::function<void (const juce::String& title, const juce::String& message)> showFailure;
    bool useNativeFileChooser = true;
    std::unique_ptr<juce::FileChooser> reportChooser;

private:
    void setUpControls();
    void setUpQuantityBlock();
    void setUpWaveform();
    void addChildrenInOrder();
    void applyModeVisibility();
    void layoutControlColumn();
    void layoutTransportRow();
    void layoutWaveform();
    void layoutRightBlock();
    void layoutDiscStatistics (int p2);

    bool getSetting (const juce::String& section, const juce::String& key, juce::String& value) const;
    void setSetting (const juce::String& section, const juce::String& key, const juce::String& value);
    juce::String viewSection() const { return grooveMode ? "microscopeView" : "discModelView"; }
    juce::String settingOr (const juce::String& key, const juce::String& fallback) const;
    // Whether the host's transport can be driven at all (inside REAPER).
    bool hostTransportControllable() const;
    // The host's play head when sync is on and it can be steered, else null.
    VeltmoorAudioProcessor::VeltmoorAudioPlayHead* steerableHost() const;
    // Revolutions per minute of the disc speed parameter.
    double discRpm() const;
    bool wholeDiscInView() const;
    void setMicroscopeZoom (float zoom);
    void showLightMenu();
    void updateHistogramHover (juce::Point<int> position);
    void hideHistogramHover();
    juce::Button& readButton() { return grooveMode ? playheadReadGrooveButton : playheadReadCoarseButton; }
    juce::Button& writeButton() { return grooveMode ? playheadWriteGrooveButton : playheadWriteCoarseButton; }
    // Moves the play head by a button or a drag, tells the page and centres the window on it.
    void movePlayhead (double seconds, PositionOrigin origin);
    void centreWindowOnPlayhead();
    void resetMicroscopeView();

    // The series' length in seconds, within what the thumbnail holds (0 without a positive rate).
    double thumbnailLength() const;
    // The threshold of a series in the series' SI unit, from its parameter.
    double seriesThreshold (int series) const;
    // Where a value of the shown histogram's series lies on its scale, 0..1; 0 without one.
    float histogramPosition (double value) const;
    void selectSeries (int series);
    // Calls every listener, last registered first; a listener may remove itself.
    template <typename Call>
    void callListeners (Call&& call);

    JUCE_DECLARE_NON_COPYABLE (InspectionPage)
};

template <typename Call>
void InspectionPage::callListeners (Call&& call)
{
    for (int i = listeners.size(); --i >= 0;)
    {
        call (*listeners.getUnchecked (i));
        i = juce::jmin (i, listeners.size());
    }
}
