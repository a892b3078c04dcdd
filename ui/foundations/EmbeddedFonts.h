#pragma once

#include <juce_graphics/juce_graphics.h>

// The process-wide store of the ten embedded Open Sans faces, built on first use and
// released with the last processor of the process.
//
// Faces: 0 Light, 1 Light Italic, 2 Regular, 3 Italic, 4 SemiBold, 5 SemiBold Italic,
// 6 Bold, 7 Bold Italic, 8 Extrabold, 9 Extrabold Italic.
class EmbeddedFonts
{
public:
    static constexpr int numFaces = 10;
    enum Face { light, lightItalic, regular, italic, semiBold, semiBoldItalic, bold, boldItalic, extrabold, extraboldItalic };

    // The store, built on first use. Null while this thread is building it. The pointer
    // stays valid while a processor lives; code that may outlive that copies a face
    // with getFace.
    static EmbeddedFonts* getInstance();

    // Frees the store; faces copied earlier stay usable. Called with the last processor.
    static void deleteInstance();

    // A counted reference to one face, taken under the store's lock (the store is built
    // when needed); null while the store is being built on this thread.
    static juce::Typeface::Ptr getFace (int index);

    juce::Typeface::Ptr faces[numFaces];

private:
    EmbeddedFonts() = default;
    void build();

    JUCE_DECLARE_NON_COPYABLE (EmbeddedFonts)
};

// Fonts on the Regular, SemiBold and Bold faces with the given height (limited to
// 0.1 .. 10000 by the font). When no face can be had they fall back to the default face.
juce::Font makeRegularFont (float height);
juce::Font makeSemiBoldFont (float height);
juce::Font makeBoldFont (float height);

// The typeface the look-and-feels give every font: the embedded Regular face, whatever
// the font asks for, or the library's default face for it when the store is unavailable.
juce::Typeface::Ptr regularTypefaceFor (const juce::Font& requested);

// Releases the process-wide typefaces of the user interface: the store and the
// FontAwesome face. Installed in the live-processor registry on first use.
void releaseEmbeddedTypefaces();
