#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <juce_gui_extra/juce_gui_extra.h>

#include "framework/editor/VeltmoorEditor.h"
#include "platform/Clipboard.h"
#include "platform/WindowVisibility.h"
#include "product/processor/MarkerSet.h"
#include "product/editor/Background.h"
#include "product/editor/ReaperRegionMirror.h"
#include "product/inspection/InspectionPage.h"
#include "product/processor/CoarsePlacementModel.h"
#include "product/widgets/BoxMeter.h"
#include "product/widgets/BreakerIndicator.h"
#include "product/widgets/DiscModelProgressBar.h"
#include "product/widgets/LinearMeter.h"
#include "product/widgets/MainMeterBackground.h"
#include "product/widgets/MarkerPanel.h"
#include "product/widgets/ModelConfigPanel.h"
#include "product/widgets/PlayheadProgressBar.h"
#include "product/widgets/PlayheadProgressBarTooltipOverlay.h"
#include "product/widgets/TempBoxMeter.h"
#include "product/widgets/Turntable.h"
#include "ui/controls/ComboSlider.h"
#include "ui/displays/FrequencyMagnitudeDisplay.h"
#include "ui/displays/GVPlotLegend.h"
#include "ui/controls/LEDComponent.h"
#include "ui/displays/LevelMeterComponent.h"
#include "ui/displays/LevelMeterScale.h"
#include "ui/lookandfeel/LookAndFeelCustom.h"
#include "ui/lookandfeel/LookAndFeelCustomSymbol.h"
#include "ui/lookandfeel/LookAndFeelDiscIconButton.h"
#include "ui/lookandfeel/LookAndFeelGRSlider.h"
#include "ui/lookandfeel/LookAndFeelInvertedSlider.h"
#include "ui/lookandfeel/LookAndFeelLargeLabel.h"
#include "ui/lookandfeel/LookAndFeelList.h"
#include "ui/lookandfeel/LookAndFeelMicroscopeIconButton.h"
#include "ui/lookandfeel/LookAndFeelNakedButton.h"
#include "ui/controls/RotaryVUSlider2.h"

class VmrGravoraVeAudioProcessor;

// A side's range on the host timeline, seconds.
struct ProjectRange
{
    double begin = 0.0, end = 0.0;
};

// The two parameter sets Copy Special and Paste Special work on.
enum class ParameterSubset
{
    processors,
    lathe
};

// One help region: an area in editor coordinates, the help key, and the side of the area
// the tip goes to (0 below, 1 left, 2 above, 3 right).
struct ProductHelpRegion
{
    juce::Rectangle<int> area;
    juce::String key;
    int side = 0;
};

// The product's window: the main page with its preprocessor, disc cut and monitor
// sections and the disc area, the two pop-up panels of lathe settings and playback
// defects, and the inspection page of the other two views, over the shell's toolbar.
// Every control of the main page is a member; parameter-bound sliders are registered
// with the shell, buttons and combo boxes become parameter edits in the event handlers.
class VmrGravoraVeAudioProcessorEditor : public VeltmoorEditor,
                                         public GenericMeter::Listener,
                                         public MarkerPanelListContent::Listener,
                                         public InspectionPage::Listener,
                                         public LevelMeterComponent::Listener,
                                         public GVPlotLegend::Listener
{
public:
    // Content area at 100 %; the window adds the toolbar above it.
    static constexpr int contentWidth = 1096, contentHeight = 664;

    explicit VmrGravoraVeAudioProcessorEditor (VmrGravoraVeAudioProcessor& processor,
                                               platform::Clock& clock = platform::Clock::system());
    ~VmrGravoraVeAudioProcessorEditor() override;

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // One frame: parameters into their controls, the processor's published values into
    // the meters and the disc area, and the requests for the next frame. Runs with
    // denormals flushed to zero.
    void editorTick() override;
    // Shows and hides the disc-area controls for host or manual mode and the time set-up.
    void applySyncModeVisibility();
    // The automatic tracking angle (degrees, within +-6) of pickup type 2, 3 or 4 at a
    // groove radius in metres.
    static double automaticTrackingAngle (int pickupType, double radius);
    // The bubble's text when the breaker trips, by the CircuitBreaker setting.
    static juce::String breakerMessage (int circuitBreaker);
    // The banner while a tripped breaker lifts the cutter, telling what the output plays
    // then (a TrippedOutput value), and its link, which resets the breaker.
    static juce::String breakerBannerText (int trippedOutput);
    static constexpr const char* breakerBannerLink = "breakerBanner_reset";
    // The banner leaves the toolbar's controls free: the product's row buttons begin here.
    int toolbarRightControlsX() const override;
    void applyScaleToControls() override;

    // Places the side buttons (at most the two there are) and the add and delete buttons.
    void layoutSideButtons();
    // Places the play-head timeline and the disc time controls around it.
    void layoutTimelineArea();
    // Gives one of the editor's meters its title, unit, scale and limits for the current
    // unit system and pitch display; any other component is only repainted.
    void updateUnitLabel (juce::Component& meter);

    //==============================================================================
    // Control events, commands, views, partial states and help regions.

    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void updateControlStates() override;
    void showContextMenu (const juce::MouseEvent& event, juce::PopupMenu& menu) override;
    void handleMenuResult (int menuId) override;
    void registerHelpRegions (AbstractOverlay& overlay) override;
    void actionListenerCallback (const juce::String& message) override;

    // The asynchronous result of the quality menu.
    void qualityMenuCallback (int result);
    // Copies the synced marker set to REAPER's project markers (inside REAPER only).
    void syncReaperMarkers();
    // 0 main page, 1 groove microscope, 2 disc statistics.
    void setViewMode (int view);
    void updateCoarseModelView (bool keepPlayhead);
    // Shows a coarse model of the selected side: disc fill, marker sections, segment states.
    void showModel (const CoarsePlacementModel& model);
    // The product's help regions for the current view and state, in registration order.
    std::vector<ProductHelpRegion> collectHelpRegions() const;

    // Asks before an action that cannot be undone; onConfirm runs only after "Delete".
    // Asynchronous; tests replace it.
    virtual void askToConfirm (const juce::String& title, const juce::String& text, std::function<void()> onConfirm);

    // The quality menu; a meter's own menu section (the pitch choices for the pitch meter,
    // else empty); the product's submenus of the context menu.
    juce::PopupMenu buildQualityMenu();
    juce::PopupMenu buildMeterMenu (const GenericMeter* meter);
    static void addSpecialMenus (juce::PopupMenu& menu);

    // The double-click rectangles in editor coordinates: new seed, clear the map overflow.
    juce::Rectangle<int> seedRectangle() const;
    juce::Rectangle<int> mapRectangle() const;

    // The new project range when "< Set" (moveStart) or "Set >" is pressed at playhead.
    static ProjectRange computeProjectRange (double begin, double end, double playhead, bool moveStart);
    // The markers kept on the timeline when the side begin moves later by shift.
    static MarkerSet shiftMarkers (const MarkerSet& markers, double shift, double length);

    // The partial state of a subset of parameters as single-line XML; the subset of a
    // pasted text as a partial state.
    juce::String copySubsetText (ParameterSubset subset);
    static juce::String filterSubsetText (const juce::String& pasted, ParameterSubset subset, ParamManager& manager);

    // Listener callbacks of the child widgets.
    void meterClicked (GenericMeter*) override;
    void requestContextMenu (const juce::MouseEvent&, GenericMeter*) override;
    void markersChanged() override;
    void jumpToMarker (int markerNumber) override;
    void backToLatheClicked() override;
    void coarseModelRefreshClicked() override;
    void projectNameChanged() override;
    void requestContextMenu (const juce::MouseEvent&) override;
    void requestContextMenu (LevelMeterComponent*, const juce::MouseEvent&) override;
    void requestContextMenu (GVPlotLegend*, const juce::MouseEvent&) override;

    // What view 2 hands the page: one record per coarse point and the four series.
    std::vector<CoarseModelPoint> coarseModelPoints;
    juce::AudioBuffer<float> coarseSeries;
    platform::Clipboard* clipboard = &platform::Clipboard::system();

    //==============================================================================
    // Members in construction order; destroyed in reverse.

    VmrGravoraVeAudioProcessor& product;
    platform::Clock& frameClock;
    platform::WindowVisibility windowVisibility;

    LookAndFeelCustom customLook;
    LookAndFeelInvertedSlider invertedSliderLook;
    LookAndFeelNakedButton nakedButtonLook;
    LookAndFeelList listLook;
    LookAndFeelCustomSymbol symbolLook;
    LookAndFeelDiscIconButton discIconLook;
    LookAndFeelMicroscopeIconButton microscopeIconLook;
    LookAndFeelGRSlider grSliderLook;
    LookAndFeelLargeLabel largeLabelLook;

    Background background;
    juce::Component mainPage;
    InspectionPage inspectionPage;

    juce::TextButton qualityButton, metricImperialButton;
    juce::Label playheadCaption, discTypeCaption, positionCaption, positionValue, discStartCaption, discStartValue,
        discEndCaption, discEndValue, discPositionValue, discPositionDiameterLabel, discDurationDiameterLabel,
        discDurationLabel, markerCountdownLabel, discConsumptionCaption, discConsumptionValue, discCapacityCaption,
        discCapacityValueLabel, discCapacityDistanceLabel, previewBufferLabel, discCutTitle;
    juce::TextButton discTimeConfirm, discTimeSetup;
    juce::Label discTimeNote; // why "Ok" is dimmed
    juce::Label fixedPositionValue;
    BetterSlider fixedPositionSlider;
    juce::TextButton dawSyncButton, manualSyncButton, discStartSetButton, discEndSetButton, editMarkerButton,
        addMarkerButton, microscopeButton, coarseModelButton;
    PlayheadProgressBar playheadProgressBar;
    PlayheadProgressBarTooltipOverlay playheadTooltip;
    FrequencyMagnitudeDisplay sineToGeometryDisplay;
    GVPlotLegend sineToGeometryGraph;
    juce::TextButton preprocessorActiveButton;
    juce::Label preprocessorTitle;
    juce::TextButton bypassButton;
    DiscModelProgressBar modelProgressBar;
    juce::TextButton discSideButton, discSideButtonB, addDiscSideButton, deleteDiscSideButton;
    ComboSlider discDiameterCombo, discRPMCombo;
    juce::Label inputTrimCaption;
    BetterSlider inputTrimSlider;
    juce::TextButton excursionHPFActiveButton;
    RotaryVUSlider2 excursionHPFreqSlider;
    ComboSlider excursionSlopeCombo;
    juce::TextButton ellipticalHPFActiveButton;
    RotaryVUSlider2 ellipticalHPFreqSlider;
    ComboSlider ellipticalSlopeCombo;
    juce::TextButton velocityLPFActiveButton;
    RotaryVUSlider2 velocityLPFreqSlider;
    ComboSlider velocitySlopeCombo;
    juce::TextButton latheActiveButton, latheModelButton;
    RotaryVUSlider2 latheGainSlider, latheStereoSlider;
    LinearMeter latheStereoMeter;
    MainMeterBackground meterBackground;
    LinearMeter latheMeterPitch, latheMeterWidth, latheMeterVelocity;
    juce::Label outputOverCaption;
    LEDComponent outputOverLED;
    TempBoxMeter latheMeterBoxTemp;
    BoxMeter latheMeterBoxCurrentL, latheMeterBoxCurrentR, latheMeterBoxTHD, latheMeterBoxSNR, outputMeterA,
        outputMeterB;
    BreakerIndicator breakerIndicator;
    juce::TextButton& breakerResetButton { breakerIndicator.resetButton };
    LevelMeterComponent outputLevelMeter;
    LevelMeterScale outputLevelScale;
    juce::ToggleButton wearButton, dustButton;
    RotaryVUSlider2 wearSlider, dustSlider;
    juce::TextButton defectsActiveButton, defectsEditButton, pickupDeltaButton;
    juce::Label monitorTitle, monitorLatheCaption, monitorPickupCaption;
    juce::TextButton monitorAButton, monitorBButton, pickupActiveButton;
    ComboSlider pickupType;
    BetterSlider excursionThresholdSlider, widthThresholdSlider, velocityThresholdSlider, landThresholdSlider;
    MarkerPanel markerPanel;
    Turntable turntable;
    juce::TextButton resetButton;
    juce::BubbleMessageComponent messageBubble { 150 };
    juce::Label grooveWidthCaption, pitchModeCaption;
    ComboSlider grooveWidthCombo, pitchModeCombo;
    juce::ToggleButton trackingAngleButton;
    juce::Label trackingAngleAutoLabel;
    BetterSlider trackingAngleSlider;
    juce::Label dustCrackleCaption, dustClickCaption;
    BetterSlider dustCrackleSlider, dustClickSlider;
    juce::ToggleButton noiseButton;
    BetterSlider noiseSlider;
    juce::Label riaaDecoderCaption;
    ComboSlider riaaDecoderCombo;

    // The scalar state of the refresh and the event handlers.
    bool discTimeSetupOpen = false;
    bool syncReapplyRequested = true; // the first tick lays out the host/manual controls
    int lastSelectedSide = -1, lastSideCount = 0;
    float levelFloor = 0.001f;
    double levelFloorDb = -60.0;
    juce::String placeholderText { "..." };
    double outputHoldADb[2] { -60.0, -60.0 }, outputHoldBDb[2] { -60.0, -60.0 }, overshootHoldDb = -60.0;
    double projectBegin = -1.0, projectEnd = -1.0;
    std::uint32_t lastTextUpdate = 0, lastHoldReset = 0; // millisecond counter
    juce::String overshootTooltip, sideSpanTip;
    double playheadOffset = 0.0;
    int viewMode = 0;

    ModelConfigPanel simpleConfigPanel, defectsPanel;

    CoarsePlacementModel::Ptr heldCoarseModel;
    // The side the disc statistics were last built for, when, and whether a newer model
    // of it has come since.
    struct CoarseViewSide
    {
        int side = -1;
        double begin = 0.0, end = 0.0;
        bool operator== (const CoarseViewSide& o) const { return side == o.side && begin == o.begin && end == o.end; }
    };
    CoarseViewSide coarseViewSide;
    std::uint32_t coarseViewBuiltMs = 0;
    bool coarseViewBehind = false;
    std::vector<double> contentSections;
    MarkerSet syncedMarkers;
    bool markersPosted = false;
    juce::StringArray syncedRange;
    bool breakerTripped = false;
    // The banner of a trip in "Action", which stands until the breaker is reset.
    StandingBanner breakerBanner;
    const juce::String defectsTitleActive { "PLAYBACK DEFECTS (active)" };
    const juce::String defectsTitleBypassed { "PLAYBACK DEFECTS (bypassed)" };
    juce::Array<int> segmentStates;
    int segmentStatesSide = -1; // the side whose model last gave segmentStates; -1 none yet
    ReaperRegionMirror reaperRegions { platform::ReaperApi::shared() };
    using MirrorUpdate = std::function<void (const Parameter&)>;
    std::vector<std::pair<int, MirrorUpdate>> parameterMirror; // built on the first frame

private:
    // Construction steps.
    void buildEditorChildren();
    void buildDiscArea();
    void buildPreprocessorSection();
    void buildLatheSection();
    void buildMonitorSection();
    void wireMeters();
    void buildPanels();
    void buildDefectsPanelControls();
    void buildThresholdSliders();

    // Shared configuration of a class of controls.
    void setUpLabel (juce::Label& label, juce::LookAndFeel& look, const juce::String& text,
                     std::optional<juce::Colour> colour, std::optional<juce::Justification> justification,
                     juce::Component& parent);
    void setUpButton (juce::TextButton& button, juce::LookAndFeel& look, const juce::String& text, bool toggle,
                      juce::Component& parent);
    void setUpToggle (juce::ToggleButton& button, const juce::String& text, juce::Component& parent);
    void setUpCombo (ComboSlider& combo, juce::LookAndFeel& look, int parameterIndex, juce::Component& parent);
    void bindSlider (BetterSlider& slider, int parameterIndex, juce::Component& parent);
    void setUpKnob (RotaryVUSlider2& knob, juce::LookAndFeel& look, const juce::String& name, juce::Colour ring,
                    float ringWidth, int parameterIndex);
    void setUpBarSlider (BetterSlider& slider, juce::LookAndFeel& look, int parameterIndex, juce::Component& parent);
    Parameter& parameterAt (int index);

    // Event helpers.
    void setParameterPlain (int index, double plainValue);
    void setParameterToggle (int index, bool on);
    void post (int commandId, const juce::var& value = {});
    void openStandardContextMenu (const juce::MouseEvent& event, juce::LookAndFeel* look);
    void handleSideButtons (juce::Button* button);
    void handleCommandButton (juce::Button* button);
    bool selectedSideHasContent();
    void deleteSelectedSide();
    void resetModel();
    void latheActiveClicked (bool on);
    void resetBreaker();
    void microscopeClicked();
    void showConfigPanel (ModelConfigPanel& panel, bool visible);
    void setRangeFromPlayhead (bool moveStart);
    // Where a marker added now would start, or why none can be.
    struct MarkerPlace
    {
        std::optional<double> time;
        juce::String refusal;
    };
    MarkerPlace markerPlaceFromPosition() const;
    void addMarkerAtPosition();
    void showQualityMenu();
    void showGrooveBuffer();
    void releaseGroove();
    void showNoCoarseModel();

    // Layout steps of resized.
    void layoutToolbarRow();
    void layoutDiscHeader();
    void layoutPreprocessorSection();
    void layoutLatheSection();
    void layoutMeterPanel();
    void layoutMonitorColumn();
    void layoutPanels();
    void layoutSliderTextBoxes();

    // Refresh steps; a frame's clock ticks and the disc radius travel between them.
    struct Frame
    {
        bool textTick = false, holdResetTick = false;
        double discRadius = 0.0;
    };
    bool isValid (int id) const;
    const juce::var& valueOf (int id) const;
    double element (int id, int index) const;
    void mirrorParameters();
    void buildParameterMirror();
    void mirrorImperialDistances (Frame& frame);
    void refreshProjectRange();
    void refreshSyncMode();
    void refreshSides();
    void refreshPreviewBuffer();
    void refreshMarkers();
    void rebuildTimelineSections();
    void refreshHostDisc (Frame& frame);
    // Holds and shows a new model of the selected side; false when none came.
    bool takeCoarseModel();
    void refreshHostPosition (Frame& frame);
    void refreshManualDisc (Frame& frame);
    void colourMarkerRows (double position);
    void showSideSpanNote (double usedFraction);
    void refreshMarkerCountdown (double offset, bool positionValid);
    void refreshMicroscopeButton();
    void refreshInspectionFrame();
    void followCoarseModel();
    void followPlayheadOnPage (double position);
    void refreshStereo();
    void refreshResponseCurve();
    void refreshGrooveMeters (const Frame& frame);
    void refreshOutputLevels (const Frame& frame);
    void refreshOvershoot();
    void refreshVelocity (const Frame& frame);
    void refreshBoxes (const Frame& frame);
    void refreshBreaker();
    void refreshBreakerBanner();
    void refreshTrackingAngleLabel (double radius);
    void requestNextFrame();
    bool reaperAvailable() const;
    void refreshReaperRegions();
    juce::String distanceText (double centimetres, bool imperialFirst) const;
    bool imperialUnits();
    bool hostSync();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VmrGravoraVeAudioProcessorEditor)
};
