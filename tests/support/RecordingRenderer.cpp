/*
 * Stores drawing calls as operations and then passes them on to JUCE's software renderer, so the
 * image is still painted. The state calls keep copies of the fill and origin in step with the
 * renderer's own, and record() stamps these on each operation. A state change that reached only
 * one side would give later operations the wrong colour or place.
 */
#include "support/RecordingRenderer.h"

namespace testsupport
{
RecordingRenderer::RecordingRenderer (const juce::Image& image)
    : juce::LowLevelGraphicsSoftwareRenderer (image)
{
}

void RecordingRenderer::setFill (const juce::FillType& fillType)
{
    currentFill = fillType;
    LowLevelGraphicsSoftwareRenderer::setFill (fillType);
}

void RecordingRenderer::setOpacity (float newOpacity)
{
    currentFill.setOpacity (newOpacity);
    LowLevelGraphicsSoftwareRenderer::setOpacity (newOpacity);
}

void RecordingRenderer::setOrigin (juce::Point<int> newOrigin)
{
    // Moves add up: (10, 5) and then (3, 0) leave the origin at (13, 5).
    origin += newOrigin;
    LowLevelGraphicsSoftwareRenderer::setOrigin (newOrigin);
}

void RecordingRenderer::saveState()
{
    savedStates.emplace_back (currentFill, origin);
    LowLevelGraphicsSoftwareRenderer::saveState();
}

void RecordingRenderer::restoreState()
{
    // back() on an empty vector is undefined, so an unmatched restore leaves the copies alone.
    if (! savedStates.empty())
    {
        std::tie (currentFill, origin) = savedStates.back();
        savedStates.pop_back();
    }
    LowLevelGraphicsSoftwareRenderer::restoreState();
}

void RecordingRenderer::record (Kind kind, juce::Rectangle<float> bounds, const juce::Path& path)
{
    // Callers pass coordinates relative to the origin: at origin (10, 20), a rectangle at (1, 2)
    // is stored at (11, 22).
    auto offset = origin.toFloat();
    Operation op { kind, bounds + offset, path, currentFill, getFont() };
    op.path.applyTransform (juce::AffineTransform::translation (offset));
    operations.push_back (std::move (op));
}

void RecordingRenderer::fillRect (const juce::Rectangle<int>& r, bool replace)
{
    record (Kind::fillRect, r.toFloat());
    LowLevelGraphicsSoftwareRenderer::fillRect (r, replace);
}

void RecordingRenderer::fillRect (const juce::Rectangle<float>& r)
{
    record (Kind::fillRect, r);
    LowLevelGraphicsSoftwareRenderer::fillRect (r);
}

void RecordingRenderer::fillRectList (const juce::RectangleList<float>& list)
{
    for (const auto& r : list)
        record (Kind::fillRect, r);
    LowLevelGraphicsSoftwareRenderer::fillRectList (list);
}

void RecordingRenderer::fillPath (const juce::Path& path, const juce::AffineTransform& t)
{
    juce::Path transformed (path);
    transformed.applyTransform (t);
    record (Kind::fillPath, transformed.getBounds(), transformed);
    // The untransformed path goes on, since the renderer applies t itself.
    LowLevelGraphicsSoftwareRenderer::fillPath (path, t);
}

void RecordingRenderer::drawImage (const juce::Image& image, const juce::AffineTransform& t)
{
    record (Kind::image, image.getBounds().toFloat().transformedBy (t));
    LowLevelGraphicsSoftwareRenderer::drawImage (image, t);
}

void RecordingRenderer::drawGlyph (int glyphNumber, const juce::AffineTransform& t)
{
    record (Kind::glyph, {});
    // record() has just appended this glyph's entry, so back() is the one to complete.
    operations.back().glyph = glyphNumber;
    operations.back().glyphOrigin = juce::Point<float> (t.getTranslationX(), t.getTranslationY()) + origin.toFloat();
    LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
}

void RecordingRenderer::drawLine (const juce::Line<float>& line)
{
    // The two ends become opposite corners, so the line's direction is lost and a horizontal line
    // has height 0.
    record (Kind::line, juce::Rectangle<float> (line.getStart(), line.getEnd()));
    LowLevelGraphicsSoftwareRenderer::drawLine (line);
}

std::vector<RecordingRenderer::Operation> RecordingRenderer::ofKind (Kind kind) const
{
    std::vector<Operation> result;
    for (const auto& op : operations)
        if (op.kind == kind)
            result.push_back (op);
    return result;
}

// Sizes below 1 become 1, since a JUCE image needs a positive size. Members are built in declared
// order, each from the one before.
Recording::Recording (int width, int height)
    : image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true),
      renderer (image),
      g (renderer)
{
}
} // namespace testsupport
