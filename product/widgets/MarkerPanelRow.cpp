/*
 * Shows a marker's time and turns a typed end time into a move of that marker. Return, loss of
 * focus and the list's rebuild all lead to applyTimeText(), which parses the text, subtracts the
 * offset, clamps, asks the listeners, stores the result and reports it last. Escape puts the shown
 * end back. No flag records typing: text counts as pending when it is not empty and differs from
 * the formatted end, so time, offset and editor text have to change together.
 */
#include "product/widgets/MarkerPanelRow.h"

#include <cmath>

#include "product/processor/DiscReportStatistics.h"
#include "product/widgets/PopupFrame.h"
#include "ui/foundations/EmbeddedFonts.h"

MarkerPanelRow::MarkerPanelRow()
{
    numberLabel.setJustificationType (juce::Justification::centred);
    numberLabel.setColour (juce::Label::textColourId, juce::Colour (0xff808080));

    // The look-and-feel members are declared before the components that use them and so are
    // destroyed after them.
    timeLabel.setLookAndFeel (&largeLabelLookAndFeel);
    timeLabel.setJustificationType (juce::Justification::centredLeft);
    timeLabel.setColour (juce::Label::textColourId, juce::Colour (0xff808080));

    timeEditor.setFont (makeBoldFont (16.0f * scale));
    timeEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    timeEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff343434));
    timeEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0));
    timeEditor.setBorder ({ 0, 0, 0, 0 });
    // At most 11 characters, the length of 00:00:00.00.
    timeEditor.setInputRestrictions (11, "0123456789:.");
    timeEditor.addListener (this);

    deleteButton.setLookAndFeel (&symbolLookAndFeel);
    deleteButton.setButtonText (juce::String::charToString ((juce::juce_wchar) 0xf1f8));
    deleteButton.addListener (this);

    addAndMakeVisible (numberLabel);
    addAndMakeVisible (timeLabel);
    addAndMakeVisible (timeEditor);
    addAndMakeVisible (deleteButton);
}

MarkerPanelRow::~MarkerPanelRow()
{
    // A focused editor loses its focus while it is destroyed; the half-built row must not
    // hear that.
    timeEditor.removeListener (this);
    deleteButton.removeListener (this);
}

void MarkerPanelRow::resized()
{
    ScalableComp::resized();
    const auto r = [this] (float n) { return scaledLength (n, scale); };
    const int h = getHeight();
    const auto font = makeBoldFont (16.0f * scale);
    // Restyles the text already in the editor; setFont() alone affects only text entered later.
    timeEditor.applyFontToAllText (font, true);
    numberLabel.setBounds (0, 0, r (50), h);
    // The cast cuts toward zero: the label sits at y = 0 at scale 1 and is raised to -1 at scale
    // 2.
    timeLabel.setBounds (r (55), (int) (-scale + 0.5f), r (70), h);
    timeEditor.setBounds (r (144), r (3), r (64), h);
    deleteButton.setBounds (r (212), r (3), r (26), r (30));
}

void MarkerPanelRow::setScale (float s)
{
    if (s == scale)
        return;
    // Both are in place before the base class handles the new scale.
    symbolLookAndFeel.scale = s;
    largeLabelLookAndFeel.scale = s;
    ScalableComp::setScale (s);
}

void MarkerPanelRow::setTime (double t)
{
    // Text being typed stays until it is applied or escaped.
    const bool typing = hasPendingEdit();
    // The pending check above has to come before this assignment. With offset 2, a move from 10 to
    // 20 changes the shown end from 12 to 22, and untouched text would then pass for typed text.
    time = t;
    timeLabel.setText (formatShortTime (t), juce::dontSendNotification);
    if (! typing)
        timeEditor.setText (shownEnd(), false);
}

void MarkerPanelRow::buttonClicked (juce::Button* button)
{
    if (button == &deleteButton)
        listeners.call ([this] (Listener& l) { l.markerDeleteClicked (this); });
}

void MarkerPanelRow::textEditorReturnKeyPressed (juce::TextEditor&)
{
    applyTimeText();
}

void MarkerPanelRow::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    restoreEditorText();
}

void MarkerPanelRow::textEditorFocusLost (juce::TextEditor&)
{
    timeEditor.setHighlightedRegion ({});
    applyTimeText();
}

// With an offset of 2 and maxTime 1200, typing 1:30 reads as 90 and moves the marker to 88. Typing
// 0:01 gives -1 and is raised to 0; 30:00 gives 1798 and is cut to 1198. If the side is shorter
// than the offset, the outer maximum wins and the time is 0.
void MarkerPanelRow::applyTimeText()
{
    auto text = timeEditor.getText();
    // Without this an empty editor would read as 0 seconds.
    if (text.isEmpty())
        text = shownEnd();

    const double end = readTimeText (text);
    // Infinity would otherwise be clamped to the latest allowed time and move the marker there.
    if (! std::isfinite (end))
    {
        restoreEditorText();
        return;
    }

    // The strip may neither end after the side nor start before it.
    const double newTime = juce::jmax (0.0, juce::jmin (end - timeOffset, maxTime - timeOffset));
    if (newTime == time)
        return;
    if (! listenersAccept (newTime))
    {
        restoreEditorText();
        return;
    }

    // Listeners need the old time to find the marker in their own set.
    const double oldTime = time;
    // Time and texts are settled before the report, so hasPendingEdit() is false and a rebuild set
    // off by the report does not apply the same edit again.
    time = newTime;
    timeLabel.setText (formatShortTime (newTime), juce::dontSendNotification);
    timeEditor.setText (formatShortTime (timeOffset + newTime), false);
    // Last: a listener may rebuild the list and so delete this row.
    listeners.call ([oldTime, newTime] (Listener& l) { l.markerTimeChanged (oldTime, newTime); });
}

bool MarkerPanelRow::hasPendingEdit() const
{
    return timeEditor.getText().isNotEmpty() && timeEditor.getText() != shownEnd();
}

double MarkerPanelRow::readTimeText (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text.replace (",", "."), ":", "");
    const int n = parts.size();
    if (n == 0)
        return 0.0;
    // The last part keeps its decimals. In a leading part the digits close up: 1.5:30 becomes 15
    // minutes 30 seconds, or 930.
    for (int i = 0; i < n - 1; ++i)
        parts.set (i, parts[i].removeCharacters ("."));

    // Counts parts from the right, so seconds are part 0 whatever the length: 1:02:03.5 gives 3600
    // + 120 + 3.5 = 3723.5. Parts over 59 are accepted, so 0:90 is 90.
    const auto fromEnd = [&parts, n] (int k) { return parts[n - 1 - k].getDoubleValue(); };
    if (n == 1)
        return fromEnd (0);
    if (n == 2)
        return fromEnd (1) * 60.0 + fromEnd (0);
    return fromEnd (2) * 3600.0 + fromEnd (1) * 60.0 + fromEnd (0);
}

juce::String MarkerPanelRow::shownEnd() const
{
    return formatShortTime (time + timeOffset);
}

void MarkerPanelRow::restoreEditorText()
{
    timeEditor.setText (shownEnd(), false);
}

bool MarkerPanelRow::listenersAccept (double newTime)
{
    bool accepted = true;
    // After one refusal the remaining listeners are not asked. With no listeners the move is
    // accepted.
    listeners.call ([this, newTime, &accepted] (Listener& l) { accepted = accepted && l.canMoveMarker (time, newTime); });
    return accepted;
}
