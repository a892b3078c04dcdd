/*
 * Paints the callout from state that the progress bar holds: its section indices, section
 * rectangles and lengths. calloutFor turns the hit section into two text columns, and paint
 * converts its start and length from seconds to pixels to place the box and its pointer. Nothing
 * is cached here, so the bar has to ask for a repaint after each lookup.
 */
#include "product/widgets/PlayheadProgressBarTooltipOverlay.h"

#include <optional>

#include "product/processor/MarkerTime.h"
#include "product/widgets/PlayheadProgressBar.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/Palettes.h"

namespace
{
struct Callout
{
    // Two columns with matching line breaks, so that each value stands beside its label.
    juce::String labels, values;
    float start = 0.0f, length = 0.0f;
};

// The section the bar found, or nothing. An index left over from before the sections
// were rebuilt reads as an empty section at 0 rather than past the array.
std::optional<Callout> calloutFor (const PlayheadProgressBar& bar)
{
    const bool isMarker = bar.markerSectionIndex >= 0;
    const auto index = isMarker ? bar.markerSectionIndex : bar.contentSectionIndex;

    if (index < 0)
        return std::nullopt;

    const auto section = isMarker ? bar.markerSections[index] : bar.contentSections[index];
    // A marker's duration comes from the double field; its rectangle holds the length narrowed to
    // float.
    const auto duration = isMarker ? bar.markerSectionLength : (double) section.getWidth();

    Callout callout;
    callout.start = section.getX();
    callout.length = section.getWidth();
    callout.labels = juce::String (isMarker ? "Marker Section\n" : "Content Section\n") + "Start: \n" + "End: \n"
                     + "Duration: \n";
    // Sections are numbered from 1 for the reader, while the index counts from 0.
    callout.values = juce::String (index + 1) + "\n" + formatMarkerTime (callout.start) + "\n"
                     + formatMarkerTime ((double) callout.start + (double) callout.length) + "\n"
                     + formatMarkerTime (duration) + "\n";
    return callout;
}
} // namespace

PlayheadProgressBarTooltipOverlay::PlayheadProgressBarTooltipOverlay()
{
    setInterceptsMouseClicks (false, false);
}

void PlayheadProgressBarTooltipOverlay::paint (juce::Graphics& g)
{
    if (bar == nullptr)
        return;

    const auto callout = calloutFor (*bar);

    if (! callout)
        return;

    const auto r = [this] (float n) { return (int) (n * scale + 0.5f); };
    const auto pixelsPerSecond = bar->totalLength > 0.0 ? (float) bar->getWidth() / (float) bar->totalLength : 0.0f;
    // The section's middle in the bar's pixels: with 2 pixels per second, a start of 100 and a
    // length of 50 give 250.
    const auto centre = callout->start * pixelsPerSecond + 0.5f * callout->length * pixelsPerSecond;
    const auto boxWidth = (float) r (168);
    const auto boxHeight = 72.0f * scale;
    // Centres the box on the pointer's tip, 10 design pixels right of the section's middle. At
    // scale 1 a middle of 250 gives 260 - 84 = 176.
    const auto raw = (float) r (10) + centre - 0.5f * boxWidth;
    const auto boxX = raw < 0.0f ? 0.0f : juce::jmin ((float) getWidth() - boxWidth, raw);

    g.setColour (MainPalette[0]);
    g.fillRoundedRectangle (boxX, 0.0f, boxWidth, boxHeight, 3.0f * scale);

    // The pointer's base lies 3 design pixels inside the box, so no gap shows between the two
    // shapes.
    const auto baseY = boxHeight - (float) r (3);
    juce::Path pointer;
    pointer.addTriangle (juce::jmax (boxX + (float) r (5), centre + (float) r (6)), baseY,
                         juce::jmin (boxX + boxWidth - (float) r (5), centre + (float) r (14)), baseY,
                         centre + (float) r (10), (float) r (78));
    g.fillPath (pointer);

    g.setFont (makeBoldFont ((float) r (16)));
    const auto textX = (int) (boxX + (float) r (8));
    const auto textWidth = (int) (boxWidth - (float) r (16));
    g.setColour (MainPalette[6]);
    g.drawMultiLineText (callout->labels, textX, r (16), textWidth, juce::Justification::left);
    g.setColour (juce::Colours::black);
    g.drawMultiLineText (callout->values, textX, r (16), textWidth, juce::Justification::right);
}
