/*
 * Names no default component, so focus is not passed to a child.
 */
#include "framework/editor/NearestFocusTraverser.h"

juce::Component* NearestFocusTraverser::getDefaultComponent (juce::Component*)
{
    return nullptr;
}
