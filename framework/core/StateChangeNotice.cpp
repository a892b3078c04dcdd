/*
 * Runs on the message thread after post(), flagging only non-parameter state.
 */
#include "framework/core/StateChangeNotice.h"

void StateChangeNotice::handleAsyncUpdate()
{
    processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withNonParameterStateChanged (true));
}
