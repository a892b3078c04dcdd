/*
 * Assembles an SVG logo as text from vector outlines. Shapes and lettering are laid out in viewBox
 * units, turned into path elements by pathElement() and pathData(), and written in one go. The
 * lower line of lettering takes its width from the upper one, so the upper one has to be fitted
 * first.
 */
#include "LogoSvg.h"

#include "BrandMark.h"

namespace
{
// Shortest form with at most two decimals: 12.50 gives "12.5" and 3.00 gives "3". Zeros are cut
// only while a point remains, so 100.00 stops at "100". A tiny negative such as -0.001 would end
// as "-0" and is written as "0".
juce::String number (float value)
{
    auto text = juce::String (value, 2);
    while (text.containsChar ('.') && (text.endsWithChar ('0') || text.endsWithChar ('.')))
        text = text.dropLastCharacters (1);
    return text == "-0" ? juce::String ("0") : text;
}

juce::String pathData (const juce::Path& path)
{
    juce::StringArray commands;
    const auto point = [] (float x, float y) { return number (x) + " " + number (y); };
    for (juce::Path::Iterator element (path); element.next();)
    {
        switch (element.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: commands.add ("M" + point (element.x1, element.y1)); break;
            case juce::Path::Iterator::lineTo: commands.add ("L" + point (element.x1, element.y1)); break;
            case juce::Path::Iterator::quadraticTo:
                commands.add ("Q" + point (element.x1, element.y1) + " " + point (element.x2, element.y2));
                break;
            case juce::Path::Iterator::cubicTo:
                commands.add ("C" + point (element.x1, element.y1) + " " + point (element.x2, element.y2) + " "
                              + point (element.x3, element.y3));
                break;
            case juce::Path::Iterator::closePath: commands.add ("Z"); break;
        }
    }
    // No separator is needed, as each command starts with a letter: "M0 0L32 0Z".
    return commands.joinIntoString ("");
}

juce::String pathElement (const juce::Path& path, juce::Colour colour)
{
    return "\t<path fill=\"#" + colour.toDisplayString (false).toLowerCase() + "\" d=\"" + pathData (path) + "\"/>\n";
}

juce::Path fitted (juce::Path text, juce::Rectangle<float> area)
{
    // Scales without distortion. Text that does not fill the area sits at its bottom left.
    text.applyTransform (text.getTransformToScaleToFit (area, true, juce::Justification::bottomLeft));
    return text;
}
} // namespace

void writeLogoSvg (ImageOutput& output, const GeneratorFonts& fonts)
{
    const juce::Colour ink (0xff1f2227), quiet (0xff6b707a), accent (0xff2a9fd6); // accent darkened for white paper
    const juce::Rectangle<float> markSquare (0.0f, 0.0f, 32.0f, 32.0f);
    const auto maker = fitted (createTextPath (fonts.bold (20.0f), "VELTMOOR", 0.14f), { 42.0f, 3.0f, 136.0f, 14.0f });
    const auto product = fitted (createTextPath (fonts.semiBold (10.0f), "GRAVORA REF", 0.42f),
                                 maker.getBounds().withTop (22.5f).withBottom (29.0f));

    juce::String svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 180 32\" width=\"240\" height=\"50\">\n"
        << "\t<title>Veltmoor</title>\n"
        << pathElement (BrandMark::createDisc (markSquare), ink) << pathElement (BrandMark::createStylus (markSquare), accent)
        << pathElement (maker, ink) << pathElement (product, quiet) << "</svg>\n";
    output.writeText ("veltmoorLogo.svg", svg);
}
