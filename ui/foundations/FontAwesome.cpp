/*
 * Keeps one icon typeface behind a raw pointer and a lock, and builds fonts and centred glyphs
 * from it. Callers receive counted references, so a face they hold survives the release.
 */
#include "ui/foundations/FontAwesome.h"

#include "BinaryData.h"
#include "framework/core/LiveProcessorRegistry.h"
#include "ui/foundations/EmbeddedFonts.h"

namespace
{
juce::CriticalSection faceLock;
// One counted reference held by hand, so that nothing releases it at unload.
juce::Typeface* face = nullptr;
} // namespace

juce::Typeface::Ptr getFontAwesomeTypeface()
{
    const juce::ScopedLock lock (faceLock);

    if (face == nullptr)
    {
        auto made = juce::Typeface::createSystemTypefaceFor (BinaryData::FontAwesome_otf, (size_t) BinaryData::FontAwesome_otfSize);
        face = made.get();
        // The local pointer drops its reference at the end of this block; without this extra one
        // the face would be freed while still stored. If creation failed, face stays null and the
        // next call tries again.
        if (face != nullptr)
            face->incReferenceCount();
        LiveProcessorRegistry::setTypefaceStoreRelease (&releaseEmbeddedTypefaces);
    }

    return face;
}

void releaseFontAwesomeTypeface()
{
    const juce::ScopedLock lock (faceLock);

    if (face != nullptr)
        std::exchange (face, nullptr)->decReferenceCount();
}

juce::Font makeFontAwesomeFont (float height)
{
    auto typeface = getFontAwesomeTypeface();
    juce::Font font = typeface != nullptr ? juce::Font (typeface) : juce::Font();
    font.setHeight (height);
    return font;
}

void drawFontAwesomeGlyph (juce::Graphics& g, int codePoint, float height, juce::Rectangle<float> area)
{
    g.setFont (makeFontAwesomeFont (height));
    g.drawText (juce::String::charToString ((juce::juce_wchar) codePoint), area, juce::Justification::centred, false);
}
