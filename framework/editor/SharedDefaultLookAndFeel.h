#pragma once

#include <memory>

#include "ui/LookAndFeelOverlay.h"

// The overlay look as the process-wide default look-and-feel, held by reference count:
// the first holder installs one process-owned instance, the last one restores the
// default that was there before. No editor's member ever becomes the default, so an
// editor that closes leaves the others' dialogs and alert windows intact.
// Message thread only.
class SharedDefaultLookAndFeel
{
public:
    SharedDefaultLookAndFeel();
    ~SharedDefaultLookAndFeel();

    // The installed default while any holder lives; null otherwise.
    static juce::LookAndFeel* current();
    static int holders();

private:
    JUCE_DECLARE_NON_COPYABLE (SharedDefaultLookAndFeel)
};
