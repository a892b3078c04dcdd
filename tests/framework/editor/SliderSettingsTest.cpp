/*
 * Checks how three stored numbers, mode, sensitivity and increment, become the drag settings of a
 * slider. The first test reads the computed fields straight from SliderSettings; the second
 * applies them to a BetterSlider and asks the slider what it received.
 */
#include <gtest/gtest.h>

#include "framework/editor/SliderSettings.h"
#include "ui/controls/BetterSlider.h"

TEST (SliderSettingsTest, SensitivityGivesDragLengthAndVelocityFactor)
{
    struct Case { int sensitivity; int pixels; double velocity; };
    // Both results are linear in the sensitivity: pixels = 950 - 4 * s and velocity = 0.6 + 0.0075
    // * s, so 100 gives 550 and 1.35.
    const Case cases[] = {
        { 1, 946, 0.6075 }, { 100, 550, 1.35 }, { 200, 150, 2.1 },
        { 0, 946, 0.6075 }, { -50, 946, 0.6075 }, { 1000, 150, 2.1 }, // clamped to 1..200
    };

    for (const auto& c : cases)
    {
        const SliderSettings settings (0, c.sensitivity, 0);
        EXPECT_EQ (settings.dragPixels, c.pixels) << c.sensitivity;
        EXPECT_NEAR (settings.velocitySensitivity, c.velocity, 1.0e-6) << c.sensitivity;
    }
}

TEST (SliderSettingsTest, ModeAndIncrementChooseVelocityDragAndSnapping)
{
    struct Case { int mode, increment; bool velocity, snap; };
    // Increment 1 turns snapping on and velocity off in either mode; increment 2 acts here like 0.
    const Case cases[] = {
        { 0, 0, true, false }, { 1, 0, false, false }, { 0, 1, false, true }, { 1, 1, false, true }, { 0, 2, true, false },
    };

    for (const auto& c : cases)
    {
        BetterSlider slider;
        SliderSettings (c.mode, 100, c.increment).applyTo (slider);
        EXPECT_EQ (slider.getVelocityBasedMode(), c.velocity) << c.mode << "/" << c.increment;
        EXPECT_EQ (slider.snapByDefault, c.snap) << c.mode << "/" << c.increment;
        EXPECT_NEAR (slider.getVelocitySensitivity(), 1.35, 1.0e-6);
        EXPECT_EQ (slider.getVelocityThreshold(), 1);
        EXPECT_DOUBLE_EQ (slider.getVelocityOffset(), 0.02);
    }
}
