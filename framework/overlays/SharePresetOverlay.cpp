/*
 * Keeps one stored code string and mirrors it in a read-only editor while a preset name is typed.
 * open builds the dialog and setCode fills it; from then on each change in the name field passes
 * through ShareCode::applyPresetName into both the string and the editor. The buttons send the
 * stored string to the clipboard or, wrapped as a mail link, to the desktop services.
 */
#include "framework/overlays/SharePresetOverlay.h"

#include "framework/core/PresetName.h"
#include "framework/overlays/ShareCode.h"
#include "ui/foundations/EmbeddedFonts.h"

SharePresetOverlay::SharePresetOverlay (const juce::String& titleText, platform::Clipboard& clipboardToUse,
                                        platform::DesktopServices& desktopServices)
    : WindowOverlay (titleText), clipboard (clipboardToUse), desktop (desktopServices)
{
    for (auto* button : { &copyButton, &mailButton })
    {
        button->addListener (this);
        button->setLookAndFeel (&overlayLookAndFeel);
        addAndMakeVisible (button);
    }

    codeEditor.setReadOnly (true);
    codeEditor.setMultiLine (true, true);
    codeEditor.setSelectAllWhenFocused (true);
    codeEditor.setLookAndFeel (&codeLookAndFeel);
    addAndMakeVisible (codeEditor);

    // applyPresetName puts the name between quotes exactly as typed, with no escaping, so this
    // filter decides which characters can end up in the code.
    nameEditor.setInputRestrictions (PresetName::maxLength, PresetName::allowedCharacters);
    nameEditor.setTextToShowWhenEmpty ("Preset Name (optional)", juce::Colour (0xff808080));
    nameEditor.setWantsKeyboardFocus (true);
    nameEditor.setLookAndFeel (&overlayLookAndFeel);
    nameEditor.addListener (this);
    addAndMakeVisible (nameEditor);

    // Comes last because the resize runs resized(), which lays out the children set up above.
    setDesignSize (440.5f, 370.5f);
}

std::unique_ptr<SharePresetOverlay> SharePresetOverlay::open (const juce::String& stateText)
{
    auto overlay = std::make_unique<SharePresetOverlay> ("SHARE PRESET");
    overlay->setCode (stateText);
    return overlay;
}

void SharePresetOverlay::setCode (const juce::String& plainCode)
{
    code = plainCode;
    codeEditor.setText (applyPresetNameToCode(), true);
    nameEditor.setText ({}, false);
}

juce::String SharePresetOverlay::applyPresetNameToCode() const
{
    return ShareCode::applyPresetName (code, nameEditor.getText());
}

void SharePresetOverlay::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor != &nameEditor)
        return;

    // The named code can be stored because a second pass replaces the name instead of adding
    // another: typing Pa and then Pad leaves a single _preset_name="Pad", and emptying the field
    // removes the attribute again.
    code = applyPresetNameToCode();
    codeEditor.setText (applyPresetNameToCode(), true);
}

void SharePresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &copyButton)
    {
        codeEditor.selectAll();
        // The clipboard gets the stored string; the selection is only visible feedback.
        clipboard.copyText (code);
    }
    else if (button == &mailButton)
    {
        desktop.openUrl (ShareCode::mailto (code));
    }
}

void SharePresetOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    overlayLookAndFeel.scale = newScale;
}

void SharePresetOverlay::resized()
{
    WindowOverlay::resized();
    const int w = getWidth(), h = getHeight();

    codeEditor.setScrollBarThickness (scaled (8.5f));
    const auto font = makeRegularFont (13.0f * scale);
    // setFont covers only text inserted later, so the text already shown is restyled separately.
    codeEditor.setFont (font);
    codeEditor.applyFontToAllText (font);
    const auto nameFont = makeRegularFont (14.0f * scale);
    nameEditor.setFont (nameFont);
    nameEditor.applyFontToAllText (nameFont);

    nameEditor.setBounds (scaled (15.5f), scaled (75.5f), w - scaled (30.5f), scaled (20.5f));
    codeEditor.setBounds (scaled (12.5f), scaled (104.5f), w - scaled (24.5f), scaled (215.5f));

    // Two equal buttons share what the gaps leave: at scale 1 a width of 440 gives (440 - 45) / 2
    // = 197, so they span 15 to 212 and 227 to 424.
    const int buttonWidth = (w - scaled (45.5f)) / 2;
    copyButton.setBounds (scaled (15.5f), h - scaled (41.5f), buttonWidth, scaled (26.5f));
    mailButton.setBounds (copyButton.getRight() + scaled (15.5f), copyButton.getY(), buttonWidth, scaled (26.5f));
}

void SharePresetOverlay::paint (juce::Graphics& g)
{
    paintWindowFrame (g, title);
    const int x = scaled (15.5f), width = getWidth() - scaled (30.5f);
    drawShadowedText (g, "Copy & paste the following code to share or recall the current plug-in state.", x,
                      scaled (30.5f), width, juce::Colours::black);
    drawShadowedText (g,
                      "Optional: By specifying a preset name, this code will automatically try to create a user "
                      "preset (when pasted).",
                      x, scaled (49.5f), width, juce::Colours::black);
}
