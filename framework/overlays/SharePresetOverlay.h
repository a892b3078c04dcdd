#pragma once

#include "framework/overlays/WindowOverlay.h"
#include "platform/Clipboard.h"
#include "platform/DesktopServices.h"
#include "ui/controls/BetterTextEditor.h"
#include "ui/lookandfeel/LfTextEditor.h"


// Shows the state as a share code to copy or send by e-mail; an optional preset name
// is written into the code as it is typed. It sends no action messages: the dialog's
// close button closes it.
class SharePresetOverlay : public WindowOverlay, public juce::TextEditor::Listener
{
public:
    SharePresetOverlay (const juce::String& title, platform::Clipboard& clipboard = platform::Clipboard::system(),
                        platform::DesktopServices& desktop = platform::DesktopServices::system());

    // The dialog as the editor's "Share State..." opens it, titled "SHARE PRESET", with
    // the current state text as its code.
    static std::unique_ptr<SharePresetOverlay> open (const juce::String& stateText);

    // The plain code, computed once when the dialog opens; the name field is emptied.
    void setCode (const juce::String& plainCode);
    const juce::String& getCode() const { return code; }

    // The stored code with the name field's text written in (or taken out).
    juce::String applyPresetNameToCode() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override {}

private:
    LfTextEditor codeLookAndFeel;

public:
    juce::TextButton copyButton { "Copy to Clipboard" }, mailButton { "Share via e-mail" };
    juce::TextEditor codeEditor;
    BetterTextEditor nameEditor;

private:
    juce::String code;
    platform::Clipboard& clipboard;
    platform::DesktopServices& desktop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharePresetOverlay)
};
