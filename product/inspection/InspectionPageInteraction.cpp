#include "product/inspection/InspectionPage.h"

void InspectionPage::selectSeries (int series)
{
    for (int i = 0; i < 4; ++i)
        seriesButton (i).setToggleState (i == series, juce::dontSendNotification);

    const auto& button = seriesButton (series);
    selectionUnderline.setBounds (button.getX(), button.getBottom(), button.getWidth(), (int) (6.0f * scale + 0.5f));
    statsPanelHolder.removeAllChildren();
    statsPanelHolder.addAndMakeVisible (seriesPanel (series));
    if (grooveMode)
        return;

    microscope.heatMapMode = series;
    microscope.openGLContext.triggerRepaint();
    waveform.channel = series;
    waveform.repaint();
    const auto& h = seriesHistograms[(size_t) series];
    histogram.factor = seriesFactor[(size_t) series];
    histogram.zone = &seriesZone (series);
    histogram.series = &h;
    histogram.repaint();
    if (h.hasRange())
    {
        auto& panel = seriesPanel (series);
        panel.minValue = h.minimum * panel.displayFactor;
        panel.maxValue = h.maximum * panel.displayFactor;
        panel.minSet = panel.maxSet = true;
        panel.refreshMinReadout();
        panel.refreshMaxReadout();
    }
    updateZoneLegend();
    updateHistogramMarker();
}

void InspectionPage::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < 4; ++i)
        if (button == &seriesButton (i))
            selectSeries (i);
}

void InspectionPage::sliderValueChanged (juce::Slider*) {}
void InspectionPage::comboBoxChanged (juce::ComboBox*) {}
void InspectionPage::textEditorTextChanged (juce::TextEditor&) {}
void InspectionPage::changeListenerCallback (juce::ChangeBroadcaster*) {}
void InspectionPage::mouseMove (const juce::MouseEvent&) {}
void InspectionPage::mouseExit (const juce::MouseEvent&) {}
void InspectionPage::mouseDown (const juce::MouseEvent&) {}
void InspectionPage::mouseDrag (const juce::MouseEvent&) {}
void InspectionPage::microscopeMouseDown (const juce::MouseEvent&) {}
void InspectionPage::microscopeAltDrag (const juce::MouseEvent&) {}
