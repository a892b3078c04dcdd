// Text pasted as a state (Paste State, Paste Special, a share code), read against the
// product's own parameters. A text that is taken is applied; after it the product's own
// state text reads back, and a share code keeps any name the dialog lets the user give.
#include "FuzzSupport.h"
#include "framework/core/PresetName.h"
#include "framework/editor/StateText.h"
#include "framework/overlays/ShareCode.h"
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
void pasteSpecial (const juce::String& text, ParamManager& manager)
{
    for (const auto subset : { ParameterSubset::processors, ParameterSubset::lathe })
    {
        const auto filtered = VmrGravoraVeAudioProcessorEditor::filterSubsetText (text, subset, manager);
        fuzzsupport::require (filtered.isEmpty() || StateText::parse (filtered) != nullptr,
                              "Paste Special's filtered text parses");
    }
}

void shareUnder (const juce::String& name, ParamController& controller)
{
    const auto code = StateText::write (controller);
    const auto named = ShareCode::applyPresetName (code, name);
    const auto read = StateText::read (controller, named);
    fuzzsupport::require (read.has_value() && read->presetName == name, "a share code carries its preset name");
    fuzzsupport::require (ShareCode::applyPresetName (named, {}) == code, "taking the name out gives the code back");
}
} // namespace

void fuzzsupport::prepareTarget() { processor(); }

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& controller = fuzzsupport::processor().controller;
    const auto text = fuzzsupport::clipboardText (data, size);

    if (const auto pasted = StateText::read (controller, text))
    {
        const juce::ScopedLock lock (controller.getLock());
        controller.getManager().applyState (pasted->state);
    }
    fuzzsupport::require (StateText::read (controller, StateText::write (controller)).has_value(),
                          "the product's own state text reads back");

    pasteSpecial (text, controller.getManager());
    shareUnder (PresetName::clean (text), controller);
    return 0;
}
