/*
 * Builds the settings path as plain text, without creating the folder or checking that it exists,
 * and supplies the shared XML format.
 */
#include "framework/core/LocalDataFile.h"

juce::String getLocalDataFile (const ProductInfo& product, const juce::String& name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                        + "/" + product.makerName;
    return name.isEmpty() ? folder : folder + "/" + name;
}

const juce::XmlElement::TextFormat& settingsTextFormat()
{
    // Built on the first call; all callers share this constant object.
    static const juce::XmlElement::TextFormat format = [] {
        juce::XmlElement::TextFormat f;
        f.dtd = {};
        f.customEncoding = "UTF-8";
        f.addDefaultHeader = true;
        f.lineWrapLength = 255;
        f.newLineChars = "\r\n";
        return f;
    }();
    return format;
}
