/*
 * Implements the clipboard interface on JUCE's system clipboard and hands out one shared instance,
 * created on the first call to system().
 */
#include "platform/Clipboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
namespace
{
class DesktopClipboard final : public Clipboard
{
public:
    void copyText (const juce::String& text) override { juce::SystemClipboard::copyTextToClipboard (text); }
    juce::String getText() override { return juce::SystemClipboard::getTextFromClipboard(); }
};
} // namespace

Clipboard& Clipboard::system()
{
    static DesktopClipboard clipboard;
    return clipboard;
}
} // namespace platform
