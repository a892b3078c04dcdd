/*
 * Tracks the mouse over registered areas and drives a tip window. Each timer tick packs focus,
 * position and click and wheel counts into a MouseState for track(), which updates hovered, shown,
 * dwell and hiddenTicks and calls showTipForRegion() when a tip is due. hovered and shown are
 * indexes into regions, with -1 for none. start() has to be called first, as it creates the
 * desktop window and the timer.
 */
#include "framework/editor/DynamicHelpOverlay.h"

#include "ui/foundations/EmbeddedFonts.h"

DynamicHelpOverlay::DynamicHelpOverlay (std::unique_ptr<HelpTables> helpTables) : tables (std::move (helpTables))
{
    setInterceptsMouseClicks (false, false);
    tip.owner = this;
}

DynamicHelpOverlay::~DynamicHelpOverlay()
{
    stopTimer();
}

void DynamicHelpOverlay::start()
{
    tip.setVisible (false);
    tip.addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks
                      | juce::ComponentPeer::windowIgnoresKeyPresses);
    tip.setAlwaysOnTop (true);
    startTimer (100);
}

void DynamicHelpOverlay::addHelpRegion (juce::Rectangle<int> area, const juce::String& helpKey, int placement)
{
    regions.add ({ area, helpKey, placement });
}

void DynamicHelpOverlay::resized()
{
    // An 800 pixel wide overlay allows 333, a 1000 pixel one is held at 360.
    tip.maximumWidth = juce::jmin ((int) (getWidth() / 2.4), 360);
    repaint();
    hovered = -1;
    shown = -1;
}

void DynamicHelpOverlay::setScale (float newScale)
{
    if (newScale != scale)
    {
        scale = newScale;
        resized();
        repaint();
    }

    overlayLookAndFeel.scale = newScale;
    tip.scale = newScale;
    const auto font = makeRegularFont (std::floor (14.0f * newScale + 0.5f));
    // setFont() covers only text added later, so the text already in the box needs the second
    // call.
    tip.textBox.setFont (font);
    tip.textBox.applyFontToAllText (font);
    tip.repaint();
}

void DynamicHelpOverlay::hideTip()
{
    tip.setVisible (false);
}

void DynamicHelpOverlay::placeTipWindow()
{
    const int margin = tip.windowMargin();
    tip.setBounds (localAreaToGlobal (tip.layoutTip().expanded (margin)));
}

int DynamicHelpOverlay::regionAt (juce::Point<int> position) const
{
    for (int i = 0; i < regions.size(); ++i)
        if (regions.getReference (i).area.contains (position))
            return i;

    return -1;
}

void DynamicHelpOverlay::timerCallback()
{
    auto& desktop = juce::Desktop::getInstance();
    auto* peer = getPeer();
    MouseState mouse;
    mouse.windowFocused = peer != nullptr && peer->isFocused();
    mouse.position = getLocalPoint (nullptr, desktop.getMainMouseSource().getScreenPosition().roundToInt());
    mouse.clickCount = desktop.getMouseButtonClickCounter();
    mouse.wheelCount = desktop.getMouseWheelMoveCounter();
    mouse.buttonDown = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
    track (mouse);
}

// A new region shows its tip after it held the mouse for more than five looks, at once
// when the mouse comes straight from a shown tip or within two looks of hiding one.
void DynamicHelpOverlay::track (const MouseState& mouse)
{
    if (! mouse.windowFocused)
    {
        hideTip();
        hovered = shown = -1;
        dwell = 0;
        return;
    }

    const bool clicked = mouse.clickCount > lastClickCount || mouse.wheelCount > lastWheelCount;
    lastClickCount = mouse.clickCount;
    lastWheelCount = mouse.wheelCount;

    // Done on every focused look, so the tip follows when the editor window moves under a still
    // mouse.
    if (tip.isOnDesktop())
        placeTipWindow();

    // shown stays set after this, so the tip does not come back while the mouse stays on the same
    // region.
    if (clicked)
        hideTip();

    if (mouse.position != lastMouse)
    {
        lastMouse = mouse.position;
        const int index = regionAt (mouse.position);

        if (index != hovered)
        {
            if (index < 0 || mouse.buttonDown)
            {
                hideTip();
                hovered = shown = -1;
                tip.screenShift = {};
            }
            else
            {
                hovered = index;

                if (shown == -1)
                    dwell = 0;
                else
                {
                    shown = index;
                    showTipForRegion();
                }
            }
        }
    }

    if (hovered == -1 || hovered == shown || tip.isVisible())
    {
        if (! tip.isVisible())
            ++hiddenTicks;
    }
    else if (dwell > 5 || hiddenTicks <= 2)
    {
        dwell = 0;
        hiddenTicks = 0;
        shown = hovered;
        showTipForRegion();
    }
    else
    {
        // With more than two hidden looks counted, a new region raises dwell from 0 to 6 in six
        // looks and shows its tip on the seventh, about 0.6 seconds after the first.
        ++dwell;
    }
}

void DynamicHelpOverlay::showTipForRegion()
{
    // hovered may lie past the end once the regions were cleared; the empty key then leaves the
    // tip as it is.
    const auto key = juce::isPositiveAndBelow (hovered, regions.size()) ? regions.getReference (hovered).helpKey
                                                                         : juce::String();

    if (key.isEmpty())
        return;

    const auto text = tables != nullptr ? tables->lookup (key) : HelpTables::Text();
    const auto& region = regions.getReference (hovered);
    tip.placement = region.placement;
    tip.area = region.area;
    tip.title = text.title;

    auto& box = tip.textBox;
    box.setText (text.description, false);
    // The width has to be set first, because the text wraps to it and getTextHeight() then gives
    // the height needed. At maximumWidth 360 and scale 1 the box is 342 wide; the 18 are the two
    // paddings layoutTip() adds back.
    box.setSize ((int) ((tip.maximumWidth - 18 + 0.5f) * scale), (int) (scale * 200.5f));
    box.setSize (box.getWidth(), box.getTextHeight() + 2);
    box.setScrollbarsShown (false);

    placeTipWindow();
    // This title makes the tip fully transparent, yet its window still counts as visible, so
    // tracking runs as for other tips.
    tip.setAlpha (text.title == "*BLIND*" ? 0.0f : 1.0f);
    tip.setVisible (true);
    box.setVisible (true);
    tip.repaint();
}
