/*
 * Builds the preset dialogs without a window around them and checks their layout at three UI
 * scales, the rule that enables the confirm button, the messages sent and the text drawn. The two
 * name dialogs take the controller, since their rule compares the typed name with its presets; the
 * others take a title only. Text goes in through the name field, and messages come out of a
 * MessageLog as "action:" and "change" entries in the order they arrived.
 */
#include <gtest/gtest.h>

#include "framework/core/ControllerFixture.h"
#include "framework/overlays/AddUserPresetOverlay.h"
#include "framework/overlays/CannotCreatePresetOverlay.h"
#include "framework/overlays/DeleteUserPresetOverlay.h"
#include "framework/overlays/OverwriteDefaultPresetOverlay.h"
#include "framework/overlays/OverwriteUserPresetOverlay.h"
#include "framework/overlays/RevertDefaultPresetOverlay.h"
#include "OverlayTestSupport.h"
#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"

using overlaytest::click;
using overlaytest::MessageLog;
using overlaytest::pump;
using Entries = std::vector<std::string>;
using Bounds = juce::Rectangle<int>;

namespace
{
class PresetDialogs : public ControllerFixture
{
protected:
    // Replaces the field's text the way typing or pasting does, through its input filter.
    static void type (NameEntryOverlay& dialog, const juce::String& text)
    {
        // Emptied first, as the insertion adds to the text already there; pump then delivers the
        // change message that JUCE posts.
        dialog.nameEditor.clear();
        dialog.nameEditor.insertTextAtCaret (text);
        pump();
    }

    static void pressReturn (NameEntryOverlay& dialog)
    {
        // Goes to the field itself, so neither keyboard focus nor the button takes part.
        dialog.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pump();
    }

    // The user preset "USER003" (slot 10) is current.
    std::unique_ptr<OverwriteUserPresetOverlay> overwriteDialog()
    {
        // Selected before the dialog is built, because the dialog starts with the name and slot of
        // the current preset.
        controller.selectPreset (10);
        return std::make_unique<OverwriteUserPresetOverlay> ("OVERWRITE USER PRESET", &controller);
    }
};

// make builds a fresh dialog for the row, and sizes follow the order of testsupport::uiScales.
struct SizeCase
{
    const char* dialog;
    std::function<std::unique_ptr<WindowOverlay> (ParamController&)> make;
    juce::Point<int> sizes[3];
};
} // namespace

TEST_F (PresetDialogs, EachDialogSizesItselfForTheScaleWhereItStands)
{
    // Sizes are the base size times the scale, with halves rounded up: 110 x 1.25 = 137.5 gives
    // 138 and 330 x 1.25 = 412.5 gives 413.
    const SizeCase cases[] = {
        { "create", [] (ParamController& c) { return std::make_unique<AddUserPresetOverlay> ("T", &c); },
          { { 360, 140 }, { 450, 175 }, { 540, 210 } } },
        { "overwrite user", [] (ParamController& c) { return std::make_unique<OverwriteUserPresetOverlay> ("T", &c); },
          { { 360, 140 }, { 450, 175 }, { 540, 210 } } },
        { "cannot create", [] (ParamController&) { return std::make_unique<CannotCreatePresetOverlay> ("T"); },
          { { 320, 110 }, { 400, 138 }, { 480, 165 } } },
        { "delete", [] (ParamController&) { return std::make_unique<DeleteUserPresetOverlay> ("T"); },
          { { 320, 110 }, { 400, 138 }, { 480, 165 } } },
        { "overwrite default", [] (ParamController&) { return std::make_unique<OverwriteDefaultPresetOverlay> ("T"); },
          { { 330, 140 }, { 413, 175 }, { 495, 210 } } },
        { "revert default", [] (ParamController&) { return std::make_unique<RevertDefaultPresetOverlay> ("T"); },
          { { 360, 140 }, { 450, 175 }, { 540, 210 } } },
    };

    for (const auto& c : cases)
    {
        auto dialog = c.make (controller);
        dialog->setTopLeftPosition (50, 60);

        // Going up and then back to the first scale shows that each size comes from the base size.
        // If the scales were multiplied up, 360 at 1.25 and then 1.5 would give 675 instead of
        // 540.
        for (int i : { 1, 2, 0 })
        {
            dialog->setScale (testsupport::uiScales[i]);
            EXPECT_EQ (dialog->getBounds(), Bounds (50, 60, c.sizes[i].x, c.sizes[i].y))
                << c.dialog << " at " << testsupport::uiScales[i];
        }
    }
}

TEST_F (PresetDialogs, ChildrenArePlacedFromTheBottomRightMargin)
{
    // Positions are not simply base positions times the scale. Cancel at 1.25 starts at 179, not
    // at 144 x 1.25 = 180: from the create button's left edge at 282 go its own width of 100 and a
    // gap of 2.5 rounded to 3. A changed width or gap therefore moves the button to its left too.
    const struct { float scale; Bounds nameEditor, create, cancel, yesDelete, deleteCancel, ok; } cases[] = {
        { 1.0f, { 114, 66, 230, 20 }, { 226, 102, 120, 26 }, { 144, 102, 80, 26 }, { 201, 73, 110, 26 },
          { 119, 73, 80, 26 }, { 226, 74, 80, 22 } },
        { 1.25f, { 142, 83, 288, 25 }, { 282, 128, 150, 33 }, { 179, 128, 100, 33 }, { 251, 91, 138, 33 },
          { 148, 91, 100, 33 }, { 282, 92, 100, 28 } },
        { 1.5f, { 171, 99, 345, 30 }, { 339, 152, 180, 39 }, { 216, 152, 120, 39 }, { 301, 109, 165, 39 },
          { 178, 109, 120, 39 }, { 339, 111, 120, 33 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        AddUserPresetOverlay create ("CREATE USER PRESET", &controller);
        DeleteUserPresetOverlay remove ("DELETE USER PRESET");
        CannotCreatePresetOverlay full ("ALL USER PRESET SLOTS IN USE");
        // The casts give the braced list one element type, which the loop needs, as the dialogs
        // are of three classes.
        for (WindowOverlay* dialog : { (WindowOverlay*) &create, (WindowOverlay*) &remove, (WindowOverlay*) &full })
            dialog->setScale (c.scale);

        EXPECT_EQ (create.nameEditor.getBounds(), c.nameEditor);
        EXPECT_EQ (create.confirmButton.getBounds(), c.create);
        EXPECT_EQ (create.cancelButton.getBounds(), c.cancel);
        EXPECT_EQ (remove.confirmButton.getBounds(), c.yesDelete);
        EXPECT_EQ (remove.cancelButton.getBounds(), c.deleteCancel);
        EXPECT_EQ (full.okButton.getBounds(), c.ok);
        // The font height is not rounded: 14 x 1.25 stays 17.5.
        EXPECT_FLOAT_EQ (create.nameEditor.getFont().getHeight(), 14.0f * c.scale);
    }
}

TEST_F (PresetDialogs, TheCreateButtonFollowsTheNameRule)
{
    AddUserPresetOverlay dialog ("CREATE USER PRESET", &controller);
    EXPECT_TRUE (dialog.nameEditor.isEmpty());
    EXPECT_FALSE (dialog.confirmButton.isEnabled());
    EXPECT_EQ (dialog.nameEditor.getName(), "presetNameEditor");

    const struct { const char* typed; bool enabled; } cases[] = {
        { "W", true },
        { "   ", false },
        { "default", false },          // "Default" exists in another letter case
        { "prst001", false },
        { "  Warm  ", true },          // trimmed, no preset has it
        { "Warm (A+B), 2-", true },    // every extra character of the alphabet
    };

    for (const auto& c : cases)
    {
        type (dialog, c.typed);
        EXPECT_EQ (dialog.confirmButton.isEnabled(), c.enabled) << '"' << c.typed << '"';
    }
}

TEST_F (PresetDialogs, TheOverwriteButtonAcceptsTheCurrentNameExactlyOrAnUnusedOne)
{
    auto dialog = overwriteDialog();
    EXPECT_EQ (dialog->nameEditor.getText(), "USER003");
    EXPECT_EQ (dialog->newPresetName, "USER003");
    EXPECT_EQ (dialog->presetSlot, 10);
    EXPECT_EQ (dialog->confirmButton.getButtonText(), "Overwrite preset");
    // Keeping the name is a valid overwrite, so this button starts enabled, whereas the create
    // dialog starts empty and disabled.
    EXPECT_TRUE (dialog->confirmButton.isEnabled());

    // The current name is let through in its exact spelling, after trimming. In another letter
    // case it counts as a name in use, like that of another preset.
    const struct { const char* typed; bool enabled; } cases[] = {
        { "user003", false }, // the current name in another letter case
        { "USER001", false }, // another preset's name
        { "Fresh", true },
        { " USER003  ", true },
        { "", false },
    };

    for (const auto& c : cases)
    {
        type (*dialog, c.typed);
        EXPECT_EQ (dialog->confirmButton.isEnabled(), c.enabled) << '"' << c.typed << '"';
    }
}

TEST_F (PresetDialogs, ReturnAppliesTheButtonsRule)
{
    // kept is the name the dialog holds after Return. A refused name leaves the starting value,
    // empty for create and "USER003" for overwrite; an accepted one is kept trimmed, so "  Warm  "
    // becomes "Warm".
    const struct { bool overwrite; const char* typed; Entries messages; const char* kept; } cases[] = {
        { false, "default", {}, "" },
        { false, "   ", {}, "" },
        { false, "  Warm  ", { "action:addUserPresetOverlay_add", "change" }, "Warm" },
        { true, "user003", {}, "USER003" },
        { true, "USER001", {}, "USER003" },
        { true, "USER003", { "action:overwriteUserPresetOverlay_add", "change" }, "USER003" },
        { true, "Fresh", { "action:overwriteUserPresetOverlay_add", "change" }, "Fresh" },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<AddUserPresetOverlay> dialog;
        if (c.overwrite)
            dialog = overwriteDialog();
        else
            dialog = std::make_unique<AddUserPresetOverlay> ("CREATE USER PRESET", &controller);

        MessageLog log;
        log.listenTo (*dialog);
        type (*dialog, c.typed);
        pressReturn (*dialog);
        EXPECT_EQ (log.entries, c.messages) << '"' << c.typed << '"';
        EXPECT_EQ (dialog->newPresetName, c.kept) << '"' << c.typed << '"';
    }
}

TEST_F (PresetDialogs, TheFieldTakesAtMost32CharactersOfTheAlphabet)
{
    AddUserPresetOverlay dialog ("CREATE USER PRESET", &controller);
    // Characters outside the alphabet are dropped first and the length is cut afterwards. The
    // slashes, colon, quotes, angle brackets and "&" go, which leaves two spaces before "33"; the
    // 32nd character is then the "1" of "1/3".
    type (dialog, "Lacquer/Master: \"A\" side <45rpm> & 33 1/3 rpm, B side!");
    EXPECT_EQ (dialog.nameEditor.getText(), "LacquerMaster A side 45rpm  33 1");
    EXPECT_EQ (dialog.nameEditor.getText().length(), 32);
}

TEST_F (PresetDialogs, EachDecisionSendsItsActionBeforeItsChangeAndCancelOnlyAsksToClose)
{
    AddUserPresetOverlay create ("CREATE USER PRESET", &controller);
    type (create, "Warm");
    auto overwrite = overwriteDialog();
    DeleteUserPresetOverlay remove ("DELETE USER PRESET");
    OverwriteDefaultPresetOverlay overwriteDefault ("OVERWRITE DEFAULT PRESET");
    RevertDefaultPresetOverlay revertDefault ("REVERT DEFAULT PRESET");
    CannotCreatePresetOverlay full ("ALL USER PRESET SLOTS IN USE");

    // The last dialog has one button and decides nothing, so its null entries mean no action and
    // no Cancel.
    const struct { WindowOverlay& dialog; juce::Button& confirm; juce::Button* cancel; const char* action; } cases[] = {
        { create, create.confirmButton, &create.cancelButton, "addUserPresetOverlay_add" },
        { *overwrite, overwrite->confirmButton, &overwrite->cancelButton, "overwriteUserPresetOverlay_add" },
        { remove, remove.confirmButton, &remove.cancelButton, "deleteUserPresetOverlay_delete" },
        { overwriteDefault, overwriteDefault.confirmButton, &overwriteDefault.cancelButton,
          "overwriteDefaultPresetOverlay_overwrite" },
        { revertDefault, revertDefault.confirmButton, &revertDefault.cancelButton, "revertDefaultPresetOverlay_revert" },
        { full, full.okButton, nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dialog.getTitle());
        MessageLog log;
        log.listenTo (c.dialog);
        click (c.confirm);
        // The order matters to the receiver: the action must arrive while the dialog still holds
        // the user's choice, and the change then asks for closing.
        const auto expected = c.action != nullptr ? Entries { "action:" + std::string (c.action), "change" }
                                                  : Entries { "change" };
        EXPECT_EQ (log.entries, expected);

        if (c.cancel != nullptr)
        {
            // No host listens here, so the dialog is still there after its confirm button and
            // Cancel can be tried on it.
            log.entries.clear();
            click (*c.cancel);
            EXPECT_EQ (log.entries, Entries { "change" });
        }
    }
}

TEST_F (PresetDialogs, TheDeleteQuestionQuotesTheNameOnABaselineThatDoesNotScale)
{
    for (float scale : testsupport::uiScales)
    {
        DeleteUserPresetOverlay dialog ("DELETE USER PRESET");
        dialog.presetName = "Warm";
        dialog.setScale (scale);
        EXPECT_EQ (dialog.question(), "You are about to delete \"Warm\", are you sure?");

        // This name has 32 characters, the most the field takes. It is set after setScale, so the
        // question has to be put together when painting.
        dialog.presetName = "Warm 45 rpm Master, Lacquer (AB)";
        testsupport::Recording r (dialog.getWidth(), dialog.getHeight());
        dialog.paint (r.g);
        const auto glyphs = r.renderer.ofKind (testsupport::RecordingRenderer::Kind::glyph);
        ASSERT_FALSE (glyphs.empty());
        // The expected heights contain no scale factor: 31 and 30 hold at each scale while the
        // panel grows.
        EXPECT_FLOAT_EQ (glyphs.front().glyphOrigin.y, 31.0f) << scale;
        EXPECT_FLOAT_EQ (glyphs[glyphs.size() / 2].glyphOrigin.y, 30.0f) << scale;
        EXPECT_TRUE (glyphs.back().isColour (juce::Colours::black));
        // The longest name still wraps inside the panel.
        for (const auto& glyph : glyphs)
            EXPECT_LT (glyph.bounds.getRight(), (float) dialog.getWidth());
    }
}

TEST_F (PresetDialogs, TheNameDialogsDrawTheirSentenceAndCaptionLevelWithTheField)
{
    for (float scale : testsupport::uiScales)
    {
        AddUserPresetOverlay dialog ("CREATE USER PRESET", &controller);
        dialog.setScale (scale);
        const auto image = testsupport::paintComponent (dialog);
        // Dark text pixels in the sentence's line and beside the field, none between them.
        const auto darkPixelsIn = [&image] (Bounds area)
        {
            // Counts pixels rather than comparing an image, so small differences in font rendering
            // do not matter; a brightness under 0.4 counts as text.
            int dark = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    dark += image.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
            return dark;
        };
        // Near the foot of the sentence, cut to a whole pixel: 30, 38 and 45 for the scales 1.0,
        // 1.25 and 1.5. At 1.0 the first band covers rows 18 to 31, and the empty one rows 38 to
        // 57, above the field at 66.
        const int top = (int) (30.5f * scale);
        EXPECT_GT (darkPixelsIn ({ 10, top - (int) (12 * scale), 200, (int) (14 * scale) }), 50) << scale;
        EXPECT_EQ (darkPixelsIn ({ 10, top + (int) (8 * scale), 300, (int) (20 * scale) }), 0) << scale;
        // The band ends at the field's left edge, so the field's own pixels are left out.
        EXPECT_GT (darkPixelsIn ({ 10, dialog.nameEditor.getY(), dialog.nameEditor.getX() - 10,
                                   dialog.nameEditor.getHeight() }), 50) << scale;
    }
}
