#include <stdexcept>

#include <gtest/gtest.h>

// JUCE's header brings the X11 declarations only when asked for before it is first
// included, and they must follow gtest's, whose names their macros would replace.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "EditorFixture.h"
#include "framework/overlays/NameEntryOverlay.h"
#include "support/HostXErrors.h"

namespace
{
// The preset box's "Save As New Global User Preset..." and the context menu's instance item.
constexpr int createUserPreset = 2, renameInstance = 99;

// The editor embedded in a window of a host, as a plug-in's editor is.
class EditorDialogsTest : public EditorFixture
{
protected:
    EditorDialogsTest()
    {
        host.setSize (editor->getWidth(), editor->getHeight());
        host.addToDesktop (0);
        host.setVisible (true);
        editor->setVisible (true);
        editor->addToDesktop (0, host.getPeer()->getNativeHandle());
    }

    ~EditorDialogsTest() override { editor->removeFromDesktop(); }

    NameEntryOverlay& openNameDialog (int menuId)
    {
        editor->handleMenuResult (menuId);
        auto* overlay = dynamic_cast<NameEntryOverlay*> (editor->getDialogOverlay());
        if (overlay == nullptr || editor->dialogHost.getDialog() == nullptr)
            throw std::runtime_error ("no name dialog opened");
        return *overlay;
    }

    // Types text into the dialog's field as a user does: a click gives it the focus.
    static void type (NameEntryOverlay& overlay, const juce::String& text)
    {
        overlay.nameEditor.grabKeyboardFocus();
        overlay.nameEditor.selectAll();
        overlay.nameEditor.insertTextAtCaret (text);
        settle();
    }

    // Runs the message loop a fifth of a second: what was posted is delivered.
    static void settle()
    {
        for (int i = 0; i < 20; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    bool dialogOpen() const { return editor->dialogHost.getDialog() != nullptr; }

    juce::Component host;
    std::unique_ptr<RecordingEditor> editor = makeEditor();
};
} // namespace

// The dialog's window goes as the preset is made, and the window manager destroys its
// frame, which held the keyboard focus, while JUCE asks whether the editor's window has
// the focus now: a host's X error handler (GDK's) ends the host on any error of ours.
TEST_F (EditorDialogsTest, MakingAPresetRaisesNoXErrorWhileTheWindowManagerDestroysTheDialogsFrame)
{
    testsupport::HostXErrors hostErrors;
    for (int take = 1; take <= testprocessor::userSlots; ++take)
    {
        SCOPED_TRACE (take);
        auto& overlay = openNameDialog (createUserPreset);
        type (overlay, "Take " + juce::String (take));
        {
            const testsupport::FocusOnGoneWindow frameGone;
            overlay.confirmButton.triggerClick();
            pumpUntil ([this] { return ! dialogOpen(); });
            settle(); // the focus change is told asynchronously
        }
        EXPECT_FALSE (dialogOpen());
        EXPECT_TRUE (processor.controller.presetNameExists ("Take " + juce::String (take)));
        EXPECT_EQ (hostErrors.errors(), 0);
    }
}

// Escape in the dialog's field or in its window closes the dialog as its close button does,
// and nothing is made or renamed.
TEST_F (EditorDialogsTest, EscapeClosesTheNameDialogs)
{
    const auto name = processor.instanceName;
    for (const int menuId : { createUserPreset, renameInstance })
    {
        for (const bool inField : { true, false })
        {
            SCOPED_TRACE (juce::String (menuId) + (inField ? " field" : " window"));
            auto& overlay = openNameDialog (menuId);
            type (overlay, "Escaped");
            const juce::KeyPress escape (juce::KeyPress::escapeKey);
            if (inField)
                EXPECT_TRUE (overlay.nameEditor.keyPressed (escape));
            else
                EXPECT_TRUE (editor->dialogHost.getDialog()->keyPressed (escape));
            pumpUntil ([this] { return ! dialogOpen(); });
            EXPECT_FALSE (dialogOpen());
        }
    }
    EXPECT_FALSE (processor.controller.presetNameExists ("Escaped"));
    EXPECT_EQ (processor.instanceName, name);
}

// A host that closes the editor's window may keep the editor: the dialog goes with the window.
TEST_F (EditorDialogsTest, TheDialogGoesWithTheEditorsWindow)
{
    auto& overlay = openNameDialog (createUserPreset);
    type (overlay, "Half typed");
    editor->windowHidden();
    EXPECT_FALSE (dialogOpen());

    EXPECT_TRUE (openNameDialog (createUserPreset).nameEditor.isEmpty()) << "the next dialog starts afresh";
}
