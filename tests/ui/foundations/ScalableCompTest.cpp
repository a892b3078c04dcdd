/*
 * Checks how a scale or size change turns into a layout. Small subclasses override the virtual
 * callbacks to count or record calls, and each test then drives the public setters and compares
 * the counts and the stored state.
 */
#include <gtest/gtest.h>

#include "ui/displays/MeterBase.h"
#include "ui/foundations/ScalableButton.h"

namespace
{
struct CountingComp : ScalableComp
{
    void resized() override { ScalableComp::resized(); ++layouts; }
    int layouts = 0;
};

struct RecordingMeter : MeterBase
{
    void refresh() override { calls.add ("refresh"); MeterBase::refresh(); }
    juce::StringArray calls;
};

struct CountingButton : ScalableButton
{
    // The base version is not called, so the layoutDirty flag checked below must be set outside
    // resized().
    void resized() override { ++layouts; }
    int layouts = 0;
};
} // namespace

TEST (ScalableComp, LaysOutOnlyWhenTheScaleChangesOrIsForced)
{
    struct Case { std::vector<std::pair<float, bool>> calls; int layouts; float scale; };
    // A fresh component already has scale 1, so setting 1 again lays out nothing. Going to 1.5 and
    // back to 1 lays out twice.
    const Case cases[] = {
        { { { 1.0f, false } }, 0, 1.0f },
        { { { 1.25f, false }, { 1.25f, false } }, 1, 1.25f },
        { { { 1.25f, true }, { 1.25f, true } }, 2, 1.25f },
        { { { 1.5f, false }, { 1.0f, false } }, 2, 1.0f },
    };

    for (const auto& c : cases)
    {
        CountingComp comp;
        for (auto [s, force] : c.calls)
            force ? comp.setScale (s, true) : comp.setScale (s);
        EXPECT_EQ (comp.layouts, c.layouts);
        EXPECT_EQ (comp.scale, c.scale);
        EXPECT_EQ (comp.layoutDirty, c.layouts > 0);
    }
}

TEST (ScalableComp, TheScaleIsStoredBeforeTheLayoutRuns)
{
    struct Probe : ScalableComp
    {
        void resized() override { seen = scale; }
        float seen = 0.0f;
    } comp;

    comp.setScale (1.5f);
    EXPECT_EQ (comp.seen, 1.5f);
}

TEST (ScalableView, LetsClicksThroughToItselfAndItsChildren)
{
    ScalableView view;
    // Both start as true, so a false result must come from the view.
    bool self = true, children = true;
    view.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST (MeterBase, AResizeComputesTheContentAreaAndRefreshes)
{
    RecordingMeter meter;
    meter.insetLeft = 2.0f;
    meter.insetTop = 3.0f;
    meter.insetRight = 4.0f;
    meter.insetBottom = 5.0f;
    // Only calls caused by the resize below should count.
    meter.calls.clear();
    meter.setSize (40, 100);

    // The insets leave 40 - 2 - 4 = 34 by 100 - 3 - 5 = 92.
    EXPECT_EQ (meter.contentArea, juce::Rectangle<float> (2.0f, 3.0f, 34.0f, 92.0f));
    EXPECT_EQ (meter.calls, juce::StringArray ("refresh"));
}

TEST (ScalableButton, LaysOutOnlyWhenTheScaleChanges)
{
    CountingButton button;
    button.setScale (1.0f);
    EXPECT_EQ (button.layouts, 0);
    button.setScale (1.25f);
    button.setScale (1.25f);
    EXPECT_EQ (button.layouts, 1);
    EXPECT_TRUE (button.layoutDirty);
}
