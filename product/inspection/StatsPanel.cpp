/*
 * Formats and lays out a minimum and a maximum with their captions, icon and jump buttons. Values,
 * times and set flags are stored in the public fields first; a refresh call then turns them into
 * text, decides whether the jump button shows, and lays the panel out again. A click on a jump
 * button hands the matching list of times to the listeners, which do the jumping.
 */
#include "product/inspection/StatsPanel.h"

#include "product/processor/DistanceUnits.h"

namespace
{
const juce::Colour captionGrey { 0xff848484 };

void setUpCaption (juce::Label& label, const juce::String& text, juce::Justification justification, juce::LookAndFeel& look)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, captionGrey);
    label.setInterceptsMouseClicks (false, false);
    label.setLookAndFeel (&look);
}
} // namespace

StatsPanel::StatsPanel (int kind) : unitKind (kind)
{
    // The jump buttons still take clicks, while the panel's own area lets them through to what
    // lies behind.
    setInterceptsMouseClicks (false, true);

    for (auto* label : { &minValueLabel, &maxValueLabel })
    {
        label->setInterceptsMouseClicks (false, false);
        label->setLookAndFeel (&largeLabelLook);
    }
    minValueLabel.setJustificationType (juce::Justification::left);
    maxValueLabel.setJustificationType (juce::Justification::right);
    setUpCaption (minCaption, "Min", juce::Justification::left, listLook);
    setUpCaption (maxCaption, "Max", juce::Justification::right, listLook);

    for (auto* button : { &minJumpButton, &maxJumpButton })
    {
        button->setButtonText (juce::String::charToString ((juce::juce_wchar) 0xf041));
        button->setColour (juce::TextButton::textColourOffId, captionGrey);
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xfffecb8f));
        button->setLookAndFeel (&glyphButtonLook);
        button->setWantsKeyboardFocus (false);
        button->addListener (this);
    }
    icon.setInterceptsMouseClicks (false, false);

    for (auto* child : std::initializer_list<juce::Component*> { &minValueLabel, &maxValueLabel, &minCaption, &maxCaption, &icon })
        addAndMakeVisible (child);
    // Added hidden: refreshReadout shows a button once there is a value to jump to.
    addChildComponent (minJumpButton);
    addChildComponent (maxJumpButton);
}

StatsPanel::~StatsPanel()
{
    // The looks are members of this panel, so the children let go of them while both still exist.
    for (auto* c : std::initializer_list<juce::Component*> { &minValueLabel, &maxValueLabel, &minCaption, &maxCaption, &minJumpButton, &maxJumpButton })
        c->setLookAndFeel (nullptr);
}

// For example, 0.00005 becomes 0.05 for kind 1 and 50 for kind 2; a kind without a case is passed
// on unscaled.
double StatsPanel::displayScale (int kind)
{
    switch (kind)
    {
        case 0:
        case 4: return 100.0;
        case 1: return 1000.0;
        case 2: return 1000000.0;
        default: return 1.0;
    }
}

juce::String StatsPanel::formatValue (double value) const
{
    return formatDistance (unitKind, decimals, imperial, true, value * displayScale (unitKind));
}

void StatsPanel::refreshReadout (juce::Label& label, juce::Button& jump, float value, const std::vector<double>& times)
{
    const auto text = formatValue ((double) value);
    label.setText (text, juce::dontSendNotification);
    // Judged by the formatted text: an empty one, "-" or "..." offers no jump, nor does a value
    // without times.
    jump.setVisible (text.isNotEmpty() && text != "-" && text != "..." && ! times.empty());
    resized();
}

void StatsPanel::refreshMinReadout()
{
    // Until the flag is set, the label and button stay as they are, whatever minValue holds.
    if (minSet)
        refreshReadout (minValueLabel, minJumpButton, minValue, minTimes);
}

void StatsPanel::refreshMaxReadout()
{
    if (maxSet)
        refreshReadout (maxValueLabel, maxJumpButton, maxValue, maxTimes);
}

void StatsPanel::mouseDown (const juce::MouseEvent&)
{
    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->statsPanelMouseDown (this);
        i = juce::jmin (i, listeners.size());
    }
}

void StatsPanel::buttonClicked (juce::Button* b)
{
    if (b != &minJumpButton && b != &maxJumpButton)
        return;
    // Listeners get a reference to the panel's own list, not a copy, so it changes under them if
    // they refill minTimes or maxTimes during the call.
    const auto& times = b == &minJumpButton ? minTimes : maxTimes;
    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->statsPanelJumpRequested (this, times);
        i = juce::jmin (i, listeners.size());
    }
}

void StatsPanel::resized()
{
    ScalableComp::resized();
    // Scales a design length and rounds it to the nearest pixel: 14 at scale 1.5 is 21.
    auto r = [this] (float v) { return (int) (v * scale + 0.5f); };
    const int w = getWidth();
    minCaption.setBounds (0, 0, r (70), r (28));
    // Centred, then moved 4 units right: at scale 1 a panel 300 wide puts the icon at 117.
    icon.setBounds (r (4) + (w - r (74)) / 2, 0, r (74), r (62));
    maxCaption.setBounds (w - r (70), 0, r (70), r (28));
    minValueLabel.setBounds (0, r (22), r (70), r (22));
    // Placed from the label's new bounds, so the label must be set first; the maximum's side
    // mirrors this.
    minJumpButton.setBounds (minValueLabel.getRight(), r (22) + r (3), r (14), r (18));
    maxValueLabel.setBounds (w - r (70), r (22), r (70), r (22));
    maxJumpButton.setBounds (maxValueLabel.getX() - r (14), r (22) + r (3), r (14), r (18));
}

void StatsPanel::setScale (float newScale)
{
    // Each look carries its own scale, and the icon too, so all of them have to follow the
    // panel's.
    for (auto* look : std::initializer_list<juce::ScalableLookAndFeel*> { &listLook, &largeLabelLook, &glyphButtonLook })
        look->scale = newScale;
    icon.setScale (newScale);
    ScalableComp::setScale (newScale);
}
