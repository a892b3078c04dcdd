/*
 * Checks the embedded Open Sans faces: the limits on font height, the name, style and weight of
 * each face, and the lifetime of the store that holds them. The store can be released and is built
 * again on demand, while fonts made earlier keep their typeface alive. The last two tests rely on
 * this, one by ending the last processor and one by deleting the store from a second thread while
 * fonts are being made.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "BinaryData.h"
#include "framework/core/TestProcessor.h"
#include "support/ComponentPainter.h"
#include "ui/foundations/EmbeddedFonts.h"

namespace
{
// The usWeightClass of a TrueType file's OS/2 table.
int weightClass (const char* data, int size)
{
    // TrueType numbers are big-endian. The cast to uint8 matters where char is signed: a byte of
    // 0x90 would otherwise turn negative and spoil the sum.
    auto be16 = [data] (int at) { return ((juce::uint8) data[at] << 8) | (juce::uint8) data[at + 1]; };
    auto be32 = [data] (int at) { return (int) (((juce::uint32) (juce::uint8) data[at] << 24) | ((juce::uint32) (juce::uint8) data[at + 1] << 16)
                                                | ((juce::uint32) (juce::uint8) data[at + 2] << 8) | (juce::uint8) data[at + 3]); };
    // The table count is at byte 4 and the directory starts at byte 12 with 16 bytes per record,
    // so the second record is at 28. A record holds its table's offset at byte 8, and the weight
    // is at byte 4 of the OS/2 table. Without that table the result is -1, which matches no
    // expected weight.
    const int tables = be16 (4);
    for (int i = 0; i < tables; ++i)
    {
        const int record = 12 + 16 * i;
        if (record + 16 <= size && juce::String (data + record, 4) == "OS/2")
            return be16 (be32 (record + 8) + 4);
    }
    return -1;
}

// Counts pixels that are more than about half opaque, so faint antialiased edges do not count as
// ink.
int inkPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0x80 ? 1 : 0;
    return count;
}
} // namespace

TEST (EmbeddedFonts, FontMakersLimitTheHeightAndPickTheirFace)
{
    struct Case { juce::Font font; float height; const char* style; };
    // Heights are held between 0.1 and 10000, so 0 and 20000 end up on the limits while 14 passes
    // unchanged.
    const Case cases[] = {
        { makeRegularFont (0.0f), 0.1f, "Regular" },
        { makeBoldFont (20000.0f), 10000.0f, "Bold" },
        { makeSemiBoldFont (14.0f), 14.0f, "Semibold" },
    };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
        EXPECT_FLOAT_EQ (c.font.getHorizontalScale(), 1.0f);
        EXPECT_EQ (c.font.getTypefacePtr()->getName(), "Open Sans");
        EXPECT_EQ (c.font.getTypefacePtr()->getStyle(), c.style);
    }
}

TEST (EmbeddedFonts, EveryFaceCarriesItsFamilyStyleAndWeight)
{
    struct Case { const char* style; const char* data; int size; int weight; };
    // The order has to match the store's faces, because entry i is compared with faces[i].
    const Case cases[EmbeddedFonts::numFaces] = {
        { "Light", BinaryData::OpenSansLight_ttf, BinaryData::OpenSansLight_ttfSize, 300 },
        { "Light Italic", BinaryData::OpenSansLightItalic_ttf, BinaryData::OpenSansLightItalic_ttfSize, 300 },
        { "Regular", BinaryData::OpenSansRegular_ttf, BinaryData::OpenSansRegular_ttfSize, 400 },
        { "Italic", BinaryData::OpenSansItalic_ttf, BinaryData::OpenSansItalic_ttfSize, 400 },
        { "Semibold", BinaryData::OpenSansSemiBold_ttf, BinaryData::OpenSansSemiBold_ttfSize, 600 },
        { "Semibold Italic", BinaryData::OpenSansSemiBoldItalic_ttf, BinaryData::OpenSansSemiBoldItalic_ttfSize, 600 },
        { "Bold", BinaryData::OpenSansBold_ttf, BinaryData::OpenSansBold_ttfSize, 700 },
        { "Bold Italic", BinaryData::OpenSansBoldItalic_ttf, BinaryData::OpenSansBoldItalic_ttfSize, 700 },
        { "Extrabold", BinaryData::OpenSansExtrabold_ttf, BinaryData::OpenSansExtrabold_ttfSize, 800 },
        { "Extrabold Italic", BinaryData::OpenSansExtraboldItalic_ttf, BinaryData::OpenSansExtraboldItalic_ttfSize, 800 },
    };

    auto* fonts = EmbeddedFonts::getInstance();
    ASSERT_NE (fonts, nullptr);
    for (int i = 0; i < EmbeddedFonts::numFaces; ++i)
    {
        ASSERT_NE (fonts->faces[i], nullptr) << i;
        EXPECT_EQ (fonts->faces[i]->getName(), "Open Sans") << i;
        EXPECT_EQ (fonts->faces[i]->getStyle(), cases[i].style) << i;
        // The weight is read from the embedded bytes, so a file swapped under the wrong name is
        // noticed even if the typeface loads.
        EXPECT_EQ (weightClass (cases[i].data, cases[i].size), cases[i].weight) << i;
    }
}

TEST (EmbeddedFonts, TheLastProcessorReleasesTheStoreAndEarlierFontsStillDraw)
{
    releaseEmbeddedTypefaces(); // start from no store, so building it installs its release
    auto processor = std::make_unique<testprocessor::TestProcessor>();
    auto* before = EmbeddedFonts::getInstance();
    ASSERT_NE (before, nullptr);
    // Made while the store exists. The font holds a counted reference to its typeface, which keeps
    // it usable after the store has gone.
    const auto font = makeBoldFont (30.0f);

    // Destroying the only processor releases the store; the drawing below then depends on the
    // font's own reference.
    processor.reset();

    auto image = testsupport::paintInto (120, 40, [&font] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText ("Lathe", 0, 0, 120, 40, juce::Justification::centred);
    });
    EXPECT_GT (inkPixels (image), 50);

    auto after = std::make_unique<testprocessor::TestProcessor>();
    auto rebuilt = EmbeddedFonts::getFace (EmbeddedFonts::bold);
    ASSERT_NE (rebuilt, nullptr);
    // font still holds the old typeface, so its address cannot have been used again. A different
    // pointer therefore proves that the face was loaded anew.
    EXPECT_NE (rebuilt.get(), font.getTypefacePtr().get());
}

TEST (EmbeddedFonts, FontsCanBeMadeWhileAnotherThreadReleasesTheStore)
{
    // The thread reads this by reference, so it has to outlive the thread; the join below sees to
    // that.
    std::atomic<bool> stop { false };
    std::thread releaser ([&stop]
    {
        while (! stop)
            EmbeddedFonts::deleteInstance();
    });

    int made = 0;
    // The store may vanish at any moment between two fonts or while one is being made. Each font
    // must still come with a typeface.
    for (int i = 0; i < 200; ++i)
        made += makeRegularFont (12.0f).getTypefacePtr() != nullptr ? 1 : 0;

    stop = true;
    // Nothing between starting the thread and this join may return early, as an ASSERT would:
    // destroying a thread that is still joinable ends the program.
    releaser.join();
    EXPECT_EQ (made, 200);
}
