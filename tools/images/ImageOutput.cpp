/*
 * Encodes images, bytes or text and stores each as a file in one folder. Each public writer wraps
 * its format in a callback and hands it to write(), which does the file handling. An error from
 * the constructor or an earlier write turns later ones into no-ops, so callers can write in a row
 * and check getError() once at the end.
 */
#include "ImageOutput.h"

ImageOutput::ImageOutput (const juce::File& folderToUse) : folder (folderToUse)
{
    if (! folder.createDirectory())
        error = "cannot create " + folder.getFullPathName();
}

void ImageOutput::writePng (const juce::String& name, const juce::Image& image)
{
    write (name, [&image] (juce::OutputStream& stream) {
        juce::PNGImageFormat png;
        return png.writeImageToStream (image, stream);
    });
}

void ImageOutput::writeJpeg (const juce::String& name, const juce::Image& image)
{
    write (name, [&image] (juce::OutputStream& stream) {
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (0.9f);
        // JPEG holds no alpha channel, so the picture goes in as RGB.
        return jpeg.writeImageToStream (image.convertedToFormat (juce::Image::RGB), stream);
    });
}

void ImageOutput::writeBytes (const juce::String& name, const juce::MemoryBlock& bytes)
{
    write (name, [&bytes] (juce::OutputStream& stream) { return stream.write (bytes.getData(), bytes.getSize()); });
}

void ImageOutput::writeText (const juce::String& name, const juce::String& text)
{
    // UTF-8 without a byte order mark, with LF line ends on every platform.
    write (name, [&text] (juce::OutputStream& stream) { return stream.writeText (text, false, false, "\n"); });
}

void ImageOutput::write (const juce::String& name, const std::function<bool (juce::OutputStream&)>& writer)
{
    if (error.isNotEmpty())
        return;
    const auto file = folder.getChildFile (name);
    // A temporary file keeps a half-written image from looking up to date to the build.
    juce::TemporaryFile temporary (file);
    bool written = false;
    // The stream lives only inside this if, so the file is closed before it replaces the target.
    if (auto stream = temporary.getFile().createOutputStream())
        written = writer (*stream) && stream->getStatus().wasOk();
    if (! written || ! temporary.overwriteTargetFileWithTemporary())
        error = "cannot write " + file.getFullPathName();
}
