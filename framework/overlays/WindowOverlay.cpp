/*
 * Gives panels shown in a dialog their size, shared layout values and painted frame. The design
 * size is stored unscaled and setScale recomputes the pixel size from it, so rounding does not
 * build up. A size change leads to resized(), which derives the margin that placeButtonPair reads,
 * so the base resized() has to run before buttons are placed.
 */
#include "framework/overlays/WindowOverlay.h"

WindowOverlay::WindowOverlay (const juce::String& titleText) : title (titleText)
{
}

void WindowOverlay::resized()
{
    margin = scaled (14.5f);
    // At scale 1 the margin is 14, which leaves a column of 420 - 2 * 14 = 392 pixels.
    contentWidth = scaled (420.5f) - 2 * margin;
    textX = margin;
    textY = 0;
}

void WindowOverlay::setScale (float newScale)
{
    AbstractOverlay::setScale (newScale);
    buttonLookAndFeel.scale = newScale;
    symbolLookAndFeel.scale = newScale;

    if (designWidth > 0.0f)
        setSize (scaled (designWidth), scaled (designHeight));
}

void WindowOverlay::setDesignSize (float width, float height)
{
    designWidth = width;
    designHeight = height;
    setSize (scaled (designWidth), scaled (designHeight));
}

void WindowOverlay::placeButtonPair (juce::Button& confirm, juce::Button& cancel, ButtonRow row)
{
    const bool wide = row == ButtonRow::wide;
    // In a 440 pixel panel at scale 1 a narrow confirm button runs from 440 - 14 - 105 = 321 to
    // 431, a wide one from 306 to 426.
    const int x = getWidth() - margin - scaled (wide ? 120.5f : 105.5f);
    const int y = wide ? getHeight() - scaled (13.5f) - scaled (25.5f) : getHeight() - margin - scaled (23.5f);

    confirm.setBounds (x, y, scaled (wide ? 120.5f : 110.5f), scaled (26.5f));
    cancel.setBounds (x - scaled (2.5f) - scaled (80.5f), y, scaled (80.5f), scaled (26.5f));
}

void WindowOverlay::paintWindowFrame (juce::Graphics& g, const juce::String&)
{
    const auto w = (float) getWidth();

    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRect (juce::Rectangle<float> (0.0f, -10.0f, w, (float) getHeight() + 10.0f));

    // At scale 1 the shadow starts at the left edge; scaled panels sit one pixel in
    // under the window border and get a fifth, fainter line.
    static constexpr juce::uint32 unscaledShadow[] = { 0x99000000, 0x55000000, 0x22000000, 0x11000000 };
    static constexpr juce::uint32 scaledShadow[] = { 0x99000000, 0x50000000, 0x20000000, 0x10000000, 0x09000000 };
    const bool unscaled = scale == 1.0f;
    const auto* shadow = unscaled ? unscaledShadow : scaledShadow;
    const int lines = unscaled ? 4 : 5;
    const float x0 = unscaled ? 0.0f : 1.0f;

    for (int i = 0; i < lines; ++i)
    {
        g.setColour (juce::Colour (shadow[i]));
        g.drawLine (x0, (float) i + 0.5f, w - 0.5f, (float) i + 0.5f);
    }

    // Drawn last, so this nearly opaque white line covers the darkest shadow row at the top.
    g.setColour (juce::Colour (0xeeffffff));
    g.drawLine (0.0f, 0.5f, w, 0.5f);
}
