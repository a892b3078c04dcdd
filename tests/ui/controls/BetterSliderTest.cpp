/*
 * Tests the slider that shows a parameter on a 0..1 scale, from binding to what the host hears.
 * Most tests wrap it in a knob of fixed size, feed it synthetic mouse or wheel events and read
 * back its value and the logged notifications. One sends the mouse through real windows, and the
 * host tests add the link that carries slider edits to a processor. Positions are normalised
 * throughout, so 5 on a 0..10 parameter reads as 0.5.
 */
#include <gtest/gtest.h>

#include "framework/core/BooleanParameter.h"
#include "framework/core/DiscreteParameter.h"
#include "framework/core/TestProcessor.h"
#include "support/PeerMouse.h"
#include "support/RecordingRenderer.h"
#include "support/SyntheticMouse.h"
#include "ui/controls/BetterSlider.h"
#include "ui/controls/SliderParameterLink.h"

namespace
{
using testsupport::mouseEvent;
using testsupport::wheelDetails;
using Mods = juce::ModifierKeys;

const Mods left { Mods::leftButtonModifier };
const Mods leftCtrl { Mods::leftButtonModifier | Mods::ctrlModifier };
const Mods right { Mods::rightButtonModifier };

// "Level" 0..10 with one decimal; its snap values 0, 2.5, 5 and 10 lie at 0, 0.25, 0.5 and 1.
std::unique_ptr<Parameter> makeLevel (std::uint32_t flags = 0, const juce::String& snaps = "2.5,5")
{
    auto p = std::make_unique<Parameter> ("Level", "", "dB", 1, "", 0.0, 10.0, 0.0, flags);
    // An empty text leaves the parameter without snap points, which the tests of free movement
    // rely on.
    if (snaps.isNotEmpty())
        p->setSnapPoints (snaps);
    return p;
}

// Counts the drags (gestures) and value changes a slider reports.
struct SliderLog : juce::Slider::Listener
{
    // Events are kept as words in order of arrival, so a whole gesture can be compared in one go
    // as begin, value, end.
    void sliderValueChanged (juce::Slider*) override { events.add ("value"); }
    void sliderDragStarted (juce::Slider*) override { events.add ("begin"); }
    void sliderDragEnded (juce::Slider*) override { events.add ("end"); }
    juce::StringArray events;
};

// A knob laid out like the product's: 250 pixels of vertical drag sweep its range.
struct Knob
{
    explicit Knob (Parameter* p = nullptr, int index = 0)
    {
        // With the default 250 pixels for the full range, a drag of 75 pixels moves the value by
        // 0.3.
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 60, 20);
        // Ctrl snaps here; it must not also switch the drag to velocity mode.
        slider.setVelocityModeParameters (1.0, 1, 0.0, false);
        // The text box takes the lowest 20 of the 80 pixels, which leaves a 60 by 60 body. The
        // point (30, 30) used for the mouse events is its centre.
        slider.setSize (60, 80);
        // Bound before the log is added, so this log can't show what binding itself sends to
        // listeners.
        slider.attachParameter (p, index);
        slider.addListener (&log);
    }

    void drag (float pixelsUp, Mods mods)
    {
        // Up on the screen is a smaller y, hence the subtraction. The whole distance comes in one
        // drag event, and the press position goes along with all three events.
        const juce::Point<float> start (30.0f, 30.0f), end (30.0f, 30.0f - pixelsUp);
        slider.mouseDown (mouseEvent (slider, start, mods, start));
        slider.mouseDrag (mouseEvent (slider, end, mods, start));
        slider.mouseUp (mouseEvent (slider, end, mods, start));
    }

    void wheel (const juce::MouseWheelDetails& details, Mods mods = {})
    {
        // The position is the centre of the knob's body, away from the value text.
        slider.mouseWheelMove (mouseEvent (slider, { 30.0f, 30.0f }, mods), details);
    }

    BetterSlider slider;
    SliderLog log;
};
} // namespace

TEST (BetterSlider, BindingTakesRangeIntervalWheelStepAndTextBoxFromTheParameter)
{
    auto level = makeLevel();
    DiscreteParameter fiveSteps ("Mode", "", "", 0, 4, 2, "A|B|C|D|E", 0);
    BooleanParameter onOff ("Enable", "", "Off|On", 1.0, 0);

    struct Case
    {
        Parameter* parameter;
        double interval, wheelStep;
        bool editable;
    };
    // Five values have four gaps, so the interval is 1 / 4 = 0.25, and two values give 1. The
    // continuous parameter has interval 0 but still needs a wheel step: 0.02, or 0.2 on its 0..10
    // scale.
    const Case cases[] = {
        { level.get(), 0.0, 0.02, true },
        { &fiveSteps, 0.25, 0.25, false },
        { &onOff, 1.0, 1.0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter->getName().toStdString());
        Knob knob (c.parameter, 7);
        EXPECT_EQ (knob.slider.parameter, c.parameter);
        EXPECT_EQ (knob.slider.parameterIndex, 7);
        EXPECT_EQ (knob.slider.getMinimum(), 0.0);
        EXPECT_EQ (knob.slider.getMaximum(), 1.0);
        EXPECT_DOUBLE_EQ (knob.slider.getInterval(), c.interval);
        EXPECT_NEAR (knob.slider.wheelStep, c.wheelStep, 1.0e-7);
        EXPECT_EQ (knob.slider.isTextBoxEditable(), c.editable);
        EXPECT_DOUBLE_EQ (knob.slider.getValue(), c.parameter->getNormalisedValue());
        EXPECT_TRUE (knob.log.events.isEmpty()); // binding notifies nobody
    }
}

TEST (BetterSlider, ADisplayRangeGivesTheRulerItsPartAndTheDefaultMarkerItsPlace)
{
    struct Case
    {
        std::uint32_t flags;
        float low, high, markerAngle;
    };
    // Display range 20..60 of 0..100 with the factory default 40, plain and inverted.
    const Case cases[] = { { 0, 0.2f, 0.6f, 0.0f }, { Parameter::inverted, 0.4f, 0.8f, 0.0f } };

    for (const auto& c : cases)
    {
        // Plain, 20..60 becomes 0.2..0.6 with the default at 0.4. Inverted, the ends turn into 1 -
        // 0.6 = 0.4 and 1 - 0.2 = 0.8 with the default at 0.6. The default is the middle both
        // times, so the marker's angle is 0.
        Parameter mix ("Mix", "", "%", 0, "", 0.0, 100.0, 40.0, c.flags);
        mix.setDisplayRange (0, 20.0, 60.0, 40.0);
        Knob knob (&mix);
        knob.slider.ruler.marker = mix.valueToNormalised (mix.getInitialDefault());

        EXPECT_FLOAT_EQ (knob.slider.ruler.low, c.low);
        EXPECT_FLOAT_EQ (knob.slider.ruler.high, c.high);
        EXPECT_FLOAT_EQ ((float) knob.slider.getMinimum(), c.low);
        EXPECT_FLOAT_EQ ((float) knob.slider.getMaximum(), c.high);
        EXPECT_NEAR (knob.slider.ruler.angleOf (knob.slider.ruler.marker), c.markerAngle, 1.0e-4);
    }
}

TEST (BetterSlider, DoubleClickAndAltClickReturnToTheFactoryDefaultAfterTheDefaultMoved)
{
    auto level = makeLevel();
    Parameter tone ("Tone", "", "", 1, "", 0.0, 10.0, 5.0, 0);
    // Value, moved default and factory default all differ (0.9, 0.2 and 0.5 on the slider's
    // scale), so the result tells which of them was used.
    tone.setValue (true, 9.0);
    // An A/B switch gives the parameter a new default; the factory default stays.
    tone.setDefaultValue (2.0);

    for (const bool altClick : { false, true })
    {
        Knob knob (&tone);
        const juce::Point<float> at (30.0f, 30.0f);
        if (altClick)
            knob.slider.mouseDown (mouseEvent (knob.slider, at, left.withFlags (Mods::altModifier), at));
        else
            knob.slider.mouseDoubleClick (mouseEvent (knob.slider, at, left, at, 2));

        EXPECT_DOUBLE_EQ (knob.slider.getValue(), 0.5);
        // Both ways of resetting must report a full gesture, with a single value change in it.
        EXPECT_EQ (knob.log.events, juce::StringArray ({ "begin", "value", "end" }));
    }
}

TEST (BetterSlider, DragsSnapWhenCtrlOrTheRightButtonDiffersFromSnapByDefault)
{
    struct Case
    {
        bool snapByDefault;
        Mods mods;
        float pixelsUp;
        double expected;
    };
    // Ctrl or the right button turns the default behaviour round. 75 pixels give 0.3, whose
    // nearest snap value is 0.25; 200 give 0.8, nearer to 1 than to 0.5; 10 give 0.04, which goes
    // to 0. The range's ends thus count as snap values although only 2.5 and 5 were set.
    const Case cases[] = {
        { false, left, 75.0f, 0.3 },      { false, leftCtrl, 75.0f, 0.25 }, { false, right, 75.0f, 0.25 },
        { true, left, 75.0f, 0.25 },      { true, leftCtrl, 75.0f, 0.3 },   { true, right, 75.0f, 0.3 },
        { false, leftCtrl, 200.0f, 1.0 }, { false, leftCtrl, 10.0f, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.snapByDefault << " " << c.mods.getRawFlags() << " " << c.pixelsUp);
        auto level = makeLevel();
        Knob knob (level.get());
        knob.slider.snapByDefault = c.snapByDefault;
        knob.drag (c.pixelsUp, c.mods);

        EXPECT_NEAR (knob.slider.getValue(), c.expected, 1.0e-9);
        // The release has to clear both flags, whichever button or modifier made the drag.
        EXPECT_FALSE (knob.slider.pressed);
        EXPECT_FALSE (knob.slider.dragged);
    }
}

TEST (BetterSlider, UnboundOrWithoutSnapValuesItNeverSnaps)
{
    // The same Ctrl drag that snaps to 0.25 with snap values must stay at 0.3 here, first for a
    // parameter without any and then for no parameter at all.
    auto plain = makeLevel (0, {});
    Knob bound (plain.get());
    bound.drag (75.0f, leftCtrl);
    EXPECT_NEAR (bound.slider.getValue(), 0.3, 1.0e-9);

    Knob unbound;
    // Without a parameter nothing sets the range, so the test gives the slider the usual 0..1.
    unbound.slider.setRange (0.0, 1.0);
    unbound.drag (75.0f, leftCtrl);
    EXPECT_NEAR (unbound.slider.getValue(), 0.3, 1.0e-9);
}

TEST (BetterSlider, TheWheelMovesByTheWheelStepOrFromSnapValueToSnapValue)
{
    const double w = 0.02; // the tick interval of 0..10 with one decimal
    const Mods none, ctrl (Mods::ctrlModifier), shift (Mods::shiftModifier);
    struct Case
    {
        const char* name;
        std::uint32_t flags;
        bool snapByDefault;
        Mods mods;
        juce::MouseWheelDetails wheel;
        double start, expected;
    };
    // A notch counts as one step, while a trackpad's 0.1 counts as 2.56 steps. With snapping on,
    // that takes 0.3 to 0.3512, still nearer to 0.25 than to 0.5. Inversion mirrors the snap
    // values to 0, 0.5, 0.75 and 1, so the reversed step down from 0.5 lands on 0, not on 0.25.
    const Case cases[] = {
        { "notch up", 0, false, none, wheelDetails (0.1f), 0.5, 0.5 + w },
        { "notch down", 0, false, none, wheelDetails (-0.1f), 0.5, 0.5 - w },
        { "shift: a tenth", 0, false, shift, wheelDetails (0.1f), 0.5, 0.5 + 0.1 * w },
        { "trackpad: 25.6 x delta", 0, false, none, wheelDetails (0.1f, true), 0.5, 0.5 + 2.56 * w },
        { "reversed wheel", 0, false, none, wheelDetails (0.1f, false, true), 0.5, 0.5 - w },
        { "ctrl: next snap up", 0, false, ctrl, wheelDetails (0.1f), 0.5, 1.0 },
        { "ctrl: next snap down", 0, false, ctrl, wheelDetails (-0.1f), 0.5, 0.25 },
        { "ctrl below a snap: onto it", 0, false, ctrl, wheelDetails (0.1f), 0.4, 0.5 },
        { "ctrl above a snap: the one below", 0, false, ctrl, wheelDetails (-0.1f), 0.4, 0.25 },
        { "ctrl at the top stays", 0, false, ctrl, wheelDetails (0.1f), 1.0, 1.0 },
        { "snap by default steps", 0, true, none, wheelDetails (0.1f), 0.5, 1.0 },
        { "snap by default, ctrl glides", 0, true, ctrl, wheelDetails (0.1f), 0.5, 0.5 + w },
        { "snap by default, trackpad stays on the nearest snap", 0, true, none, wheelDetails (0.1f, true), 0.3, 0.25 },
        { "inverted, snap by default: reversed step", Parameter::inverted, true, none, wheelDetails (0.1f), 0.5, 0.0 },
        { "inverted, snap by default: reversed glide", Parameter::inverted, true, ctrl, wheelDetails (0.1f), 0.5, 0.5 - w },
        { "inverted without snap by default", Parameter::inverted, false, none, wheelDetails (0.1f), 0.5, 0.5 + w },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto level = makeLevel (c.flags);
        Knob knob (level.get());
        knob.slider.snapByDefault = c.snapByDefault;
        // Set after binding, which gives the slider the parameter's own value.
        knob.slider.setValue (c.start, juce::dontSendNotification);
        knob.wheel (c.wheel, c.mods);
        EXPECT_NEAR (knob.slider.getValue(), c.expected, 1.0e-6);
    }
}

TEST (BetterSlider, AWheelOnASteppedParameterMovesByTheIntervalAndATrackpadNotAtAll)
{
    // Value 1 of 0..4 sits at 0.25, and one notch takes it to 0.5.
    DiscreteParameter fiveSteps ("Mode", "", "", 0, 4, 1, "A|B|C|D|E", 0);

    Knob notched (&fiveSteps);
    notched.wheel (wheelDetails (0.1f));
    EXPECT_DOUBLE_EQ (notched.slider.getValue(), 0.5);
    EXPECT_EQ (notched.log.events, juce::StringArray ({ "begin", "value", "end" }));

    Knob smooth (&fiveSteps);
    // By the trackpad rule for continuous parameters a delta of 0.3 would be 7.68 steps, so
    // staying put is not a matter of too small a movement.
    smooth.wheel (wheelDetails (0.3f, true));
    EXPECT_DOUBLE_EQ (smooth.slider.getValue(), 0.25);
    // Not even an empty gesture may be reported when nothing moves.
    EXPECT_TRUE (smooth.log.events.isEmpty());
}

TEST (BetterSlider, AWheelNotchIsOneGestureWithoutAJumpToTheMouse)
{
    // A bar slider would take the mouse position on a press; a wheel notch must not.
    auto level = makeLevel (0, {});
    Knob bar (level.get());
    bar.slider.setSliderStyle (juce::Slider::LinearBarVertical);
    bar.slider.setValue (0.5, juce::dontSendNotification);

    struct Values : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* s) override { seen.push_back (s->getValue()); }
        std::vector<double> seen;
    } values;
    // Records the values themselves, since the knob's own log only notes that one changed. A jump
    // to the mouse followed by a correction would show up as two entries.
    bar.slider.addListener (&values);
    bar.wheel (wheelDetails (0.1f));

    ASSERT_EQ (values.seen.size(), 1u);
    EXPECT_NEAR (values.seen[0], 0.52, 1.0e-9);
    EXPECT_EQ (bar.log.events, juce::StringArray ({ "begin", "value", "end" }));
}

TEST (BetterSlider, AnUnboundSliderGlidesAndShowsTwoDecimals)
{
    Knob knob;
    knob.slider.setRange (0.0, 1.0);
    knob.slider.setValue (0.5, juce::dontSendNotification);
    knob.wheel (wheelDetails (0.1f), Mods (Mods::ctrlModifier));
    // Without a parameter the notch moves by 0.05, a twentieth of the range, and Ctrl changes
    // nothing as there is nothing to snap to.
    EXPECT_NEAR (knob.slider.getValue(), 0.55, 1.0e-9);
    EXPECT_EQ (knob.slider.getTextFromValue (0.5), "0.50");
    // No parameter can read the text, so the current value of 0.55 comes back instead of 0.7.
    EXPECT_DOUBLE_EQ (knob.slider.getValueFromText ("0.7"), 0.55);
}

TEST (BetterSlider, TextsGoThroughTheParameter)
{
    auto level = makeLevel();
    Knob knob (level.get());
    knob.slider.setValue (0.25, juce::dontSendNotification);

    // The text carries the parameter's value, decimals and unit: 0.5 on the slider is 5.0 of
    // 0..10. Reading goes the other way, 7.5 to 0.75.
    EXPECT_EQ (knob.slider.getTextFromValue (0.5), "5.0 dB");
    EXPECT_DOUBLE_EQ (knob.slider.getValueFromText ("7.5 dB"), 0.75);
    EXPECT_DOUBLE_EQ (knob.slider.getValueFromText ("loud"), 0.25); // unreadable: the value stays
}

// A knob drags the same from its value text as from anywhere else on it; a click on the
// text without a move still opens it for typing. Needs a display: the mouse runs the
// whole path through the window, as a user's does.
TEST (BetterSlider, AKnobDragsFromItsValueTextAndTheTextStillOpensOnAClick)
{
    auto level = makeLevel (0, {});
    struct Shown : Knob
    {
        // Apart on the screen: a window under another one gets no mouse.
        Shown (Parameter* p, int x) : Knob (p)
        {
            slider.setValue (0.5, juce::dontSendNotification);
            slider.setTopLeftPosition (x, 0);
            slider.addToDesktop (0);
            slider.setVisible (true);
            // The slider makes its value text as a child label of its own, so it has to be
            // searched for among the children.
            for (auto* child : slider.getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    text = label;
        }
        juce::Label* text = nullptr;
    };

    // The knobs are 60 pixels wide and 100 apart, so they don't overlap.
    Shown fromBody (level.get(), 0), fromText (level.get(), 100), clicked (level.get(), 200);
    ASSERT_NE (fromText.text, nullptr);
    // All three share one layout, so the spot found on the second knob's text also fits the one
    // that is clicked.
    const juce::Point<int> body (30, 30), onText = fromText.text->getBounds().getCentre();
    testsupport::dragThroughPeer (fromBody.slider, body, body.translated (0, -50));
    testsupport::dragThroughPeer (fromText.slider, onText, onText.translated (0, -50));
    struct Shows : juce::Label::Listener
    {
        void labelTextChanged (juce::Label*) override {}
        void editorShown (juce::Label*, juce::TextEditor&) override { shown = true; }
        bool shown = false;
    } typing;
    clicked.text->addListener (&typing);
    testsupport::clickThroughPeer (clicked.slider, onText);

    // 50 pixels are worth 0.2, which would take 0.5 to 0.7. The bound is looser, but both drags
    // must end on exactly the same value.
    EXPECT_GT (fromBody.slider.getValue(), 0.6);
    EXPECT_DOUBLE_EQ (fromText.slider.getValue(), fromBody.slider.getValue());
    EXPECT_FALSE (fromText.text->isBeingEdited());
    EXPECT_TRUE (typing.shown);
    // Opening the text for typing must not move the value.
    EXPECT_DOUBLE_EQ (clicked.slider.getValue(), 0.5);
}

//==============================================================================
namespace
{
// What the host hears, in order: gesture begins and ends and value changes.
struct HostLog : juce::AudioProcessorListener
{
    // The index is the host's numbering of the parameters, which the tests get from
    // getHostPosition().
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.add ("value " + juce::String (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.add ("begin " + juce::String (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.add ("end " + juce::String (index)); }
    juce::StringArray events;
};
} // namespace

TEST (BetterSlider, EveryEditReachesTheHostAsOneGestureAndTheHistoryAsOneStep)
{
    using namespace testprocessor;
    const std::function<void (Knob&)> edits[] = {
        [] (Knob& k) { k.drag (50.0f, left); },
        [] (Knob& k) { k.wheel (wheelDetails (0.1f)); },
        [] (Knob& k) { k.slider.mouseDoubleClick (mouseEvent (k.slider, { 30.0f, 30.0f }, left, { 30.0f, 30.0f }, 2)); },
    };

    for (const auto& edit : edits)
    {
        // A fresh processor for each edit keeps one edit's history and events out of the next.
        TestProcessor processor;
        HostLog host;
        processor.addListener (&host);
        Parameter& parameter = processor.parameter (tone);
        parameter.setValue (true, 2.0);
        Knob knob (&parameter, tone);
        SliderParameterLink link (processor);
        knob.slider.addListener (&link);
        // Empties the history first, so that the single step found afterwards can only come from
        // the edit.
        while (processor.controller.canUndo())
            processor.controller.undo();

        edit (knob);

        const juce::String position (processor.getHostPosition (tone));
        // The least a gesture can hold is a begin, one value and an end; the loop below allows
        // more values between the two, but nothing else.
        ASSERT_GE (host.events.size(), 3);
        EXPECT_EQ (host.events[0], "begin " + position);
        EXPECT_EQ (host.events[host.events.size() - 1], "end " + position);
        for (int i = 1; i < host.events.size() - 1; ++i)
            EXPECT_EQ (host.events[i], "value " + position);
        EXPECT_NE (parameter.getValue(), 2.0);
        EXPECT_FLOAT_EQ (parameter.getNormalisedValue(), (float) knob.slider.getValue());

        ASSERT_TRUE (processor.controller.canUndo());
        processor.controller.undo();
        EXPECT_NEAR (parameter.getValue(), 2.0, 1.0e-6);
        // One undo both restores 2.0 and uses up the history, so the edit can't have been stored
        // as several steps.
        EXPECT_FALSE (processor.controller.canUndo());
        processor.removeListener (&host);
    }
}

TEST (BetterSlider, UnboundSlidersAndOtherSlidersDoNotReachTheProcessor)
{
    using namespace testprocessor;
    TestProcessor processor;
    HostLog host;
    processor.addListener (&host);
    SliderParameterLink link (processor);

    Knob unbound;
    juce::Slider plain;
    // The link hears both sliders, but one has no parameter and the other is a plain JUCE slider,
    // so it finds no parameter to pass on for either.
    unbound.slider.addListener (&link);
    plain.addListener (&link);
    unbound.drag (50.0f, left);
    // Sent synchronously, so the link has been called before the log is checked.
    plain.setValue (3.0, juce::sendNotificationSync);

    EXPECT_TRUE (host.events.isEmpty()) << host.events.joinIntoString (", ");
    processor.removeListener (&host);
}

TEST (BetterSlider, ThePointerSitsAtItsValuesPlaceOnTheKnobsSweep)
{
    struct NoKnob : juce::LookAndFeel_V4
    {
        // Draws nothing, so that the knob's own shapes can't mix with the pointer's.
        void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
    } look;

    // Display range 20..60 of 0..100: 40 lies in the middle of the knob's sweep, at the top.
    Parameter mix ("Mix", "", "%", 0, "", 0.0, 100.0, 40.0, 0);
    mix.setDisplayRange (0, 20.0, 60.0, 40.0);
    Knob knob (&mix);
    knob.slider.setLookAndFeel (&look);
    knob.slider.pointerOn = true;
    // Given on the scale of the whole range, 0.4 here. Its place on the sweep is (0.4 - 0.2) /
    // (0.6 - 0.2) = 0.5, the middle.
    knob.slider.pointerValue = mix.valueToNormalised (40.0);

    testsupport::Recording r (60, 80);
    knob.slider.paintOverChildren (r.g);
    const auto fills = r.renderer.ofKind (testsupport::RecordingRenderer::Kind::fillPath);
    ASSERT_EQ (fills.size(), 2u);
    // The sweep's middle is straight up: half of the 60 pixel width, touching the top edge.
    EXPECT_NEAR (fills[1].bounds.getCentreX(), 30.0f, 0.01f);
    EXPECT_NEAR (fills[1].bounds.getY(), 0.0f, 0.01f);
    knob.slider.setLookAndFeel (nullptr);
}
