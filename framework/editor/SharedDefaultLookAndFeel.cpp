#include "framework/editor/SharedDefaultLookAndFeel.h"

#include <algorithm>
#include <vector>

namespace
{
struct SharedState
{
    // Ordered by the last scale change; the last one's scale holds.
    std::vector<const SharedDefaultLookAndFeel*> holders;
    std::unique_ptr<LookAndFeelOverlay> lookAndFeel;
    juce::WeakReference<juce::LookAndFeel> previous;
};

SharedState& state()
{
    static SharedState shared;
    return shared;
}

// The fallback file chooser (no desktop one) takes the default look: its path box, file
// name box and file list get the overlays' dark text on their light fields, where the
// library's colours were light grey on light grey.
void readableFileChooser (juce::LookAndFeel& look)
{
    using Browser = juce::FileBrowserComponent;
    const auto field = look.findColour (juce::TextEditor::backgroundColourId);
    const auto text = look.findColour (juce::TextEditor::textColourId);
    for (const int id : { Browser::currentPathBoxBackgroundColourId, Browser::filenameBoxBackgroundColourId })
        look.setColour (id, field);
    for (const int id : std::initializer_list<int> { Browser::currentPathBoxTextColourId, Browser::currentPathBoxArrowColourId,
                                                     Browser::filenameBoxTextColourId,
                                                     juce::DirectoryContentsDisplayComponent::textColourId })
        look.setColour (id, text);
}
} // namespace

SharedDefaultLookAndFeel::SharedDefaultLookAndFeel()
{
    auto& s = state();

    if (s.holders.empty())
    {
        s.previous = &juce::LookAndFeel::getDefaultLookAndFeel();
        s.lookAndFeel = std::make_unique<LookAndFeelOverlay>();
        readableFileChooser (*s.lookAndFeel);
        juce::LookAndFeel::setDefaultLookAndFeel (s.lookAndFeel.get());
    }

    // Until it sets a scale, a new holder leaves the others' scale in place.
    s.holders.insert (s.holders.begin(), this);
}

SharedDefaultLookAndFeel::~SharedDefaultLookAndFeel()
{
    auto& s = state();
    s.holders.erase (std::find (s.holders.begin(), s.holders.end(), this));

    if (s.holders.empty())
    {
        // A previous default that was deleted meanwhile reads as null: the library's own.
        juce::LookAndFeel::setDefaultLookAndFeel (s.previous.get());
        s.lookAndFeel.reset();
        return;
    }

    s.lookAndFeel->scale = s.holders.back()->scale;
}

void SharedDefaultLookAndFeel::setScale (float newScale)
{
    auto& s = state();
    scale = newScale;
    s.holders.erase (std::find (s.holders.begin(), s.holders.end(), this));
    s.holders.push_back (this);
    s.lookAndFeel->scale = newScale;
}

juce::LookAndFeel* SharedDefaultLookAndFeel::current()
{
    return state().lookAndFeel.get();
}

int SharedDefaultLookAndFeel::holders()
{
    return (int) state().holders.size();
}
