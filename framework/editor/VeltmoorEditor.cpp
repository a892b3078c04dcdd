/*
 * Builds the editor's toolbar and routes its clicks, slider moves, key presses and overlay
 * messages. The constructor reads the stored scale, makes the controls, joins the live editor
 * registry and last starts the frame clock with the generation number it got there; the destructor
 * stops the clock before it leaves the registry. Layout flows from uiScale through ToolbarLayout
 * in resized. Undo, preset steps and A/B work go to ToolbarCommands, while bound sliders talk to
 * the processor directly. The banner row has one occupant, infoBanner, and the place and rank
 * stored beside it decide its bounds and what a waiting banner is told.
 */
#include "framework/editor/VeltmoorEditor.h"

#include "framework/core/SettingsStore.h"
#include "framework/core/VeltmoorAudioProcessor.h"
#include "framework/editor/DynamicHelpOverlay.h"
#include "framework/editor/NearestFocusTraverser.h"
#include "framework/editor/SliderSettings.h"
#include "framework/editor/ToolbarLayout.h"
#include "framework/editor/UIScale.h"
#include "framework/overlays/SettingsOverlay.h"
#include "platform/XErrorTrap.h"

namespace
{
juce::String glyph (juce::juce_wchar codePoint)
{
    return juce::String::charToString (codePoint);
}
} // namespace

VeltmoorEditor::VeltmoorEditor (VeltmoorAudioProcessor& p, platform::Clock& clock)
    : juce::AudioProcessorEditor (p),
      processor (p),
      commands (p),
      dialogHost (*this, *this),
      paramController (&p.controller),
      timerThread (clock)
{
    platform::XErrorTrap::trapJucesWindowQueries();
    bookKeepVersion();
    setOpaque (true);
    asyncUrl.addListener (this);
    toolbarHeight = UIScale::toolbarHeight (uiScale);
    readStoredScale();

    createTooltipWindow();

    setUpToolbarButton (undoButton, toolbarSymbolLookAndFeel, glyph (0xf060), {});
    setUpToolbarButton (redoButton, toolbarSymbolLookAndFeel, glyph (0xf061), {});
    setUpToolbarButton (helpButton, toolbarSymbolLookAndFeel, glyph (0xf128), {});
    helpButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffa500));
    helpButton.setClickingTogglesState (true);
    setUpToolbarButton (settingsButton, toolbarSymbolLookAndFeel, glyph (0xf013), {});
    setUpToolbarButton (stateAButton, toolbarABLookAndFeel, {}, "State A");
    setUpToolbarButton (stateBButton, toolbarBALookAndFeel, {}, "State B");
    setUpToolbarButton (copyAToBButton, toolbarLookAndFeel, "A > B", "Copy A to B");
    setUpToolbarButton (copyBToAButton, toolbarLookAndFeel, "A < B", "Copy B to A");
    fillPresetBox();
    // Focused, the box would step presets on the arrow keys meant for the host.
    presetBox.setWantsKeyboardFocus (false);
    presetBox.setMouseClickGrabsKeyboardFocus (false);
    setUpToolbarButton (previousPresetButton, toolbarSymbolLookAndFeel, glyph (0xf0d8), {});
    setUpToolbarButton (nextPresetButton, toolbarSymbolLookAndFeel, glyph (0xf0d7), {});

    // While visible, the curtain covers the controls in black; resized stretches it over the whole
    // editor.
    curtain.setAlwaysOnTop (true);
    addAndMakeVisible (curtain);
    addKeyListener (this);
    // A click that reaches no control, or the window's gaining the focus, leaves the focus
    // here, where only the editor's own keys (copy and paste) are taken.
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    {
        auto& manager = paramController->getManager();
        const juce::ScopedLock lock (paramController->getLock());

        for (int i = 0; i < manager.size(); ++i)
            manager.getParameter (i).setChangeBits (Parameter::controlChange);
    }

    // The controls exist before the editor joins the registry. The number returned here ties the
    // clock's ticks to this editor and is what the destructor removes it by.
    generation = LiveEditorRegistry::instance().add (*this);
    juce::Component::unfocusAllComponents();

    // An absent rate is stored and used as 25. A stored text that is no number parses as 0 and is
    // raised to 5.
    const auto storedRate = readSetting ("refreshRate", "fps");

    if (! storedRate)
        writeSetting ("refreshRate", "fps", "25");

    // Has to follow the registration, because it starts the clock with the generation.
    setFrameRate (storedRate ? UIScale::parseFrameRate (*storedRate) : 25);
}

// The frame clock stops first and never waits for the message thread, so an editor
// deleted from inside its own tick does not hang; the registry entry goes next, so a
// tick already posted finds nothing.
VeltmoorEditor::~VeltmoorEditor()
{
    timerThread.stop();
    LiveEditorRegistry::instance().remove (generation);
    juce::PopupMenu::dismissAllActiveMenus();
    asyncUrl.cancel();
    dialogHost.closeDialog();

    closeHelpOverlay();
    closeInfoBanner();
    removeKeyListener (this);
    tooltipWindow.reset();

    // The look-and-feels still exist here, since members are destroyed only after this body has
    // run.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

//==============================================================================
std::optional<juce::String> VeltmoorEditor::readSetting (const juce::String& section, const juce::String& key)
{
    juce::String value;

    // Absence is told by the store's return value and not by an empty text, which is why
    // readStoredScale tests for both.
    if (SettingsStore::shared().getGlobalSetting (paramController->settingsFile, section, key, {}, value))
        return value;

    return std::nullopt;
}

void VeltmoorEditor::writeSetting (const juce::String& section, const juce::String& key, const juce::String& value)
{
    SettingsStore::shared().setGlobalSetting (paramController->settingsFile, section, key, value);
}

// When the stored version differs from this build, both entries are set to this build, so a result
// kept from before is dropped. Otherwise a differing last_update_check is taken over: with build
// 1.1.1 and a stored "1.2.0", latestVersion becomes 1.2.0. The texts are compared for equality
// only, so neither counts as newer here.
void VeltmoorEditor::bookKeepVersion()
{
    const auto lastChecked = readSetting ("last_update_check", "version").value_or ("");

    if (readSetting ("current_version", "version").value_or ("") != buildVersion)
    {
        writeSetting ("current_version", "version", buildVersion);
        writeSetting ("last_update_check", "version", buildVersion);
    }
    else if (lastChecked.isNotEmpty() && lastChecked != buildVersion)
    {
        latestVersion = lastChecked;
    }
}

void VeltmoorEditor::readStoredScale()
{
    const auto stored = readSetting ("ui_scale", "scale");

    // Clamped but not snapped: a stored 1.3 stays 1.3 and a stored 2 becomes 1.5. An empty text
    // counts as absent, in which case uiScale keeps its initial value.
    if (stored && stored->isNotEmpty())
        uiScale = UIScale::parse (*stored, 1.5f);
    else
        writeSetting ("ui_scale", "scale", "1.0");
}

void VeltmoorEditor::setUpToolbarButton (juce::ToggleButton& button, juce::LookAndFeel& buttonLook,
                                         const juce::String& text, const juce::String& tooltip)
{
    button.setLookAndFeel (&buttonLook);
    button.setButtonText (text);
    button.setTooltip (tooltip);
    // Help alone flips its toggle state on a click, and buttonClicked hands the new state to
    // toggleHelp.
    button.setClickingTogglesState (&button == &helpButton);
    // A focused button would take the host's Return as another click: an undo, a redo or
    // an A/B switch that the user never asked for.
    button.setWantsKeyboardFocus (false);
    button.addListener (this);
    addAndMakeVisible (button);
}

void VeltmoorEditor::fillPresetBox()
{
    presetBox.setLookAndFeel (&toolbarLookAndFeel);
    presetBox.setEditableText (false);
    presetBox.setJustificationType (juce::Justification::centredLeft);

    auto& manager = paramController->getManager();
    int userSlots = 0;

    {
        const juce::ScopedLock fileLock (SettingsStore::shared().getPresetFileLock());
        userSlots = manager.userSlotCount;
    }

    // Item ids are slot + 1 because a JUCE combo box reserves id 0 for no selection. Slot 0 gets
    // id 1, and comboBoxChanged takes the 1 off again.
    for (int slot = 0; slot < manager.factorySlotCount; ++slot)
        presetBox.addItem (paramController->getPresetName (slot), slot + 1);

    if (userSlots > 0)
    {
        presetBox.addSeparator();

        for (int slot = manager.factorySlotCount; slot < manager.slotCount(); ++slot)
        {
            // A user slot that is not in use is listed as well, only disabled, so each id keeps
            // matching its slot.
            presetBox.addItem (paramController->getPresetName (slot), slot + 1);
            presetBox.setItemEnabled (slot + 1, manager.slots[(size_t) slot].stored);
        }
    }

    presetBox.addListener (this);
    presetBox.onMenuResult = [this] (int menuId) { handleMenuResult (menuId); };
    // Silent, because a notification would reach comboBoxChanged and select the preset anew while
    // the editor is still being built.
    presetBox.setSelectedId (manager.currentSlot + 1, juce::dontSendNotification);
    addAndMakeVisible (presetBox);
}

void VeltmoorEditor::setFrameRate (int framesPerSecond)
{
    // Clamped here too, since callers other than the constructor may pass a rate that never went
    // through parseFrameRate.
    frameRate = juce::jlimit (5, 100, framesPerSecond);
    timerThread.restart (generation, TimerThread::intervalForFrameRate (frameRate));
}

void VeltmoorEditor::setOutOfSight (bool outOfSight)
{
    // Only the clock's interval changes. frameRate keeps the chosen rate, so coming back into
    // sight restores it.
    timerThread.setInterval (outOfSight ? 250 : TimerThread::intervalForFrameRate (frameRate));
    if (outOfSight)
    {
        tooltipWindow.reset();
        queuedEventWaker.reset();
        return;
    }
    // Each is made only when missing, so a repeated call while in sight does not replace a tooltip
    // window that is in use.
    if (! tooltipWindow)
        createTooltipWindow();
    if (! queuedEventWaker)
        queuedEventWaker.emplace();
}

void VeltmoorEditor::windowHidden()
{
    dialogHost.closeDialog();
}

// Runs from the constructor and again when setOutOfSight brings the editor back, so it has to set
// up everything a fresh window lacks, including being disabled while the help overlay is open.
void VeltmoorEditor::createTooltipWindow()
{
    tooltipWindow.emplace (this, 700);
    tooltipWindow->setLookAndFeel (&toolbarLookAndFeel);
    tooltipWindow->setOpaque (false);
    tooltipWindow->setEnabled (fullSizeOverlay == nullptr); // the help overlay explains instead
}

//==============================================================================
void VeltmoorEditor::mouseDown (const juce::MouseEvent& event)
{
    if (isEnabled() && event.mods.isPopupMenu())
    {
        // The menu is a local and showContextMenu opens it asynchronously, so an override must not
        // keep a reference to it beyond the call.
        juce::PopupMenu menu;
        showContextMenu (event, menu);
    }
}

void VeltmoorEditor::paint (juce::Graphics& g)
{
    // setOpaque (true) promises that the whole area is painted, so this fill must stay and must
    // stay opaque.
    g.fillAll (juce::Colour (0xff000000));
}

void VeltmoorEditor::resized()
{
    const ToolbarLayout layout ({ getWidth(), uiScale, toolbarInsetLeft, toolbarInsetRight, presetBoxMaxWidth });

    curtain.setBounds (getLocalBounds());
    settingsButton.setBounds (layout.settings);
    helpButton.setBounds (layout.help);
    undoButton.setBounds (layout.undo);
    redoButton.setBounds (layout.redo);

    if (presetBox.scale != uiScale)
        presetBox.setScale (uiScale);

    presetBox.setBounds (layout.presetBox);
    previousPresetButton.setBounds (layout.previousPreset);
    nextPresetButton.setBounds (layout.nextPreset);
    // The two state buttons share one rectangle, and so do the two copy buttons. buttonClicked
    // treats a click on either state button as the same switch.
    stateAButton.setBounds (layout.stateButtons);
    stateBButton.setBounds (layout.stateButtons);
    copyAToBButton.setBounds (layout.copyButtons);
    copyBToAButton.setBounds (layout.copyButtons);

    if (fullSizeOverlay != nullptr)
    {
        fullSizeOverlay->setBounds (getLocalBounds());
        fullSizeOverlay->repaint();
    }

    // Comes last because the bounds between the controls are measured from buttons that must
    // already be in their new places.
    if (infoBanner != nullptr)
        infoBanner->setBounds (infoBannerBounds());
}

juce::Rectangle<int> VeltmoorEditor::infoBannerBounds() const
{
    if (bannerPlace == BannerPlace::acrossToolbar)
        return { 0, 0, getWidth(), toolbarHeight };

    const int spacing = UIScale::scaled (8.0f, uiScale);
    const int left = copyAToBButton.getRight() + spacing;
    // At width 400 and scale 1, without insets, the copy buttons end at 307, so left is 315. The
    // room is then 322 - 8 - 315 = -1, which jmax turns into an empty width.
    return { left, 0, juce::jmax (0, toolbarRightControlsX() - spacing - left), toolbarHeight };
}

int VeltmoorEditor::getControlParameterIndex (juce::Component& component)
{
    // Controls that are not bound to the parameter manager fall through to -1, JUCE's answer for a
    // component without a parameter.
    if (auto* bound = dynamic_cast<ParamManagerComponent*> (&component))
        return bound->parameterIndex;

    return -1;
}

std::unique_ptr<juce::ComponentTraverser> VeltmoorEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<NearestFocusTraverser>();
}

//==============================================================================
BetterSlider* VeltmoorEditor::boundSlider (juce::Slider* slider) const
{
    // The cast gives null for a null slider or one of another class, and a negative index marks a
    // BetterSlider without a parameter. The three slider callbacks all ask here first, so such
    // sliders never reach the processor.
    auto* better = dynamic_cast<BetterSlider*> (slider);
    return better != nullptr && better->parameterIndex >= 0 ? better : nullptr;
}

void VeltmoorEditor::sliderValueChanged (juce::Slider* slider)
{
    if (auto* bound = boundSlider (slider))
        processor.setParameterValue (bound->parameterIndex, (float) bound->getValue());
}

// The undo step lies inside the host's gesture.
void VeltmoorEditor::sliderDragStarted (juce::Slider* slider)
{
    if (auto* bound = boundSlider (slider))
    {
        processor.beginParameterGesture (bound->parameterIndex);
        paramController->beginGesture (bound->parameterIndex);
    }
}

void VeltmoorEditor::sliderDragEnded (juce::Slider* slider)
{
    if (auto* bound = boundSlider (slider))
    {
        // Closed in the reverse order of sliderDragStarted, so the controller's gesture ends while
        // the host's is still open.
        paramController->endGesture (bound->parameterIndex);
        processor.endParameterGesture (bound->parameterIndex);
    }
}

void VeltmoorEditor::buttonClicked (juce::Button* button)
{
    if (button == &undoButton)
        commands.undo();
    else if (button == &redoButton)
        commands.redo();
    else if (button == &previousPresetButton)
        commands.stepPreset (-1);
    else if (button == &nextPresetButton)
        commands.stepPreset (1);
    else if (button == &stateAButton || button == &stateBButton)
        commands.switchAb();
    else if (button == &copyAToBButton)
        commands.copyAb (true);
    else if (button == &copyBToAButton)
        commands.copyAb (false);
    else if (button == &settingsButton)
        openSettingsPanel();
    else if (button == &helpButton)
        toggleHelp (helpButton.getToggleState());
}

void VeltmoorEditor::openSettingsPanel()
{
    // The panel asks for the update state through this callback, which compares the versions
    // afresh before it answers. It captures this, so the panel must not outlive the editor; the
    // destructor closes the dialog for that reason too.
    showOverlayInDialog (SettingsOverlay::open (processor, uiScale, [this] {
        compareUpdateVersion();
        return updateAvailable;
    }));
}

void VeltmoorEditor::comboBoxChanged (juce::ComboBox* box)
{
    // With nothing selected the id is 0, which would turn into slot -1 below.
    if (box != &presetBox || presetBox.getSelectedId() == 0)
        return;

    paramController->selectPreset (presetBox.getSelectedId() - 1);
    // The same two calls as ToolbarCommands::catchUp, needed here because this selection does not
    // pass through the commands.
    processor.flushParameterChanges();
    processor.notifyParametersChanged();
}

bool VeltmoorEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The command modifier is Cmd on a Mac and Ctrl elsewhere. Returning false leaves the key to
    // other listeners and the host.
    if (! key.getModifiers().isCommandDown())
        return false;

    // Upper-cased so that one comparison serves both cases of the letter. Shift and Alt are not
    // tested, so the shortcut also works with them held.
    const auto code = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());

    if (code == 'C')
        copyStateToClipboard();
    else if (code == 'V')
        pasteStateFromClipboard();
    else
        return false;

    return true;
}

// The dialog closes on its own overlay's message only (the dialog host listens for
// it): a banner's time-out never closes a dialog the user is working in.
void VeltmoorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (infoBanner != nullptr && source == infoBanner.get())
    {
        closeInfoBanner();
    }
    else if (fullSizeOverlay != nullptr && source == fullSizeOverlay.get())
    {
        closeHelpOverlay();
        // Silent, so that buttonClicked does not call toggleHelp for an overlay that is already
        // closed.
        helpButton.setToggleState (false, juce::dontSendNotification);
    }
}

//==============================================================================
void VeltmoorEditor::showInfoBanner (juce::Colour colour, const juce::String& text, const juce::String& link,
                                     int timeoutMs, bool closeOnPrepare, BannerPlace place, BannerRank rank)
{
    auto banner = std::make_unique<InfoBanner> (colour, text, link, timeoutMs);
    banner->setAlwaysOnTop (true);
    closeInfoBanner();
    // Set before infoBannerBounds is called, which picks the rectangle by bannerPlace.
    bannerPlace = place;
    bannerRank = rank;
    banner->setBounds (infoBannerBounds());
    banner->addChangeListener (this);
    banner->addActionListener (this);
    bannerClosesOnPrepare = closeOnPrepare;
    banner->setScale (uiScale);
    infoBanner = std::move (banner);
    addAndMakeVisible (*infoBanner);
    // Passing false raises the banner without taking the keyboard focus.
    infoBanner->toFront (false);
}

// A banner with a time-out has the row for its time, whatever its rank.
StandingBanner::Row VeltmoorEditor::bannerRowFor (BannerRank rank) const
{
    using Row = StandingBanner::Row;
    // Tested first because closeInfoBanner leaves bannerRank at the last banner's value, which
    // means nothing once the row is empty.
    if (infoBanner == nullptr)
        return Row::empty;
    // Ranks compare in enum order, notice below alarm. A notice that asks while an alarm shows is
    // outranked. An alarm that asks finds a standing notice yielding, but a notice whose timer
    // runs counts as taken, as does a banner of equal rank.
    if (bannerRank > rank)
        return Row::outranked;
    return bannerRank < rank && ! infoBanner->isTimerRunning() ? Row::yields : Row::taken;
}

void VeltmoorEditor::closeInfoBanner()
{
    // Doing nothing without a banner lets showInfoBanner and the destructor call this
    // unconditionally.
    if (infoBanner == nullptr)
        return;

    removeChildComponent (infoBanner.get());
    infoBanner->setLookAndFeel (nullptr);
    infoBanner.reset();
}

void VeltmoorEditor::showOverlayInDialog (std::unique_ptr<WindowOverlay> overlay)
{
    // Ownership moves to the dialog host; getDialogOverlay only lends a pointer.
    dialogHost.show (std::move (overlay), uiScale);
}
