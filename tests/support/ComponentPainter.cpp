/*
 * Draws on a software image and compares or saves the result. paintComponent hands the component's
 * own paint call to paintInto, which fills the background before drawing. expectPixels reads
 * single pixels back and leaves the comparison to coloursClose; its expectations are non-fatal, so
 * one run reports each probe that misses.
 */
#include "support/ComponentPainter.h"

#include <gtest/gtest.h>

namespace testsupport
{
juce::Image paintInto (int width, int height, const std::function<void (juce::Graphics&)>& draw, juce::Colour background)
{
    // A component not yet sized is 0 by 0; it still gets a 1 by 1 image, so there is a valid one
    // to draw on.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (image);
    g.fillAll (background);
    draw (g);
    return image;
}

juce::Image paintComponent (juce::Component& component, juce::Colour background)
{
    return paintInto (component.getWidth(), component.getHeight(),
                      [&component] (juce::Graphics& g) { component.paintEntireComponent (g, true); },
                      background);
}

bool coloursClose (juce::Colour a, juce::Colour b, int tolerance)
{
    // Channels are bytes widened to int, so 3 - 5 is -2 and abs gives 2 without wrapping round.
    auto near = [tolerance] (int x, int y) { return std::abs (x - y) <= tolerance; };
    return near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen())
        && near (a.getBlue(), b.getBlue()) && near (a.getAlpha(), b.getAlpha());
}

void expectPixels (const juce::Image& image, std::initializer_list<PixelProbe> probes)
{
    for (const auto& probe : probes)
    {
        auto actual = image.getPixelAt (probe.x, probe.y);
        EXPECT_TRUE (coloursClose (actual, probe.expected, probe.tolerance))
            << "pixel (" << probe.x << ", " << probe.y << ") is " << actual.toDisplayString (true)
            << ", expected " << probe.expected.toDisplayString (true);
    }
}

void saveImage (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // FileOutputStream writes at the end of an existing file, so an old picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace testsupport
