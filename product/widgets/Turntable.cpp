/*
 * Stacks the turntable's layers and passes size and scale on to them. The static layers are
 * buffered, so a frame that changes the disc can reuse their images.
 */
#include "product/widgets/Turntable.h"

#include "ui/foundations/Palettes.h"

Turntable::Turntable()
{
    // The order of adding is the stacking order: the disc covers the platter, the pin covers the
    // disc, and the caption lies on top.
    for (auto* child : std::initializer_list<juce::Component*> { &background, &disc, &pin, &caption })
        addAndMakeVisible (child);
    background.setBufferedToImage (true);
    pin.setBufferedToImage (true);

    caption.setLookAndFeel (&captionLookAndFeel);
    caption.setColour (juce::Label::textColourId, MainPalette[0]);
    caption.setJustificationType (juce::Justification::centred);
    caption.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, false);
}

Turntable::~Turntable()
{
    // The caption does not own its look and feel, so it lets go of it before the members are
    // destroyed.
    caption.setLookAndFeel (nullptr);
}

void Turntable::resized()
{
    ScalableComp::resized();
    const auto bounds = getLocalBounds();
    for (auto* child : std::initializer_list<juce::Component*> { &background, &disc, &pin })
        child->setBounds (bounds);
    const auto s = scale;
    caption.setBounds (0, getHeight() - (int) (24.0f * s + 0.5f), getWidth(), (int) (20.0f * s + 0.5f));
}

void Turntable::setScale (float newScale, bool force)
{
    ScalableComp::setScale (newScale, force);
    // Each child lays out again only when its scale changed, but always repaints, and the
    // disc always places its mark again.
    for (auto* child : std::initializer_list<ScalableComp*> { &background, &disc, &pin })
        child->setScale (newScale);
}
