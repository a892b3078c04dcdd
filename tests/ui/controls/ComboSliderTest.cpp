/*
 * Tests a combo box that also steps through its items by vertical drags and by the wheel. A
 * fixture builds the box and sends it mouse events made by hand, and the tests then read the
 * selected index and whether the list is open. Press, drag and release must come in that order, as
 * a drag is measured from the press and the release decides about opening the list.
 */
#include <gtest/gtest.h>

#include "ui/controls/ComboSlider.h"

namespace
{
struct Fixture
{
    explicit Fixture (int numItems = 5, int selectedIndex = 2)
    {
        // Ids start at 1 because JUCE keeps 0 for "nothing selected", which the test of the empty
        // box checks for.
        for (int i = 1; i <= numItems; ++i)
            box.addItem ("Item " + juce::String (i), i);
        box.setSelectedItemIndex (selectedIndex, juce::dontSendNotification);
        box.setBounds (0, 0, 120, 24);
        // The box's text label is its first child; wheel events are aimed at it.
        label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    }

    // Closes a list that a test left open before the box goes away.
    ~Fixture() { box.hidePopup(); }

    juce::MouseEvent event (float y, juce::ModifierKeys mods = {}, juce::Component* target = nullptr)
    {
        // Events go to the box unless a test names another component.
        auto* component = target != nullptr ? target : &box;
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 40.0f, y }, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 component, component, juce::Time(), { 40.0f, 10.0f }, juce::Time(), 1, false);
    }

    void click (juce::ModifierKeys mods = {})
    {
        box.mouseDown (event (10.0f, mods));
        box.mouseUp (event (10.0f, mods));
    }

    // A wheel turned over the label reaches the box twice, as JUCE delivers it: as the
    // label's mouse listener, and passed up from the label to its parent.
    void wheelOverLabel (const juce::MouseWheelDetails& wheel)
    {
        const auto onLabel = event (10.0f, {}, label);
        box.mouseWheelMove (onLabel, wheel);
        label->mouseWheelMove (onLabel, wheel);
    }

    ComboSlider box;
    juce::Label* label = nullptr;
};

juce::MouseWheelDetails notch (float deltaY, bool reversed = false, bool smooth = false)
{
    return { 0.0f, deltaY, reversed, smooth, false };
}
} // namespace

TEST (ComboSlider, EveryFiftyOnePixelsOfDragStepOneItem)
{
    // The release opens the list only when the drag stepped nowhere.
    struct Case { int start; std::vector<float> ys; std::vector<int> selected; bool opens; };
    // The press is at y = 10, so 60 is 50 pixels away and does nothing, while 61 is 51 and steps.
    // Counting then restarts from 61, which puts the next step at 112. In the last case the box is
    // already at its end, so nothing moves and the release opens the list.
    const Case cases[] = {
        { 2, { 30, 60, 61, 100, 112, 130, 200, 400 }, { 2, 2, 3, 3, 4, 4, 4, 4 }, false },  // 120 px down: two steps, then the end
        { 2, { -40, -41, -91, -92, -200 }, { 2, 1, 1, 0, 0 }, false },                      // up: earlier items
        { 0, { 61, 11, 10 }, { 1, 1, 0 }, false },                                         // back up from the new press position
        { 4, { 300 }, { 4 }, true },
    };

    for (const auto& c : cases)
    {
        Fixture f (5, c.start);
        f.box.mouseDown (f.event (10.0f));

        for (size_t i = 0; i < c.ys.size(); ++i)
        {
            f.box.mouseDrag (f.event (c.ys[i]));
            EXPECT_EQ (f.box.getSelectedItemIndex(), c.selected[i]) << "start " << c.start << " drag to " << c.ys[i];
        }

        f.box.mouseUp (f.event (c.ys.back()));
        EXPECT_EQ (f.box.isPopupActive(), c.opens);
    }
}

TEST (ComboSlider, AClickOpensTheListAndAnAltClickSelectsTheDefaultItemInstead)
{
    {
        Fixture f;
        f.click();
        EXPECT_TRUE (f.box.isPopupActive());
        EXPECT_EQ (f.box.getSelectedItemIndex(), 2);
    }
    // Neither default is the fixture's starting index 2, so a click that selected nothing would be
    // noticed.
    for (int defaultIndex : { 0, 3 })
    {
        Fixture f;
        f.box.defaultItemIndex = defaultIndex;
        f.click (juce::ModifierKeys::altModifier);
        EXPECT_EQ (f.box.getSelectedItemIndex(), defaultIndex);
        EXPECT_FALSE (f.box.isPopupActive());

        // The flag lasts one click: the next plain click opens the list again.
        f.click();
        EXPECT_TRUE (f.box.isPopupActive());
    }
}

TEST (ComboSlider, ADisabledBoxIgnoresClicksDragsAndWheels)
{
    Fixture f;
    // A disabled JUCE component can still be sent events by direct calls, as here, so the box has
    // to refuse them itself.
    f.box.setEnabled (false);

    f.click (juce::ModifierKeys::altModifier);
    f.box.mouseDown (f.event (10.0f));
    f.box.mouseDrag (f.event (200.0f));
    f.box.mouseUp (f.event (200.0f));
    f.wheelOverLabel (notch (0.2f));

    EXPECT_EQ (f.box.getSelectedItemIndex(), 2);
    EXPECT_FALSE (f.box.isPopupActive());
}

TEST (ComboSlider, AnEmptyBoxSelectsNothing)
{
    // Index -1 means no selection; stepping from it in either direction must not select anything.
    Fixture f (0, -1);
    f.click (juce::ModifierKeys::altModifier);
    f.box.mouseDown (f.event (10.0f));
    f.box.mouseDrag (f.event (100.0f));
    f.box.mouseDrag (f.event (-100.0f));
    f.wheelOverLabel (notch (-0.2f));

    EXPECT_EQ (f.box.getSelectedItemIndex(), -1);
    EXPECT_EQ (f.box.getSelectedId(), 0);
}

TEST (ComboSlider, TheWheelStepsOnlyThroughTheLabel)
{
    struct Case { int start; juce::MouseWheelDetails wheel; int selected; };
    // One notch must move one item although the box is called twice for it, so down from 0 gives 1
    // and not 2.
    const Case cases[] = {
        { 0, notch (0.2f), 0 },              // up at the first item
        { 0, notch (-0.2f), 1 },             // down
        { 2, notch (0.2f), 1 },
        { 2, notch (0.2f, true), 3 },        // reversed wheel
        { 4, notch (-0.2f), 4 },             // down at the last item
        { 2, notch (0.0f), 2 },
        { 2, notch (-0.2f, false, true), 2 }, // trackpad
    };

    for (const auto& c : cases)
    {
        Fixture f (5, c.start);
        f.wheelOverLabel (c.wheel);
        EXPECT_EQ (f.box.getSelectedItemIndex(), c.selected) << "start " << c.start << " delta " << c.wheel.deltaY;
    }

    Fixture f;
    // The same notch aimed at the box itself, not at its label, is ignored.
    f.box.mouseWheelMove (f.event (10.0f), notch (-0.2f));
    EXPECT_EQ (f.box.getSelectedItemIndex(), 2);
}

TEST (ComboSlider, SelectionsAreAnnouncedAsynchronously)
{
    struct Counter : juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox*) override { ++changes; }
        int changes = 0;
    } counter;

    Fixture f;
    f.box.addListener (&counter);
    f.box.mouseDown (f.event (10.0f));
    // 60 pixels from the press are enough for one step but not for two, so one change is due.
    f.box.mouseDrag (f.event (70.0f));
    // The listener must not be called from within the drag; it hears of the change once the
    // message loop has run.
    EXPECT_EQ (counter.changes, 0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (counter.changes, 1);
    f.box.removeListener (&counter);
}
