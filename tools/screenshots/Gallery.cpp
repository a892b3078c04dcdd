/*
 * Keeps the registered entries and composes their pictures off screen. GalleryRegistration objects
 * fill the one list behind add and entries, and the main program walks it. snapshot paints through
 * draw, and onScreen takes the editor's picture from snapshot.
 */
#include "Gallery.h"

std::vector<GalleryEntry>& Gallery::store()
{
    // Built at first use: registrations run during static initialisation, whose order across
    // source files is not fixed.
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
    // At least one pixel each way, even where a size rounds to zero.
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

juce::Image onScreen (juce::Component& editor, std::initializer_list<juce::Component*> windows)
{
    auto area = editor.getScreenBounds();

    for (auto* window : windows)
        area = area.getUnion (window->getScreenBounds());

    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (backdrop.darker (0.6f));
    // From screen to image coordinates: with the editor at x 100 and a menu at x 80, the editor is
    // drawn at 20.
    const auto at = [&area] (juce::Component& c) { return c.getScreenPosition() - area.getPosition(); };
    g.drawImageAt (snapshot (editor), at (editor).x, at (editor).y);

    for (auto* window : windows)
        g.drawImageAt (window->createComponentSnapshot (window->getLocalBounds(), true), at (*window).x, at (*window).y);

    return image;
}
} // namespace gallery
