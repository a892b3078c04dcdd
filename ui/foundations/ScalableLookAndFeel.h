#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/foundations/ClosedMenuRepaint.h"

namespace juce
{
// The base of every look-and-feel of the product: the library's look plus the UI scale
// that the owner writes when the editor is scaled. Operations read scale when they
// compute a size, so a new value takes effect at the next paint or layout.
class ScalableLookAndFeel : public LookAndFeel_V4
{
public:
    float scale = 1.0f;

    // A closing menu leaves no picture of itself behind (see ClosedMenuRepaint).
    void preparePopupMenuWindow (Component& menuWindow) override { ::ClosedMenuRepaint::watch (menuWindow); }
};
} // namespace juce
