/*
 * Connects the live state's string texts with marker sets, leaving parsing and formatting to the
 * marker functions.
 */
#include "product/processor/SideStringStates.h"

#include "product/processor/DiscSideEntry.h"
#include "product/processor/MarkerTime.h"

MarkerSet readMarkersFromState (ParamController& controller)
{
    return parseMarkerList (controller.getStringState (SideStringKeys::markers));
}

void writeMarkersToState (const MarkerSet& markers, ParamController& controller)
{
    controller.setStringStates ({ { SideStringKeys::markers, formatMarkerList (markers) } }, true);
}

StringStateMap copyStringStates (ParamController& controller)
{
    // Held until the returned copy is made, so no change made under this lock can fall in the
    // middle of it.
    const juce::ScopedLock lock (controller.getLock());
    return controller.getManager().currentStrings;
}

juce::var makeValuePair (const juce::var& first, const juce::var& second)
{
    return juce::Array<juce::var> { first, second };
}
