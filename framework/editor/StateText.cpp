/*
 * Turns the live plug-in state into one XML element and back. Writing takes the root name from
 * rootTag and lets the controller fill the element. Reading parses the text, compares its root,
 * tests the values it names and only then lays them over a copy of the live state, so a refused
 * text yields no half-filled result. The caller receives that state and applies it; read itself
 * only returns it.
 */
#include "framework/editor/StateText.h"

#include <cmath>

#include "framework/core/ExternalXml.h"

namespace StateText
{
namespace
{
// The text of the attribute a parameter is stored under (its name, else its short
// name); false when the element has neither.
bool attributeFor (const Parameter& parameter, const juce::XmlElement& root, juce::String& text)
{
    for (const auto& key : { parameter.getName(), parameter.hasShortName() ? parameter.getShortName() : juce::String() })
    {
        // A missing short name arrives as an empty key and is skipped.
        if (key.isNotEmpty() && root.hasAttribute (key))
        {
            text = root.getStringAttribute (key);
            return true;
        }
    }

    return false;
}

bool everyNamedValueReadable (const ParamManager& manager, const juce::XmlElement& root)
{
    for (int i = 0; i < manager.size(); ++i)
    {
        const auto& parameter = manager.getParameter (i);
        juce::String text;
        double value = 0.0;

        // The isfinite test matters because a NaN would come through the jlimit in read unchanged.
        if (attributeFor (parameter, root, text) && ! (parameter.textToValue (text, value) && std::isfinite (value)))
            return false;
    }

    return true;
}

// The live values and defaults, so what the text leaves out stays as it is.
PresetState liveState (const ParamManager& manager)
{
    // Takes no lock itself; read holds the parameter lock around the call.
    PresetState state (manager.size());

    for (int i = 0; i < manager.size(); ++i)
    {
        const auto& parameter = manager.getParameter (i);
        state.values[(size_t) i] = parameter.getValue();
        state.defaults[(size_t) i] = parameter.getDefaultValue();
    }

    state.name = manager.currentState().name;
    return state;
}
} // namespace

juce::String rootTag (const ProductInfo& product)
{
    // An XML element name cannot hold a space, so "My Synth" becomes MySynth.
    return product.productName.removeCharacters (" ");
}

namespace
{
juce::String commandKeyName()
{
   #if JUCE_MAC
    return "Cmd";
   #else
    return "Ctrl";
   #endif
}
} // namespace

juce::String copyMenuText()
{
    return "Copy State (" + commandKeyName() + "+C)";
}

juce::String pasteMenuText()
{
    return "Paste State (" + commandKeyName() + "+V)";
}

juce::String write (ParamController& controller)
{
    juce::XmlElement root (rootTag (controller.getManager().product));
    controller.writeStateXml (root);
    return root.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    return ExternalXml::parse (text, { maxBytes }).root;
}

std::optional<Pasted> read (ParamController& controller, const juce::String& text)
{
    // Parsed before the lock is taken, so a long text does not hold up threads that wait for it.
    const auto root = parse (text);
    const juce::ScopedLock lock (controller.getLock());
    const auto& manager = controller.getManager();

    // The null test stands first because the others dereference root.
    if (root == nullptr || root->getTagName() != rootTag (manager.product) || ! everyNamedValueReadable (manager, *root))
        return std::nullopt;

    Pasted pasted { liveState (manager), root->getStringAttribute ("_preset_name").trim() };
    auto& state = pasted.state;
    manager.readPresetXml (state, *root);

    for (int i = 0; i < manager.size(); ++i)
    {
        const auto& parameter = manager.getParameter (i);
        // With a range of 0 to 10, a pasted 12 ends as 10.
        state.values[(size_t) i] = juce::jlimit (parameter.getMinimum(), parameter.getMaximum(), state.values[(size_t) i]);
    }

    // A full state keeps the current texts of the keys it does not carry.
    if (! state.partial)
        for (const auto& key : manager.registeredKeys)
            if (! root->hasAttribute (key))
                state.stringStates[key] = manager.getStringState (key);

    return pasted;
}
} // namespace StateText
