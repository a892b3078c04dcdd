/*
 * These tests drive an editor the way a host, a user and its timer would, and check what reaches
 * the processor, the settings and the screen. Much of the editor's state is refreshed by its tick:
 * a test changes the controller, the history or the latency, calls editorTick() by hand and then
 * reads buttons, boxes and banners. Where a message, a click or the real timer is involved, the
 * message loop is run instead. Settings are read when an editor is constructed, so they have to be
 * written before it. Most tests use the fixture's processor; the latency tests build a hosted one
 * with its own play head.
 */
#include <optional>
#include <thread>

#include "EditorFixture.h"

#include "framework/overlays/CannotCreatePresetOverlay.h"
#include "framework/editor/UIScale.h"
#include "support/PeerMouse.h"
#include "support/SyntheticMouse.h"
#include "tests/framework/core/HostedTestProcessor.h"
#include "tests/framework/core/ProcessorListenerLog.h"

using namespace testprocessor;

namespace
{
using VeltmoorEditorTest = EditorFixture;
} // namespace

TEST_F (VeltmoorEditorTest, StoredScaleIsReadClampedAndSnappedByTheDerivedEditor)
{
    struct Case { const char* stored; float read; float snapped; };
    // A decimal comma is accepted, and values outside 1.0 to 1.5 are clamped on reading. 1.3 is
    // within the range and survives reading, but it is no step of the scale, and snapping takes it
    // to 1.0, not to the nearer 1.25.
    const Case cases[] = { { "1,25", 1.25f, 1.25f }, { "2", 1.5f, 1.5f }, { "0.5", 1.0f, 1.0f }, { "1.3", 1.3f, 1.0f } };

    for (const auto& c : cases)
    {
        writeSetting ("ui_scale", "scale", c.stored);
        VeltmoorEditor editor (processor);
        EXPECT_FLOAT_EQ (editor.uiScale, c.read) << c.stored;
        // Reading leaves the scale as it was stored; the snap happens here, when it is applied.
        editor.setUIScale (editor.uiScale);
        EXPECT_FLOAT_EQ (editor.uiScale, c.snapped) << c.stored;
    }
}

TEST_F (VeltmoorEditorTest, MissingSettingsAreWrittenWithTheirDefaults)
{
    {
        // This editor lives in a block of its own so that it is closed before the setting changes
        // and a second one reads it.
        VeltmoorEditor editor (processor);
        EXPECT_EQ (editor.getFrameRate(), 25);
        EXPECT_EQ (readSetting ("refreshRate", "fps"), "25");
        EXPECT_EQ (readSetting ("current_version", "version"), "1.1.1");
    }

    // 200 frames a second is cut to 100, which makes a tick interval of 1000 / 100 = 10 ms.
    // Further down, 30 frames give 1000 / 30 = 33 whole milliseconds.
    writeSetting ("refreshRate", "fps", "200");
    VeltmoorEditor editor (processor);
    EXPECT_EQ (editor.getFrameRate(), 100);
    EXPECT_EQ (editor.getTickInterval(), 10);

    editor.setFrameRate (30);
    EXPECT_EQ (editor.getTickInterval(), 33);
}

TEST_F (VeltmoorEditorTest, SetUIScaleSizesTheWindowAndStoresTheScale)
{
    struct Case { float scale; int width, height, toolbar; const char* stored; };
    // The sizes are multiples of 400 by 328 with a toolbar of 28: at 1.25 that is 500 by 410 and
    // 35. The 1.3 case comes after 1.5, so a width of 400 shows that it was snapped to 1.0 and not
    // just refused, which would have left 600.
    const Case cases[] = { { 1.25f, 500, 410, 35, "1.25" }, { 1.5f, 600, 492, 42, "1.50" }, { 1.3f, 400, 328, 28, "1.00" } };
    auto editor = makeEditor();

    for (const auto& c : cases)
    {
        editor->setUIScale (c.scale);
        EXPECT_EQ (editor->getWidth(), c.width) << c.scale;
        EXPECT_EQ (editor->getHeight(), c.height) << c.scale;
        EXPECT_EQ (editor->toolbarHeight, c.toolbar) << c.scale;
        // The scale is stored after snapping and with two decimals, so 1.5 reads "1.50".
        EXPECT_EQ (readSetting ("ui_scale", "scale"), c.stored) << c.scale;
        // The toolbar's look and the preset box keep scales of their own. They are compared with
        // the editor's scale, not the requested one, because 1.3 was snapped.
        EXPECT_FLOAT_EQ (editor->toolbarSymbolLookAndFeel.scale, editor->uiScale);
        EXPECT_FLOAT_EQ (editor->presetBox.scale, editor->uiScale);
    }
}

TEST_F (VeltmoorEditorTest, ToolbarBoundsOnAnEditor800WideAt125)
{
    auto editor = makeEditor();
    // Has to be set before the scale, since setUIScale() works out the window's size from it: 640
    // * 1.25 = 800.
    editor->baseWidth = 640;
    editor->setUIScale (1.25f);
    ASSERT_EQ (editor->getWidth(), 800);

    // Neighbouring buttons lie 31 pixels apart at this scale on either side: 734 - 703 on the
    // right, 35 - 4 on the left.
    EXPECT_EQ (editor->settingsButton.getX(), 734);
    EXPECT_EQ (editor->helpButton.getX(), 703);
    EXPECT_EQ (editor->undoButton.getX(), 4);
    EXPECT_EQ (editor->redoButton.getX(), 35);
    EXPECT_EQ (editor->presetBox.getBounds(), juce::Rectangle<int> (83, 4, 268, 28));
    // The curtain has to cover the toolbar as well, or the controls would show through before it
    // lifts.
    EXPECT_EQ (editor->curtain.getBounds(), editor->getLocalBounds());
}

// A banner placed between the toolbar's controls keeps a spacing from the A/B copy buttons
// and the help button at every scale, and across a scale change.
TEST_F (VeltmoorEditorTest, ABannerBetweenTheToolbarControlsLeavesThemFree)
{
    auto editor = makeEditor();
    editor->baseWidth = 640;
    // The 0 is the banner's time: it gets no time-out, so it is still there after each change of
    // scale.
    editor->showInfoBanner (juce::Colours::red, "notice", {}, 0, false,
                            VeltmoorEditor::BannerPlace::betweenToolbarControls);
    // The scale returns to 1.0 at the end, so bounds that only ever grew would be noticed.
    for (const float scale : { 1.0f, 1.25f, 1.5f, 1.0f })
    {
        editor->setUIScale (scale);
        ASSERT_NE (editor->infoBanner, nullptr);
        // 8 pixels at scale 1.0, 10 at 1.25 and 12 at 1.5.
        const int spacing = UIScale::scaled (8.0f, scale);
        const auto area = editor->infoBanner->getBounds();
        EXPECT_EQ (area, juce::Rectangle<int>::leftTopRightBottom (editor->copyAToBButton.getRight() + spacing, 0,
                                                                   editor->helpButton.getX() - spacing,
                                                                   editor->toolbarHeight))
            << scale;
        for (auto* control : std::initializer_list<juce::Component*> {
                 &editor->undoButton, &editor->redoButton, &editor->presetBox, &editor->previousPresetButton,
                 &editor->nextPresetButton, &editor->stateAButton, &editor->copyAToBButton, &editor->helpButton,
                 &editor->settingsButton })
            EXPECT_FALSE (control->getBounds().intersects (area)) << scale;
    }

    // The next banner across the toolbar takes the whole row again.
    editor->showInfoBanner (juce::Colours::red, "across", {}, 0, false);
    // The place belongs to one banner: a call that does not name it gets the full row, whatever
    // the banner before it used.
    EXPECT_EQ (editor->infoBanner->getBounds(), juce::Rectangle<int> (0, 0, editor->getWidth(), editor->toolbarHeight));
}

TEST_F (VeltmoorEditorTest, StartUpSequenceWithTheLoopPumped)
{
    processor.globalSettings.getParameter (GlobalParamList::checkForUpdate).setValue (true, 1.0);
    // At 100 frames a second the 31 ticks awaited below take about a third of a second. The rate
    // is read on construction, so it is written before the editor is made.
    writeSetting ("refreshRate", "fps", "100");
    auto editor = makeEditor();
    EXPECT_EQ (editor->curtain.getParentComponent(), editor.get());
    EXPECT_TRUE (editor->curtain.isAlwaysOnTop());

    // The update check belongs to tick 30; waiting for one more makes sure that tick has been
    // completed.
    pumpUntil ([&] { return editor->getTickCount() >= 31; });
    // One entry per tick, so index 2 belongs to tick 3. The size is asserted because the lines
    // below index up to 3.
    ASSERT_GE (editor->curtainAlpha.size(), 4u);
    EXPECT_FLOAT_EQ (editor->curtainAlpha[1], 1.0f);
    EXPECT_NEAR (editor->curtainAlpha[2], 0.5f, 0.01f); // tick 3
    EXPECT_FLOAT_EQ (editor->curtainAlpha[3], -1.0f); // tick 4: gone
    // The list holds the tick counts at which a check was started: a single entry means it
    // happened once, at tick 30.
    EXPECT_EQ (editor->updateChecks, std::vector<int> { 30 });
}

TEST_F (VeltmoorEditorTest, NoUpdateCheckWhileItIsSwitchedOff)
{
    processor.globalSettings.getParameter (GlobalParamList::checkForUpdate).setValue (true, 0.0);
    auto editor = makeEditor();

    // The ticks are called directly and the message loop does not run, so the count is exactly 35,
    // past tick 30 where the check would have come.
    for (int i = 0; i < 35; ++i)
        editor->editorTick();

    EXPECT_TRUE (editor->updateChecks.empty());
    EXPECT_EQ (editor->getTickCount(), 35);
}

TEST_F (VeltmoorEditorTest, ToolbarStatesFollowTheController)
{
    struct Case { bool linked, bActive, equal; bool copyEnabled, stateEnabled; };
    // Copying is offered when the sides are linked or differ, and the state button is enabled when
    // they are not linked. In the first row the sides are equal but linked, so copying stays
    // enabled; in the second they are equal and unlinked, so it does not.
    const Case cases[] = {
        { true, false, true, true, false },  { false, false, true, false, true }, { false, true, false, true, true },
        { true, true, false, true, false },
    };
    auto editor = makeEditor();
    auto& manager = processor.controller.getManager();

    for (const auto& c : cases)
    {
        // The flags are set straight in the manager, which tells no button; the tick is what
        // carries them over.
        manager.abLinked = c.linked;
        manager.bActive = c.bActive;
        processor.controller.abStatesEqual = c.equal;
        editor->editorTick();

        EXPECT_EQ (editor->copyAToBButton.isEnabled(), c.copyEnabled);
        EXPECT_EQ (editor->copyBToAButton.isEnabled(), c.copyEnabled);
        EXPECT_EQ (editor->stateAButton.isEnabled(), c.stateEnabled);
        // Only the active side's pair is shown, while both copy buttons get the same enabled
        // state, including the hidden one.
        EXPECT_EQ (editor->stateAButton.isVisible(), ! c.bActive);
        EXPECT_EQ (editor->copyAToBButton.isVisible(), ! c.bActive);
        EXPECT_EQ (editor->stateBButton.isVisible(), c.bActive);
        EXPECT_EQ (editor->copyBToAButton.isVisible(), c.bActive);
    }
}

TEST_F (VeltmoorEditorTest, UndoRedoStatesAndTooltipsFollowTheHistory)
{
    auto editor = makeEditor();
    // The buttons learn the history's state in the tick, so without this call the checks would see
    // their initial state.
    editor->editorTick();
    EXPECT_FALSE (editor->undoButton.isEnabled());
    EXPECT_FALSE (editor->redoButton.isEnabled());
    EXPECT_FALSE (editor->previousPresetButton.isEnabled()); // slot 0 is the first
    EXPECT_TRUE (editor->nextPresetButton.isEnabled());

    processor.setParameterValue (tone, 0.9f);
    editor->editorTick();
    EXPECT_TRUE (editor->undoButton.isEnabled());
    EXPECT_EQ (editor->undoButton.getTooltip(), processor.controller.describeUndo());
    // The comparison before this would also hold if both texts were empty.
    EXPECT_TRUE (editor->undoButton.getTooltip().isNotEmpty());

    // triggerClick() only posts the click, so the loop has to run before the undo has happened;
    // the tick after it then updates the buttons.
    editor->undoButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    editor->editorTick();
    EXPECT_FALSE (editor->undoButton.isEnabled());
    EXPECT_TRUE (editor->redoButton.isEnabled());
    EXPECT_TRUE (editor->undoButton.getTooltip().isEmpty());
    EXPECT_EQ (editor->redoButton.getTooltip(), processor.controller.describeRedo());
}

TEST_F (VeltmoorEditorTest, PresetBoxListsFactorySlotsAndDisabledUserSlots)
{
    auto editor = makeEditor();
    auto& box = editor->presetBox;
    // Two factory slots and two user slots. Items are read by index from 0 but enabled by id from
    // 1, and an id is its slot plus one: id 1 is slot 0, "Default".
    ASSERT_EQ (box.getNumItems(), 4);
    EXPECT_EQ (box.getItemText (0), "Default");
    EXPECT_TRUE (box.isItemEnabled (1));
    EXPECT_TRUE (box.isItemEnabled (2));
    EXPECT_FALSE (box.isItemEnabled (3));
    EXPECT_FALSE (box.isItemEnabled (4));
    EXPECT_EQ (box.getSelectedId(), 1);

    // The flags about user slots are filled in by the tick, not by the constructor.
    editor->editorTick();
    EXPECT_TRUE (box.hasUserSlots);
    EXPECT_FALSE (box.canDelete);

    // A selection from the box loads the slot; id 0 does nothing.
    box.setSelectedId (2, juce::sendNotificationSync);
    // Id 2 stands for slot 1. Id 0 is what a combo box has when nothing is selected, and taking 1
    // from it would give slot -1, so it must be ignored.
    EXPECT_EQ (processor.controller.getManager().currentSlot, 1);
    box.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (processor.controller.getManager().currentSlot, 1);
}

// A package import holds the preset file while it swaps the data folder; the tick
// does not wait for it and shows the user slots it read last.
TEST_F (VeltmoorEditorTest, TheTickDoesNotWaitForAHeldPresetFile)
{
    auto editor = makeEditor();
    editor->editorTick();
    // The flag must be true beforehand; otherwise the check at the end could not tell a kept value
    // from one that was never read.
    ASSERT_TRUE (editor->presetBox.hasUserSlots);

    juce::WaitableEvent held, release;
    bool releasedByTimeout = false;
    // The lock is held on another thread because a juce::CriticalSection can be entered again by
    // the thread that owns it, so a lock taken here would not hold up the tick.
    std::thread holder ([&] {
        const juce::ScopedLock fileLock (SettingsStore::shared().getPresetFileLock());
        held.signal();
        // wait() returns false when its time is up. A tick that waited for the lock would be freed
        // after 10 s and fail the check below, instead of hanging the test run.
        releasedByTimeout = ! release.wait (10000);
    });
    // Waits until the holder really has the lock, so that the tick cannot slip in before it.
    held.wait();
    editor->editorTick();
    release.signal();
    // Joined before releasedByTimeout is read, since the holder writes it.
    holder.join();
    EXPECT_FALSE (releasedByTimeout);
    EXPECT_TRUE (editor->presetBox.hasUserSlots);
}

TEST_F (VeltmoorEditorTest, SliderEditsReachTheHostInsideOneGestureAndOneUndoStep)
{
    auto editor = makeEditor();
    ProcessorListenerLog log;
    processor.addListener (&log);
    BetterSlider slider;
    // Binds the slider to the parameter; the editor's callbacks find the parameter through this
    // binding.
    slider.attachParameter (&processor.parameter (tone), tone);
    const int top = processor.controller.getHistory().getTop();

    editor->sliderDragStarted (&slider);
    for (double v : { 0.6, 0.7, 0.8 })
    {
        // Set without a notification because the callback is called by hand on the next line;
        // otherwise a change could be counted twice.
        slider.setValue (v, juce::dontSendNotification);
        editor->sliderValueChanged (&slider);
    }
    editor->sliderDragEnded (&slider);

    const int position = processor.getHostPosition (tone);
    // The log writes the start of a gesture as the position and its end as -1 - position, so
    // position 0 gives 0 and -1 and the two stay distinct.
    EXPECT_EQ (log.gestures, (std::vector<int> { position, -1 - position }));
    ASSERT_EQ (log.valueChanges.size(), 3u);
    EXPECT_FLOAT_EQ (log.valueChanges.back().value, 0.8f);
    // Three value changes, but one step in the history: everything between the start and the end
    // of the drag is undone together.
    EXPECT_EQ (processor.controller.getHistory().getTop(), top + 1);
    EXPECT_FALSE (processor.controller.isGestureOpen (tone));
    EXPECT_EQ (editor->getControlParameterIndex (slider), tone);

    // Unbound and foreign sliders change nothing.
    BetterSlider unbound;
    // A plain juce::Slider has no binding at all, and the callbacks must cope with receiving one.
    juce::Slider plain;
    for (juce::Slider* s : { (juce::Slider*) &unbound, &plain })
    {
        editor->sliderDragStarted (s);
        editor->sliderValueChanged (s);
        editor->sliderDragEnded (s);
    }
    EXPECT_EQ (log.gestures.size(), 2u);
    EXPECT_EQ (log.valueChanges.size(), 3u);
    EXPECT_EQ (editor->getControlParameterIndex (unbound), -1);
    EXPECT_EQ (editor->getControlParameterIndex (plain), -1);
    // The log is a local object and the processor outlives it, so it must not stay registered.
    processor.removeListener (&log);
}

TEST_F (VeltmoorEditorTest, OnlyCommandCAndCommandVAreConsumed)
{
    using K = juce::KeyPress;
    using M = juce::ModifierKeys;
    struct Case { K key; bool used; int copies, pastes; };
    // The counts run on from row to row, so a key that is ignored repeats the numbers before it.
    // Shift beside command makes no difference, while Alt in place of command does.
    const Case cases[] = {
        { K ('c', M::commandModifier, 0), true, 1, 0 },  { K ('v', M::commandModifier, 0), true, 1, 1 },
        { K ('C', M::commandModifier | M::shiftModifier, 0), true, 2, 1 },
        { K ('c', M::noModifiers, 0), false, 2, 1 },     { K ('v', M::altModifier, 0), false, 2, 1 },
        { K ('x', M::commandModifier, 0), false, 2, 1 },
    };
    auto editor = makeEditor();

    for (const auto& c : cases)
    {
        // The return value matters to the host: true ends the key's way, false leaves it to be
        // passed on.
        EXPECT_EQ (editor->keyPressed (c.key, editor.get()), c.used) << c.key.getTextDescription();
        EXPECT_EQ (editor->copies, c.copies);
        EXPECT_EQ (editor->pastes, c.pastes);
    }
}

TEST_F (VeltmoorEditorTest, KeysAfterAClickRunNoToolbarCommand)
{
    // Keys reach the editor's window in hosts that pass them on: Return or an arrow key,
    // meant for a field or for the host, must not undo, redo, switch or step anything.
    auto editor = makeEditor();
    // Clicks and keys are sent through the window's peer, which exists only while the component is
    // on the desktop.
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto& controller = processor.controller;
    const auto edit = [&] (int index, double plain)
    {
        processor.setParameterValue (index, (float) processor.parameter (index).valueToNormalised (plain));
        std::this_thread::sleep_for (std::chrono::milliseconds (60)); // no merging with the next edit
    };
    // Three separate edits give the undo clicks below something to step through.
    edit (gain, 6.0);
    edit (cutoff, 5000.0);
    edit (gain, -6.0);

    struct Case { const char* name; juce::Component* clicked; };
    // Undo, redo and undo again leave two steps to undo and one to redo, so from then on a stray
    // key could move the history in either direction and be noticed.
    const Case cases[] = { { "bare spot", nullptr },           { "undo", &editor->undoButton },
                           { "redo", &editor->redoButton },        { "undo", &editor->undoButton },
                           { "state B", &editor->stateBButton },   { "preset box", &editor->presetBox } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor->editorTick(); // the undo and redo buttons follow the history
        // The click is given in the editor's coordinates, so a control's centre is converted from
        // its own. The bare spot lies 10 pixels above the bottom edge.
        const auto point = c.clicked != nullptr ? editor->getLocalPoint (c.clicked, c.clicked->getLocalBounds().getCentre())
                                                : juce::Point<int> (editor->getWidth() / 2, editor->getHeight() - 10);
        testsupport::clickThroughPeer (*editor, point);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        juce::PopupMenu::dismissAllActiveMenus(); // the preset box's list, opened by the click
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        editor->editorTick();
        // These are taken after the click, which may rightly change them; only what the keys do
        // afterwards counts.
        const int top = controller.getHistory().getTop();
        const bool onB = controller.getManager().bActive;
        const auto gainValue = processor.parameter (gain).getValue();

        for (const int key : { juce::KeyPress::returnKey, juce::KeyPress::downKey })
            editor->getPeer()->handleKeyPress (juce::KeyPress (key));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50); // a button's click by key arrives later

        EXPECT_EQ (controller.getHistory().getTop(), top);
        EXPECT_EQ (controller.getManager().bActive, onB);
        EXPECT_EQ (processor.parameter (gain).getValue(), gainValue);
    }
}

TEST_F (VeltmoorEditorTest, PopupClickOpensTheMenuOnlyOnAnEnabledEditor)
{
    auto editor = makeEditor();
    const auto popup = testsupport::mouseEvent (*editor, { 100.0f, 200.0f }, juce::ModifierKeys::rightButtonModifier);
    // The same spot without the right button, so only the modifier separates the two events.
    const auto left = testsupport::mouseEvent (*editor, { 100.0f, 200.0f });

    editor->mouseDown (left);
    EXPECT_EQ (editor->menus, 0);
    editor->mouseDown (popup);
    EXPECT_EQ (editor->menus, 1);
    // The count must stay at 1: a disabled editor, for instance, gets the call here directly and
    // has to turn it down itself.
    editor->setEnabled (false);
    editor->mouseDown (popup);
    EXPECT_EQ (editor->menus, 1);
}

// A change made while the host plays waits for its transport to stop in every wrapper, with
// the editor open or opened meanwhile: the banner says so while it waits, the editor's ticks
// never tell the host, and once the host has it the banner goes.
TEST_F (VeltmoorEditorTest, LatencyNoticeBannersPerWrapper)
{
    using P = juce::AudioProcessor;
    struct Case { P::WrapperType wrapper; bool editorOpenAtChange; };
    const Case cases[] = {
        { P::wrapperType_VST3, true }, { P::wrapperType_VST3, false }, { P::wrapperType_VST, true },
        { P::wrapperType_LV2, true },  { P::wrapperType_LV2, false },  { P::wrapperType_AudioUnit, true },
    };
    const juce::String notice ("Latency is now 512 samples: restart playback to refresh DAW compensation.");

    for (const auto& c : cases)
    {
        const auto label = juce::String (P::getWrapperTypeDescription (c.wrapper)) + (c.editorOpenAtChange ? " open" : " opened later");
        // A new host per case, so that no latency or pending change is carried over. It is
        // declared before the editor, which refers to its processor and so is destroyed first.
        testprocessor::HostedProcessor host (c.wrapper);
        auto& holdBack = host.processor.latencyHoldBack;
        host.playHead.playing = true;
        // One block is rendered with the play head running, so the processor has seen the
        // transport play before the latency changes.
        testprocessor::render (host.processor);
        // Optional because the editor is built either before or after the change, depending on the
        // case.
        std::optional<RecordingEditor> editor;
        if (c.editorOpenAtChange)
            editor.emplace (host.processor);
        // The change comes from a thread other than the message thread, and the join finishes it
        // before the editor looks.
        std::thread ([&] { host.processor.setLatencyDeferred (512); }).join(); // a render call's change
        if (! editor.has_value())
            editor.emplace (host.processor);

        for (int tick = 0; tick < 3; ++tick)
        {
            editor->editorTick();
            testprocessor::render (host.processor);
            // Called on each round to show that nothing is due while the transport runs, even when
            // asked repeatedly.
            holdBack.tellWhatIsDue();
        }
        ASSERT_NE (editor->infoBanner, nullptr) << label;
        EXPECT_EQ (editor->infoBanner->text, notice) << label;
        // A running timer would take the banner down while the change still waits.
        EXPECT_FALSE (editor->infoBanner->isTimerRunning()) << label << ": it stands while the change waits";
        EXPECT_FALSE (editor->bannerClosesOnPrepare) << label;
        EXPECT_EQ (editor->infoBanner->colour, juce::Colours::greenyellow.withSaturation (0.5f)) << label;
        EXPECT_EQ (editor->bannerPlace, VeltmoorEditor::BannerPlace::betweenToolbarControls) << label;
        EXPECT_EQ (host.processor.getLatencySamples(), 0) << label << ": told while the host plays";
        EXPECT_TRUE (holdBack.latencyPending()) << label;

        host.playHead.playing = false;
        // This block is the first with the transport stopped, and it is what makes the change due.
        // tellWhatIsDue() then passes it to the host, and the next tick finds nothing pending and
        // closes the banner.
        std::thread ([&] { testprocessor::render (host.processor); }).join();
        holdBack.tellWhatIsDue();
        EXPECT_EQ (host.processor.getLatencySamples(), 512) << label;
        editor->editorTick();
        EXPECT_EQ (editor->infoBanner, nullptr) << label;
    }
}

// Changed back while the host plays, the change no longer waits: its banner goes, and a
// banner of another kind stays. A re-preparation drops the change, and the banner with it.
TEST_F (VeltmoorEditorTest, ALatencyBannerGoesWhenNothingWaitsAnyMore)
{
    testprocessor::HostedProcessor host (juce::AudioProcessor::wrapperType_VST3);
    testprocessor::render (host.processor);
    RecordingEditor editor (host.processor);

    host.processor.setLatencyDeferred (512);
    editor.editorTick();
    ASSERT_NE (editor.infoBanner, nullptr);
    // 0 is the latency the host already has, so nothing is left to tell it.
    host.processor.setLatencyDeferred (0);
    editor.editorTick();
    EXPECT_EQ (editor.infoBanner, nullptr);

    host.processor.setLatencyDeferred (512);
    editor.editorTick();
    // Takes the row from the latency notice while the change is still pending, so the withdrawal
    // that follows meets a banner that is not its own.
    editor.showInfoBanner (juce::Colours::red, "other", {}, 0, false);
    host.processor.setLatencyDeferred (0);
    editor.editorTick();
    ASSERT_NE (editor.infoBanner, nullptr);
    EXPECT_EQ (editor.infoBanner->text, "other");
    // Clears the row so that the banner asserted below can only be the notice for 256.
    editor.closeInfoBanner();

    host.processor.setLatencyDeferred (256);
    editor.editorTick();
    ASSERT_NE (editor.infoBanner, nullptr);
    // Released and prepared again, as a host does when its settings change; the pending 256 is
    // dropped on the way.
    host.processor.releaseResources();
    host.processor.prepareToPlay (48000.0, 512);
    editor.editorTick();
    EXPECT_EQ (editor.infoBanner, nullptr);
}

// The banner stands for as long as the change waits, however long the host plays: another
// banner takes the row for its time and the notice comes back after it; closed by the user
// it stays closed until another change waits.
TEST_F (VeltmoorEditorTest, ALatencyBannerStandsWhileTheChangeWaits)
{
    // The expected texts come from the editor's own function, so the test follows the wording
    // without repeating it.
    const auto notice = &VeltmoorEditor::latencyNotice;
    testprocessor::HostedProcessor host (juce::AudioProcessor::wrapperType_VST3);
    testprocessor::render (host.processor);
    RecordingEditor editor (host.processor);
    // Gives an empty text when there is no banner, so the checks need no null test of their own.
    const auto bannerText = [&editor] { return editor.infoBanner != nullptr ? editor.infoBanner->text : juce::String(); };
    const auto ticks = [&] (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // A block comes before each tick, so that the tick sees what the processor knows after
            // its latest block.
            testprocessor::render (host.processor);
            editor.editorTick();
        }
    };

    host.processor.setLatencyDeferred (512);
    ticks (3);
    EXPECT_EQ (bannerText(), notice (512));
    ASSERT_NE (editor.infoBanner, nullptr);
    editor.infoBanner->timerCallback(); // what a time-out would do: the row asks to close it
    // The request to close arrives as a posted change message, so the loop has to run before the
    // banner is gone.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ticks (1);
    EXPECT_EQ (bannerText(), "") << "closed by the user";
    // Three more ticks with the same 512 still waiting: the dismissal has to be remembered, not
    // just survive one tick.
    ticks (3);
    EXPECT_EQ (bannerText(), "");

    // The dismissal covers the change to 512; a different value counts as a new change and gets
    // its own notice.
    host.processor.setLatencyDeferred (1024);
    ticks (1);
    EXPECT_EQ (bannerText(), notice (1024)) << "another change waits";
    editor.showInfoBanner (juce::Colours::green, "random seed updated", {}, 3000, false);
    // The ticks are direct calls and no message loop runs, so the 3000 ms time-out cannot close
    // this banner in between.
    ticks (2);
    EXPECT_EQ (bannerText(), "random seed updated");
    editor.closeInfoBanner();
    ticks (1);
    EXPECT_EQ (bannerText(), notice (1024));

    // The order matters: a block with the transport stopped makes the change due, tellWhatIsDue()
    // hands it over, and only the tick after that removes the notice.
    host.playHead.playing = false;
    ticks (1);
    host.processor.latencyHoldBack.tellWhatIsDue();
    ticks (1);
    EXPECT_EQ (host.processor.getLatencySamples(), 1024);
    EXPECT_EQ (bannerText(), "");
}

TEST_F (VeltmoorEditorTest, UpdateBannerAtMostOnceADayAndNeverOverAnotherBanner)
{
    processor.globalSettings.getParameter (GlobalParamList::showUpdateNotifications).setValue (true, 1.0);
    auto editor = makeEditor();
    editor->latestVersion = "1.2.0";
    // The banner is not considered on each tick; 200 ticks are enough to reach the one where it
    // is.
    const auto runPhase = [&] { for (int i = 0; i < 200; ++i) editor->editorTick(); };

    editor->updateAvailable = true;
    runPhase();
    ASSERT_NE (editor->infoBanner, nullptr);
    EXPECT_EQ (editor->infoBanner->text, "Version 1.2.0 now available! Click here to open the product page.");
    EXPECT_EQ (editor->infoBanner->link, "updateNotificationBanner_download");
    EXPECT_EQ (editor->infoBanner->getTimerInterval(), 0);
    // Showing the banner uses up the flag, so the test has to set it again before the next phase.
    EXPECT_FALSE (editor->updateAvailable);
    // The time of showing is stored in milliseconds and is what the next phase is measured
    // against.
    EXPECT_EQ (readSetting ("last_update_check", "last_popup_time"), juce::String (editor->now));

    editor->closeInfoBanner();
    editor->updateAvailable = true;
    // 24 * 60 * 60 * 1000 ms, exactly one day after the stored time. The limit has to be passed,
    // not just reached, so the single millisecond added below makes the difference.
    editor->now += 86400000; // not later than a day
    runPhase();
    EXPECT_EQ (editor->infoBanner, nullptr);

    editor->now += 1;
    editor->showInfoBanner (juce::Colours::red, "busy", {}, 0, false);
    // The update banner is now due but finds the row taken. The flag stays set, which is why it
    // appears in the next phase without being set again.
    runPhase();
    EXPECT_EQ (editor->infoBanner->text, "busy");
    editor->closeInfoBanner();
    runPhase();
    ASSERT_NE (editor->infoBanner, nullptr);
    EXPECT_TRUE (editor->infoBanner->text.startsWith ("Version"));
}

// A damaged settings file may hold any time: the latest one holds the banner back, no sum
// of it overflows.
TEST_F (VeltmoorEditorTest, AStoredTimeAtTheEndOfTheClockHoldsTheUpdateBannerBack)
{
    processor.globalSettings.getParameter (GlobalParamList::showUpdateNotifications).setValue (true, 1.0);
    // The largest 64-bit signed number. Adding a day to it would overflow, so the comparison must
    // be made without that sum.
    writeSetting ("last_update_check", "last_popup_time", "9223372036854775807");
    auto editor = makeEditor();
    editor->latestVersion = "1.2.0";
    editor->updateAvailable = true;
    for (int i = 0; i < 200; ++i)
        editor->editorTick();
    EXPECT_EQ (editor->infoBanner, nullptr);
}

// A banner that closes (its time-out or its cross) leaves the dialog the user works in.
TEST_F (VeltmoorEditorTest, BannerClosingKeepsTheOpenDialog)
{
    auto editor = makeEditor();
    editor->showOverlayInDialog (std::make_unique<CannotCreatePresetOverlay> ("ALL USER PRESET SLOTS IN USE"));
    editor->showInfoBanner (juce::Colours::red, "note", {}, 0, false);
    ASSERT_NE (editor->dialogHost.getDialog(), nullptr);

    // The editor is the listener for both the banner and the overlay, so it has to go by the
    // source of the message; here it is the banner.
    editor->changeListenerCallback (editor->infoBanner.get());
    EXPECT_EQ (editor->infoBanner, nullptr);
    EXPECT_NE (editor->dialogHost.getDialog(), nullptr);

    // Its own overlay's change message closes the dialog.
    editor->dialogHost.getOverlay()->sendSynchronousChangeMessage();
    EXPECT_EQ (editor->dialogHost.getDialog(), nullptr);
}

TEST_F (VeltmoorEditorTest, ScaleReachesTheOpenDialogAndTheBanner)
{
    auto editor = makeEditor();
    editor->showOverlayInDialog (std::make_unique<CannotCreatePresetOverlay> ("ALL USER PRESET SLOTS IN USE"));
    editor->showInfoBanner (juce::Colours::red, "note", {}, 0, false);
    // Set after both are open, so the new scale has to be passed on to them and not just picked up
    // when they are built.
    editor->setUIScale (1.5f);

    EXPECT_FLOAT_EQ (editor->dialogHost.getDialog()->getScale(), 1.5f);
    // 30 pixels at scale 1.0, times 1.5.
    EXPECT_EQ (editor->dialogHost.getDialog()->getTitleBarHeight(), 45);
    EXPECT_FLOAT_EQ (editor->dialogHost.getOverlay()->getScale(), 1.5f);
    EXPECT_FLOAT_EQ (editor->infoBanner->getScale(), 1.5f);
}

// The tooltip window lives inside its editor: two editors never share or leave one
// on the desktop.
TEST_F (VeltmoorEditorTest, TooltipWindowIsTheEditorsChild)
{
    auto first = makeEditor();
    auto second = makeEditor();
    EXPECT_EQ (first->tooltipWindow->getParentComponent(), first.get());
    EXPECT_EQ (second->tooltipWindow->getParentComponent(), second.get());
    EXPECT_FALSE (first->tooltipWindow->isOnDesktop());
}

// Closing one of two editors keeps the overlay look as the default for the other;
// closing the last restores the default that was there before.
TEST_F (VeltmoorEditorTest, OverlayLookIsTheDefaultWhileAnyEditorIsOpen)
{
    // Taken before the first editor opens, as this is the look that has to be back at the end.
    auto* before = &juce::LookAndFeel::getDefaultLookAndFeel();
    auto first = makeEditor();
    auto* shared = SharedDefaultLookAndFeel::current();
    ASSERT_NE (shared, nullptr);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    // The default must not be a look that belongs to one editor, because it would be destroyed
    // with that editor while others still use it.
    EXPECT_NE (shared, &first->overlayLookAndFeel);

    {
        auto second = makeEditor();
        // The count falls again when the block ends and the second editor closes.
        EXPECT_EQ (SharedDefaultLookAndFeel::holders(), 2);
    }

    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    // A component without a look of its own or a parent takes the default, so the label shows what
    // JUCE really hands out.
    juce::Label label;
    EXPECT_EQ (&label.getLookAndFeel(), shared);

    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), before);
    EXPECT_EQ (SharedDefaultLookAndFeel::current(), nullptr);
}

// Alert boxes take the default look: it follows the editor scaled last, and goes back to
// the other editor's scale when that one closes.
TEST_F (VeltmoorEditorTest, AlertBoxesGrowWithTheEditorScaledLast)
{
    // Its width starts at a fixed minimum; the height follows the fonts.
    const auto alertHeight = []
    {
        // createAlertWindow() returns a window that the caller owns, and nothing here shows it:
        // its height is settled when it is built.
        std::unique_ptr<juce::AlertWindow> alert (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
            "Delete Side B", "Side B holds track markers.", "Delete", "Cancel", {},
            juce::MessageBoxIconType::WarningIcon, 2, nullptr));
        const auto height = alert->getHeight();
        alert->setLookAndFeel (nullptr);
        return height;
    };
    // Needs at least one open editor, since the shared look does not exist without one.
    const auto sharedScale = [] { return dynamic_cast<juce::ScalableLookAndFeel&> (*SharedDefaultLookAndFeel::current()).scale; };

    auto first = makeEditor();
    first->setUIScale (1.0f);
    const auto unscaled = alertHeight();
    first->setUIScale (1.5f);
    EXPECT_FLOAT_EQ (sharedScale(), 1.5f);
    // More than a fifth taller: a box of 150 pixels at scale 1.0 would have to exceed 180. The
    // margin leaves room for rounding and for parts that do not grow in step.
    EXPECT_GT (alertHeight(), unscaled * 6 / 5);

    {
        auto second = makeEditor();
        second->setUIScale (1.25f);
        EXPECT_FLOAT_EQ (sharedScale(), 1.25f);
    }

    // The second editor has closed at the end of its block, so its 1.25 must give way to the scale
    // of the one still open.
    EXPECT_FLOAT_EQ (sharedScale(), 1.5f);
}

// The fallback file chooser takes the default look: its path box shows dark text on a
// light field.
TEST_F (VeltmoorEditorTest, TheFallbackFileChoosersPathReadsDarkOnLight)
{
    // The editor is not used by name; while it is open its overlay look is the default, and the
    // browser below takes it.
    auto editor = makeEditor();
    // A folder of the test's own, gone with it.
    const juce::TemporaryFile scratch;
    const auto folder = scratch.getFile();
    folder.createDirectory();
    // Declared before the browser, so the browser is destroyed first and the folder is removed
    // after it.
    const juce::ScopeGuard removeFolder { [&] { folder.deleteRecursively(); } };
    juce::FileBrowserComponent browser (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                        folder, nullptr, nullptr);
    browser.setSize (600, 400);
    // The browser offers no access to its path box, so it is looked up among the children by its
    // type.
    juce::ComboBox* path = nullptr;
    for (auto* child : browser.getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            path = box;
    ASSERT_NE (path, nullptr);

    // Two pixels are cut off each side, so the box's outline does not count as dark text.
    const auto image = browser.createComponentSnapshot (path->getBounds().reduced (2));
    int dark = 0, light = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ++(image.getPixelAt (x, y).getBrightness() < 0.4f ? dark : light);
    EXPECT_GT (light, dark) << "a light field";
    // A light field with no text would pass the check before this one; some 30 dark pixels show
    // that the path was drawn.
    EXPECT_GT (dark, 30) << "with dark text";
}

TEST_F (VeltmoorEditorTest, EditorDeletedInsideItsOwnTickNeitherHangsNorTicksAgain)
{
    // An editor that deletes itself during its second tick, as happens when a host closes the
    // window from within a callback.
    struct SelfClosing : RecordingEditor
    {
        using RecordingEditor::RecordingEditor;
        void editorTick() override
        {
            RecordingEditor::editorTick();

            if (getTickCount() == 2)
            {
                *closed = true;
                // Nothing of the object may be used after this. The flag is written before it, and
                // lies outside the object so that the test can still read it.
                delete this;
            }
        }
        bool* closed = nullptr;
    };

    writeSetting ("refreshRate", "fps", "100");
    bool closed = false;
    // Created with new and never deleted here, because it ends its own life in the tick.
    auto* editor = new SelfClosing (processor);
    // Set in time although the timer is already set up: ticks arrive through the message loop,
    // which has not run yet.
    editor->closed = &closed;
    // Has to be read now, since the editor no longer exists when the registry is asked about it.
    const auto generation = editor->getGeneration();

    pumpUntil ([&] { return closed; });
    ASSERT_TRUE (closed);
    EXPECT_FALSE (LiveEditorRegistry::instance().contains (generation));
    // About five tick intervals of 10 ms, in which a tick left over for the deleted editor would
    // be delivered.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

TEST_F (VeltmoorEditorTest, TickForAClosedEditorMissesTheNextOne)
{
    auto first = makeEditor();
    // The number identifies one particular editor. An address would not do, as a new editor may be
    // placed where the old one was.
    const auto oldGeneration = first->getGeneration();
    first.reset();
    auto second = makeEditor();
    const int ticks = second->getTickCount();

    VeltmoorEditor::TimerThreadMessage stale (oldGeneration);
    // Called directly, as if a message posted for the first editor arrived only after it had
    // closed; it must find no editor of that generation and leave the second one's count alone.
    stale.messageCallback();
    EXPECT_EQ (second->getTickCount(), ticks);
}
