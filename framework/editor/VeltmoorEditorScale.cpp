/*
 * Applies the user interface scale and the slider settings to the editor and its registered
 * controls. setUIScale is where a scale takes effect, whether it comes from the menu, the settings
 * panel or the tick that follows the stored setting; it passes the scale on to the overlay, banner
 * and dialogs and stores it.
 */
#include "framework/core/VeltmoorAudioProcessor.h"
#include "framework/editor/SliderSettings.h"
#include "framework/editor/UIScale.h"
#include "framework/editor/VeltmoorEditor.h"
#include "platform/HostWindow.h"

void VeltmoorEditor::setUIScale (float scale)
{
    // The snapped value, not the argument, is used from here on and stored.
    uiScale = UIScale::snap (scale);
    toolbarHeight = UIScale::toolbarHeight (uiScale);
    applyScaleToControls();
    // setSize calls resized() at once when the size changes, so the toolbar height and the
    // controls' scales are set before it. The toolbar's height is added on top of the scaled base
    // height.
    setSize (UIScale::scaled ((float) baseWidth, uiScale), UIScale::scaled ((float) baseHeight, uiScale) + toolbarHeight);
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_LV2)
    {
        // After the wrapper's window took the size: its hints say the same to the host.
        platform::HostWindow::publishSize (*this);
        hostWindowFollower.follow ({ getWidth(), getHeight() });
    }
    writeSetting ("ui_scale", "scale", UIScale::toText (uiScale));

    if (fullSizeOverlay != nullptr)
        fullSizeOverlay->setScale (uiScale);

    if (infoBanner != nullptr)
        infoBanner->setScale (uiScale);

    dialogHost.setScale (uiScale);
    sharedDefaultLookAndFeel.setScale (uiScale);
    repaint();
}

// Only controls whose scale changed are laid out again.
void VeltmoorEditor::applyScaleToControls()
{
    for (auto* scalable : std::initializer_list<juce::ScalableLookAndFeel*> {
             &toolbarLookAndFeel, &toolbarABLookAndFeel, &toolbarBALookAndFeel, &toolbarSymbolLookAndFeel,
             &overlayLookAndFeel, &contextMenuLookAndFeel })
        scalable->scale = uiScale;

    for (auto* slider : registeredControls)
    {
        if (slider->scale == uiScale)
            continue;

        slider->scale = uiScale;

        // The ruler keeps a scale of its own and is laid out before its slider.
        if (slider->ruler.scale != uiScale)
        {
            slider->ruler.scale = uiScale;
            slider->ruler.resized();
        }

        slider->resized();
    }
}

void VeltmoorEditor::refreshUIScale()
{
    // Controls already at this scale are skipped; one registered since with another scale is
    // brought into line.
    setUIScale (uiScale);
}

void VeltmoorEditor::applySliderSettings (int sliderMode, int mouseSensitivity, int incrementMode)
{
    const SliderSettings settings (sliderMode, mouseSensitivity, incrementMode);

    // This reaches the controls registered so far; setting sliderSettingsPending makes the tick
    // apply the settings again.
    for (auto* slider : registeredControls)
        settings.applyTo (*slider);
}

void VeltmoorEditor::setControlTextBoxesReadOnly()
{
    // JUCE sets the whole style in one call, so the present position and size are passed back
    // unchanged.
    for (auto* slider : registeredControls)
        slider->setTextBoxStyle (slider->getTextBoxPosition(), true, slider->getTextBoxWidth(),
                                 slider->getTextBoxHeight());
}
