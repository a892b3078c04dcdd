#include "framework/core/RefusedSettingsFiles.h"
#include "framework/core/SettingsStore.h"
#include "framework/core/VeltmoorAudioProcessor.h"
#include "framework/editor/StandaloneDialogLook.h"
#include "framework/editor/UIScale.h"
#include "framework/editor/VeltmoorEditor.h"

#include <limits>

namespace
{
constexpr juce::int64 updateBannerSpacingMs = 86400000;
} // namespace

// Short enough to fit, whole, in the toolbar's gap at every scale.
juce::String VeltmoorEditor::latencyNotice (int samples)
{
    return juce::String::formatted ("Latency is now %d samples: restart playback to refresh DAW compensation.", samples);
}

void VeltmoorEditor::editorTick()
{
    tickStartUp();
    tickScaleSetting();
    tickParameterDispatch();
    processor.globalSettings.checkForFileChange();
    tickSliderSettings();
    tickToolbarStates();
    tickPresetBox();
    updateControlStates();

    if (processor.editorOpenAtPrepare.exchange (false) && infoBanner != nullptr && bannerClosesOnPrepare)
        closeInfoBanner();

    tickLatencyNotice();
    tickUpdateBanner();
    tickRefusedSettingsNotices();

    if (processor.getHostInfo().wrapperType() == juce::AudioProcessor::wrapperType_Standalone)
        StandaloneDialogLook::applyToOpenDialogs();

    if (fullSizeOverlay != nullptr)
        registerHelpRegions (*fullSizeOverlay);

    tickChangedDefaults();
    processor.sendDataRequests();
}

void VeltmoorEditor::tickStartUp()
{
    // Every tick is counted, so that a tick still shows after the start-up's; a count at the
    // type's end stays there.
    if (tickCount == std::numeric_limits<int>::max())
        return;

    ++tickCount;

    if (tickCount == 3)
        curtain.setAlpha (0.5f);
    else if (tickCount == 4)
        removeChildComponent (&curtain);
    else if (tickCount == 30
             && processor.globalSettings.getParameter (GlobalParamList::checkForUpdate).getIntValue() == 1)
        startUpdateCheck();
}

// Another instance (or this one) wrote a product setting: follow its scale.
void VeltmoorEditor::tickScaleSetting()
{
    const int settingsGeneration = SettingsStore::shared().getSettingsGeneration();

    if (settingsGeneration == paramController->seenSettingsGeneration)
        return;

    paramController->seenSettingsGeneration = settingsGeneration;
    const auto stored = readSetting ("ui_scale", "scale");
    setUIScale (stored ? UIScale::parse (*stored, 2.0f) : 1.0f);
}

// The audio thread dispatches while it runs; the tick only helps an idle processor.
void VeltmoorEditor::tickParameterDispatch()
{
    auto& manager = paramController->getManager();
    bool pending = false;

    for (int i = 0; i < manager.size() && ! pending; ++i)
        pending = manager.getParameter (i).testChangeBits (Parameter::dspChange);

    if (pending)
        processor.dispatchUnlessPrepared();
}

void VeltmoorEditor::tickSliderSettings()
{
    auto& settings = processor.globalSettings;
    auto& mode = settings.getParameter (GlobalParamList::sliderMode);
    auto& sensitivity = settings.getParameter (GlobalParamList::mouseSensitivity);
    const bool changed = mode.consumeChangeBits (Parameter::controlChange)
                      || sensitivity.consumeChangeBits (Parameter::controlChange);

    if (! changed && ! sliderSettingsPending)
        return;

    const int increment = readSetting ("sliderIncrement", "mode").value_or ("0").getIntValue();
    applySliderSettings (mode.getIntValue(), sensitivity.getIntValue(), increment);
    sliderSettingsPending = false;
}

void VeltmoorEditor::tickToolbarStates()
{
    auto& controller = *paramController;
    undoButton.setEnabled (controller.canUndo());
    redoButton.setEnabled (controller.canRedo());

    bool linked = false, bActive = false, userSlotInUse = false, defaultStored = false;

    {
        const juce::ScopedLock lock (controller.getLock());
        auto& manager = controller.getManager();
        linked = manager.abLinked;
        bActive = manager.bActive;
        userSlotInUse = manager.isUserSlot (manager.currentSlot) && manager.currentState().stored;
        defaultStored = manager.slots[0].stored;
        presetBox.isUserPreset = manager.isUserSlot (manager.currentSlot);

        // A package import may hold the preset file; the tick never waits for it.
        const juce::ScopedTryLock fileLock (SettingsStore::shared().getPresetFileLock());
        if (fileLock.isLocked())
            shownUserSlots = manager.userSlotCount;
    }

    const bool copyEnabled = ! (controller.abStatesEqual && ! linked);
    copyAToBButton.setEnabled (copyEnabled);
    copyBToAButton.setEnabled (copyEnabled);
    stateAButton.setEnabled (! linked);
    stateBButton.setEnabled (! linked);
    stateAButton.setVisible (! bActive);
    copyAToBButton.setVisible (! bActive);
    stateBButton.setVisible (bActive);
    copyBToAButton.setVisible (bActive);

    presetBox.canReset = controller.presetModified;
    presetBox.canDelete = userSlotInUse;
    presetBox.hasUserSlots = shownUserSlots > 0;
    presetBox.canRevertDefault = defaultStored;

    previousPresetButton.setEnabled (commands.findPresetSlot (-1) >= 0);
    nextPresetButton.setEnabled (commands.findPresetSlot (1) >= 0);

    if (controller.historyChanged.exchange (false))
    {
        undoButton.setTooltip (controller.describeUndo());
        redoButton.setTooltip (controller.describeRedo());
    }
}

void VeltmoorEditor::refreshPresetItems()
{
    auto& manager = paramController->getManager();

    for (int slot = 0; slot < manager.slotCount(); ++slot)
    {
        presetBox.changeItemText (slot + 1, paramController->getPresetName (slot));
        presetBox.setItemEnabled (slot + 1, ! manager.isUserSlot (slot) || manager.slots[(size_t) slot].stored);
    }
}

void VeltmoorEditor::tickPresetBox()
{
    auto& manager = paramController->getManager();
    const juce::ScopedLock lock (paramController->getLock());

    if (manager.presetListChanged)
    {
        manager.presetListChanged = false;
        refreshPresetItems();
        presetBox.setText (paramController->getPresetName (manager.currentSlot), juce::dontSendNotification);
    }

    if (manager.presetSelectionChanged)
    {
        manager.presetSelectionChanged = false;
        presetBox.setSelectedId (manager.currentSlot + 1, juce::dontSendNotification);
    }
}

// A latency change the processor holds back while the host plays: the banner tells of it
// for as long as it waits, and goes once the host has it or nothing waits any more. It
// lies between the toolbar's controls, which the user goes on using while the host plays,
// and waits behind an alarm. The tick only reads the hold-back, which tells the host
// itself once the transport stops.
void VeltmoorEditor::tickLatencyNotice()
{
    const auto waiting = processor.latencyHoldBack.waitingLatency();
    const bool shown = shownWaitingLatency.has_value() && infoBanner != nullptr
                       && infoBanner->text == latencyNotice (*shownWaitingLatency);
    if (waiting.has_value() && waiting != shownWaitingLatency)
        latencyBanner.restart();
    shownWaitingLatency = waiting;

    switch (latencyBanner.step (waiting.has_value(), shown, bannerRowFor (BannerRank::notice)))
    {
        case StandingBanner::Step::show:
            showInfoBanner (juce::Colours::greenyellow.withSaturation (0.5f), latencyNotice (*waiting), {}, 0, false,
                            BannerPlace::betweenToolbarControls);
            break;
        case StandingBanner::Step::close: closeInfoBanner(); break;
        case StandingBanner::Step::none: break;
    }
}

// At most one update banner a day across every instance sharing the settings file.
void VeltmoorEditor::tickUpdateBanner()
{
    updateBannerPhase = (updateBannerPhase + 1) % 200;

    if (updateBannerPhase != 100 || fullSizeOverlay != nullptr || infoBanner != nullptr || ! updateAvailable
        || processor.globalSettings.getParameter (GlobalParamList::showUpdateNotifications).getIntValue() != 1)
        return;

    const auto lastShown = readSetting ("last_update_check", "last_popup_time").value_or ("").getLargeIntValue();
    const auto now = wallClockMillis();

    if (now - updateBannerSpacingMs <= lastShown) // a stored time may be any 64-bit value
        return;

    writeSetting ("last_update_check", "last_popup_time", juce::String (now));
    showInfoBanner (juce::Colours::yellowgreen,
                    "Version " + latestVersion + " now available! Click here to open the product page.",
                    "updateNotificationBanner_download", 0, false);
    updateAvailable = false;
}

void VeltmoorEditor::tickChangedDefaults()
{
    for (auto* control : registeredControls)
    {
        if (control->parameter == nullptr || ! control->parameter->consumeChangeBits (Parameter::defaultChange))
            continue;

        control->attachParameter (control->parameter, control->parameterIndex);
        control->ruler.repaint();
        control->repaint();
    }
}

// A settings file set aside or left in place by any instance of the process is told about once.
void VeltmoorEditor::tickRefusedSettingsNotices()
{
    for (const auto& notice : RefusedSettingsFiles::takeNotices())
        desktop->showNotice (RefusedSettingsFiles::noticeTitle (notice), RefusedSettingsFiles::noticeText (notice));
}
