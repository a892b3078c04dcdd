#pragma once

#include "framework/overlays/AbstractOverlay.h"

// An overlay shown as a small modal window (a VMRDialog): the light grey panel with a
// soft shadow under the dialog's title bar, the title the window shows, and the
// layout values every such panel shares, recomputed at every layout from the scale.
class WindowOverlay : public AbstractOverlay
{
public:
    explicit WindowOverlay (const juce::String& title);

    const juce::String& getTitle() const { return title; }

    void paint (juce::Graphics& g) override { paintWindowFrame (g, title); }
    void resized() override;
    void buttonClicked (juce::Button*) override {}

    // The base behaviour, then the button and symbol look-and-feels take the scale
    // in every case, and a panel with a design size takes that size times the scale
    // (each side truncated), keeping its position.
    void setScale (float newScale) override;

    // The panel's background and the shadow under the title bar; the title itself is
    // the window's to draw.
    virtual void paintWindowFrame (juce::Graphics& g, const juce::String& title);

protected:
    // Sizes the panel at the present scale; setScale keeps it so.
    void setDesignSize (float width, float height);

    // The width at which the panel's paragraphs wrap: the text column, but never past
    // the right margin of a panel narrower than the column.
    int paragraphWidth() const { return juce::jmin (contentWidth, getWidth() - scaled (30.5f)); }

    // A confirm button at the bottom right with "Cancel" to its left. Wide rows: the
    // confirm button 120.5 wide, its top 13.5 + 25.5 above the bottom edge. Narrow rows:
    // its top the margin + 23.5 above the bottom edge, 110.5 wide but placed 105.5 from
    // the margin, so it reaches into the right margin.
    enum class ButtonRow { wide, narrow };
    void placeButtonPair (juce::Button& confirm, juce::Button& cancel, ButtonRow row);

    juce::String title;
    int margin = 0;       // the panel's inner margin
    int contentWidth = 0; // the width of the panel's text column
    int textX = 0;        // the left edge of the texts
    int textY = 0;        // the top the text lines are measured from

private:
    float designWidth = 0.0f, designHeight = 0.0f;
};
