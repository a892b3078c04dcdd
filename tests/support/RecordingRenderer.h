#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

namespace testsupport
{
// A software renderer that also records what was drawn, so tests can check the exact
// geometry, colours and fonts of a painter instead of guessing from pixels.
class RecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    enum class Kind { fillRect, fillPath, glyph, image, line };

    struct Operation
    {
        Kind kind;
        juce::Rectangle<float> bounds; // in the image's coordinates
        juce::Path path;               // fillPath only, transformed
        juce::FillType fill;           // the fill in force, opacity applied
        juce::Font font;               // the font in force
        int glyph = 0;
        juce::Point<float> glyphOrigin;

        bool isColour (juce::Colour c) const { return fill.isColour() && fill.colour == c; }
    };

    explicit RecordingRenderer (const juce::Image& image);

    void setFill (const juce::FillType& fillType) override;
    void setOpacity (float newOpacity) override;
    void setOrigin (juce::Point<int> origin) override;
    void saveState() override;
    void restoreState() override;
    void fillRect (const juce::Rectangle<int>& r, bool replace) override;
    void fillRect (const juce::Rectangle<float>& r) override;
    void fillRectList (const juce::RectangleList<float>& list) override; // each recorded as a fillRect
    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override;
    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override;
    void drawLine (const juce::Line<float>& line) override;

    std::vector<Operation> operations;

    // The operations of one kind, in drawing order.
    std::vector<Operation> ofKind (Kind kind) const;

private:
    void record (Kind kind, juce::Rectangle<float> bounds, const juce::Path& path = {});

    juce::FillType currentFill;
    juce::Point<int> origin;
    std::vector<std::pair<juce::FillType, juce::Point<int>>> savedStates;
};

// Runs draw on a recording renderer over an image of the given size.
struct Recording
{
    Recording (int width, int height);

    juce::Image image;
    RecordingRenderer renderer;
    juce::Graphics g;
};
} // namespace testsupport
