#include "framework/editor/SharedDefaultLookAndFeel.h"

namespace
{
struct SharedState
{
    int holders = 0;
    std::unique_ptr<LookAndFeelOverlay> lookAndFeel;
    juce::WeakReference<juce::LookAndFeel> previous;
};

SharedState& state()
{
    static SharedState shared;
    return shared;
}
} // namespace

SharedDefaultLookAndFeel::SharedDefaultLookAndFeel()
{
    auto& s = state();

    if (s.holders++ == 0)
    {
        s.previous = &juce::LookAndFeel::getDefaultLookAndFeel();
        s.lookAndFeel = std::make_unique<LookAndFeelOverlay>();
        juce::LookAndFeel::setDefaultLookAndFeel (s.lookAndFeel.get());
    }
}

SharedDefaultLookAndFeel::~SharedDefaultLookAndFeel()
{
    auto& s = state();

    if (--s.holders == 0)
    {
        // A previous default that was deleted meanwhile reads as null: the library's own.
        juce::LookAndFeel::setDefaultLookAndFeel (s.previous.get());
        s.lookAndFeel.reset();
    }
}

juce::LookAndFeel* SharedDefaultLookAndFeel::current()
{
    return state().lookAndFeel.get();
}

int SharedDefaultLookAndFeel::holders()
{
    return state().holders;
}
