#pragma once

#include "ui/controls/FocusCaretTextEditor.h"
#include "ui/lookandfeel/LookAndFeelCustomSymbol.h"
#include "ui/lookandfeel/LookAndFeelLargeLabel.h"
#include "ui/foundations/ScalableComp.h"

// One marker of the marker panel: its number, its time, and an editor for the end of its
// strip (marker time + strip length). Typing an end time moves the marker; the trash
// button deletes it. Both are reported to the listeners; the row never changes the set.
class MarkerPanelRow : public ScalableComp, public juce::Button::Listener, public juce::TextEditor::Listener
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void markerTimeChanged (double oldTime, double newTime) = 0;
        virtual void markerDeleteClicked (MarkerPanelRow* row) = 0;
        // False when the marker may not move to newTime (another marker is there).
        virtual bool canMoveMarker (double /*oldTime*/, double /*newTime*/) { return true; }
    };

    MarkerPanelRow();
    ~MarkerPanelRow() override;

    void resized() override;
    using ScalableComp::setScale;
    void setScale (float s) override;

    // Shows marker time t and the end of its strip; text being typed is kept.
    void setTime (double t);
    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    // Reads the editor's text as the end of the strip and moves the marker there: clamped
    // between 0 and the side's end, refused (text restored) when a listener refuses it.
    void applyTimeText();

    // True when the editor holds text that was typed but not yet applied.
    bool hasPendingEdit() const;

    // Seconds of a typed time: s, m:s or h:m:s (parts before the last three are ignored);
    // "," counts as ".", a "." in a leading part is dropped, each part counts for the number
    // at its start. Not finite for text that reads as no finite time.
    static double readTimeText (const juce::String& text);

    LookAndFeelCustomSymbol symbolLookAndFeel;
    LookAndFeelLargeLabel largeLabelLookAndFeel;
    juce::Label numberLabel;
    juce::Label timeLabel;
    FocusCaretTextEditor timeEditor;
    juce::TextButton deleteButton;
    double time = 0.0;
    double maxTime = 0.0;
    double timeOffset = 0.0;
    juce::ListenerList<Listener> listeners;

private:
    juce::String shownEnd() const;
    void restoreEditorText();
    bool listenersAccept (double newTime);
};
