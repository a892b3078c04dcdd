/*
 * Sizes, places and paints one help tip beside an area given in the owner's coordinates.
 * layoutTip() derives the size from the text box, which the caller must size first, then settles
 * the side and passes the rectangle through fitOnScreen(). The side chosen is written back to
 * placement and the correction to screenShift, which paint() reads to keep the pointer aimed at
 * the area. A new area therefore needs its placement set again.
 */
#include "framework/editor/DynamicHelpTip.h"

#include "ui/foundations/EmbeddedFonts.h"

DynamicHelpTip::DynamicHelpTip()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    textBox.setLookAndFeel (&lookAndFeel);
    textBox.setMultiLine (true, true);
    textBox.setReadOnly (true);
    textBox.setScrollbarsShown (false);
    textBox.setCaretVisible (false);
    textBox.setInterceptsMouseClicks (false, false);
    textBox.setIndents (0, 0);
    addAndMakeVisible (textBox);
}

DynamicHelpTip::~DynamicHelpTip()
{
    textBox.setLookAndFeel (nullptr);
}

juce::Rectangle<int> DynamicHelpTip::placeBeside (int side, int width, int height) const
{
    // For an area of 40 by 20 at (100, 100), a 200 by 80 tip and a gap of 14, below gives (20,
    // 134) and above (20, 7). belowMiddle gives (20, 124), as it measures from the centre and not
    // from the bottom edge.
    const auto cx = area.getX() + area.getWidth() / 2, cy = area.getY() + area.getHeight() / 2;
    const int gap = r (14);

    switch (side)
    {
        case HelpRegion::below: return { cx - width / 2, area.getBottom() + gap, width, height };
        case HelpRegion::left: return { area.getX() - width - gap, cy - height / 2, width, height };
        case HelpRegion::above: return { cx - width / 2, area.getY() - height - gap + 1, width, height };
        case HelpRegion::right: return { area.getRight() + gap, cy - height / 2, width, height };
        case HelpRegion::belowMiddle: return { cx - width / 2, cy + gap, width, height };
        default: return { 0, 0, width, height };
    }
}

// Away from the editor's middle: the window holding the owner, in the owner's
// coordinates (a host or Standalone window frame moves it off the origin).
int DynamicHelpTip::automaticPlacement() const
{
    auto* top = owner != nullptr ? owner->getTopLevelComponent() : nullptr;

    if (top == nullptr)
        return HelpRegion::below;

    const auto bounds = owner->getLocalArea (top, top->getLocalBounds());
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    // The area's left edge decides, not its centre. In a window 1000 wide at the origin, an edge
    // at 500 puts the tip above or below, one at 900 to the right and one at 50 to the left.
    if (area.getX() >= x + (int) (0.18 * w) && area.getX() <= x + (int) (0.82 * w))
        return area.getY() >= y + h / 2 ? HelpRegion::below : HelpRegion::above;

    return area.getX() >= x + w / 2 ? HelpRegion::right : HelpRegion::left;
}

// Flips to the other side where the tip leaves every display, and otherwise shifts it
// back onto the display it overlaps; the shift keeps the pointer on the area.
juce::Rectangle<int> DynamicHelpTip::fitOnScreen (juce::Rectangle<int> bounds, int width, int height)
{
    screenShift = {};

    if (owner == nullptr || placement == HelpRegion::belowMiddle || ! juce::isPositiveAndBelow (placement, 4))
        return bounds;

    juce::RectangleList<int> screens;
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;

    for (const auto& display : displays)
        screens.addWithoutMerging (display.totalArea);

    const auto toScreen = [this] (juce::Rectangle<int> b) { return owner->localAreaToGlobal (b); };
    auto onScreen = toScreen (bounds);

    // The displays count as one surface here, so a tip lying across two adjoining ones stays where
    // it is.
    if (screens.isEmpty() || screens.containsRectangle (onScreen))
        return bounds;

    int dx = 0, dy = 0;
    bool fitsH = false, fitsV = false;

    for (const auto& display : displays)
    {
        const auto d = display.totalArea;
        fitsV = fitsV || (onScreen.getY() >= d.getY() && onScreen.getBottom() <= d.getBottom());
        fitsH = fitsH || (onScreen.getX() >= d.getX() && onScreen.getRight() <= d.getRight());

        if (! d.intersects (onScreen))
            continue;

        // On a display reaching from 0 to 1080, a bottom edge at 1100 gives -20 and a top edge at
        // -15 gives 15. A later overlapping display replaces the values of an earlier one.
        dy = onScreen.getY() < d.getY() ? d.getY() - onScreen.getY()
           : onScreen.getBottom() > d.getBottom() ? d.getBottom() - onScreen.getBottom() : 0;
        dx = onScreen.getX() < d.getX() ? d.getX() - onScreen.getX()
           : onScreen.getRight() > d.getRight() ? d.getRight() - onScreen.getRight() : 0;
    }

    screenShift = { dx, dy };

    if (! fitsH)
    {
        // A tip at the side could cover its area if pushed sideways, so it changes sides and drops
        // the horizontal shift; one above or below can slide by dx instead.
        if (placement == HelpRegion::left || placement == HelpRegion::right)
        {
            placement = placement == HelpRegion::left ? HelpRegion::right : HelpRegion::left;
            bounds = placeBeside (placement, width, height).translated (0, dy);
            screenShift.x = 0;
        }
        else
        {
            bounds = bounds.translated (dx, 0);
        }
    }

    if (! fitsV)
    {
        if (placement == HelpRegion::below || placement == HelpRegion::above)
        {
            placement = placement == HelpRegion::below ? HelpRegion::above : HelpRegion::below;
            bounds = placeBeside (placement, width, height).translated (dx, 0);
            screenShift.y = 0;
        }
        else if (fitsH)
        {
            // A side tip that also failed fitsH already received dy with its flip, so it must not
            // be moved a second time.
            bounds = bounds.translated (dx, dy);
        }
    }

    return bounds;
}

juce::Rectangle<int> DynamicHelpTip::layoutTip()
{
    const int pad = r (9);
    // The lower limit wins: a maximumWidth of 150 still gives r (180).
    const int width = juce::jmax (r (180), juce::jmin (r ((float) maximumWidth), textBox.getWidth() + 2 * pad));
    const int titleHeight = r (20);
    const int height = textBox.getHeight() + titleHeight + 3 * pad;
    // Counted from the window's corner, which lies outside the rectangle returned here, hence the
    // extra r (14). If r() leaves the numbers unchanged, the text starts at 52, ten below the
    // title row that paint() draws from 22 to 42.
    textBox.setTopLeftPosition (pad + r (14), titleHeight + r (18) + r (14));

    if (placement == HelpRegion::automatic)
        placement = automaticPlacement();

    return fitOnScreen (placeBeside (placement, width, height), width, height);
}

void DynamicHelpTip::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int k = r (8) / 2;
    const int dx = screenShift.x, dy = screenShift.y;
    juce::Path path;
    path.addRoundedRectangle (14.0f, 14.0f, (float) juce::jmax (0, w - 28), (float) juce::jmax (0, h - 28), (float) r (4));

    const auto target = owner != nullptr ? owner->localPointToGlobal (area.getCentre()) : area.getCentre();
    const auto self = getScreenBounds();
    const auto centre = self.getCentre();

    // The pointer's edge follows from where the window really is, not from placement, so a flipped
    // tip needs no case of its own.
    if (target.x >= self.getX() && target.x < self.getRight())
    {
        const bool top = target.y < centre.y;
        const float edge = top ? 14.0f : (float) (h - 14), apex = top ? 0.0f : (float) h;
        // Undoes the shift: a tip moved 80 to the left has dx -80, so the pointer sits 80 right of
        // the middle, still in line with the area.
        const float x = (float) (w / 2 - dx);
        path.addTriangle (x - (float) k, edge, x + (float) k, edge, x, apex);
    }
    else
    {
        const bool leftSide = target.x < centre.x;
        const float edge = leftSide ? 14.0f : (float) (w - 14), apex = leftSide ? 0.0f : (float) w;
        const float y = (float) (h / 2 - dy);
        path.addTriangle (edge, y - (float) k, edge, y + (float) k, apex, y);
    }

    const float s = scale;
    // At scale 1 these are -1, 1 and 2, at scale 2 they are -2, 2 and 4. The translucent copies
    // overlap into a soft shadow, and the white fill has to follow them so that just their rims
    // show.
    const float a = std::floor (0.5f - s), b = std::floor (s + 0.5f), c = std::floor (2.0f * s + 0.5f);
    g.setColour (juce::Colour (0x30000000));

    for (const auto offset : { juce::Point<float> (0, a), { a, 0 }, { b, 0 } })
        g.fillPath (path, juce::AffineTransform::translation (offset));

    g.setColour (juce::Colour (0x15000000));

    for (const auto offset : { juce::Point<float> (0, b), { b, b }, { c, c } })
        g.fillPath (path, juce::AffineTransform::translation (offset));

    g.setColour (juce::Colour (0xffffffff));
    g.fillPath (path);

    g.setColour (juce::Colour (0xff000000));
    g.setFont (makeBoldFont ((float) r (16)));
    g.drawText (title, r (24), r (22), w - 2 * r (23), r (20), juce::Justification::centredLeft, true);
}
