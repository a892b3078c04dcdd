/*
 * Checks that the embedded pictures are stored in the expected file format and decode to the
 * expected size and colours. A name is looked up to get raw bytes, which go to the image decoder
 * and, for format checks, to small PNG and JPEG header readers. Headers are read separately
 * because a decoded image no longer tells how its file was encoded. Further tests sample pixels of
 * the reflectivity faces and lamp strips, and parse the logo as XML.
 */
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include "resources/EmbeddedResources.h"

namespace
{
// The kind of encoding in the file, not in memory. It selects the header check and decides whether
// the decoded image must have alpha.
enum class Pixels
{
    pngRgb,       // 8-bit RGB, no alpha
    pngRgba,      // 8-bit RGB with alpha
    pngPalette1,  // 1 bit per pixel, palette
    jpegBaseline, // baseline JPEG, 3 components
};

struct ImageCase
{
    const char* name;
    Pixels pixels;
    int width, height;
};

// A picture is covered by the size and format test only if it has a row here. The numbers in a
// name are not parsed, so the width and height columns must be given as well.
const ImageCase images[] = {
    { "ledStrip_26x156_png", Pixels::pngRgba, 26, 156 },
    { "ledStrip_32x192_png", Pixels::pngRgba, 32, 192 },
    { "ledStrip_39x234_png", Pixels::pngRgba, 39, 234 },
    { "editorBackgroundMain_1096x664_png", Pixels::pngRgb, 1096, 664 },
    { "editorBackgroundMain_1370x830_png", Pixels::pngRgb, 1370, 830 },
    { "editorBackgroundMain_1644x996_png", Pixels::pngRgb, 1644, 996 },
    { "editorBackgroundInspection_1096x664_png", Pixels::pngRgba, 1096, 664 },
    { "editorBackgroundInspection_1370x830_png", Pixels::pngRgba, 1370, 830 },
    { "editorBackgroundInspection_1644x996_png", Pixels::pngRgba, 1644, 996 },
    { "turntableDisc_255x118_png", Pixels::pngRgba, 255, 118 },
    { "turntableGrooves_510x236_png", Pixels::pngRgba, 510, 236 },
    { "turntableLacquer_510x236_png", Pixels::pngRgba, 510, 236 },
    { "turntablePlatter_510x236_png", Pixels::pngRgba, 510, 236 },
    { "microscopeEnvironmentWalls_jpg", Pixels::jpegBaseline, 1024, 1024 },
    { "microscopeEnvironmentStripLights_jpg", Pixels::jpegBaseline, 1024, 1024 },
    { "microscopeEnvironmentCeiling_jpg", Pixels::jpegBaseline, 1024, 1024 },
    { "microscopeEnvironmentFloor_jpg", Pixels::jpegBaseline, 1024, 1024 },
    { "microscopeReflectivityBlack_png", Pixels::pngPalette1, 256, 256 },
    { "microscopeReflectivityFloor_png", Pixels::pngRgb, 256, 256 },
    { "microscopeLabel_png", Pixels::pngRgba, 2048, 2048 },
    { "productIcon_200x200_png", Pixels::pngRgba, 200, 200 },
    { "productIcon_800x800_png", Pixels::pngRgba, 800, 800 },
    { "productIcon_50x50_png", Pixels::pngRgba, 50, 50 },
};

// A view of embedded bytes that it does not own or free. The defaults describe a resource with no
// data.
struct Resource
{
    const juce::uint8* bytes = nullptr;
    int size = 0;
};

Resource findResource (const char* name)
{
    Resource resource;
    // Unsigned bytes matter to the header readers: where char is signed, 0xff would read as -1 and
    // the JPEG walk would stop at once.
    resource.bytes = reinterpret_cast<const juce::uint8*> (findEmbeddedResource (name, resource.size));
    return resource;
}

juce::Image decode (const Resource& resource)
{
    return juce::ImageFileFormat::loadFrom (resource.bytes, (size_t) resource.size);
}

// The IHDR chunk comes first: bit depth at byte 24, colour type at byte 25.
void expectPngHeader (const Resource& png, int bitDepth, int colourType, const char* name)
{
    // Guards the reads up to byte 25. A failure here leaves only this helper, so the calling test
    // goes on to its next check. Byte 24 follows the 8-byte signature, 4 of length, 4 of chunk
    // type and 8 of width and height.
    ASSERT_GT (png.size, 26) << name;
    EXPECT_EQ (std::memcmp (png.bytes, "\x89PNG\r\n\x1a\n", 8), 0) << name;
    EXPECT_EQ (std::memcmp (png.bytes + 12, "IHDR", 4), 0) << name;
    EXPECT_EQ (png.bytes[24], bitDepth) << name;
    EXPECT_EQ (png.bytes[25], colourType) << name;
}

// The start-of-frame marker and its component count, walking the segments after SOI.
std::pair<int, int> jpegFrame (const Resource& jpeg)
{
    // Starting at 2 skips the SOI marker. The bound keeps the component count at offset 9 inside
    // the data, and a byte other than 0xff ends the walk.
    for (int at = 2; at + 9 < jpeg.size && jpeg.bytes[at] == 0xff;)
    {
        const int marker = jpeg.bytes[at + 1];
        // C4, C8 and CC fall inside the range of frame markers but do not start a frame, so they
        // are stepped over. The count sits after marker (2), length (2), precision (1), height (2)
        // and width (2).
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
            return { marker, jpeg.bytes[at + 9] };
        // The big-endian length includes its own two bytes but not the marker. A first segment of
        // length 0x0010 moves the position from 2 to 20.
        at += 2 + (jpeg.bytes[at + 2] << 8 | jpeg.bytes[at + 3]);
    }
    // No frame was found, and this pair can never equal the expected baseline result.
    return { 0, 0 };
}

TEST (EmbeddedImagesTest, EveryImageDecodesAtItsSizeInItsFormat)
{
    for (const auto& image : images)
    {
        const auto resource = findResource (image.name);
        // Stops the whole test, since the decoding and header reads below would otherwise use a
        // null pointer.
        ASSERT_NE (resource.bytes, nullptr) << image.name;
        const auto decoded = decode (resource);
        ASSERT_TRUE (decoded.isValid()) << image.name;
        EXPECT_EQ (decoded.getWidth(), image.width) << image.name;
        EXPECT_EQ (decoded.getHeight(), image.height) << image.name;
        switch (image.pixels)
        {
            case Pixels::pngRgb: expectPngHeader (resource, 8, 2, image.name); break;
            case Pixels::pngRgba: expectPngHeader (resource, 8, 6, image.name); break;
            case Pixels::pngPalette1: expectPngHeader (resource, 1, 3, image.name); break;
            case Pixels::jpegBaseline:
                EXPECT_EQ (std::memcmp (resource.bytes, "\xff\xd8\xff", 3), 0) << image.name;
                EXPECT_EQ (jpegFrame (resource), std::make_pair (0xc0, 3)) << image.name;
                break;
        }
        // The palette image must also decode without alpha, like the RGB and JPEG ones.
        EXPECT_EQ (decoded.hasAlphaChannel(), image.pixels == Pixels::pngRgba) << image.name;
    }
}

TEST (EmbeddedImagesTest, ReflectivityFacesAreBlackAndADarkGreyFloor)
{
    const auto black = decode (findResource ("microscopeReflectivityBlack_png"));
    const auto floor = decode (findResource ("microscopeReflectivityFloor_png"));
    ASSERT_TRUE (black.isValid() && floor.isValid());
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            ASSERT_EQ (black.getPixelAt (x, y), juce::Colours::black) << x << ", " << y;
            const auto grey = floor.getPixelAt (x, y);
            // Each channel is held to the range by itself, so slightly tinted greys pass too.
            for (int channel : { (int) grey.getRed(), (int) grey.getGreen(), (int) grey.getBlue() })
                ASSERT_TRUE (channel >= 5 && channel <= 14) << x << ", " << y << ": " << channel;
        }
}

TEST (EmbeddedImagesTest, LedStripsHoldTheDarkLampThenBluePinkGreenOrangeAndWhite)
{
    for (int cell : { 26, 32, 39 })
    {
        // For cell 26 the name is ledStrip_26x156_png, six square cells high. The temporary string
        // lives until the full expression ends, so its raw pointer stays valid during the lookup.
        const auto strip = decode (findResource (("ledStrip_" + juce::String (cell) + "x" + juce::String (cell * 6) + "_png").toRawUTF8()));
        ASSERT_TRUE (strip.isValid()) << cell;
        // Inside the lens, off its hot centre.
        const auto lens = [&] (int index) {
            // Integer division sets the point: for cell 26 it is x = 13 + 3 = 16 and y = index *
            // 26 + 13 + 1, so cell 2 is sampled at row 66.
            return strip.getPixelAt (cell / 2 + cell * 3 / 20, index * cell + cell / 2 + cell / 14);
        };
        EXPECT_LT (lens (0).getBrightness(), 0.3f) << cell;
        // Hues run from 0 to 1 and belong to cells 1 to 4, hence the index minus one below. With
        // the 0.05 tolerance no range wraps past 0 or 1.
        const float hues[] = { 0.56f, 0.92f, 0.24f, 0.08f };
        for (int index = 1; index <= 4; ++index)
        {
            // Hue means little for a near-grey pixel, so strong saturation is required as well.
            EXPECT_GT (lens (index).getSaturation(), 0.5f) << cell << " cell " << index;
            EXPECT_NEAR (lens (index).getHue(), hues[index - 1], 0.05f) << cell << " cell " << index;
        }
        // White needs both checks: low saturation alone would also accept the dark lamp.
        EXPECT_LT (lens (5).getSaturation(), 0.15f) << cell;
        EXPECT_GT (lens (5).getBrightness(), 0.8f) << cell;
    }
}

TEST (EmbeddedImagesTest, LogoIsAnSvgWithItsViewBoxAndDrawnSize)
{
    int size = 0;
    const char* text = findEmbeddedResource ("veltmoorLogo_svg", size);
    ASSERT_NE (text, nullptr);
    const auto svg = juce::XmlDocument::parse (juce::String::fromUTF8 (text, size));
    ASSERT_NE (svg, nullptr);
    EXPECT_TRUE (svg->hasTagName ("svg"));
    // Attributes are compared as text, so a unit such as 240px would fail. The drawn size has
    // another aspect ratio than the view box, 4.8 against 5.625.
    EXPECT_EQ (svg->getStringAttribute ("viewBox"), "0 0 180 32");
    EXPECT_EQ (svg->getStringAttribute ("width"), "240");
    EXPECT_EQ (svg->getStringAttribute ("height"), "50");
    EXPECT_NE (svg->getChildByName ("path"), nullptr);
}
} // namespace
