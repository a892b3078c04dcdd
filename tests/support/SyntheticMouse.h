#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// A mouse event at position on component, with the given modifier keys and buttons,
// as if the button went down at downPosition.
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                                    juce::Point<float> downPosition = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             downPosition,
             now,
             clicks,
             position != downPosition };
}

// One wheel movement: a notch (or a trackpad's smooth delta) of deltaY.
inline juce::MouseWheelDetails wheelDetails (float deltaY, bool smooth = false, bool reversed = false)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = deltaY;
    wheel.isSmooth = smooth;
    wheel.isReversed = reversed;
    return wheel;
}
} // namespace testsupport
