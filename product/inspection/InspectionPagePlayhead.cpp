#include "product/inspection/InspectionPage.h"

void InspectionPage::scrollBarMoved (juce::ScrollBar* bar, double)
{
    if (bar != &waveformScrollBar)
        return;
    const double start = waveformScrollBar.getCurrentRangeStart();
    waveform.zoom = thumbnailZoom;
    waveform.startTime = start;
    waveform.repaint();
    const double zoom = waveformZoomSlider.getValue();
    waveformScrollBar.setCurrentRange (start, juce::jmax (start + thumbnailLength() / zoom, start) - start,
                                       juce::dontSendNotification);
    waveformRulers.zoom = thumbnailZoom;
    waveformRulers.viewOffset = start;
    waveformRulers.repaint();
    playHeadOverlay.zoom = zoom;
    playHeadOverlay.viewStart = start;
    playHeadOverlay.updateLine();
    playHeadOverlay.repaint();
}

void InspectionPage::playHeadPositionChanged (PositionOrigin, double) {}
void InspectionPage::microscopeMouseDrag (const juce::MouseEvent&) {}
void InspectionPage::statsPanelJumpRequested (StatsPanel*, const std::vector<double>&) {}
void InspectionPage::timerCallback() {}
