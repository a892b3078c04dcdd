/*
 * Keeps a slider, its ruler and its parameter in step, all in normalised values. Binding sets the
 * range before the value; after that, presses and drags record their state and modifiers, which
 * snapValue reads when the base slider asks for a value. The wheel bypasses the base handling: it
 * computes a target by step or by snap position, clamps it and sends it inside a gesture of its
 * own. Painting happens after the children, in the order knob, pointer, dot.
 */
#include "ui/controls/BetterSlider.h"

#include <algorithm>

#include "framework/core/Parameter.h"
#include "ui/controls/KnobPointer.h"

BetterSlider::BetterSlider (const juce::String& name)
    : juce::Slider (name)
{
    setRepaintsOnMouseActivity (false);
    setOpaque (false);
    setBufferedToImage (true);
    ruler.setBufferedToImage (true);
}

//==============================================================================
void BetterSlider::attachParameter (Parameter* p, int index)
{
    // Without a parameter the index means nothing: the slider stays unbound.
    parameter = p;
    parameterIndex = p != nullptr ? index : -1;
    // Unbinding leaves the last range, value and ruler span in place.
    if (p == nullptr)
        return;

    float a = p->valueToNormalised (p->getDisplayMinimum());
    float b = p->valueToNormalised (p->getDisplayMaximum());
    // A parameter whose mapping runs downwards gives its display minimum the larger normalised
    // value, while setRange needs the lower end first.
    if (a > b)
        std::swap (a, b);

    if (ruler.low != a || ruler.high != b)
    {
        ruler.low = a;
        ruler.high = b;
        ruler.repaint();
    }

    const int steps = p->getNumSteps();
    // Five steps give an interval of 1 / 4 = 0.25; fewer than two give 0, which means continuous.
    setRange (a, b, steps >= 2 ? 1.0 / (steps - 1) : 0.0);
    // Needs the new range, since setValue clamps to it. Binding is not an edit, so listeners are
    // not told.
    setValue (snapValue (p->getNormalisedValue(), notDragging), juce::dontSendNotification);
    wheelStep = p->getTickInterval (true);
    setDoubleClickReturnValue (true, p->valueToNormalised (p->getInitialDefault()), juce::ModifierKeys::altModifier);

    if (steps == 0)
        setTextBoxIsEditable (true);
}

//==============================================================================
void BetterSlider::mouseDown (const juce::MouseEvent& e)
{
    // Set before the base call, because the base slider may already ask snapValue for a value
    // during the press.
    pressed = true;
    dragged = false;
    lastModifiers = e.mods;
    juce::Slider::mouseDown (e);
}

void BetterSlider::mouseDrag (const juce::MouseEvent& e)
{
    pressed = true;
    dragged = true;
    // Refreshed on every drag event, so pressing or releasing ctrl in mid-drag switches the
    // snapping at once.
    lastModifiers = e.mods;
    juce::Slider::mouseDrag (e);
}

void BetterSlider::mouseUp (const juce::MouseEvent& e)
{
    // The base call comes first, so listeners told of the drag's end still see pressed and dragged
    // set.
    juce::Slider::mouseUp (e);
    pressed = false;
    dragged = false;
}

void BetterSlider::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();

    // The base slider makes a new value box here; it hands the box's drags to itself
    // only for bar styles.
    if (! isRotary())
        return;

    for (auto* child : getChildren())
        if (auto* valueText = dynamic_cast<juce::Label*> (child))
            valueText->addMouseListener (&valueTextDrags, false);
}

//==============================================================================
bool BetterSlider::snapsWhilePressed() const
{
    // The key reverses the default: with snapByDefault off it turns snapping on, with
    // snapByDefault on it suspends it.
    const bool snapKey = lastModifiers.isCtrlDown() || lastModifiers.isRightButtonDown();
    return pressed && snapKey != snapByDefault;
}

std::vector<double> BetterSlider::snapPositions() const
{
    std::vector<double> positions;
    if (parameter == nullptr)
        return positions;

    for (const double value : parameter->getSnapValues())
        positions.push_back (parameter->valueToNormalised (value));
    // The order is needed by steppingWheelTarget, where the next index must mean the next higher
    // position; a downward mapping would deliver them reversed.
    std::sort (positions.begin(), positions.end());
    return positions;
}

BetterSlider::Nearest BetterSlider::nearestSnap (const std::vector<double>& positions, double v)
{
    // With positions 0.25 and 0.75, v = 0.6 gives 0.75 with index 1, while v = 0.95 gives the end
    // 1.0, also with index 1.
    Nearest best { 0.0, 0 };
    bool endWins = true;
    for (size_t k = 0; k < positions.size(); ++k)
        if (std::abs (positions[k] - v) < std::abs (best.value - v))
        {
            best = { positions[k], k };
            endWins = false;
        }

    if (std::abs (1.0 - v) < std::abs (best.value - v))
    {
        best.value = 1.0;
        endWins = true;
    }
    // With no positions, size() - 1 would wrap around, so callers use the index only when there is
    // at least one.
    if (endWins)
        best.index = v < 0.5 ? 0 : positions.size() - 1;
    return best;
}

double BetterSlider::snapValue (double attemptedValue, DragMode)
{
    // Values set while nothing is pressed, as by binding or the wheel, pass through unchanged.
    if (! snapsWhilePressed())
        return attemptedValue;

    const auto positions = snapPositions();
    return positions.empty() ? attemptedValue : nearestSnap (positions, attemptedValue).value;
}

//==============================================================================
double BetterSlider::continuousWheelTarget (const juce::MouseWheelDetails& wheel, bool shiftOnly, double sign) const
{
    const double interval = getInterval();
    const double d = wheel.deltaY;
    // Stays 0 for a smooth wheel on a slider with an interval; the target is then the current
    // value and mouseWheelMove makes no edit.
    double step = 0.0;

    if (interval == 0.0)
    {
        // A notched wheel counts only by direction: with a wheelStep of 0.05 it moves 0.05, or
        // 0.005 with shift.
        step = (wheel.isSmooth ? d * 25.6 : (d > 0.0 ? 1.0 : -1.0)) * wheelStep;
        if (shiftOnly)
            step *= 0.1;
    }
    else if (! wheel.isSmooth)
    {
        step = d > 0.0 ? interval : -interval;
    }

    return getValue() + sign * step;
}

double BetterSlider::steppingWheelTarget (const juce::MouseWheelDetails& wheel, double sign) const
{
    // Must not be empty, or the indexing below fails; mouseWheelMove checks for snap values first.
    const auto positions = snapPositions();
    const double v = getValue();
    const int last = (int) positions.size() - 1;
    int k = (int) nearestSnap (positions, v).index;

    // A smooth wheel has no direction here and only settles on the nearest position.
    const double direction = wheel.isSmooth ? 0.0 : sign * (wheel.deltaY > 0.0 ? 1.0 : -1.0);
    // The index moves only if the nearest position is not already ahead in the wheel's direction.
    // With 0.25, 0.5, 0.75 and v = 0.6 the nearest is 0.5: up goes on to 0.75, down stops at 0.5.
    if (direction > 0.0 && v >= positions[(size_t) k])
        ++k;
    else if (direction < 0.0 && positions[(size_t) k] >= v)
        --k;

    return positions[(size_t) juce::jlimit (0, last, k)];
}

void BetterSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled() || ! isScrollWheelEnabled())
    {
        // Component's own handling passes the event to the parent, so a surrounding viewport can
        // still scroll.
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }
    // A wheel during a drag would open a second gesture inside the first.
    if (wheel.deltaY == 0.0f || pressed)
        return;

    // The same reversal by ctrl as in a drag, but read from this event, as lastModifiers belongs
    // to the last press or drag.
    const bool stepping = e.mods.isCtrlDown() != snapByDefault && parameter != nullptr
                       && ! parameter->getSnapValues().isEmpty();
    const bool invertedBySetting = parameter != nullptr && (parameter->getFlags() & Parameter::inverted) != 0
                                && snapByDefault;
    // Two reversals cancel out: an inverted parameter on a reversed wheel moves with sign 1.
    const double sign = (invertedBySetting ? -1.0 : 1.0) * (wheel.isReversed ? -1.0 : 1.0);
    const bool shiftOnly = e.mods.isShiftDown() && ! e.mods.isCommandDown();

    const double target = stepping ? steppingWheelTarget (wheel, sign) : continuousWheelTarget (wheel, shiftOnly, sign);
    const double newValue = juce::jlimit (getMinimum(), getMaximum(), target);
    // Leaving before the gesture opens keeps a wheel at the end of the range from reporting an
    // empty drag.
    if (newValue == getValue())
        return;

    // One gesture per notch, without the base press's jump to the mouse position.
    const ScopedDragNotification gesture (*this);
    // Sent synchronously, so the change arrives between the gesture's start and its end.
    setValue (snapValue (newValue, notDragging), juce::sendNotificationSync);
}

//==============================================================================
double BetterSlider::getValueFromText (const juce::String& text)
{
    float normalised = 0.0f;
    if (parameter != nullptr && parameter->textWithUnitToNormalised (text, normalised))
        return normalised;
    // Text the parameter can't parse leaves the value as it was.
    return getValue();
}

juce::String BetterSlider::getTextFromValue (double value)
{
    if (parameter == nullptr)
        return juce::String (value, 2);
    return parameter->normalisedToTextWithUnit ((float) value);
}

//==============================================================================
int BetterSlider::knobHeight() const
{
    // The box height is a stored setting that stays non-zero without a box, so the position
    // decides.
    const int box = getTextBoxPosition() == NoTextBox ? 0 : getTextBoxHeight();
    return std::max (0, getHeight() - box);
}

void BetterSlider::resized()
{
    juce::Slider::resized();
    ruler.setBounds (0, 0, getWidth(), knobHeight());
}

void BetterSlider::paintPointer (juce::Graphics& g, int height)
{
    if (! pointerOn)
        return;

    // The knob sweeps the slider's range, which may be only part of 0..1.
    const double range = getMaximum() - getMinimum();
    // In a range of 0.2 to 0.8 a pointerValue of 0.5 gives 0.3 / 0.6 = 0.5. An empty range would
    // divide by zero and gives 0.
    const float proportion = range > 0.0 ? (float) ((pointerValue - getMinimum()) / range) : 0.0f;
    drawKnobPointer (g, getWidth(), height, proportion, scale);
}

void BetterSlider::paintDot (juce::Graphics& g)
{
    if (! dotOn || dotColour.isTransparent())
        return;

    auto area = dotArea;
    if (area.getWidth() == 0.0f || area.getHeight() == 0.0f)
    {
        // A box width of 70 makes k 20, so a slider 100 wide gets a dot at x 19, y 20 with width
        // 60.
        const float k = (float) getTextBoxWidth() / 3.5f;
        area = getWidth() == 54 ? juce::Rectangle<float> (15.785714f, 14.285714f, 21.428572f, 21.428572f)
                                : juce::Rectangle<float> (k - 1.0f, k, std::max ((float) getWidth() - 2.0f * k, 0.0f),
                                                          std::max ((float) getTextBoxHeight() - 2.0f * k, 0.0f));
    }
    g.setColour (dotColour);
    g.fillEllipse (area);
}

void BetterSlider::paintOverChildren (juce::Graphics& g)
{
    // The knob is drawn here because paint() is empty; the base paint must come first or it would
    // cover the pointer and the dot.
    juce::Slider::paint (g);
    paintPointer (g, knobHeight());
    paintDot (g);
}
