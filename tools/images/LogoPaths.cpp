/*
 * Builds the logo's outlines and saves each as serialized path bytes.
 */
#include "LogoPaths.h"

#include "BrandMark.h"

namespace
{
juce::MemoryBlock pathBytes (const juce::Path& path)
{
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream stream (bytes, false);
    path.writePathToStream (stream);
    // Flushing trims the block to the bytes written; until then it may be larger than its content.
    stream.flush();
    return bytes;
}
} // namespace

void writeLogoPaths (ImageOutput& output, const GeneratorFonts& fonts)
{
    // Both shapes are built in the same square, so they keep their relative position once joined
    // into one path.
    auto mark = BrandMark::createDisc ({ 0.0f, 0.0f, 43.0f, 43.0f });
    mark.addPath (BrandMark::createStylus ({ 0.0f, 0.0f, 43.0f, 43.0f }));
    output.writeBytes ("logoMark.path", pathBytes (mark));
    output.writeBytes ("logoLettering.path", pathBytes (createTextPath (fonts.bold (21.0f), "VMR GRAVORA", 0.06f)));
    output.writeBytes ("logoMaker.path", pathBytes (createTextPath (fonts.bold (10.0f), "VELTMOOR", 0.62f)));
}
