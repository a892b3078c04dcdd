/*
 * Supplies the ring geometry for a 280-degree knob face and stretches the ruler over the whole
 * slider; the base class does the drawing.
 */
#include "ui/controls/RotaryVUSlider2.h"

void RotaryVUSlider2::resized()
{
    RotaryVUSlider::resized();
    ruler.setBounds (getLocalBounds());
}

RotaryVUSlider2::RingShape RotaryVUSlider2::ringShape() const
{
    const float w = (float) getWidth();
    return { { 0.0f, 0.0f, w, w }, -140.0f, 280.0f, 1.0f - 0.12f * ringThicknessFactor };
}

RotaryVUSlider2::RingShape RotaryVUSlider2::secondRingShape() const
{
    const float inset = (float) (int) (4.0f * scale + 0.5f);
    const float size = (float) getWidth() - (float) (int) (8.0f * scale + 0.5f);
    if (size <= 0.0f)
        return { {}, -140.0f, 280.0f, 0.0f };
    // Dividing by size keeps the thickness tied to the slider's width: at width 100 and scale 1,
    // size is 92 and the ring is 0.1413 x 46 = 6.5 pixels wide.
    return { { inset, inset, size, size }, -140.0f, 280.0f, 1.0f - 0.13f * (float) getWidth() / size };
}
