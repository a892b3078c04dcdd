/*
 * Copies and pastes part of the plugin state through the clipboard as one line of XML, and handles
 * the product's context menu items. Each parameter belongs to one of two subsets, decided by its
 * index. Copying writes the names and value texts of one subset; pasting parses the clipboard,
 * keeps the attributes of the chosen subset and hands the rest of the work to pasteStateText.
 * Names link the two directions, so renaming a parameter stops older copies from matching it.
 */
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"

#include "framework/editor/StateText.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// The two pitch ids must stay consecutive, because the handler subtracts pitchLines to get the
// parameter value.
enum MenuId : int
{
    copyProcessors = 9000,
    copyLathe = 9001,
    pasteProcessors = 8000,
    pasteLathe = 8001,
    pitchLines = 100001,
    pitchDistance = 100002
};

bool inSubset (int index, ParameterSubset subset)
{
    // The processors are the unbroken index range from ProcessorActive to InputTrim, both
    // included; all other indexes count as lathe. A parameter inserted inside that range joins the
    // processors.
    const bool processor = index >= ProductParameters::ProcessorActive && index <= ProductParameters::InputTrim;
    return subset == ParameterSubset::processors ? processor : ! processor;
}

juce::String singleLine (const juce::XmlElement& element)
{
    return element.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
}
} // namespace

void VmrGravoraVeAudioProcessorEditor::addSpecialMenus (juce::PopupMenu& menu)
{
    juce::PopupMenu copy, paste;
    copy.addItem (copyProcessors, "Copy Processors State");
    copy.addItem (copyLathe, "Copy Lathe State");
    paste.addItem (pasteProcessors, "Paste Processors State");
    paste.addItem (pasteLathe, "Paste Lathe State");
    menu.addSubMenu ("Copy Special", copy);
    menu.addSubMenu ("Paste Special", paste);
    menu.addSeparator();
}

// The product's items come before the shell's.
void VmrGravoraVeAudioProcessorEditor::showContextMenu (const juce::MouseEvent& event, juce::PopupMenu& menu)
{
    // Works on a copy, so the caller's menu does not gain these items.
    juce::PopupMenu shown (menu);
    addSpecialMenus (shown);
    VeltmoorEditor::showContextMenu (event, shown);
}

void VmrGravoraVeAudioProcessorEditor::handleMenuResult (int menuId)
{
    VeltmoorEditor::handleMenuResult (menuId);
    switch (menuId)
    {
        case copyProcessors: clipboard->copyText (copySubsetText (ParameterSubset::processors)); break;
        case copyLathe: clipboard->copyText (copySubsetText (ParameterSubset::lathe)); break;
        case pasteProcessors:
        case pasteLathe:
        {
            const auto subset = menuId == pasteProcessors ? ParameterSubset::processors : ParameterSubset::lathe;
            const auto text = filterSubsetText (clipboard->getText(), subset, product.controller.getManager());
            // The text is empty when the clipboard could not be parsed, and then nothing is
            // pasted.
            if (text.isNotEmpty())
                pasteStateText (text);
            break;
        }
        case pitchLines:
        // 100001 gives 0 and 100002 gives 1.
        case pitchDistance: setParameterPlain (ProductParameters::LatheMeterPitchType, menuId - pitchLines); break;
        default: break;
    }
}

juce::String VmrGravoraVeAudioProcessorEditor::copySubsetText (ParameterSubset subset)
{
    juce::XmlElement element (StateText::rootTag (product.controller.getManager().product));
    element.setAttribute ("_Partial_", 1);
    for (int j = 0; j < ProductParameters::count; ++j)
        if (inSubset (j, subset))
            element.setAttribute (parameterAt (j).getName(), parameterAt (j).getValueText());
    return singleLine (element);
}

juce::String VmrGravoraVeAudioProcessorEditor::filterSubsetText (const juce::String& pasted, ParameterSubset subset,
                                                                  ParamManager& manager)
{
    const auto parsed = StateText::parse (pasted);
    if (parsed == nullptr)
        return {};

    juce::XmlElement filtered (parsed->getTagName());
    for (int a = 0; a < parsed->getNumAttributes(); ++a)
    {
        const auto name = parsed->getAttributeName (a);
        // The smaller count keeps the index valid for the manager and within the product's own
        // parameters, which are the ones inSubset can sort.
        for (int j = 0; j < juce::jmin (manager.size(), (int) ProductParameters::count); ++j)
            if (manager.getParameter (j).getName() == name)
            {
                if (inSubset (j, subset))
                    filtered.setAttribute (name, parsed->getAttributeValue (a));
                // The name is settled at its first match, whether or not it was kept. Names that
                // match no parameter are dropped.
                break;
            }
    }
    // Set again after the loop, which copies only parameter names and so loses the mark of the
    // pasted text.
    filtered.setAttribute ("_Partial_", 1);
    return singleLine (filtered);
}
