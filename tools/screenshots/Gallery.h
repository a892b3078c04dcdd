#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// The named pictures of the screenshot gallery. Each entry renders itself at a UI scale
// (1.0, 1.25 or 1.5); gallery files register entries with static GalleryRegistration
// objects.
struct GalleryEntry
{
    juce::String name;
    std::function<juce::Image (float scale)> render;
};

class Gallery
{
public:
    static void add (GalleryEntry entry);
    static const std::vector<GalleryEntry>& entries();

private:
    static std::vector<GalleryEntry>& store();
};

struct GalleryRegistration
{
    GalleryRegistration (const juce::String& name, std::function<juce::Image (float scale)> render)
    {
        Gallery::add ({ name, std::move (render) });
    }
};

namespace gallery
{
// The gallery's backdrop behind controls: the editor's dark surface.
inline const juce::Colour backdrop { 0xff2a2a2a };

// An ARGB image of the given design size times scale (rounded), filled with background,
// on which draw paints with sizes already multiplied by scale.
juce::Image draw (int designWidth, int designHeight, float scale, const std::function<void (juce::Graphics&)>& paint,
                  juce::Colour background = backdrop);

// Paints a component, already laid out at its scaled size, with its children.
juce::Image snapshot (juce::Component& component, juce::Colour background = backdrop);

// The editor on the display with extra windows over it (menus, tips), composed as they
// stand on screen: the editor's picture first, each window at its place relative to it.
juce::Image onScreen (juce::Component& editor, std::initializer_list<juce::Component*> windows);
} // namespace gallery
