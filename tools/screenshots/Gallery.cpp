#include "Gallery.h"

std::vector<GalleryEntry>& Gallery::store()
{
    static std::vector<GalleryEntry> entries;
    return entries;
}

void Gallery::add (GalleryEntry entry)
{
    store().push_back (std::move (entry));
}

const std::vector<GalleryEntry>& Gallery::entries()
{
    return store();
}

namespace gallery
{
juce::Image draw (int designWidth, int designHeight, float scale, const std::function<void (juce::Graphics&)>& paint,
                  juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) designWidth * scale)),
                       juce::jmax (1, juce::roundToInt ((float) designHeight * scale)), true);
    juce::Graphics g (image);
    g.fillAll (background);
    paint (g);
    return image;
}

juce::Image snapshot (juce::Component& component, juce::Colour background)
{
    return draw (component.getWidth(), component.getHeight(), 1.0f,
                 [&component] (juce::Graphics& g) { component.paintEntireComponent (g, true); }, background);
}
} // namespace gallery
