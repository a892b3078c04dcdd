// The X11 declarations come with JUCE's own header only when asked for, before it is
// first included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/WindowVisibility.h"

bool platform::isOnScreen (const juce::Component& component)
{
    if (! component.isShowing())
        return false;

#if JUCE_LINUX || JUCE_BSD
    auto* peer = component.getPeer();
    auto* windows = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || windows == nullptr || windows->getDisplay() == nullptr)
        return true;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes;
    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (windows->getDisplay(), window, &attributes) == 0)
        return true;
    return attributes.map_state == IsViewable;
#else
    return true;
#endif
}
