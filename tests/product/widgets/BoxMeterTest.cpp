/*
 * Sets up a small boxed meter without a window and checks the bounds, text and colours of its
 * labels. Values and text arrive by separate calls: setValue stores the number that decides the
 * zone colour and the holds, while setValueText writes the label. Several tests pass different
 * numbers to the two calls to show which one each result follows.
 */
#include <gtest/gtest.h>

#include "product/widgets/BoxMeter.h"
#include "product/widgets/LatheMeterTables.h"
#include "ui/foundations/Palettes.h"

TEST (BoxMeter, LaysOutItsLabelsAtEachScale)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        float scale;
        const char* title;
        R titleBounds, value, unit;
    };
    // The box stays 86 by 45 while the scale grows, so the value label gives way: its width is 86
    // - 36 * scale, which is 50, 41 and 32. Its top is 45 - 26 * scale, cut to a whole pixel: 12.5
    // becomes 12 at 1.25.
    const Case cases[] = {
        { 1.0f, "THD", { 0, 3, 86, 16 }, { 0, 19, 50, 20 }, { 54, 19, 20, 20 } },
        { 1.25f, "THD", { 0, 4, 86, 20 }, { 0, 12, 41, 25 }, { 46, 12, 25, 25 } },
        { 1.5f, "THD", { 0, 5, 86, 24 }, { 0, 6, 32, 30 }, { 38, 6, 30, 30 } },
        // Without a title the value moves to the top and the title takes no height.
        { 1.0f, "", { 0, 0, 86, 0 }, { 0, 0, 50, 20 }, { 54, 0, 20, 20 } },
    };
    for (const auto& c : cases)
    {
        BoxMeter box;
        box.setTitleAndUnit (c.title, "dB");
        box.setScale (c.scale);
        box.setSize (86, 45);
        EXPECT_EQ (box.titleLabel.getBounds(), c.titleBounds) << c.scale << " '" << c.title << "'";
        EXPECT_EQ (box.valueLabel.getBounds(), c.value) << c.scale << " '" << c.title << "'";
        EXPECT_EQ (box.unitLabel.getBounds(), c.unit) << c.scale << " '" << c.title << "'";
        EXPECT_EQ (box.smallLabelLookAndFeel.scale, c.scale);
    }
}

TEST (BoxMeter, ValueTextTakesTheZoneColourOfTheCurrentValue)
{
    BoxMeter box;
    box.decimals = 2;
    box.boxColour = MainPalette[1];
    box.valueLabel.setColour (juce::Label::textColourId, MainPalette[1]);
    const auto& zone = lathemeters::currentZone();
    box.zone = &zone;

    box.setValue (2.0f);
    EXPECT_EQ (box.valueLabel.findColour (juce::Label::textColourId), MainPalette[1])
        << "no text yet: the colour the owner gave";
    box.setValueText (0.5f);
    EXPECT_EQ (box.valueLabel.getText(), "0.50");
    EXPECT_EQ (box.valueLabel.findColour (juce::Label::textColourId), zone.colourHigh) << "of the value 2, not 0.5";
    EXPECT_EQ (box.boxColour, zone.colourHigh);

    box.setValue (0.1f);
    // Rounds to zero at two decimals and must lose its minus sign. The colour again follows the
    // stored value, now 0.1.
    box.setValueText (-0.004f);
    EXPECT_EQ (box.valueLabel.getText(), "0.00");
    EXPECT_EQ (box.valueLabel.findColour (juce::Label::textColourId), MainPalette[0]);
}

TEST (BoxMeter, SpecialValueShowsItsText)
{
    BoxMeter box;
    box.hasSpecialValue = true;
    box.specialValue = -60.0f;
    box.specialText = "...";
    box.setValueText (-60.0f);
    EXPECT_EQ (box.valueLabel.getText(), "...");
    // Rounds to the same digits as the special value but is not equal to it, so the number is
    // shown and not the text.
    box.setValueText (-59.95f);
    EXPECT_EQ (box.valueLabel.getText(), "-60.0");
}

TEST (BoxMeter, TwoValueTextShowsTheStoredValuesAndWarnsFromEitherArgument)
{
    BoxMeter box;
    box.boxColour = MainPalette[1];
    box.warningLimit = 10.0f;
    box.setValues (3.25f, 4.0f);

    // The arguments 1 and 2 do not appear in the text, which comes from the stored 3.25 and 4.
    // They are only compared with the limit: below, 10 reaches the limit of 10 and warns, though
    // both stored values lie under it.
    box.setValuesText (1.0f, 2.0f);
    EXPECT_EQ (box.valueLabel.getText(), "3.2  4.0");
    EXPECT_EQ (box.valueLabel.findColour (juce::Label::textColourId), MainPalette[1]);
    box.setValuesText (1.0f, 10.0f);
    EXPECT_EQ (box.valueLabel.findColour (juce::Label::textColourId), MainPalette[19]);
}

TEST (BoxMeter, NewValuesRepaintNothingAndKeepHolds)
{
    BoxMeter box;
    box.setValue (4.0f);
    box.setValue (6.0f);
    // Each call takes in the value it replaces: 6 brings in 4, and 2 brings in 6. The 2 itself
    // would join only with the next change.
    box.setValue (2.0f);
    EXPECT_EQ (box.holdRange, juce::Range<float> (4.0f, 6.0f)) << "up to the previous value";
}
