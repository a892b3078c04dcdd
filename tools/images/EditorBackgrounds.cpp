/*
 * Paints two backdrops at three scales and hands each to the output as a PNG. For each picture the
 * base gradients come first, then the whole image is brushed, and only then are seams, plates,
 * wells and the vignette drawn, so that the brushing does not touch them. Positions are written at
 * scale 1, and a transform on each graphics context enlarges them. The design chooses the image
 * type and the wells, and whether there is a header with its plates and rules.
 */
#include "EditorBackgrounds.h"

#include "Surfaces.h"

namespace
{
constexpr int contentWidth = 1096, contentHeight = 664;
constexpr float headerHeight = 206.0f;

enum class Design
{
    main,
    inspection
};

// One sunken panel: where it lies, in lengths at scale 1, and the colour handed to
// Surfaces::paintWell as its floor.
struct Well
{
    juce::Rectangle<float> area;
    juce::Colour floor;
};

// Lengths at scale 1; each well lies under the components of one section.
std::vector<Well> wellsOf (Design design)
{
    const juce::Colour deep (0xf016171a), display (0xf0121316);
    if (design == Design::main)
        return { { { 6.0f, 72.0f, 536.0f, 128.0f }, display },    // play-head and disc time
                 { { 572.0f, 72.0f, 518.0f, 128.0f }, display },  // turntable
                 { { 6.0f, 214.0f, 480.0f, 444.0f }, deep },      // preprocessor filters and the sine graph
                 { { 493.0f, 525.0f, 118.0f, 60.0f }, display },  // disc cut: the stereo meter
                 { { 620.0f, 214.0f, 376.0f, 444.0f }, deep },    // lathe meters
                 { { 1011.0f, 252.0f, 76.0f, 294.0f }, deep } };  // monitor and defect switches
    return { { { 3.0f, 2.0f, 608.0f, 487.0f }, display },      // microscope
             { { 728.0f, 2.0f, 364.0f, 487.0f }, deep },       // statistics and report
             { { 2.0f, 520.0f, 1092.0f, 142.0f }, display } }; // waveform
}

// Paints what the brushing is to work on, so it has to run before it. The opaque gradient covers
// the whole content; the inspection design stops there, as it has no header.
void paintBase (juce::Graphics& g, Design design, juce::Rectangle<float> content)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff24262a), 0.0f, 0.0f, juce::Colour (0xff18191c), 0.0f,
                                             content.getBottom(), false));
    g.fillRect (content);
    if (design != Design::main)
        return;
    // The header plate stands a little proud of the lower surface.
    const auto header = content.withHeight (headerHeight);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2d2f34), 0.0f, 0.0f, juce::Colour (0xff232529), 0.0f,
                                             headerHeight, false));
    g.fillRect (header);
    // A soft light from above the middle of the plate.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.05f), content.getCentreX(), 0.0f,
                                             juce::Colours::white.withAlpha (0.0f), content.getX(), 0.0f, true));
    // The gradient's radius is half the width, 548: the light falls from 5 % at the top middle to
    // about 3 % straight below at the header's lower edge (206 / 548 of the way), and to nothing
    // at the top corners.
    g.fillRect (header);
}

// The disc cut and monitor columns stand a little proud of the surface, as fitted plates.
const juce::Rectangle<float> plates[] = { { 489.0f, 212.0f, 127.0f, 448.0f }, { 1001.0f, 212.0f, 92.0f, 448.0f } };

void paintPlate (juce::Graphics& g, juce::Rectangle<float> area)
{
    constexpr float corner = 5.0f;
    g.setColour (juce::Colours::black.withAlpha (0.45f)); // the seam around the plate
    // Grown by half the line's thickness, the outline runs just outside the plate's sides, so the
    // opaque fill that follows leaves it visible.
    g.drawRoundedRectangle (area.expanded (0.5f), corner, 1.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2e3035), 0.0f, area.getY(), juce::Colour (0xff222428), 0.0f,
                                             area.getBottom(), false));
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colours::white.withAlpha (0.08f)); // the lit top edge
    // The light and dark edge lines stop one corner radius short of each end, or they would stick
    // out past the rounded corners.
    g.fillRect (area.reduced (corner, 0.0f).withHeight (1.0f));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRect (area.reduced (corner, 0.0f).withY (area.getBottom() - 1.0f).withHeight (1.0f));
}

// An engraved rule under a section title.
void paintTitleRule (juce::Graphics& g, float x, float y, float width)
{
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (x, y, width, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRect (x, y + 1.0f, width, 1.0f);
}

// Hairlines between the three filter columns and above the sine graph.
void paintFilterRules (juce::Graphics& g)
{
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    for (float x : { 166.0f, 321.0f })
        g.fillRect (x, 262.0f, 1.0f, 160.0f);
    g.fillRect (16.0f, 427.0f, 458.0f, 1.0f);
}

// The plates are opaque and the title rules lie on them, so the plates go first.
void paintSectionFurniture (juce::Graphics& g)
{
    for (const auto& plate : plates)
        paintPlate (g, plate);
    paintTitleRule (g, 506.0f, 305.0f, 92.0f);   // under "DISC CUT"
    paintTitleRule (g, 1013.0f, 246.0f, 72.0f);  // under "MONITOR"
}

// Draws what must stay crisp, after the brushing. The order runs from the lowest layer to the
// highest: header seam and shadow, plates, wells, then the rules inside a well.
void paintEdges (juce::Graphics& g, Design design, juce::Rectangle<float> content)
{
    g.setColour (juce::Colours::white.withAlpha (0.07f)); // the seam under the toolbar
    g.fillRect (content.withHeight (1.0f));
    if (design == Design::main)
    {
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRect (content.withY (headerHeight).withHeight (1.0f));
        // The header's shadow fades out over 8 units below the dark line, from y 207 to 215. It
        // reaches past the tops of the plates at 212 and of the wells at 214, which are painted
        // over it later.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.3f), 0.0f, headerHeight + 1.0f,
                                                 juce::Colours::transparentBlack, 0.0f, headerHeight + 9.0f, false));
        g.fillRect (content.withY (headerHeight + 1.0f).withHeight (8.0f));
    }
    if (design == Design::main)
        paintSectionFurniture (g);
    // Wells follow the plates because two of them, the stereo meter's and the switches', sit
    // within a plate and would be hidden under it.
    for (const auto& well : wellsOf (design))
        Surfaces::paintWell (g, well.area, 6.0f, well.floor);
    // These hairlines lie inside the filter section's well, so they can only be drawn once its
    // floor is there.
    if (design == Design::main)
        paintFilterRules (g);
}

juce::Image drawBackground (Design design, float scale)
{
    // At scale 1.25 this gives 1370 x 830 pixels, at 1.5 it gives 1644 x 996.
    const int width = juce::roundToInt ((float) contentWidth * scale);
    const int height = juce::roundToInt ((float) contentHeight * scale);
    juce::Image image (design == Design::main ? juce::Image::RGB : juce::Image::ARGB, width, height, true);
    const juce::Rectangle<float> content (0.0f, 0.0f, (float) contentWidth, (float) contentHeight);
    {
        // Each graphics context lives in a block of its own, so that its drawing has ended before
        // the next step works on the image itself.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintBase (g, design, content);
    }
    // This step takes the image's bounds in pixels, not the scale 1 lengths used with the
    // transformed contexts around it.
    Surfaces::brushHorizontally (image, image.getBounds(), 2.8f, design == Design::main ? 11 : 12);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintEdges (g, design, content);
        Surfaces::paintVignette (g, content, 0.35f);
    }
    return image;
}
} // namespace

void drawEditorBackgrounds (ImageOutput& output)
{
    for (auto design : { Design::main, Design::inspection })
        for (float scale : { 1.0f, 1.25f, 1.5f })
        {
            const auto image = drawBackground (design, scale);
            // The name carries the pixel size read back from the image, such as
            // editorBackgroundMain_1370x830.png for scale 1.25.
            output.writePng (juce::String ("editorBackground") + (design == Design::main ? "Main_" : "Inspection_")
                                 + juce::String (image.getWidth()) + "x" + juce::String (image.getHeight()) + ".png",
                             image);
        }
}
