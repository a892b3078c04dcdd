#pragma once

#include <memory>

#include "ui/lookandfeel/LookAndFeelOverlay.h"

// The overlay look as the process-wide default look-and-feel, held by reference count:
// the first holder installs one process-owned instance, the last one restores the
// default that was there before. No editor's member ever becomes the default, so an
// editor that closes leaves the others' dialogs and alert windows intact.
// The default look takes the scale of the holder that set its scale last among those
// still open, so alert boxes grow with the editor the user scaled.
// Message thread only.
class SharedDefaultLookAndFeel
{
public:
    SharedDefaultLookAndFeel();
    ~SharedDefaultLookAndFeel();

    void setScale (float newScale);

    // The installed default while any holder lives; null otherwise.
    static juce::LookAndFeel* current();
    static int holders();

private:
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (SharedDefaultLookAndFeel)
};
