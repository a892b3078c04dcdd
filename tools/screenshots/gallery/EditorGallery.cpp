// The product editor as a host shows it: the whole window at each scale, with the two
// pop-up panels open in turn, and while a programme plays through the lathe.

#include "Gallery.h"
#include "MicroscopeCapture.h"
#include "framework/editor/DynamicHelpOverlay.h"
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "tools/host/RollingPlayHead.h"

namespace
{
using Editor = VmrGravoraVeAudioProcessorEditor;

// The editor after prepare, with the window that over gives (a tip, say) where it stands
// on screen; the processor's side spans side when given (begin and end time texts).
juce::Image editorPicture (float scale, const std::function<void (Editor&)>& prepare,
                           const std::function<juce::Component* (Editor&)>& over = {},
                           std::pair<juce::String, juce::String> side = {})
{
    VmrGravoraVeAudioProcessor processor;
    if (side.second.isNotEmpty())
        processor.controller.setStringStates ({ { "project_begin_time_sec", side.first },
                                                { "project_end_time_sec", side.second } },
                                              false);
    VmrGravoraVeAudioProcessorEditor editor (processor);
    editor.setUIScale (scale);
    editor.addToDesktop (0); // the turntable draws its disc only while showing
    editor.setVisible (true);

    // Past the start-up curtain.
    for (int tick = 0; tick < 4; ++tick)
        editor.editorTick();

    if (prepare)
        prepare (editor);

    auto* window = over ? over (editor) : nullptr;
    auto image = window != nullptr ? gallery::onScreen (editor, { window }) : gallery::snapshot (editor);
    editor.removeFromDesktop();
    return image;
}

// Help mode with the mouse resting on a control of the main page: the tip beside it.
juce::Component* helpTipOver (Editor& editor, juce::Component& control)
{
    editor.helpButton.setToggleState (true, juce::dontSendNotification);
    editor.buttonClicked (&editor.helpButton);
    auto* help = dynamic_cast<DynamicHelpOverlay*> (editor.fullSizeOverlay.get());
    if (help == nullptr)
        return nullptr;
    DynamicHelpOverlay::MouseState mouse;
    mouse.position = editor.getLocalArea (&control, control.getLocalBounds()).getCentre();
    help->track (mouse);
    return &help->tip;
}

// The tip the mouse resting on control would show.
juce::Component* tipOver (Editor& editor, juce::Button& control)
{
    editor.tooltipWindow->displayTip (control.getScreenBounds().getCentre(), control.getTooltip());
    return nullptr;
}

void openPanel (ModelConfigPanel& panel, juce::Button& owner)
{
    owner.setToggleState (true, juce::dontSendNotification);
    panel.setVisible (true);
}

// A processor whose circuit breaker has tripped (in "Action", the default): the cut stops
// until it is reset, and the default monitor, Lathe: Input, plays on.
class TrippedProcessor : public VmrGravoraVeAudioProcessor
{
public:
    juce::var getDataValue (int id) override
    {
        return id == ProcessorDataId::BreakerTripped ? juce::var (true) : VmrGravoraVeAudioProcessor::getDataValue (id);
    }
};

// Eight seconds of a programme (a swept tone over a slow beat), rendered in blocks with an
// editor frame every 40 ms, so meters, disc and timeline show a cut in progress; then the
// view to show (0 main page, 1 groove microscope, 2 disc statistics). trippedMonitor: the
// PickupType of a processor whose breaker has tripped; -1, none tripped. latencyWaits: the
// host's transport rolls and "Report Preview Latency" is turned on halfway, so the latency
// change waits for the transport to stop.
juce::Image playingPicture (float scale, int view, int trippedMonitor = -1, bool latencyWaits = false)
{
    auto owned = trippedMonitor >= 0 ? std::make_unique<TrippedProcessor>() : std::make_unique<VmrGravoraVeAudioProcessor>();
    auto& processor = *owned;
    if (trippedMonitor >= 0)
    {
        auto& pickup = processor.controller.getManager().getParameter (ProductParameters::PickupType);
        processor.setParameterValue (ProductParameters::PickupType, pickup.valueToNormalised (trippedMonitor));
    }
    processor.controller.setStringStates ({ { "project_begin_time_sec", "0:00:00.000" },
                                            { "project_end_time_sec", "0:12:00.000" },
                                            { "markers", "0:00:04.000 0:00:30.000" } },
                                          false);
    VmrGravoraVeAudioProcessorEditor editor (processor);
    editor.setUIScale (scale);
    editor.addToDesktop (0);
    editor.setVisible (true);

    constexpr double rate = 48000.0;
    constexpr int block = 1920; // 40 ms
    RollingPlayHead transport (rate);
    if (latencyWaits)
        processor.setPlayHead (&transport);
    processor.prepareToPlay (rate, block);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    double phase = 0.0;
    for (int frame = 0; frame < 200; ++frame)
    {
        for (int i = 0; i < block; ++i)
        {
            const double t = (frame * block + i) / rate;
            const double hz = 80.0 * std::pow (2.0, 3.0 * (0.5 + 0.5 * std::sin (t * 0.7)));
            phase += juce::MathConstants<double>::twoPi * hz / rate;
            const double beat = std::exp (-8.0 * std::fmod (t, 0.5));
            buffer.setSample (0, i, (float) (0.5 * std::sin (phase) + 0.3 * beat * std::sin (phase * 0.5)));
            buffer.setSample (1, i, (float) (0.45 * std::sin (phase + 0.4) + 0.3 * beat * std::sin (phase * 0.5)));
        }
        if (latencyWaits && frame == 100)
            processor.setParameterValue (ProductParameters::ReportPreviewLatency, 1.0f);
        processor.processBlock (buffer, midi);
        transport.advance (block);
        editor.editorTick();
    }

    gallery::MicroscopeCapture capture (editor.inspectionPage.microscope);
    editor.setViewMode (view);
    editor.editorTick();
    if (view != 0)
        capture.waitUntilAtRest();
    auto image = gallery::snapshot (editor);
    if (view != 0)
    {
        juce::Graphics g (image);
        capture.paintOver (g, editor);
    }
    editor.removeFromDesktop();
    processor.releaseResources();
    return image;
}

const GalleryRegistration playing ("editor_playing", [] (float scale) { return playingPicture (scale, 0); });
const GalleryRegistration grooveView ("editor_grooveMicroscope", [] (float scale) { return playingPicture (scale, 1); });
const GalleryRegistration discView ("editor_discStatistics", [] (float scale) { return playingPicture (scale, 2); });
// A tripped breaker: the bubble beside the indicator and the banner on the main page, the
// banner alone in the inspection views; the banner says what the monitor leaves playing.
const GalleryRegistration tripped ("editor_breakerTripped", [] (float scale) { return playingPicture (scale, 0, 0); });
const GalleryRegistration trippedPickup ("editor_breakerTripped_pickup",
                                         [] (float scale) { return playingPicture (scale, 0, 3); });
const GalleryRegistration trippedFeedback ("editor_breakerTripped_feedback",
                                           [] (float scale) { return playingPicture (scale, 1, 1); });
const GalleryRegistration trippedDisc ("editor_breakerTripped_discStatistics",
                                       [] (float scale) { return playingPicture (scale, 2, 0); });
// A latency change that waits for the host's transport to stop: the notice between the
// toolbar's controls; with a tripped breaker as well, the breaker's banner goes first.
const GalleryRegistration latencyWaits ("editor_latencyWaits",
                                        [] (float scale) { return playingPicture (scale, 0, -1, true); });
const GalleryRegistration latencyWaitsTripped ("editor_latencyWaits_breakerTripped",
                                               [] (float scale) { return playingPicture (scale, 0, 0, true); });
const GalleryRegistration main ("editor_main", [] (float scale) { return editorPicture (scale, {}); });
const GalleryRegistration latheSettings ("editor_latheSettings", [] (float scale)
{
    return editorPicture (scale, [] (auto& e) { openPanel (e.simpleConfigPanel, e.latheModelButton); });
});
const GalleryRegistration defects ("editor_playbackDefects", [] (float scale)
{
    return editorPicture (scale, [] (auto& e) { openPanel (e.defectsPanel, e.defectsEditButton); });
});
const GalleryRegistration gainTip ("editor_helpTip_latheGain", [] (float scale)
{
    return editorPicture (scale, {}, [] (auto& e) { return helpTipOver (e, e.latheGainSlider); });
});
// A side of 35:00, which the time setup cannot take: the note beside "Ok" and its tip.
const GalleryRegistration sideTooLong ("editor_timeSetup_sideTooLong", [] (float scale)
{
    return editorPicture (scale, [] (auto& e) { e.discTimeSetupOpen = true; e.applySyncModeVisibility(); e.editorTick(); },
                          [] (auto& e) { return tipOver (e, e.discTimeConfirm); }, { "0:00:00.000", "0:35:00.000" });
});
// A side that starts after the play head: "+" is dimmed, its tip says why, and the
// position is pink.
const GalleryRegistration offSide ("editor_playheadOffSide", [] (float scale)
{
    return editorPicture (scale, {}, [] (auto& e) { return tipOver (e, e.addMarkerButton); },
                          { "0:01:00.000", "0:05:00.000" });
});
// Both sides set up: the side "+" is dimmed and its tip says why.
const GalleryRegistration twoSides ("editor_twoSides", [] (float scale)
{
    return editorPicture (scale, [] (auto& e)
    {
        e.product.setDataValue (ProcessorCommandId::AddSide, 120.0);
        e.editorTick();
    }, [] (auto& e) { return tipOver (e, e.addDiscSideButton); }, { "0:01:00.000", "0:05:00.000" });
});
} // namespace
