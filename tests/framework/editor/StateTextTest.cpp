/*
 * Tests the state as text, from the editor's copy through the clipboard to the paste, on the real
 * product processor. Copying writes one XML element with the values as attributes at display
 * precision; pasting reads such a text, refuses it whole or applies it with values held in range,
 * and may create a preset from a name in it. The later tests feed damaged and hostile texts to the
 * same path, and check memory, ranges and that refused texts change nothing. The fixture swaps in
 * a fake clipboard, except where one test puts the system's back.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "framework/editor/StateText.h"
#include "framework/editor/VeltmoorEditor.h"
#include "framework/overlays/ShareCode.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "support/FakeClipboard.h"
#include "support/HostileXml.h"
#include "support/RealtimeGuard.h"

namespace
{
// The product's own processor and controller: 48 parameters, three string states.
class StateTextTest : public testing::Test
{
protected:
    // Set in the body, when every member is constructed: clipboard is declared after the editor.
    // From here on copy and paste stay off the desktop's clipboard.
    StateTextTest() { editor.clipboard = &clipboard; }

    Parameter& parameter (int index) { return processor.controller.getManager().getParameter (index); }
    double value (int index) { return parameter (index).getValue(); }
    // Takes v in the parameter's own units, unlike processor.setParameterValue(), which the tests
    // below call with a float position in the range.
    void setPlain (int index, double v) { parameter (index).setValue (true, v); }

    std::vector<double> allValues()
    {
        std::vector<double> values;

        for (int i = 0; i < processor.controller.getManager().size(); ++i)
            values.push_back (value (i));

        return values;
    }

    VmrGravoraVeAudioProcessor processor;
    VeltmoorEditor editor { processor };
    testsupport::FakeClipboard clipboard;
};

using P = ProductParameters::Index;
} // namespace

TEST_F (StateTextTest, CopyWritesOneLineUnderTheProductRoot)
{
    // Has more decimals than the display shows, so the text must carry the rounded 137.3.
    setPlain (P::LatheWidth, 137.26);
    editor.copyStateToClipboard();
    const auto text = clipboard.contents;

    EXPECT_TRUE (text.startsWith ("<VMRGravoraREF "));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_FALSE (text.contains ("<?xml"));
    EXPECT_TRUE (text.contains ("LatheWidth=\"137.3\"")); // display precision
    EXPECT_EQ (text, editor.getStateText());
}

// Copy, change, paste: every parameter comes back at the precision its text shows.
TEST_F (StateTextTest, CopyAndPasteRoundTripAtDisplayPrecision)
{
    setPlain (P::LatheWidth, 137.26);
    setPlain (P::InputTrim, -6.0);
    editor.copyStateToClipboard();
    auto expected = allValues();
    // The text held 137.3, so the paste cannot bring back 137.26. The other parameters are
    // expected unchanged to within 1e-9.
    expected[P::LatheWidth] = 137.3;
    const auto strings = processor.controller.getManager().currentStrings;

    // Moves both parameters away from the copied values, so a paste that did nothing would fail
    // below. The 0 for LatheWidth is also what the undo must return to.
    processor.setParameterValue (P::LatheWidth, 0.0f);
    processor.setParameterValue (P::InputTrim, 0.0f);
    editor.pasteStateFromClipboard();

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (value ((int) i), expected[i], 1e-9) << parameter ((int) i).getName();

    EXPECT_EQ (processor.controller.getManager().currentStrings, strings);

    // The paste is one undo step.
    processor.controller.undo();
    EXPECT_DOUBLE_EQ (value (P::LatheWidth), 0.0);
}

TEST_F (StateTextTest, PastedTextsThatAreRefusedOrClamped)
{
    // The padding alone fills the limit, so with the element around it the text is too long
    // although it is well formed.
    const juce::String big (juce::String::repeatedString ("x", StateText::maxBytes));
    struct Case
    {
        const char* name;
        juce::String text;
        double width, trim, gain; // expected afterwards
    };
    // One value that is not finite refuses the whole text: in the nan case the valid LatheWidth of
    // 50 is not applied either, and the width stays 100. A finite value outside its range is
    // clamped instead, 5000 to 200 and -99 to -24. The rows that expect 100, 0, 0 are the refused
    // ones, since those are the values set before each paste.
    const Case cases[] {
        { "not xml", "LatheWidth=\"50\"", 100.0, 0.0, 0.0 },
        { "wrong root", "<VMRGravora LatheWidth=\"50\"/>", 100.0, 0.0, 0.0 },
        { "root in other case", "<vmrgravoraref LatheWidth=\"50\"/>", 100.0, 0.0, 0.0 },
        { "too long", "<VMRGravoraREF LatheWidth=\"50\" pad=\"" + big + "\"/>", 100.0, 0.0, 0.0 },
        { "nan", "<VMRGravoraREF _Partial_=\"1\" LatheWidth=\"50\" InputTrim=\"nan\"/>", 100.0, 0.0, 0.0 },
        { "infinite", "<VMRGravoraREF _Partial_=\"1\" LatheWidth=\"inf\"/>", 100.0, 0.0, 0.0 },
        { "partial with two", "<VMRGravoraREF _Partial_=\"1\" LatheWidth=\"50\" InputTrim=\"-3\"/>", 50.0, -3.0, 0.0 },
        { "out of range", "<VMRGravoraREF _Partial_=\"1\" LatheWidth=\"5000\" InputTrim=\"-99\"/>", 200.0, -24.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        // Some cases change these values, so each one starts from the same three.
        setPlain (P::LatheGain, 0.0);
        setPlain (P::LatheWidth, 100.0);
        setPlain (P::InputTrim, 0.0);
        const auto before = allValues();

        editor.pasteStateText (c.text);

        EXPECT_DOUBLE_EQ (value (P::LatheWidth), c.width) << c.name;
        EXPECT_DOUBLE_EQ (value (P::InputTrim), c.trim) << c.name;
        EXPECT_DOUBLE_EQ (value (P::LatheGain), c.gain) << c.name;

        int changed = 0;
        for (size_t i = 0; i < before.size(); ++i)
            changed += value ((int) i) != before[i] ? 1 : 0;

        EXPECT_LE (changed, 2) << c.name; // a partial text touches only what it names
    }
}

TEST_F (StateTextTest, APresetNameCreatesThePresetOnceWhenItIsFreeAndWellFormed)
{
    auto& controller = processor.controller;
    // The blanks around the name are on purpose: the preset must be stored as "Hot Cut", and
    // looking it up as "hot cut" must find it too.
    const auto text = "<VMRGravoraREF _preset_name=\" Hot Cut \" _Partial_=\"1\" LatheGain=\"4\"/>";

    editor.pasteStateText (text);
    ASSERT_TRUE (controller.presetNameExists ("hot cut"));
    const int slot = controller.getManager().currentSlot;
    EXPECT_TRUE (controller.getManager().isUserSlot (slot));
    EXPECT_EQ (controller.getManager().slots[(size_t) slot].name, "Hot Cut");
    // The new preset holds the pasted gain, so the values were applied before or while the slot
    // was stored.
    EXPECT_DOUBLE_EQ (controller.getManager().slots[(size_t) slot].values[P::LatheGain], 4.0);

    // Again: the values apply, no second preset.
    setPlain (P::LatheGain, 0.0);
    // The gain was set to 0 just above, so a return to 4 shows that the values apply although the
    // name is taken.
    editor.pasteStateText (text);
    EXPECT_DOUBLE_EQ (value (P::LatheGain), 4.0);
    int named = 0;
    // Counts over every slot and ignores case, so a second preset that differed in case alone
    // would be found as well.
    for (const auto& s : controller.getManager().slots)
        named += s.name.equalsIgnoreCase ("Hot Cut") ? 1 : 0;
    EXPECT_EQ (named, 1);

    // A name outside the preset-name rules creates nothing.
    editor.pasteStateText ("<VMRGravoraREF _preset_name=\"a/b&lt;x\" _Partial_=\"1\" LatheGain=\"2\"/>");
    // The XML parser turns &lt; into <, so the name tested is a/b<x. A refused name does not
    // refuse the text: the gain still becomes 2.
    EXPECT_DOUBLE_EQ (value (P::LatheGain), 2.0);
    EXPECT_FALSE (controller.presetNameExists ("a/b<x"));
}

// The share dialog's code, named, pasted back: the state returns and the preset is made.
TEST_F (StateTextTest, AShareCodePastedBackRestoresTheStateAndCreatesItsPreset)
{
    setPlain (P::LatheWidth, 137.26);
    setPlain (P::InputTrim, -6.0);
    auto expected = allValues();
    expected[P::LatheWidth] = 137.3;
    // The name has brackets, signs and a comma, and must come through the code unchanged for the
    // lookup below to find it.
    const auto code = ShareCode::applyPresetName (editor.getStateText(), "Warm (45) -2,+1");

    processor.setParameterValue (P::LatheWidth, 0.0f);
    processor.setParameterValue (P::InputTrim, 0.0f);
    editor.pasteStateText (code);

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (value ((int) i), expected[i], 1e-9) << parameter ((int) i).getName();
    EXPECT_TRUE (processor.controller.presetNameExists ("Warm (45) -2,+1"));
    // The name serves to make the preset and must not stay behind among the string states.
    EXPECT_EQ (processor.controller.getManager().currentStrings.count ("_preset_name"), 0u);
}

// The desktop's clipboard, on the display the tests run on.
TEST_F (StateTextTest, SystemClipboardRoundTrip)
{
    editor.clipboard = &platform::Clipboard::system();
    setPlain (P::LatheWidth, 42.0);
    editor.copyStateToClipboard();
    // Read through JUCE rather than through the editor's clipboard object, so the text is shown to
    // have reached the desktop.
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), editor.getStateText());

    processor.setParameterValue (P::LatheWidth, 0.0f);
    editor.pasteStateFromClipboard();
    EXPECT_DOUBLE_EQ (value (P::LatheWidth), 42.0);
}

// Pasted texts and share codes: a valid state mutated and spliced with hostile fragments
// never crashes, holds a bounded amount of memory, and what it applies is finite and
// in range.
TEST_F (StateTextTest, MutatedPastesStayWithinTheLimits)
{
    // A full state, the same with a preset name, and a partial text; i % 3 takes them in turn, so
    // each is mutated more than 600 times.
    const juce::String valid[] { editor.getStateText(),
                                 ShareCode::applyPresetName (editor.getStateText(), "Shared"),
                                 "<VMRGravoraREF _Partial_=\"1\" LatheWidth=\"50\" InputTrim=\"-3\"/>" };
    // A fixed seed makes every run try the same texts, so a failure can be repeated.
    juce::Random random (5100);
    for (int i = 0; i < 2000; ++i)
    {
        const auto text = hostilexml::mutate (valid[i % 3], random, (size_t) StateText::maxBytes);
        // Made after the mutation, so building the text does not count towards the 8 MiB limit;
        // what is measured is the reading.
        testsupport::RealtimeGuard guard;
        const auto pasted = StateText::read (processor.controller, text);
        ASSERT_LT (guard.stop().peakBytes, 8 * 1024 * 1024) << text;
        // Refusing a damaged text is a valid outcome. The checks below are for texts that were
        // accepted.
        if (! pasted)
            continue;
        for (int p = 0; p < processor.controller.getManager().size(); ++p)
        {
            const auto& param = parameter (p);
            // Looks at the state that read() returns, with one value for each parameter, and not
            // at the parameters themselves. The isfinite check gives a clear rule for infinities
            // and NaN beside the range.
            const auto v = pasted->state.values[(size_t) p];
            ASSERT_TRUE (std::isfinite (v) && v >= param.getMinimum() && v <= param.getMaximum()) << text;
        }
    }
}

TEST_F (StateTextTest, HostilePastesChangeNothing)
{
    // Taken once for the whole test: no paste below may change a value, so the same snapshot
    // serves for each of them.
    const auto before = allValues();
    for (const auto& text : { hostilexml::entityInAttribute (60000), hostilexml::entityInContent (60000),
                              hostilexml::ampersandFlood (60000), hostilexml::deepNesting (60000) })
    {
        // Gives the generated text the product's root element, so that it is not turned away for a
        // wrong root before its content matters.
        editor.pasteStateText (text.replace ("<r", "<VMRGravoraREF").replace ("</r>", "</VMRGravoraREF>"));
        EXPECT_EQ (allValues(), before);
    }

    // The desktop clipboard hands over its bytes unchecked (String::fromUTF8): a stray
    // lead byte hid the quote after it from JUCE's parser.
    const char stray[] = "<VMRGravoraREF _Partial_=\"1\" LatheWidth=\"\xe2\" InputTrim=\"-3\"/>";
    // The length leaves out the terminating zero. The byte e2 announces a sequence of three bytes,
    // so a decoder that trusts it takes the closing quote and the space after it as part of the
    // character.
    editor.pasteStateText (juce::String::fromUTF8 (stray, (int) sizeof (stray) - 1));
    EXPECT_EQ (allValues(), before);
}
