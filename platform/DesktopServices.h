#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// What the panels hand to the desktop: web and mail addresses for the default browser
// and mail client, folders for the file manager, and short notices for the user.
class DesktopServices
{
public:
    virtual ~DesktopServices() = default;

    // Opens a web page or a "mailto:" address; an empty address opens nothing.
    virtual void openUrl (const juce::String& address) = 0;
    virtual void revealFolder (const juce::File& folder) = 0;
    // An information box with one "OK" button that does not wait for the user.
    virtual void showNotice (const juce::String& title, const juce::String& text) = 0;

    // xdg-open started with an argument list (never through a shell), and JUCE's
    // asynchronous alert window.
    static DesktopServices& system();
};
} // namespace platform
