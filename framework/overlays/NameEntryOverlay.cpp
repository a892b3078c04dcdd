/*
 * Runs the name field and the two buttons of a name dialog, while the derived class supplies the
 * rules and the action. Each edit updates the confirm button; a click or Return tests its rule
 * again before confirm() is called. Cancel only sends the change message.
 */
#include "framework/overlays/NameEntryOverlay.h"

#include "framework/core/PresetName.h"
#include "ui/foundations/EmbeddedFonts.h"

NameEntryOverlay::NameEntryOverlay (const juce::String& titleText, const juce::String& confirmCaption,
                                    const juce::String& sentenceText, const juce::String& caption)
    : WindowOverlay (titleText), confirmButton (confirmCaption), cancelButton ("Cancel"), sentence (sentenceText),
      fieldCaption (caption)
{
    nameEditor.setInputRestrictions (PresetName::maxLength, PresetName::allowedCharacters);
    nameEditor.setWantsKeyboardFocus (true);
    nameEditor.addListener (this);

    for (auto* child : std::initializer_list<juce::Component*> { &nameEditor, &confirmButton, &cancelButton })
    {
        child->setLookAndFeel (&overlayLookAndFeel);
        addAndMakeVisible (child);
    }

    confirmButton.addListener (this);
    cancelButton.addListener (this);
    // The rule is pure virtual and cannot be called from this constructor. A derived constructor
    // that fills the field must call refreshConfirmButton itself.
    confirmButton.setEnabled (false);
}

void NameEntryOverlay::textEditorTextChanged (juce::TextEditor&)
{
    refreshConfirmButton();
}

void NameEntryOverlay::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Tests the Return rule rather than the button's state, so a dialog may treat the two
    // differently.
    if (returnRuleHolds (nameEditor.getText()))
        confirm();
}

void NameEntryOverlay::refreshConfirmButton()
{
    confirmButton.setEnabled (nameRuleHolds (nameEditor.getText()));
}

void NameEntryOverlay::buttonClicked (juce::Button* button)
{
    // The button's state dates from the last refresh, so the rule is tested again on the present
    // text.
    if (button == &confirmButton && nameRuleHolds (nameEditor.getText()))
        confirm();
    else if (button == &cancelButton)
        sendChangeMessage();
}

void NameEntryOverlay::resized()
{
    WindowOverlay::resized();
    overlayLookAndFeel.scale = scale;

    nameEditor.setBounds (getWidth() - margin - scaled (232.5f), scaled (66.5f), scaled (230.5f), scaled (20.5f));
    placeButtonPair (confirmButton, cancelButton, ButtonRow::wide);

    const auto font = makeRegularFont (14.0f * scale);
    nameEditor.setFont (font);
    // setFont only affects text inserted later; this call brings text already in the field to the
    // new scale.
    nameEditor.applyFontToAllText (font);
}

void NameEntryOverlay::paint (juce::Graphics& g)
{
    paintWindowFrame (g, title);
    drawShadowedText (g, sentence, textX, textY + scaled (30.5f), paragraphWidth(), juce::Colours::black);
    drawShadowedLabel (g, fieldCaption, textX, textY + scaled (67.5f), scaled (110.5f), scaled (21.5f), 14.0f * scale,
                       false, juce::Justification::centredLeft, true, juce::Colours::black);
}
