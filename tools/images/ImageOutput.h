/*
 * Turns images, raw bytes and text into named files, all through one private write().
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// Writes the generated files into one folder and remembers the first failure.
class ImageOutput
{
public:
    explicit ImageOutput (const juce::File& folder);

    void writePng (const juce::String& name, const juce::Image& image);
    void writeJpeg (const juce::String& name, const juce::Image& image);
    void writeBytes (const juce::String& name, const juce::MemoryBlock& bytes);
    void writeText (const juce::String& name, const juce::String& text);

    const juce::String& getError() const { return error; }

private:
    void write (const juce::String& name, const std::function<bool (juce::OutputStream&)>& writer);

    juce::File folder;
    // Empty while nothing has failed. Once set it is never cleared, and it makes write() return at
    // once.
    juce::String error;
};
