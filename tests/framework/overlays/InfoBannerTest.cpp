/*
 * Checks the banner's colour mixing, painting, layout and the ways it reacts or closes. Closing is
 * seen from outside as a "change" message, and following the link as an action message that
 * carries the link's text. Painting and layout are repeated at several scales, because rounded
 * sizes differ between them.
 */
#include <gtest/gtest.h>

#include "framework/overlays/InfoBanner.h"
#include "OverlayTestSupport.h"
#include "support/ComponentPainter.h"

using overlaytest::click;
using overlaytest::MessageLog;
using overlaytest::pump;
using Entries = std::vector<std::string>;

namespace
{
// A banner across a 600-pixel toolbar row at scale.
std::unique_ptr<InfoBanner> banner (float scale, juce::Colour colour = juce::Colour (0xff0000ff),
                                    const juce::String& link = {}, int timeout = 0)
{
    auto b = std::make_unique<InfoBanner> (colour, "Version 1.2.0 now available!", link, timeout);
    // The height is cut to whole pixels: 28 at scale 1, 35 at 1.25 and 42 at 1.5.
    b->setBounds (0, 0, 600, (int) (28.0f * scale));
    b->setScale (scale);
    return b;
}
} // namespace

TEST (InfoBanner, ItsColourIsMovedTwoThirdsTowardWhiteWithItsAlphaKept)
{
    // Each colour channel moves two thirds of its distance to 255, and the fraction is dropped:
    // 0x80 is 128, 128 + 127 * 2 / 3 = 212.67, which gives 212 or 0xd4. A channel at 0 becomes
    // 170, or 0xaa.
    const std::pair<juce::uint32, juce::uint32> cases[] = {
        { 0xff000000, 0xffaaaaaa }, { 0xff808080, 0xffd4d4d4 }, { 0xffffffff, 0xffffffff },
        { 0xff0000ff, 0xffaaaaff }, { 0x80ff0000, 0x80ffaaaa } };

    for (auto [colour, painted] : cases)
        EXPECT_EQ (InfoBanner::backgroundFor (juce::Colour (colour)).getARGB(), painted) << std::hex << colour;
}

TEST (InfoBanner, PaintsItsMixedColourBehindItsTextAtEveryScale)
{
    for (float scale : testsupport::uiScales)
    {
        SCOPED_TRACE (scale);
        auto blue = banner (scale);
        EXPECT_TRUE (blue->isOpaque());
        const auto image = testsupport::paintComponent (*blue);
        // Both points lie to the right of the text, one near the top edge and one near the bottom,
        // so a background that did not fill the height would show.
        testsupport::expectPixels (image, { { 400, 1, juce::Colour (0xffaaaaff) },
                                            { 400, blue->getHeight() - 2, juce::Colour (0xffaaaaff) } });

        // Dark pixels of the text and of the cross inside the close button.
        const auto darkPixelsIn = [&image] (juce::Rectangle<int> area)
        {
            int dark = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    dark += image.getPixelAt (x, y).getBrightness() < 0.3f ? 1 : 0;
            return dark;
        };
        EXPECT_GT (darkPixelsIn ({ 6, 0, 200, blue->getHeight() }), 20);
        EXPECT_GT (darkPixelsIn (blue->closeButton.getBounds()), 5);
        // An empty stretch between the text and the cross shows that the dark pixels found above
        // belong to those two.
        EXPECT_EQ (darkPixelsIn ({ 300, 0, 200, blue->getHeight() }), 0);

        // A translucent colour stays translucent, so the banner is not opaque.
        auto faint = banner (scale, juce::Colour (0x800000ff));
        EXPECT_FALSE (faint->isOpaque());
        testsupport::expectPixels (testsupport::paintComponent (*faint), { { 400, 1, juce::Colour (0x80aaaaff) } });
    }
}

TEST (InfoBanner, TheCloseCrossSitsAtTheRightEndInsetByTheScale)
{
    // The cross is 20 by 22 units and its left edge lies 23 units from the right end, all times
    // the scale. At 1.25 the left edge is 600 - 28.75 = 571.25, cut to 571, the width is 25 and
    // the height 27.5, cut to 27.
    const struct { float scale; juce::Rectangle<int> bounds; } cases[] = {
        { 1.0f, { 577, 3, 20, 22 } }, { 1.25f, { 571, 4, 25, 27 } }, { 1.5f, { 565, 5, 30, 33 } } };

    for (const auto& c : cases)
    {
        auto b = banner (c.scale);
        EXPECT_EQ (b->closeButton.getBounds(), c.bounds) << c.scale;
        EXPECT_EQ (b->closeButton.getButtonText(), juce::String::charToString (0xf00d));
        EXPECT_EQ (&b->closeButton.getLookAndFeel(), &b->closeLookAndFeel);
        EXPECT_EQ (b->closeLookAndFeel.scale, c.scale);

        // Set again with the same scale, the cross still follows.
        b->closeLookAndFeel.scale = 2.0f;
        b->setScale (c.scale);
        EXPECT_EQ (b->closeLookAndFeel.scale, c.scale);
    }
}

TEST (InfoBanner, AClickSendsTheLinkOrClosesAndTheRightEndBelongsToTheCross)
{
    // At scale 1.5 the boundary is 600 - 23 * 1.5 = 565.5: a click at 565 still belongs to the
    // banner, while one at 566 is ignored. With a link the click sends the action and no closing
    // message.
    const struct { const char* link; float x; Entries messages; } cases[] = {
        { "", 100.0f, { "change" } },
        { "updateNotificationBanner_download", 100.0f, { "action:updateNotificationBanner_download" } },
        { "", 565.0f, { "change" } },
        { "", 566.0f, {} },
        { "updateNotificationBanner_download", 580.0f, {} },
    };

    for (const auto& c : cases)
    {
        auto b = banner (1.5f, juce::Colours::orange, c.link);
        MessageLog log;
        log.listenTo (*b);
        // The event is handed to the banner directly, so the close button cannot take it first and
        // the banner's own check of the position is what is tested.
        b->mouseUp (overlaytest::mouseEventAt (*b, { c.x, 10.0f }));
        pump();
        EXPECT_EQ (log.entries, c.messages) << c.link << " at " << c.x;
    }
}

TEST (InfoBanner, ItClosesOnceAfterItsTimeOutOrByItsCross)
{
    auto timed = banner (1.0f, juce::Colours::orange, {}, 3000);
    EXPECT_TRUE (timed->isTimerRunning());
    EXPECT_EQ (timed->getTimerInterval(), 3000);
    EXPECT_FALSE (banner (1.0f)->isTimerRunning());

    MessageLog log;
    log.listenTo (*timed);
    // Called by hand in place of waiting three seconds. The callback must stop the timer itself,
    // or the banner would report its closing again after each interval.
    timed->timerCallback();
    pump();
    EXPECT_FALSE (timed->isTimerRunning());
    EXPECT_EQ (log.entries, Entries { "change" });

    auto lasting = banner (1.0f);
    MessageLog closed;
    closed.listenTo (*lasting);
    click (lasting->closeButton);
    EXPECT_EQ (closed.entries, Entries { "change" });
}
