/*
 * Translates slider callbacks into parameter edits on the processor. Each callback looks up the
 * slider's parameter index afresh, so the link keeps no state between the start and the end of a
 * drag.
 */
#include "ui/controls/SliderParameterLink.h"

#include "framework/core/VeltmoorAudioProcessor.h"
#include "ui/controls/BetterSlider.h"

int SliderParameterLink::boundIndex (juce::Slider* slider)
{
    const auto* bound = dynamic_cast<BetterSlider*> (slider);
    // Another kind of slider fails the cast and gives -1; the callers skip every negative index.
    return bound != nullptr ? bound->parameterIndex : -1;
}

void SliderParameterLink::sliderValueChanged (juce::Slider* slider)
{
    if (const int index = boundIndex (slider); index >= 0)
        processor.setParameterValue (index, (float) slider->getValue());
}

// The undo step lies inside the host's gesture: opened after it, closed before it.
void SliderParameterLink::sliderDragStarted (juce::Slider* slider)
{
    if (const int index = boundIndex (slider); index >= 0)
    {
        processor.beginParameterGesture (index);
        processor.controller.beginGesture (index);
    }
}

void SliderParameterLink::sliderDragEnded (juce::Slider* slider)
{
    if (const int index = boundIndex (slider); index >= 0)
    {
        // Closes in the reverse order of sliderDragStarted, so the two gestures stay nested.
        processor.controller.endGesture (index);
        processor.endParameterGesture (index);
    }
}
