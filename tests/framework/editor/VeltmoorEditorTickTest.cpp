/*
 * Each test changes some state, calls editorTick() by hand and looks at what that one call carried
 * over to the editor's controls, so no timer has to be waited for. The state lives outside the
 * editor: in the processor's parameters, the preset manager, the settings files and the notices
 * about them. Several tests tick once before their change, so that work left over from
 * construction is not mistaken for its effect, and some tick again afterwards to show that a
 * change is handled once.
 */
#include <thread>

#include "EditorFixture.h"
#include "framework/core/RefusedSettingsFiles.h"
#include "framework/overlays/LocalDataTestSupport.h"
#include "support/FakeDesktop.h"

using namespace testprocessor;

namespace
{
using VeltmoorEditorTickTest = EditorFixture;

// A bound slider that counts how often it is bound.
struct CountingSlider : BetterSlider
{
    void attachParameter (Parameter* p, int index) override
    {
        // Counted before the call is passed on, so the slider is still bound as usual and behaves
        // like any other registered control.
        ++attachments;
        BetterSlider::attachParameter (p, index);
    }

    int attachments = 0;
};
} // namespace

TEST_F (VeltmoorEditorTickTest, ScaleReachesRegisteredSlidersOnlyWhenItChanged)
{
    auto editor = makeEditor();
    BetterSlider slider;
    editor->registeredControls.add (&slider);

    editor->setUIScale (1.5f);
    EXPECT_FLOAT_EQ (slider.scale, 1.5f);
    EXPECT_FLOAT_EQ (slider.ruler.scale, 1.5f);
    EXPECT_FLOAT_EQ (editor->contextMenuLookAndFeel.scale, 1.5f);
    EXPECT_FLOAT_EQ (editor->overlayLookAndFeel.scale, 1.5f);

    slider.ruler.scale = 1.0f; // a changed ruler is left alone while its slider already matches
    editor->setUIScale (1.5f);
    EXPECT_FLOAT_EQ (slider.ruler.scale, 1.0f);

    editor->setControlTextBoxesReadOnly();
    EXPECT_FALSE (slider.isTextBoxEditable());
}

TEST_F (VeltmoorEditorTickTest, SliderSettingsAreAppliedWhenPendingOrWhenAGlobalSettingChanges)
{
    auto editor = makeEditor();
    BetterSlider slider;
    editor->registeredControls.add (&slider);
    auto& mode = processor.globalSettings.getParameter (GlobalParamList::sliderMode);
    mode.setValue (true, 0.0);
    // Clears the change bits setValue() just set, which leaves the pending flag as the one reason
    // for the next tick to apply the settings.
    mode.consumeChangeBits (Parameter::allChanges);

    editor->editorTick(); // pending from construction
    EXPECT_TRUE (slider.getVelocityBasedMode());
    EXPECT_FALSE (editor->sliderSettingsPending);

    // The bits stay set this time while the pending flag is already down, so the change alone has
    // to trigger the update.
    mode.setValue (true, 1.0); // linear, from the settings panel or another instance
    editor->editorTick();
    EXPECT_FALSE (slider.getVelocityBasedMode());

    mode.setValue (true, 0.0);
    // With the bits cleared and nothing pending, the tick has no reason to act. Had it applied the
    // settings, mode 0.0 would have made the slider velocity-based again, as it did on the first
    // tick.
    mode.consumeChangeBits (Parameter::allChanges);
    writeSetting ("sliderIncrement", "mode", "1");
    editor->editorTick();
    EXPECT_FALSE (slider.getVelocityBasedMode()); // nothing changed, nothing pending

    editor->sliderSettingsPending = true;
    editor->editorTick();
    // The stored increment mode is picked up now. The slider mode is still 0.0, which gave
    // velocity mode on the first tick, yet with snapping on by default the slider stays out of it.
    EXPECT_TRUE (slider.snapByDefault);
    EXPECT_FALSE (slider.getVelocityBasedMode());
}

TEST_F (VeltmoorEditorTickTest, AScaleWrittenByAnotherInstanceIsFollowed)
{
    auto editor = makeEditor();
    editor->editorTick();
    // A decimal comma is accepted: "1,5" is read as 1.5, and the same tick resizes the editor to
    // match.
    writeSetting ("ui_scale", "scale", "1,5");
    editor->editorTick();
    EXPECT_FLOAT_EQ (editor->uiScale, 1.5f);
    EXPECT_EQ (editor->getHeight(), 492);

    writeSetting ("ui_scale", "scale", "1.75"); // read up to 2.0, then snapped
    editor->editorTick();
    // A value between the steps is not taken to its nearest neighbour: 1.75 ends at 1.0, although
    // 1.5 is a scale the editor accepts.
    EXPECT_FLOAT_EQ (editor->uiScale, 1.0f);
}

TEST_F (VeltmoorEditorTickTest, PendingDspChangesAreDispatchedOnlyWhenTheAudioLockIsFree)
{
    auto editor = makeEditor();
    editor->editorTick();
    // Forgets what the first tick dispatched, so the list shows just the change made below.
    processor.changedParameters.clear();

    {
        juce::WaitableEvent locked, release;
        // The lock must be held by another thread: a JUCE CriticalSection is re-entrant, so this
        // thread would get through a lock it held itself. The waits are limited to five seconds,
        // so a tick that blocked on the lock would fail the test instead of hanging it.
        std::thread audio ([&]
        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            locked.signal();
            release.wait (5000);
        });
        // Without this wait the tick could run before the other thread has taken the lock.
        locked.wait (5000);
        processor.parameter (tone).setChangeBits (Parameter::dspChange);
        editor->editorTick(); // returns at once, dispatches nothing
        EXPECT_TRUE (processor.changedParameters.empty());
        release.signal();
        // Joining makes sure the lock is free before the next tick, and that the thread is done
        // with the two events before they are destroyed.
        audio.join();
    }

    editor->editorTick();
    // The change bit outlived the tick that could not get the lock, so the change was delayed and
    // not lost.
    EXPECT_EQ (processor.changedParameters, std::vector<int> { tone });
}

TEST_F (VeltmoorEditorTickTest, PresetBoxFollowsRenamesAndSelections)
{
    auto editor = makeEditor();
    auto& manager = processor.controller.getManager();
    editor->editorTick();

    processor.controller.selectPreset (1);
    processor.controller.renamePreset (1, "Bright");
    {
        // The slots are written directly, so the flag that announces a changed list is raised by
        // hand, under the same lock as the data it stands for.
        const juce::ScopedLock lock (processor.controller.getLock());
        manager.slots[2].stored = true;
        manager.slots[2].name = "Mine";
        manager.presetListChanged = true;
    }
    editor->editorTick();

    // Slots count from 0 and item ids from 1, as JUCE keeps id 0 for "nothing selected": preset 1
    // has id 2. getItemText() takes an index, so 2 is slot 2, while isItemEnabled() takes an id,
    // so 3 is that same slot and 4 is the unused slot 3.
    EXPECT_EQ (editor->presetBox.getSelectedId(), 2);
    EXPECT_EQ (editor->presetBox.getText(), "Bright");
    EXPECT_EQ (editor->presetBox.getItemText (2), "Mine");
    EXPECT_TRUE (editor->presetBox.isItemEnabled (3));
    EXPECT_FALSE (editor->presetBox.isItemEnabled (4));
    EXPECT_TRUE (editor->nextPresetButton.isEnabled()); // slot 2 is now in use
}

TEST_F (VeltmoorEditorTickTest, ControlsAreBoundAgainWhenTheirDefaultChanges)
{
    auto editor = makeEditor();
    CountingSlider slider;
    // This binding is the one counted after the first tick, which must not add another.
    slider.attachParameter (&processor.parameter (tone), tone);
    editor->registeredControls.add (&slider);
    editor->editorTick();
    EXPECT_EQ (slider.attachments, 1);

    processor.parameter (tone).setDefaultValue (7.0);
    editor->editorTick();
    EXPECT_EQ (slider.attachments, 2);
    editor->editorTick();
    // The changed default was used up by the tick before; otherwise the slider would be bound
    // again on each tick.
    EXPECT_EQ (slider.attachments, 2);
}

// A settings file set aside while the processor started is told about by the first
// editor, once, with the place it went.
TEST_F (VeltmoorEditorTickTest, ASetAsideSettingsFileIsToldOnce)
{
    const auto file = juce::File (processor.globalSettings.getFilePath());
    ASSERT_TRUE (file.replaceWithText ("<!DOCTYPE x [<!ENTITY e \"e\">]><x>&e;</x>"));
    // Called to empty the list of notices, so that what the editor tells comes from the load
    // below.
    RefusedSettingsFiles::takeNotices();
    processor.globalSettings.load ("global.conf");

    testsupport::FakeDesktop desktop;
    auto editor = makeEditor();
    // The desktop is replaced before the first tick, which is where the notice is given, so the
    // fake receives it.
    editor->desktop = &desktop;
    editor->editorTick();
    editor->editorTick();
    ASSERT_EQ (desktop.notices.size(), 1u);
    EXPECT_EQ (desktop.notices[0].title, "Settings file set aside");
    EXPECT_TRUE (desktop.notices[0].text.contains (file.getFullPathName() + ".refused"));
    EXPECT_TRUE (desktop.notices[0].text.contains ("document type or entity declaration"));
}

// A settings file that could not be set aside (its folder is read-only: permissions
// bind the test as root too, under an unprivileged file-system user), and a folder where
// a settings file belongs, are told about by the editor once each, however often read.
TEST_F (VeltmoorEditorTickTest, ASettingsFileLeftInPlaceIsToldOnce)
{
    const auto file = juce::File (processor.globalSettings.getFilePath());
    const auto folder = file.getParentDirectory();
    const auto otherFile = folder.getChildFile ("other.conf");
    ASSERT_TRUE (file.replaceWithText ("not xml"));
    ASSERT_TRUE (otherFile.createDirectory());
    RefusedSettingsFiles::takeNotices();
    // Declared outside the block, so the notices can still be read once the access restrictions
    // have ended.
    testsupport::FakeDesktop desktop;
    {
        // The test's own folder, which holds its home folder, and everything in it.
        const localdatatest::UnprivilegedFileAccess unprivileged (
            juce::File::getSpecialLocation (juce::File::userHomeDirectory).getParentDirectory());
        // Declared second and therefore destroyed first: the folder's read-only state ends while
        // the unprivileged access is still in force.
        const localdatatest::ReadOnly readOnly (folder);
        processor.globalSettings.load ("global.conf");
        processor.globalSettings.load ("other.conf");

        auto editor = makeEditor();
        editor->desktop = &desktop;
        editor->editorTick();
        // Both loads meet the same obstacles again, yet the total stays at two notices, in the
        // order of the first loads.
        processor.globalSettings.load ("global.conf");
        processor.globalSettings.load ("other.conf");
        editor->editorTick();
    }
    ASSERT_EQ (desktop.notices.size(), 2u);
    EXPECT_EQ (desktop.notices[0].title, "Settings file not used");
    EXPECT_TRUE (desktop.notices[0].text.contains ("could not be moved aside (Permission denied)"));
    EXPECT_EQ (desktop.notices[1].title, "Settings file not used");
    EXPECT_TRUE (desktop.notices[1].text.contains (otherFile.getFullPathName() + "\" is a folder, not a file."));
    EXPECT_EQ (file.loadFileAsString(), "not xml");
    EXPECT_TRUE (otherFile.isDirectory());
}
