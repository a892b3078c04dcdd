/*
 * Shows the generic parameter list in all the space below the base editor's toolbar.
 */
#include "framework/editor/GenericShellEditor.h"

#include "framework/core/VeltmoorAudioProcessor.h"

GenericShellEditor::GenericShellEditor (VeltmoorAudioProcessor& p, platform::Clock& clock)
    : VeltmoorEditor (p, clock), parameterList (p)
{
    baseWidth = 520;
    baseHeight = 420;
    parameterList.setLookAndFeel (&listLookAndFeel);
    addAndMakeVisible (parameterList);
    // The list was added last and would otherwise lie over the curtain.
    curtain.toFront (false);
    setUIScale (uiScale);
}

GenericShellEditor::~GenericShellEditor()
{
    // The list leaves the editor before it lets go of the look.
    removeChildComponent (&parameterList);
    parameterList.setLookAndFeel (nullptr);
}

void GenericShellEditor::resized()
{
    VeltmoorEditor::resized();
    parameterList.setBounds (getLocalBounds().withTrimmedTop (toolbarHeight));
}
