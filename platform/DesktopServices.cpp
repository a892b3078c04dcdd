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
    // Children are kept until they have ended, so each is reaped and none stays a zombie.
    void launch (const juce::String& argument)
    {
        running.erase (std::remove_if (running.begin(), running.end(), [] (auto& p) { return ! p->isRunning(); }),
                       running.end());

        auto process = std::make_unique<juce::ChildProcess>();
        if (process->start (juce::StringArray { "xdg-open", argument }, 0))
            running.push_back (std::move (process));
    }

    std::vector<std::unique_ptr<juce::ChildProcess>> running; // message thread only
};
} // namespace

DesktopServices& DesktopServices::system()
{
    static SystemDesktop desktop;
    return desktop;
}
} // namespace platform
