/*
 * Paints a rounded rectangle's shadow from a stored alpha image, blurring only on a miss. draw
 * gets its entry from find, which matches on box, corner, radius and offset, or else renders and
 * appends a new one.
 */
#include "ui/lookandfeel/RoundedShadowCache.h"

void RoundedShadowCache::draw (juce::Graphics& g, const juce::DropShadow& shadow, juce::Rectangle<float> box, float corner)
{
    const auto& entry = find (shadow, box, corner);
    if (! entry.image.isValid())
        return;
    // Colour is no part of the key: the image holds only alpha, which this colour fills.
    g.setColour (shadow.colour);
    g.drawImageAt (entry.image, entry.area.getX(), entry.area.getY(), true);
}

const RoundedShadowCache::Entry& RoundedShadowCache::find (const juce::DropShadow& shadow, juce::Rectangle<float> box, float corner)
{
    for (const auto& entry : entries)
        if (entry.box == box && entry.corner == corner && entry.radius == shadow.radius && entry.offset == shadow.offset)
            return entry;

    juce::Path shape;
    shape.addRoundedRectangle (box, corner);
    // The area drawForPath blurs when nothing clips it; the blur spreads into all of it.
    const auto area = (shape.getBounds().getSmallestIntegerContainer() + shadow.offset).expanded (shadow.radius + 1);
    juce::Image image;
    // A smaller area leaves the image null; that entry is stored too, and draw skips it.
    if (area.getWidth() > 2 && area.getHeight() > 2)
    {
        image = juce::Image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics blurred (image);
        blurred.setOrigin (-area.getPosition());
        juce::DropShadow (juce::Colours::white, shadow.radius, shadow.offset).drawForPath (blurred, shape);
    }

    // Erasing or appending can move the entries, so a returned reference holds only until the next
    // miss.
    if (entries.size() == capacity)
        entries.erase (entries.begin());
    entries.push_back ({ box, corner, shadow.radius, shadow.offset, area, image });
    return entries.back();
}
