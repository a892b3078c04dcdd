/*
 * Shows and hides the help that covers the whole editor. toggleHelp loads the help tables, builds
 * the overlay and hands it to fullSizeOverlay, which owns it until closeHelpOverlay.
 * registerHelpRegions tells the overlay where the toolbar's controls lie; the editor's tick calls
 * it again while an overlay is up, so the regions follow the controls.
 */
#include "framework/editor/DynamicHelpOverlay.h"
#include "framework/editor/VeltmoorEditor.h"
#include "platform/InFront.h"

namespace
{
// Empty rectangles add nothing.
juce::Rectangle<int> unionOf (std::initializer_list<juce::Component*> components)
{
    juce::Rectangle<int> area;

    for (auto* component : components)
    {
        const auto bounds = component->getBounds();

        // Gaps are covered too: bounds of x 10 to 30 and x 40 to 60 give one area of x 10 to 60.
        if (! bounds.isEmpty())
            area = area.isEmpty() ? bounds : area.getUnion (bounds);
    }

    return area;
}
} // namespace

juce::File VeltmoorEditor::helpOverrideFile() const
{
    const auto& product = paramController->getManager().product;
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (product.makerName)
        .getChildFile (product.productName + "_help.json");
}

void VeltmoorEditor::toggleHelp (bool on)
{
    if (! on)
    {
        closeHelpOverlay();
        return;
    }

    auto tables = HelpTables::fromEmbeddedResources();
    // An error here does not stop the help: it is shown in an alert and the overlay still opens.
    const auto error = tables->loadOverride (helpOverrideFile());
    auto overlay = std::make_unique<DynamicHelpOverlay> (std::move (tables));

    if (error.isNotEmpty())
        platform::InFront::showAlert (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::NoIcon)
                                          .withTitle ("Help.json Error")
                                          .withMessage (error)
                                          .withButton ("Ok")
                                          .withAssociatedComponent (overlay.get()));

    overlay->start();
    registerHelpRegions (*overlay);
    overlay->setScale (uiScale);
    // Closing the earlier overlay turns tooltips on again, so this must come before they are
    // turned off below.
    closeHelpOverlay();

    overlay->addChangeListener (this);
    overlay->addActionListener (this);
    overlay->setBounds (getLocalBounds());
    fullSizeOverlay = std::move (overlay);
    addAndMakeVisible (*fullSizeOverlay);
    fullSizeOverlay->toFront (false);
    if (tooltipWindow)
        tooltipWindow->setEnabled (false);
}

void VeltmoorEditor::closeHelpOverlay()
{
    if (fullSizeOverlay == nullptr)
        return;

    removeChildComponent (fullSizeOverlay.get());
    fullSizeOverlay.reset();
    if (tooltipWindow)
        tooltipWindow->setEnabled (true);
}

void VeltmoorEditor::registerHelpRegions (AbstractOverlay& overlay)
{
    auto* help = dynamic_cast<DynamicHelpOverlay*> (&overlay);

    if (help == nullptr)
        return;

    // The tick repeats this call, so the regions of the last one go first.
    help->clearHelpRegions();
    help->addHelpRegion (unionOf ({ &undoButton, &redoButton }), "undoRedo", HelpRegion::below);
    help->addHelpRegion (unionOf ({ &presetBox, &nextPresetButton, &previousPresetButton }), "presetManagement",
                         HelpRegion::below);
    // Hidden buttons keep their bounds, so this region also stands while state B is active.
    help->addHelpRegion (unionOf ({ &copyAToBButton, &stateAButton }), "abStates", HelpRegion::below);
    help->addHelpRegion (settingsButton.getBounds(), "settings", HelpRegion::below);
    help->addHelpRegion (helpButton.getBounds(), "help", HelpRegion::below);
}
