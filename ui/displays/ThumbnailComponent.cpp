/*
 * Draws an audio thumbnail as one band per shown channel over a time span that starts at
 * startTime. paint takes the span from the source length and zoom, the bands from the channel
 * count, and the colours from the zone gradient or a plain vertical one. Change messages from the
 * thumbnail trigger repaints while its data arrive.
 */
#include "ui/displays/ThumbnailComponent.h"

#include <cmath>

#include "ui/displays/ZoneGradient.h"

ThumbnailComponent::ThumbnailComponent()
{
    formatManager.registerBasicFormats();
    thumbnail.addChangeListener (this);
    setBufferedToImage (true);
}

ThumbnailComponent::~ThumbnailComponent()
{
    thumbnail.removeChangeListener (this);
}

void ThumbnailComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &thumbnail)
        repaint();
}

void ThumbnailComponent::makeZoneGradient (const HeatMapZone& zone, float height, float total)
{
    if (::makeZoneGradient (zoneGradient, zone, height, total))
        repaint();
}

double ThumbnailComponent::sourceLength() const
{
    return shownLength > 0.0 ? shownLength : thumbnail.getTotalLength();
}

double ThumbnailComponent::visibleSpan (double length, bool zoomed, double zoom)
{
    // Without zoom the span is at least 10 seconds, so a 4 second source fills 40 % of the width.
    if (! zoomed)
        return juce::jmax (length, 10.0);
    // A zoom of 4 shows 15 of 60 seconds; zero, negative or non-finite zooms count as 1.
    return length / (zoom > 0.0 && std::isfinite (zoom) ? zoom : 1.0);
}

std::vector<ThumbnailComponent::Band> ThumbnailComponent::bandsFor (int numChannels, int channel,
                                                                   juce::Rectangle<int> area, bool halfWave)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    // Doubling the height for a half wave puts the centre line on the bottom edge, so only the
    // upper half shows.
    if (numChannels <= 1 || channel >= 0)
        return { { juce::jmax (0, channel), { x, y, w, halfWave ? 2 * h : h } } };

    if (numChannels == 2)
    {
        // A height of 100 gives bands of 45 at 0 and 55. The limit prevents negative heights in
        // small views.
        const int bandHeight = juce::jmax (h / 2, 5) - 5;
        return { { 0, { x, y, w, bandHeight } }, { 1, { x, y + h / 2 + 5, w, bandHeight } } };
    }

    if (numChannels == 3)
    {
        const int b = h / 3;
        return { { 0, { x, y, w, juce::jmax (b, 5) - 5 } },
                 { 1, { x, y + b + 5, w, juce::jmax (b, 5) - 5 } },
                 { 2, { x, y + 2 * b + 10, w, juce::jmax (b, 10) - 10 } } };
    }

    // More than three channels draw nothing unless one is selected.
    return {};
}

juce::ColourGradient ThumbnailComponent::fill() const
{
    if (zoneGradient.getNumColours() >= 2)
        return zoneGradient;
    return juce::ColourGradient::vertical (primaryColour, 0.0f, secondaryColour, (float) getHeight());
}

// Without data nothing is drawn; the thumbnail's change message repaints when data arrive.
void ThumbnailComponent::paint (juce::Graphics& g)
{
    const int numChannels = thumbnail.getNumChannels();
    if (numChannels == 0 || ! (thumbnail.getTotalLength() > 0.0))
        return;

    if (numChannels == 1 && channel < 0)
        channel = 0;

    const double span = visibleSpan (sourceLength(), useZoom, zoom);
    g.setGradientFill (fill());
    for (const auto& band : bandsFor (numChannels, channel, getLocalBounds(), halfWave))
        if (! band.area.isEmpty())
            thumbnail.drawChannel (g, band.area, startTime, startTime + span, band.channel, 1.0f);
}
