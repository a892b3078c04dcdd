/*
 * Loads five font faces from one folder on construction, and turns text set in a font into an
 * outline.
 */
#include "GeneratorFonts.h"

// The faces are loaded in the initialiser list and load writes to error, so error has to stay
// declared before them in the class.
GeneratorFonts::GeneratorFonts (const juce::File& folder)
    : lightFace (load (folder, "OpenSansLight.ttf")),
      regularFace (load (folder, "OpenSansRegular.ttf")),
      semiBoldFace (load (folder, "OpenSansSemiBold.ttf")),
      boldFace (load (folder, "OpenSansBold.ttf")),
      extraBoldFace (load (folder, "OpenSansExtrabold.ttf"))
{
}

juce::Typeface::Ptr GeneratorFonts::load (const juce::File& folder, const char* fileName)
{
    juce::MemoryBlock data;
    const auto file = folder.getChildFile (fileName);
    if (file.loadFileAsData (data) && data.getSize() > 0)
        if (auto face = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()))
            return face;
    // Only the first failure is kept. The face stays null and construction goes on, so getError is
    // to be checked before a font is used.
    if (error.isEmpty())
        error = "cannot load the font " + file.getFullPathName();
    return {};
}

juce::Font GeneratorFonts::make (const juce::Typeface::Ptr& face, float height)
{
    return juce::Font (face).withHeight (height);
}

juce::Path createTextPath (const juce::Font& font, const juce::String& text, float tracking)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font.withExtraKerningFactor (tracking), text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}
