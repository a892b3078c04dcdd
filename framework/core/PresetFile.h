#pragma once

#include <memory>

#include <juce_core/juce_core.h>

#include "framework/core/ProductInfo.h"

// The product settings file as the preset store sees it: read afresh for every
// operation, written whole. Its "presets" element holds one "preset" element per
// stored preset, identified by its "_No_" attribute; a deleted preset stays with
// "_Deleted_" = "1".
class PresetFile
{
public:
    PresetFile (const ProductInfo& product, const juce::String& fileName);

    bool exists() const { return file.existsAsFile(); }
    // The parsed document's root element; null when the file is missing or unreadable.
    std::unique_ptr<juce::XmlElement> read() const;
    // Writes root with the settings text format through a temporary file, so a failed
    // write leaves the old file whole. Creates the data folder when it is missing.
    bool write (const juce::XmlElement& root) const;

    // The first child named "presets" (ignoring case), or null.
    static juce::XmlElement* findPresets (const juce::XmlElement& root);
    // The first "preset" child carrying number; with liveOnly, the first not deleted.
    static juce::XmlElement* findPreset (const juce::XmlElement& presets, int number, bool liveOnly);
    // The "preset" children in document order.
    static juce::Array<juce::XmlElement*> presetElements (const juce::XmlElement& presets);
    // "_No_" read as atoi reads it (0 when there is no number), saturated to int.
    static int numberOf (const juce::XmlElement& preset);
    static bool isDeleted (const juce::XmlElement& preset);

private:
    ProductInfo product;
    juce::File file;
};
