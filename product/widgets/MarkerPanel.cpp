/*
 * Shows the marker list in a scrolling viewport under three headers and decides what a mouse press
 * anywhere on the desktop means for it. PressListening registers the panel with the desktop while
 * it is showing, and mouseDown() then closes the panel, asks for a jump, or does neither.
 * setScale() also fits the panel's height to the number of markers and has the list rebuild its
 * rows.
 */
#include "product/widgets/MarkerPanel.h"

#include "product/widgets/PopupFrame.h"
#include "ui/foundations/Palettes.h"

MarkerPanel::MarkerPanel()
{
    // False leaves ownership with the panel: the list is a member and must not be deleted by the
    // viewport.
    viewport.setViewedComponent (&listContent, false);
    viewport.setScrollBarsShown (true, false);
    listContent.setVisible (true);

    const std::pair<juce::Label*, const char*> headers[] {
        { &indexHeader, "Index" }, { &startHeader, "Start (auto)" }, { &endHeader, "End" }
    };
    for (auto [label, text] : headers)
    {
        label->setText (text, juce::dontSendNotification);
        label->setColour (juce::Label::textColourId, MainPalette[6]);
    }

    addAndMakeVisible (viewport);
    addAndMakeVisible (indexHeader);
    addAndMakeVisible (startHeader);
    addAndMakeVisible (endHeader);
}

MarkerPanel::~MarkerPanel()
{
    viewport.setViewedComponent (nullptr, false);
}

MarkerPanel::PressListening::PressListening (MarkerPanel& p) : juce::ComponentMovementWatcher (&p), panel (p)
{
}

MarkerPanel::PressListening::~PressListening()
{
    // The watcher is the last member declared and so the first destroyed, which takes the panel
    // off the desktop's list before its other members go.
    juce::Desktop::getInstance().removeGlobalMouseListener (&panel);
}

void MarkerPanel::PressListening::update()
{
    auto& desktop = juce::Desktop::getInstance();
    // Removing first serves the hidden case and keeps the panel from being registered twice,
    // however often this runs.
    desktop.removeGlobalMouseListener (&panel);
    if (panel.isShowing())
        desktop.addGlobalMouseListener (&panel);
}

void MarkerPanel::mouseDown (const juce::MouseEvent& event)
{
    const auto r = [this] (float n) { return scaledLength (n, scale); };
    const auto p = getScreenPosition();
    const auto m = event.getScreenPosition();

    // The closing zone lies inside the strip that keepsOpenFor() spares, so it has to be tested
    // first.
    if (juce::Rectangle<int> (p.x + r (200), p.y - r (24), r (28), r (24)).contains (m))
    {
        setVisible (false);
        return;
    }
    if (! keepsOpenFor (m))
        setVisible (false);

    // Presses on a row's label arrive through the desktop listener, with that label as the event
    // component. Zero means the press hit no number label.
    const int n = rowNumberAt (event.eventComponent);
    if (n > 0)
        listContent.listeners.call ([n] (MarkerPanelListContent::Listener& l) { l.jumpToMarker (n); });
}

bool MarkerPanel::keepsOpenFor (juce::Point<int> m) const
{
    const auto r = [this] (float n) { return scaledLength (n, scale); };
    const auto p = getScreenPosition();
    return getScreenBounds().contains (m) || juce::Rectangle<int> (p.x, p.y - r (30), r (228), r (30)).contains (m);
}

int MarkerPanel::rowNumberAt (const juce::Component* component) const
{
    // The number is read back from the label, where rebuildRows() counts from 1, so 0 is free to
    // mean no row.
    for (auto* row : listContent.rows)
        if (component == &row->numberLabel)
            return row->numberLabel.getText().getIntValue();
    return 0;
}

void MarkerPanel::paint (juce::Graphics& g)
{
    paintPopupFrame (g, getWidth(), getHeight(), scale);
}

void MarkerPanel::resized()
{
    ScalableComp::resized();
    const auto r = [this] (float n) { return scaledLength (n, scale); };
    const int a2 = r (2), a24 = r (24);
    indexHeader.setBounds (r (10), a2, r (55), a24);
    startHeader.setBounds (r (58), a2, r (100), a24);
    endHeader.setBounds (r (144), a2, r (100), a24);
    viewport.setScrollBarThickness (r (8));
    viewport.setBounds (a2, a24 + a2, getWidth() - 4 * a2, getHeight() - (6 * a2 + a24));
}

void MarkerPanel::setScale (float s)
{
    if (s != scale)
    {
        scale = s;
        layoutDirty = true;
    }
    // The list has its own scale and may differ from the panel's, so it is compared separately.
    if (s != listContent.scale)
    {
        listContent.scale = s;
        listContent.layoutDirty = true;
        listContent.resized();
    }
    for (auto* row : listContent.rows)
        row->setScale (s);

    const auto r = [s] (float n) { return scaledLength (n, s); };
    listContent.rowHeight = r (30);
    // In unscaled lengths, eight rows take 8 * 30 = 240 and fit; nine would take 270, so the
    // height stops at 255 and the list scrolls.
    const int listHeight = juce::jmin (r (255), listContent.rowHeight * (int) listContent.markerTimes.size());
    setSize (r (260), listHeight + r (38));
    // Runs even at an unchanged scale, so calling setScale() again also brings in a changed marker
    // set.
    listContent.rebuildRows();
}
