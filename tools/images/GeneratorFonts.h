#pragma once

#include <juce_graphics/juce_graphics.h>

// The Open Sans faces the pictures' lettering uses, read from the font copies of the build.
class GeneratorFonts
{
public:
    explicit GeneratorFonts (const juce::File& folder);

    // Empty when every face loaded, else which one is missing.
    const juce::String& getError() const { return error; }

    juce::Font light (float height) const { return make (lightFace, height); }
    juce::Font regular (float height) const { return make (regularFace, height); }
    juce::Font semiBold (float height) const { return make (semiBoldFace, height); }
    juce::Font bold (float height) const { return make (boldFace, height); }
    juce::Font extraBold (float height) const { return make (extraBoldFace, height); }

private:
    juce::Typeface::Ptr load (const juce::File& folder, const char* fileName);
    static juce::Font make (const juce::Typeface::Ptr& face, float height);

    juce::String error;
    juce::Typeface::Ptr lightFace, regularFace, semiBoldFace, boldFace, extraBoldFace;
};

// Lettering as an outline starting at the origin on its baseline, with extra space between
// the letters in units of the height.
juce::Path createTextPath (const juce::Font& font, const juce::String& text, float tracking);
