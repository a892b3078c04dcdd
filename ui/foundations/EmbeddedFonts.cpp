/*
 * Builds the embedded typefaces once, under a lock, and hands out counted references or fonts made
 * from them. The first build also installs the release hook, which empties the store; a later
 * request then builds it anew. Font makers go through getFace, whose copy outlives the store.
 */
#include "ui/foundations/EmbeddedFonts.h"

#include <atomic>

#include "BinaryData.h"
#include "framework/core/LiveProcessorRegistry.h"
#include "ui/foundations/FontAwesome.h"

namespace
{
juce::CriticalSection storeLock;
std::atomic<EmbeddedFonts*> store { nullptr };
bool creating = false; // guarded by storeLock

struct FontData
{
    const char* data;
    int size;
};

// Indexed by EmbeddedFonts::Face, so the rows must keep the enum's order.
const FontData fontData[EmbeddedFonts::numFaces] = {
    { BinaryData::OpenSansLight_ttf, BinaryData::OpenSansLight_ttfSize },
    { BinaryData::OpenSansLightItalic_ttf, BinaryData::OpenSansLightItalic_ttfSize },
    { BinaryData::OpenSansRegular_ttf, BinaryData::OpenSansRegular_ttfSize },
    { BinaryData::OpenSansItalic_ttf, BinaryData::OpenSansItalic_ttfSize },
    { BinaryData::OpenSansSemiBold_ttf, BinaryData::OpenSansSemiBold_ttfSize },
    { BinaryData::OpenSansSemiBoldItalic_ttf, BinaryData::OpenSansSemiBoldItalic_ttfSize },
    { BinaryData::OpenSansBold_ttf, BinaryData::OpenSansBold_ttfSize },
    { BinaryData::OpenSansBoldItalic_ttf, BinaryData::OpenSansBoldItalic_ttfSize },
    { BinaryData::OpenSansExtrabold_ttf, BinaryData::OpenSansExtrabold_ttfSize },
    { BinaryData::OpenSansExtraboldItalic_ttf, BinaryData::OpenSansExtraboldItalic_ttfSize },
};

juce::Font makeFont (int face, float height)
{
    auto typeface = EmbeddedFonts::getFace (face);
    juce::Font font = typeface != nullptr ? juce::Font (typeface) : juce::Font();
    font.setHeight (height);
    font.setHorizontalScale (1.0f);
    return font;
}
} // namespace

EmbeddedFonts* EmbeddedFonts::getInstance()
{
    // Lock-free path once built: the acquire pairs with the release store below, so a thread that
    // sees the pointer also sees the filled faces.
    if (auto* existing = store.load (std::memory_order_acquire))
        return existing;

    const juce::ScopedLock lock (storeLock);

    // The lock is re-entrant, so a call made by this thread from within build gets past it. The
    // flag then stops a second build, and that call returns null.
    if (store.load() == nullptr && ! creating)
    {
        creating = true;
        std::unique_ptr<EmbeddedFonts> built (new EmbeddedFonts());
        built->build();
        store.store (built.release(), std::memory_order_release);
        creating = false;
        LiveProcessorRegistry::setTypefaceStoreRelease (&releaseEmbeddedTypefaces);
    }

    return store.load();
}

void EmbeddedFonts::build()
{
    // Heaviest weight first, upright before italic.
    for (int index : { 8, 9, 6, 7, 4, 5, 2, 3, 0, 1 })
        faces[index] = juce::Typeface::createSystemTypefaceFor (fontData[index].data, (size_t) fontData[index].size);
}

void EmbeddedFonts::deleteInstance()
{
    const juce::ScopedLock lock (storeLock);
    // Unpublished first, so that a later getInstance cannot pick up the dying store. The faces
    // then drop their references from last to first before the object itself is freed.
    std::unique_ptr<EmbeddedFonts> doomed (store.exchange (nullptr));

    if (doomed != nullptr)
        for (int index = numFaces; --index >= 0;)
            doomed->faces[index] = nullptr;
}

juce::Typeface::Ptr EmbeddedFonts::getFace (int index)
{
    // The assertion acts in debug builds only; the clamp below keeps a bad index inside the array,
    // so -1 gives face 0 and 12 gives face 9.
    jassert (index >= 0 && index < numFaces);
    // The lock keeps deleteInstance from freeing the store between the lookup and the copy.
    const juce::ScopedLock lock (storeLock);

    if (auto* fonts = getInstance())
        return fonts->faces[juce::jlimit (0, numFaces - 1, index)];

    return nullptr;
}

juce::Font makeRegularFont (float height) { return makeFont (EmbeddedFonts::regular, height); }
juce::Font makeSemiBoldFont (float height) { return makeFont (EmbeddedFonts::semiBold, height); }
juce::Font makeBoldFont (float height) { return makeFont (EmbeddedFonts::bold, height); }

juce::Typeface::Ptr regularTypefaceFor (const juce::Font& requested)
{
    if (auto face = EmbeddedFonts::getFace (EmbeddedFonts::regular))
        return face;
    return juce::Font::getDefaultTypefaceForFont (requested);
}

// Both calls do nothing when their typeface was never made, so either store may install this hook
// without the other existing.
void releaseEmbeddedTypefaces()
{
    EmbeddedFonts::deleteInstance();
    releaseFontAwesomeTypeface();
}
