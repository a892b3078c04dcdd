// The popups of the main page: the marker list and the two configuration panels, with
// the product look-and-feel the editor gives them.

#include "Gallery.h"
#include "product/widgets/MarkerPanel.h"
#include "product/widgets/ModelConfigPanel.h"
#include "product/widgets/PopupFrame.h"
#include "ui/lookandfeel/LookAndFeelCustom.h"

namespace
{
// The look lives only for this call while the component belongs to the caller, so the component
// must let go of it before returning. The picture has to be taken before that.
juce::Image snapshotWithLook (juce::Component& component, float scale)
{
    LookAndFeelCustom look;
    look.scale = scale;
    component.setLookAndFeel (&look);
    const auto image = gallery::snapshot (component);
    component.setLookAndFeel (nullptr);
    return image;
}

// Four markers, the second one's strip being retimed.
const GalleryRegistration markerPanel ("widgets_markerPanel", [] (float scale)
{
    MarkerPanel panel;
    panel.listContent.markerTimes = { 0.0, 130.0, 255.5, 3723.25 };
    panel.listContent.sideLength = 4000.0;
    // The rows indexed below must exist by now, so the marker times have to be in place before
    // this call.
    panel.setScale (scale);
    // False keeps the editor from announcing the change, so nothing acts on the half-typed time.
    panel.listContent.rows[1]->timeEditor.setText ("2:15", false);
    panel.listContent.rows[2]->numberLabel.setColour (juce::Label::textColourId, juce::Colour (0xfffecb8f));
    panel.listContent.rows[2]->timeLabel.setColour (juce::Label::textColourId, juce::Colour (0xfffecb8f));
    return snapshotWithLook (panel, scale);
});

// Enough markers to scroll.
const GalleryRegistration markerPanelScrolling ("widgets_markerPanel_scrolling", [] (float scale)
{
    MarkerPanel panel;
    // Times run from 0 to 11 * 215 = 2365, inside the side length of 3000.
    for (int i = 0; i < 12; ++i)
        panel.listContent.markerTimes.insert (i * 215.0);
    panel.listContent.sideLength = 3000.0;
    panel.setScale (scale);
    return snapshotWithLook (panel, scale);
});

// Both registrations below share this setup and differ only in the icon and the title they pass
// in.
juce::Image configPanel (float scale, juce::juce_wchar icon, const char* title)
{
    ModelConfigPanel panel;
    panel.iconLabel.setText (juce::String::charToString (icon), juce::dontSendNotification);
    panel.titleLabel.setText (title, juce::dontSendNotification);
    panel.setSize (scaledLength (300.0f, scale), scaledLength (160.0f, scale));
    panel.setScale (scale);
    return snapshotWithLook (panel, scale);
}

const GalleryRegistration lathePanel ("widgets_modelConfigPanel_lathe",
                                      [] (float scale) { return configPanel (scale, 0xf0ad, "LATHE SETTINGS"); });
const GalleryRegistration defectsPanel ("widgets_modelConfigPanel_defects",
                                        [] (float scale) { return configPanel (scale, 0xf0e7, "PLAYBACK DEFECTS"); });
} // namespace
