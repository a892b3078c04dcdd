#include "ui/displays/ThumbnailRulers.h"

#include <cmath>

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/displays/ThumbnailComponent.h"

namespace
{
const juce::Colour zeroLineColour { 0xff808080 };
const juce::Colour labelColour { 0xffd0d0d0 };
const juce::Colour secondLineColour { 0x19d0d0d0 };

// Labels thin out as seconds get narrower: every second from 70 px, every fifth from
// 35 px, every tenth from 7 px, else only whole minutes.
bool isLabelled (long second, double pixelsPerSecond)
{
    return pixelsPerSecond >= 70.0 || (pixelsPerSecond >= 35.0 && second % 5 == 0)
        || (pixelsPerSecond >= 7.0 && second % 10 == 0) || second % 60 == 0;
}
} // namespace

ThumbnailRulers::ThumbnailRulers (ThumbnailComponent& thumbnailToFollow)
    : thumbnail (thumbnailToFollow)
{
    setBufferedToImage (false);
}

void ThumbnailRulers::paint (juce::Graphics& g)
{
    const int bandHeight = getHeight() - bottomMargin;
    drawZeroLines (g, bandHeight);

    // In single precision, as the waveform's pixels.
    const double length = thumbnail.sourceLength();
    const float pixelsPerSecond = (float) (getWidth() - leftMargin)
                                / (float) ThumbnailComponent::visibleSpan (length, thumbnail.useZoom, zoom);
    if (! (length > 0.0) || ! (pixelsPerSecond > 0.0f) || ! std::isfinite (pixelsPerSecond))
        return;

    drawSeconds (g, bandHeight, pixelsPerSecond);
    drawRevolutions (g, bandHeight, pixelsPerSecond);
}

void ThumbnailRulers::drawZeroLines (juce::Graphics& g, int bandHeight)
{
    const juce::Rectangle<int> area (leftMargin, 0, getWidth() - leftMargin, bandHeight);
    g.setColour (zeroLineColour);
    for (const auto& band : ThumbnailComponent::bandsFor (thumbnail.thumbnail.getNumChannels(), thumbnail.channel, area, unipolar))
    {
        if (band.area.getHeight() <= 0)
            continue;
        const float y = (float) (band.area.getY() + band.area.getHeight() / 2) - 0.5f;
        g.fillRect (juce::Rectangle<float> ((float) leftMargin, y - 0.5f, (float) (getWidth() - leftMargin), 1.0f));
    }
}

float ThumbnailRulers::xOf (double time, double pixelsPerSecond) const
{
    // A time on the right edge itself, the source's end when it fills the view, belongs to
    // the last column: whether it lands there or one past it must not hang on rounding.
    const auto lastColumn = (long) (getWidth() - leftMargin - 1);
    auto column = (long) ((time - seriesStart - viewOffset) * pixelsPerSecond);
    if (column == lastColumn + 1)
        column = lastColumn;
    return (float) (column + leftMargin) + 0.5f;
}

void ThumbnailRulers::drawSeconds (juce::Graphics& g, int bandHeight, double pixelsPerSecond)
{
    const double windowStart = seriesStart + viewOffset;
    const double windowEnd = windowStart + (getWidth() - leftMargin) / pixelsPerSecond;
    const long first = (long) std::ceil (juce::jmax (0.0, seriesStart, windowStart - 1.0));
    const long last = (long) juce::jmin (seriesStart + thumbnail.sourceLength() + 0.5, windowEnd + 1.0);
    const int baseline = getHeight() - (int) (2.0f * scale + 0.5f);

    g.setFont (makeSemiBoldFont (15.0f * scale));
    for (long second = first; second <= last; ++second)
    {
        const float x = xOf ((double) second, pixelsPerSecond);
        if (! (x > 0.5f && x >= (float) leftMargin && x <= (float) getWidth()) || ! isLabelled (second, pixelsPerSecond))
            continue;

        g.setColour (secondLineColour);
        g.fillRect (juce::Rectangle<float> (x - 0.5f, 0.0f, 1.0f, (float) bandHeight));
        g.setColour (labelColour);
        // Centred on its line, but kept whole at the ruler's ends.
        const auto text = juce::String::formatted ("%02d:%02d", (int) (second / 60), (int) (second % 60));
        const auto width = g.getCurrentFont().getStringWidth (text);
        g.drawSingleLineText (text, juce::jlimit (0, juce::jmax (0, getWidth() - width), (int) x - width / 2), baseline);
    }
}

// Ticks closer than 4 px (scaled) would merge into a bar, so they are left out.
void ThumbnailRulers::drawRevolutions (juce::Graphics& g, int bandHeight, double pixelsPerSecond)
{
    if (! (secondsPerRevolution > 0.0) || secondsPerRevolution * pixelsPerSecond < 4.0 * scale)
        return;

    const double windowStart = seriesStart + viewOffset;
    const double windowEnd = juce::jmin (windowStart + (getWidth() - leftMargin) / pixelsPerSecond,
                                         seriesStart + thumbnail.sourceLength());
    g.setColour (zeroLineColour);
    for (long turn = (long) std::ceil (juce::jmax (seriesStart, windowStart) / secondsPerRevolution);
         turn * secondsPerRevolution <= windowEnd; ++turn)
    {
        const float x = xOf ((double) turn * secondsPerRevolution, pixelsPerSecond);
        if (x >= (float) leftMargin && x <= (float) getWidth())
            g.fillRect (juce::Rectangle<float> (x - 0.5f, (float) bandHeight, 1.0f, (float) tickLength));
    }
}
