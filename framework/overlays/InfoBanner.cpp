#include "framework/overlays/InfoBanner.h"

#include "ui/foundations/EmbeddedFonts.h"

namespace
{
constexpr juce::juce_wchar closeGlyph = 0xf00d;
// The right end of the banner that a click on the text never reaches, in pixels at every scale.
constexpr int closeZoneWidth = 34;
} // namespace

InfoBanner::InfoBanner (juce::Colour bannerColour, const juce::String& message, const juce::String& linkMessage,
                        int timeoutMilliseconds)
    : closeButton (juce::String::charToString (closeGlyph)), colour (bannerColour), link (linkMessage), text (message)
{
    closeButton.setLookAndFeel (&closeLookAndFeel);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);
    // Opaque only when it paints every pixel opaque; a translucent colour shows what lies below.
    setOpaque (colour.isOpaque());

    if (timeoutMilliseconds != 0)
        startTimer (timeoutMilliseconds);
}

juce::Colour InfoBanner::backgroundFor (juce::Colour c)
{
    const auto towardWhite = [] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - v) * 0.33333334f); };
    return juce::Colour (towardWhite (c.getRed()), towardWhite (c.getGreen()), towardWhite (c.getBlue()), c.getAlpha());
}

void InfoBanner::paint (juce::Graphics& g)
{
    g.fillAll (backgroundFor (colour));
    drawShadowedLabel (g, text, 6, 3, textWidth(), getHeight() - scaled (6.5f), textHeight(), false,
                       juce::Justification::centredLeft, true, juce::Colours::black);
}

int InfoBanner::textWidth() const
{
    return getWidth() - scaled (40.5f);
}

float InfoBanner::textHeight() const
{
    // A banner narrower than the toolbar row takes a smaller type rather than lose words.
    const float full = 15.5f * scale, smallest = 12.0f * scale;
    const float width = makeRegularFont (full).getStringWidthFloat (text);
    // Widths do not follow the height exactly: a small margin keeps the text whole.
    return width <= (float) textWidth() ? full : juce::jmax (smallest, 0.97f * full * (float) textWidth() / width);
}

void InfoBanner::resized()
{
    if (closeButton.getParentComponent() == this)
        closeButton.setBounds (getWidth() - scaled (20.5f) - scaled (3.5f), scaled (3.5f), scaled (20.5f),
                               getHeight() - scaled (6.5f));
}

void InfoBanner::setScale (float newScale)
{
    AbstractOverlay::setScale (newScale);
    closeLookAndFeel.scale = newScale;
    repaint();
}

void InfoBanner::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        timerCallback();
}

void InfoBanner::mouseUp (const juce::MouseEvent& event)
{
    if (event.getMouseDownX() >= getWidth() - closeZoneWidth)
        return;

    if (link.isNotEmpty())
        sendActionMessage (link);
    else
        timerCallback();
}

void InfoBanner::timerCallback()
{
    stopTimer();
    sendChangeMessage();
}
