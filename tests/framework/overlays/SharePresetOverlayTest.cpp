/*
 * Checks the one-line text form of a preset and the panel that shares it. The first tests write a
 * processor's state as text, put a preset name into it and restore it into a second processor. The
 * later ones drive the panel through its child components and compare the code it holds with what
 * its editors, the clipboard and the opened mail address show. Fakes stand in for clipboard and
 * desktop, so a test can read back what was sent.
 */
#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "framework/core/StateChunk.h"
#include "framework/editor/StateText.h"
#include "framework/overlays/ShareCode.h"
#include "framework/overlays/SharePresetOverlay.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "support/FakeClipboard.h"
#include "support/FakeDesktop.h"

namespace
{
TEST (ShareCodeTest, OneLineWithoutDeclarationUnderTheProductsTag)
{
    VmrGravoraVeAudioProcessor processor;
    const auto code = StateText::write (processor.controller);

    EXPECT_TRUE (code.startsWith ("<VMRGravoraREF "));
    EXPECT_FALSE (code.containsAnyOf ("\r\n"));
    EXPECT_FALSE (code.contains ("<?xml"));
    // Also rules out a trailing blank or line end after the closing bracket.
    EXPECT_TRUE (code.endsWith (">"));
}

// The pasting side belongs to the editor; here the code is restored the way a host
// restores a state, into a second instance.
TEST (ShareCodeTest, ACodeRestoresEveryParameterInAnotherInstance)
{
    VmrGravoraVeAudioProcessor source, target;
    auto& sourceManager = source.controller.getManager();
    for (int i = 0; i < sourceManager.size(); ++i)
    {
        auto& parameter = sourceManager.getParameter (i);
        // Neighbours get different values, so a value that lands on the next parameter, or is not
        // restored at all, is likely to show in the comparison below.
        parameter.setNormalisedValue (true, Parameter::allChanges, i % 2 == 0 ? 0.8f : 0.15f);
    }

    // The name holds brackets, a comma and signs, to show that the extra attribute does not
    // disturb restoring.
    const auto code = ShareCode::applyPresetName (StateText::write (source.controller), "Warm (45) -2,+1");
    const auto element = juce::parseXML (code);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), target.getStateRootTag());

    juce::MemoryBlock chunk;
    StateChunk::write (*element, chunk);
    ASSERT_TRUE (target.restoreState (chunk.getData(), (int) chunk.getSize()));

    auto& targetManager = target.controller.getManager();
    for (int i = 0; i < sourceManager.size(); ++i)
    {
        const auto& parameter = sourceManager.getParameter (i);
        // Parameters with either flag are not expected to travel with a preset, so they may differ
        // between the instances.
        if ((parameter.getFlags() & (Parameter::notSetByPresets | Parameter::notStored)) != 0)
            continue;
        // Both processors are of one class, so an index means the same parameter in each.
        // Comparing the displayed text tolerates float differences too small to be shown.
        EXPECT_EQ (targetManager.getParameter (i).getValueText(), parameter.getValueText()) << parameter.getName();
    }
}

TEST (ShareCodeTest, PresetNameIsWrittenFirstReplacedAndRemoved)
{
    const juce::String plain ("<VMRGravoraREF Gain=\"-1.0 dB\" Mode=\"A\"/>");
    const juce::String special ("(Side A) -3, +2");
    const auto named = ShareCode::applyPresetName (plain, special);
    EXPECT_EQ (named, "<VMRGravoraREF _preset_name=\"(Side A) -3, +2\" Gain=\"-1.0 dB\" Mode=\"A\"/>");

    struct Case
    {
        juce::String code, name, result;
    };
    // Writing the same name again changes nothing, and an empty name takes the attribute out
    // together with its space, which gives back the plain code exactly.
    const Case cases[] = {
        { named, "B", "<VMRGravoraREF _preset_name=\"B\" Gain=\"-1.0 dB\" Mode=\"A\"/>" },
        { named, special, named },
        { named, "", plain },
        { plain, "", plain },
        { "<VMRGravoraREF/>", "X", "<VMRGravoraREF _preset_name=\"X\"/>" }, // a root without attributes
    };
    for (const auto& c : cases)
        EXPECT_EQ (ShareCode::applyPresetName (c.code, c.name), c.result) << c.name;
}

class SharePresetOverlayTest : public testing::Test
{
protected:
    SharePresetOverlayTest() { overlay.setCode (plain); }

    void type (const juce::String& text)
    {
        // Inserting at the caret passes the editor's input filter and replaces a selection, as
        // typing does. JUCE reports the change by a posted message, so messages must run before
        // the code is compared.
        overlay.nameEditor.insertTextAtCaret (text);
        overlaytest::pump();
    }

    const juce::String plain { "<VMRGravoraREF Gain=\"-1.0 dB\" Mode=\"A\"/>" };
    testsupport::FakeClipboard clipboard;
    testsupport::FakeDesktop desktop;
    // Declared last, so the text and both fakes exist before the overlay and outlive it.
    SharePresetOverlay overlay { "SHARE PRESET", clipboard, desktop };
};

TEST_F (SharePresetOverlayTest, TypingKeepsOneNameAttributeAndEmptyingRemovesIt)
{
    EXPECT_EQ (overlay.codeEditor.getText(), plain);
    EXPECT_TRUE (overlay.nameEditor.isEmpty());

    type ("A");
    type ("B");
    EXPECT_EQ (overlay.getCode(), "<VMRGravoraREF _preset_name=\"AB\" Gain=\"-1.0 dB\" Mode=\"A\"/>");
    EXPECT_EQ (overlay.codeEditor.getText(), overlay.getCode());

    overlay.nameEditor.selectAll();
    // Inserting nothing over the full selection deletes the name.
    type ({});
    EXPECT_EQ (overlay.getCode(), plain);
    EXPECT_EQ (overlay.codeEditor.getText(), plain);
}

TEST_F (SharePresetOverlayTest, TheNameFieldRefusesWhatTheCodeCouldNotCarry)
{
    // These characters would need escaping inside an XML attribute; the next line tries one
    // outside ASCII.
    type ("\"<&");
    type (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));
    EXPECT_TRUE (overlay.nameEditor.isEmpty());

    // Text that is too long is cut at 32 characters, not refused as a whole.
    type (juce::String::repeatedString ("x", 33));
    EXPECT_EQ (overlay.nameEditor.getText().length(), 32);

    const auto before = overlay.getCode();
    overlay.textEditorReturnKeyPressed (overlay.nameEditor);
    EXPECT_EQ (overlay.getCode(), before);
}

TEST_F (SharePresetOverlayTest, CopyPutsTheNamedCodeOnTheClipboardAndSelectsIt)
{
    type ("Master");
    overlaytest::click (overlay.copyButton);

    EXPECT_EQ (clipboard.contents, overlay.getCode());
    EXPECT_TRUE (clipboard.contents.contains ("_preset_name=\"Master\""));
    // The highlight runs from 0 to the full length, so the user sees exactly what was copied.
    EXPECT_EQ (overlay.codeEditor.getHighlightedRegion(), juce::Range<int> (0, overlay.getCode().length()));
}

TEST_F (SharePresetOverlayTest, TheMailCarriesTheCodeBetweenTheMarkerLines)
{
    overlaytest::click (overlay.mailButton);
    ASSERT_EQ (desktop.opened.size(), 1u);

    const auto& address = desktop.opened[0];
    // No recipient stands between "mailto:" and the question mark.
    ASSERT_TRUE (address.startsWith ("mailto:?subject=VMR%20Gravora%20REF%20Preset&body="));
    // The body is the last parameter, so everything after its name belongs to it.
    const auto body = juce::URL::removeEscapeChars (address.fromFirstOccurrenceOf ("&body=", false, false));

    EXPECT_TRUE (body.startsWith ("This e-mail contains a VMR Gravora REF Preset. To load it, just copy and paste the "
                                  "code below into a VMR Gravora REF instance.\n\n"));
    EXPECT_TRUE (body.contains ("-------- copy code below this line --------\n\n" + plain
                                + "\n\n-------- copy code above this line --------\n\n\n"));
    // Left raw, these characters could cut the address short or break it, so they must arrive
    // percent-escaped.
    EXPECT_FALSE (address.containsAnyOf (" \n<>\""));
}

TEST_F (SharePresetOverlayTest, GeometryAtOneAndAHalf)
{
    overlay.setScale (1.5f);
    ASSERT_EQ (overlay.getWidth(), 660);
    ASSERT_EQ (overlay.getHeight(), 555);

    // The buttons share 660 - 68 = 592 pixels, 296 each. The second starts at 23 + 296 + 23 = 342
    // and ends at 638, 22 short of the right edge.
    const std::pair<juce::Component*, juce::Rectangle<int>> cases[] = {
        { &overlay.nameEditor, { 23, 113, 660 - 45, 30 } },
        { &overlay.codeEditor, { 18, 156, 660 - 36, 323 } },
        { &overlay.copyButton, { 23, 555 - 62, (660 - 68) / 2, 39 } },
        { &overlay.mailButton, { 23 + 296 + 23, 555 - 62, 296, 39 } },
    };
    for (const auto& [child, bounds] : cases)
        EXPECT_EQ (child->getBounds(), bounds) << child->getName();
}
} // namespace
