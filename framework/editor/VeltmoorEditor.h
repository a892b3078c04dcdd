#pragma once

#include <memory>
#include <optional>

#include <juce_audio_processors/juce_audio_processors.h>

#include "framework/core/ParamController.h"
#include "framework/editor/AsyncUrl.h"
#include "framework/editor/ClickFocusKeeper.h"
#include "framework/editor/EditorTimerThread.h"
#include "framework/editor/LiveEditorRegistry.h"
#include "framework/editor/QueuedEventWaker.h"
#include "framework/editor/HostWindowFollower.h"
#include "framework/editor/SharedDefaultLookAndFeel.h"
#include "framework/editor/StandingBanner.h"
#include "framework/editor/ToolbarCommands.h"
#include "framework/overlays/InfoBanner.h"
#include "framework/overlays/OverlayDialogHost.h"
#include "framework/overlays/PresetComboBox.h"
#include "platform/Clipboard.h"
#include "platform/DesktopServices.h"
#include "ui/controls/BetterSlider.h"
#include "ui/lookandfeel/LookAndFeelContextMenu.h"
#include "ui/lookandfeel/LookAndFeelOverlay.h"
#include "ui/lookandfeel/LookAndFeelToolbar.h"
#include "ui/lookandfeel/LookAndFeelToolbarAB.h"
#include "ui/lookandfeel/LookAndFeelToolbarBA.h"
#include "ui/lookandfeel/LookAndFeelToolbarSymbol.h"

class VeltmoorAudioProcessor;

// The maker's editor base: the toolbar across the top (undo and redo, the preset box
// with previous and next, the A/B state and copy buttons, help and settings), the frame
// clock and its per-frame work, the UI scale, the banner and the one dialog. Product
// editors derive from it, lay out their own area below the toolbar and extend the
// virtual operations, calling the base first.
class VeltmoorEditor : public juce::AudioProcessorEditor,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::TextEditor::Listener,
                       public juce::ComboBox::Listener,
                       public juce::ChangeListener,
                       public juce::KeyListener,
                       public juce::ActionListener,
                       public AsyncUrl::Listener,
                       private LiveEditorRegistry::Member
{
public:
    using TimerThread = EditorTimerThread;
    using TimerThreadMessage = EditorTimerThread::TickMessage;

    // clock: the frame clock's millisecond counter (tests inject their own).
    explicit VeltmoorEditor (VeltmoorAudioProcessor& processor, platform::Clock& clock = platform::Clock::system());
    ~VeltmoorEditor() override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    //==============================================================================
    // The interface a product editor extends (base first where it adds work).

    virtual void editorTick();
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    // Opens the right-click menu (the caller's items first) asynchronously.
    virtual void showContextMenu (const juce::MouseEvent& event, juce::PopupMenu& menu);
    virtual void setUIScale (float scale);
    virtual void applyScaleToControls();
    virtual void refreshUIScale();
    virtual void copyStateToClipboard();
    virtual void pasteStateFromClipboard();
    // Reads a state text (from the clipboard, a share code or a derived editor's partial
    // copy) and applies it; a text that is refused changes nothing. A "_preset_name" in
    // it creates that user preset once, when the name is free and a slot is.
    virtual void pasteStateText (const juce::String& text);
    virtual void updateControlStates() {}
    virtual void applySliderSettings (int sliderMode, int mouseSensitivity, int incrementMode);
    virtual void setControlTextBoxesReadOnly();
    virtual void handleMenuResult (int menuId);
    virtual void registerHelpRegions (AbstractOverlay& overlay);
    // Asks the update service for the newest version, unless a request is running.
    virtual void startUpdateCheck();
    void urlTextReceived (AsyncUrl* source, const juce::String& text) override;
    void urlFailed (AsyncUrl* source, const juce::String& statusText) override;
    virtual bool extraQuery() { return false; }
    virtual void extraHook() {}

    //==============================================================================
    // Banners and dialogs.

    // Where a banner lies: across the toolbar row, or in the row's gap between the A/B
    // copy buttons and the controls on the right, leaving every control free.
    enum class BannerPlace { acrossToolbar, betweenToolbarControls };
    // Which of two standing banners has the row while both hold: an alarm (what plays has
    // changed) goes before a notice, which comes back after it.
    enum class BannerRank { notice, alarm };
    // Shows a banner in place of the current one; timeoutMs 0 keeps it until it is
    // closed. closeOnPrepare: the next prepareToPlay removes it.
    void showInfoBanner (juce::Colour colour, const juce::String& text, const juce::String& link, int timeoutMs,
                         bool closeOnPrepare, BannerPlace place = BannerPlace::acrossToolbar,
                         BannerRank rank = BannerRank::notice);
    void closeInfoBanner();
    // What the banner row shows, as a standing banner of the given rank sees it.
    StandingBanner::Row bannerRowFor (BannerRank rank) const;
    // The banner's text while a latency change waits for the host's transport to stop.
    static juce::String latencyNotice (int samples);
    // The settings panel, freshly read from the settings, in the dialog window.
    void openSettingsPanel();
    // Shows overlay in the editor's one dialog window, closing the open one.
    void showOverlayInDialog (std::unique_ptr<WindowOverlay> overlay);
    WindowOverlay* getDialogOverlay() const { return dialogHost.getOverlay(); }

    // The right-click menu: the caller's items, the scale items under "User Interface
    // Scale", the instance item, then copy, paste and share.
    juce::PopupMenu makeContextMenu (const juce::PopupMenu& callerItems);
    // The result callback of the right-click menu; does nothing once the editor is gone.
    static void contextMenuCallback (int result, VeltmoorEditor* editor);

    // The current state as one line of text, as Copy State puts it on the clipboard.
    juce::String getStateText();

    // The stored latest version against the build version: sets the update-available
    // flag and the latest-version text.
    void compareUpdateVersion();
    // The update request's address: the build's update service, or the base address in
    // the environment variable GRAVORA_UPDATE_URL.
    static juce::URL updateRequestUrl (const juce::String& productName);
    AsyncUrl& getAsyncUrl() { return asyncUrl; }

    //==============================================================================
    // The frame rate (5..100), the frame clock restarted at its interval.
    void setFrameRate (int framesPerSecond);
    int getFrameRate() const { return frameRate; }
    // Out of sight the frames come four times a second, which is enough to see the window
    // come back and next to nothing for the host's GUI thread; in sight, at the frame rate.
    void setOutOfSight (bool outOfSight);
    // The host closed, minimised or hid the editor's window (one covered by another window is
    // not hidden): the dialog goes with it, as it would with the editor.
    void windowHidden();
    int getTickInterval() const { return timerThread.getInterval(); }
    int getTickCount() const { return tickCount; }
    std::uint64_t getGeneration() const { return generation; }

    static constexpr const char* buildVersion = "1.1.1";

protected:
    // Opens the product page; a derived class or a test may catch it.
    virtual void openProductPage();

    // Product settings through the processor's settings location; nullopt when absent.
    std::optional<juce::String> readSetting (const juce::String& section, const juce::String& key);
    void writeSetting (const juce::String& section, const juce::String& key, const juce::String& value);
    // Milliseconds since 1970, for the once-a-day banner rule.
    virtual juce::int64 wallClockMillis() const { return juce::Time::currentTimeMillis(); }
    // The x at which the toolbar row's controls on the right begin: the help button's,
    // unless a product editor puts controls of its own before it.
    virtual int toolbarRightControlsX() const { return helpButton.getX(); }

    VeltmoorAudioProcessor& processor;
    ToolbarCommands commands;

public:
    // Members in construction order; destroyed in reverse.
    LookAndFeelToolbar toolbarLookAndFeel;
    LookAndFeelToolbarAB toolbarABLookAndFeel;
    LookAndFeelToolbarBA toolbarBALookAndFeel;
    LookAndFeelToolbarSymbol toolbarSymbolLookAndFeel;
    LookAndFeelOverlay overlayLookAndFeel;
    LookAndFeelContextMenu contextMenuLookAndFeel;
    SharedDefaultLookAndFeel sharedDefaultLookAndFeel;
    // LV2 hosts grow their window for a larger scale but do not shrink it for a smaller one.
    HostWindowFollower hostWindowFollower { *this };
    juce::String latestVersion { buildVersion };
    bool updateAvailable = false;
    int toolbarInsetLeft = 0, toolbarInsetRight = 0;
    int baseWidth = 400, baseHeight = 300;
    int toolbarHeight = 28;
    float uiScale = 1.0f;
    juce::Array<BetterSlider*> registeredControls;
    bool sliderSettingsPending = true;
    // The user slot count the toolbar last read; kept while another thread holds the preset file.
    int shownUserSlots = 0;

    class Curtain : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff000000)); }
    };

    // A tooltip window polls the mouse as long as it lives (its own timer and, as a global
    // mouse listener, the desktop's): it lives only while the editor is in sight.
    std::optional<juce::TooltipWindow> tooltipWindow;
    ClickFocusKeeper clickFocusKeeper { *this };
    // One for every editor of the process; like the tooltip window, held only while in sight.
    std::optional<juce::SharedResourcePointer<QueuedEventWaker>> queuedEventWaker { std::in_place };
    Curtain curtain;
    juce::ToggleButton undoButton, redoButton, copyAToBButton, copyBToAButton, helpButton, settingsButton, stateAButton,
        stateBButton, previousPresetButton, nextPresetButton;
    PresetComboBox presetBox;
    int presetBoxMaxWidth = -1;
    std::unique_ptr<AbstractOverlay> fullSizeOverlay;
    std::unique_ptr<InfoBanner> infoBanner;
    bool bannerClosesOnPrepare = false;
    BannerPlace bannerPlace = BannerPlace::acrossToolbar;
    BannerRank bannerRank = BannerRank::notice;
    // The held-back latency the banner last told of; none when nothing waited.
    std::optional<int> shownWaitingLatency;
    StandingBanner latencyBanner;
    OverlayDialogHost dialogHost;
    ParamController* paramController;
    platform::Clipboard* clipboard = &platform::Clipboard::system();
    platform::DesktopServices* desktop = &platform::DesktopServices::system();
    int tickCount = 0;
    int updateBannerPhase = 0;
    int frameRate = 25;

private:
    juce::Rectangle<int> infoBannerBounds() const;

    TimerThread timerThread;
    AsyncUrl asyncUrl;
    std::uint64_t generation = 0;

    void runTick() override { editorTick(); }

    void bookKeepVersion();
    void readStoredScale();
    void createTooltipWindow();
    void setUpToolbarButton (juce::ToggleButton& button, juce::LookAndFeel& buttonLook, const juce::String& text,
                             const juce::String& tooltip);
    void fillPresetBox();
    void refreshPresetItems();

    // The steps of editorTick.
    void tickStartUp();
    void tickScaleSetting();
    void tickParameterDispatch();
    void tickSliderSettings();
    void tickToolbarStates();
    void tickPresetBox();
    void tickLatencyNotice();
    void tickUpdateBanner();
    void tickChangedDefaults();
    void tickRefusedSettingsNotices();

    // The action messages of the settings panel and of the preset dialogs.
    bool applySettingsMessage (const juce::String& message);
    void applyPresetDecision (const juce::String& message);
    void tellPresetsFileNotWritten (bool saving);
    void toggleHelp (bool on);
    void closeHelpOverlay();
    // The user's help texts: "<product>_help.json" in the maker's data folder.
    juce::File helpOverrideFile() const;

    // A slider the shell edits parameters through: a bound BetterSlider.
    BetterSlider* boundSlider (juce::Slider* slider) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeltmoorEditor)
};
