/*
 * Serves the panels' desktop requests from one shared object, passing addresses and folders to a
 * DesktopOpener and notices to InFront's alert box.
 */
#include "platform/DesktopServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/DesktopOpener.h"
#include "platform/InFront.h"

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
            opener.launch (address);
    }

    void revealFolder (const juce::File& folder) override { opener.open (folder); }

    void showNotice (const juce::String& title, const juce::String& text) override
    {
        // No associated component is set, so the box takes the default look and stays on top of
        // all windows.
        InFront::showAlert (juce::MessageBoxOptions()
                                .withIconType (juce::MessageBoxIconType::NoIcon)
                                .withTitle (title)
                                .withMessage (text)
                                .withButton (TRANS ("OK")));
    }

private:
    DesktopOpener opener; // message thread only
};
} // namespace

DesktopServices& DesktopServices::system()
{
    // Made on the first call and shared by every later one.
    static SystemDesktop desktop;
    return desktop;
}
} // namespace platform
