/*
 * Checks how plug-in state travels as XML text through the clipboard, as a full state or as one of
 * two parameter subsets. Menu results drive a real editor: 9000 and 9001 copy a subset, 8000 and
 * 8001 paste the matching one. A fake clipboard links the steps, so what one action writes is what
 * the next one reads. Other tests call the subset filter or the full paste directly, with edited,
 * malformed or mutated text.
 */
#include "ProductEditorFixture.h"
#include "framework/editor/StateText.h"
#include "product/processor/ProductParameters.h"
#include "support/FakeClipboard.h"
#include "support/HostileXml.h"
#include "support/RealtimeGuard.h"

namespace
{
using P = ProductParameters::Index;

class PartialStateTest : public ProductEditorFixture
{
protected:
    void SetUp() override
    {
        // The editor has to exist before it can be pointed at the fake clipboard, and both must
        // happen before a test sends a menu result.
        editor = makeEditor();
        editor->clipboard = &clipboard;
    }

    // Null when the clipboard text is no well-formed XML, so check the result before using it.
    std::unique_ptr<juce::XmlElement> clipboardXml() { return juce::parseXML (clipboard.contents); }

    // Declared before the editor, which keeps a pointer to it: members are destroyed in reverse
    // order, so the clipboard outlives the editor.
    testsupport::FakeClipboard clipboard;
    std::unique_ptr<CountingEditor> editor;
};
} // namespace

TEST_F (PartialStateTest, CopySpecialWritesOneLineWithExactlyTheSubset)
{
    // Each row pairs a copy command with the number of parameters in its subset. A parameter added
    // to or taken from a subset changes these counts.
    const std::pair<int, int> rows[] = { { 9000, 11 }, { 9001, 37 } };
    for (auto [id, count] : rows)
    {
        editor->handleMenuResult (id);
        EXPECT_FALSE (clipboard.contents.containsChar ('\n'));
        EXPECT_FALSE (clipboard.contents.startsWith ("<?xml"));
        auto xml = clipboardXml();
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "VMRGravoraREF");
        // The marker attribute comes on top of the parameters: 11 give 12 attributes, 37 give 38.
        ASSERT_EQ (xml->getNumAttributes(), count + 1) << id;
        EXPECT_EQ (xml->getAttributeName (0), "_Partial_");
        EXPECT_EQ (xml->getAttributeValue (0), "1");
        // One name from each subset shows that neither copy carries the other's parameters.
        EXPECT_EQ (xml->hasAttribute ("EllipticalHPFreq"), id == 9000);
        EXPECT_EQ (xml->hasAttribute ("LatheGain"), id == 9001);
    }
}

TEST_F (PartialStateTest, LatheStateTravelsToAnotherInstanceWithoutTouchingItsProcessors)
{
    setParameter (P::LatheGain, 6.0);
    setParameter (P::DiscSpeedRPM, 1);
    setParameter (P::Quality, 1);
    // Not a lathe parameter: if the copy took it along, the other instance's value would change
    // below.
    setParameter (P::HPFreq, 40.0);
    editor->handleMenuResult (9001);

    CommandRecordingProcessor other;
    CountingEditor otherEditor (other);
    otherEditor.clipboard = &clipboard;
    // Read before the paste, as the values that must survive it.
    const auto hp = other.controller.getManager().getParameter (P::HPFreq).getValue();
    const auto quality = other.controller.getManager().getParameter (P::Quality).getValue();
    otherEditor.handleMenuResult (8001);

    EXPECT_NEAR (other.controller.getManager().getParameter (P::LatheGain).getValue(), 6.0, 1e-6);
    EXPECT_EQ (other.controller.getManager().getParameter (P::DiscSpeedRPM).getValue(), 1);
    EXPECT_EQ (other.controller.getManager().getParameter (P::Quality).getValue(), quality); // presets never set it
    EXPECT_EQ (other.controller.getManager().getParameter (P::HPFreq).getValue(), hp);

    // The same text through the processors' paste sets nothing.
    setParameter (P::LatheGain, 0.0);
    // The clipboard still holds a gain of 6 while the parameter is now 0, so a paste that ignored
    // its subset would show as 6.
    editor->handleMenuResult (8000);
    EXPECT_EQ (processor.controller.getManager().getParameter (P::LatheGain).getValue(), 0.0);
}

TEST_F (PartialStateTest, PasteSpecialKeepsOnlyExactNamesOfTheSubset)
{
    auto& manager = processor.controller.getManager();
    // XML names are case-sensitive, so the first two attributes are distinct. Only InputTrim
    // passes: inputtrim differs in case, LatheGain belongs to the other subset and Foo is unknown.
    // The marker is written as 1 although the input says 0.
    const auto filtered = VmrGravoraVeAudioProcessorEditor::filterSubsetText (
        "<VMRGravoraREF inputtrim=\"3 dB\" InputTrim=\"2 dB\" LatheGain=\"1 dB\" Foo=\"x\" _Partial_=\"0\"/>",
        ParameterSubset::processors, manager);
    auto xml = juce::parseXML (filtered);
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getAttributeName (0), "InputTrim");
    EXPECT_EQ (xml->getAttributeName (1), "_Partial_");
    EXPECT_EQ (xml->getAttributeValue (1), "1");
}

TEST_F (PartialStateTest, JunkClipboardIsIgnored)
{
    setParameter (P::LatheGain, 3.0);
    // The last text is well-formed and names a real parameter, so only its root tag can keep the
    // gain from going from 3 to 9.
    for (const char* junk : { "", "not xml at all", "<unclosed", "<?xml version=\"1.0\"?>", "<Other LatheGain=\"9 dB\"/>" })
    {
        clipboard.contents = junk;
        editor->handleMenuResult (8001);
        EXPECT_NEAR (processor.controller.getManager().getParameter (P::LatheGain).getValue(), 3.0, 1e-6) << junk;
    }
}

TEST_F (PartialStateTest, AFullPasteIsCheckedBeforeItIsApplied)
{
    setParameter (P::LatheGain, 3.0);
    juce::XmlElement state ("VMRGravoraREF");
    processor.controller.writeStateXml (state);
    const auto valid = state.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

    // Parses the valid state anew for each row, so that apart from the gain every row starts from
    // the same text.
    auto withGain = [&] (const juce::String& gain) {
        auto copy = juce::parseXML (valid);
        copy->setAttribute ("LatheGain", gain);
        copy->deleteAllChildElementsWithTagName ("logical");
        return copy->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    };
    struct Row
    {
        juce::String text;
        double expected;
    };
    // The order matters, because a refused row expects the value the row before it left: "nan"
    // keeps 1, and the last two keep the maximum that 1000 was clamped to. The spaces of the last
    // row are harmless as XML, but they push the text past maxBytes.
    const Row rows[] = {
        { withGain ("1"), 1.0 },
        { withGain ("nan"), 1.0 },     // refused
        { withGain ("1000"), processor.controller.getManager().getParameter (P::LatheGain).getMaximum() }, // clamped
        { withGain ("2").replace ("<VMRGravoraREF", "<Other"), processor.controller.getManager().getParameter (P::LatheGain).getMaximum() },
        { withGain ("2") + juce::String::repeatedString (" ", StateText::maxBytes), processor.controller.getManager().getParameter (P::LatheGain).getMaximum() },
    };
    for (auto& row : rows)
    {
        editor->pasteStateText (row.text);
        // The message is cut to 60 characters because one row is longer than maxBytes.
        EXPECT_NEAR (processor.controller.getManager().getParameter (P::LatheGain).getValue(), row.expected, 1e-6) << row.text.substring (0, 60);
    }
}

TEST_F (PartialStateTest, ASharedPresetNameCreatesOnePresetAndNoStringState)
{
    juce::XmlElement state ("VMRGravoraREF");
    processor.controller.writeStateXml (state);
    state.setAttribute ("_preset_name", "Shared Cut");
    const auto text = state.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

    editor->pasteStateText (text);
    // The second paste meets a preset that already has the name and must not add another.
    editor->pasteStateText (text);
    EXPECT_TRUE (processor.controller.getStringState ("_preset_name").isEmpty());
    EXPECT_TRUE (processor.controller.presetNameExists ("Shared Cut"));
    // presetNameExists would be true for two presets as well, so the copies are counted.
    int copies = 0;
    for (int slot = 0; slot < 40; ++slot)
        copies += processor.controller.getPresetName (slot) == "Shared Cut" ? 1 : 0;
    EXPECT_EQ (copies, 1);
}

// Paste Special reads the clipboard through the same reader: mutated and hostile texts
// never crash, hold a bounded amount of memory, and yield a partial text or nothing.
TEST_F (PartialStateTest, MutatedPasteSpecialTextsStayWithinTheLimits)
{
    editor->handleMenuResult (9001);
    // The seeds are a partial lathe text, a full state and a text with an entity in an attribute;
    // i % 3 takes them in turn.
    const juce::String valid[] { clipboard.contents, editor->getStateText(), hostilexml::entityInAttribute (60000) };
    auto& manager = processor.controller.getManager();
    // A fixed seed gives the same mutations on every run, so a failure can be repeated.
    juce::Random random (5101);
    for (int i = 0; i < 2000; ++i)
    {
        const auto text = hostilexml::mutate (valid[i % 3], random, (size_t) StateText::maxBytes);
        // Starts after the mutation, so the peak of 8 MiB applies to the filter alone.
        testsupport::RealtimeGuard guard;
        const auto filtered = VmrGravoraVeAudioProcessorEditor::filterSubsetText (text, ParameterSubset::lathe, manager);
        ASSERT_LT (guard.stop().peakBytes, 8 * 1024 * 1024) << text;
        ASSERT_TRUE (filtered.isEmpty() || filtered.contains ("_Partial_=\"1\"")) << text;
    }
}
