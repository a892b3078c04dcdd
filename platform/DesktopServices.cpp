#include "platform/DesktopServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
namespace
{
class SystemDesktop final : public DesktopServices
{
public:
    void openUrl (const juce::String& address) override
    {
        if (address.isNotEmpty())
            launch (address);
    }

    void revealFolder (const juce::File& folder) override { launch (folder.getFullPathName()); }

    void showNotice (const juce::String& title, const juce::String& text) override
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, text);
    }

private:
    // Output is not read, so the child writes to /dev/null and never blocks on a pipe.
    static void launch (const juce::String& argument)
    {
        juce::ChildProcess process;
        process.start (juce::StringArray { "xdg-open", argument }, 0);
    }
};
} // namespace

DesktopServices& DesktopServices::system()
{
    static SystemDesktop desktop;
    return desktop;
}
} // namespace platform
