#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's own file chooser (not the desktop's), as tests find and answer it.
namespace testsupport
{
// The first component of Type at or below root that accept takes.
template <typename Type>
Type* findIn (juce::Component& root, const std::function<bool (Type&)>& accept = [] (Type&) { return true; })
{
    if (auto* match = dynamic_cast<Type*> (&root); match != nullptr && accept (*match))
        return match;
    for (auto* child : root.getChildren())
        if (auto* match = findIn<Type> (*child, accept))
            return match;
    return nullptr;
}

// The button at or below root that says text ("Save").
inline juce::TextButton* buttonNamed (juce::Component& root, const juce::String& text)
{
    return findIn<juce::TextButton> (root, [&text] (juce::TextButton& button) { return button.getButtonText() == text; });
}

// The chooser that has opened on the desktop, the message loop run until it has; null
// when none opens.
inline juce::FileChooserDialogBox* openChooser()
{
    for (int i = 0; i < 100; ++i)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        auto& desktop = juce::Desktop::getInstance();
        for (int c = 0; c < desktop.getNumComponents(); ++c)
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (c)))
                return box;
    }
    return nullptr;
}
} // namespace testsupport
