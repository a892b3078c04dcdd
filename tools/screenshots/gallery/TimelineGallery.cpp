// The play-head timeline with its callout as the editor places them, and the
// coarse-model progress bar in each of its states.

#include <iterator>

#include "Gallery.h"
#include "product/widgets/DiscModelProgressBar.h"
#include "product/widgets/PlayheadProgressBar.h"
#include "product/widgets/PlayheadProgressBarTooltipOverlay.h"

namespace
{
int r (float n, float scale)
{
    return (int) (n * scale + 0.5f);
}

// A 4-minute side with a marker every ~40 s, the play head inside one strip and the
// pointer pressed at pressSeconds.
juce::Image timeline (float scale, double pressSeconds)
{
    const auto margin = r (10, scale);
    juce::Component editor;
    editor.setSize (r (530, scale) + 2 * margin, r (78, scale) + r (12, scale) + 2 * margin);

    PlayheadProgressBar bar;
    PlayheadProgressBarTooltipOverlay overlay;
    bar.setScale (scale);
    overlay.setScale (scale);
    bar.tooltip = &overlay;
    overlay.bar = &bar;
    editor.addAndMakeVisible (bar);
    editor.addChildComponent (overlay);

    const auto barX = margin + r (10, scale);
    const auto barY = margin + r (76, scale);
    bar.setBounds (barX, barY, r (510, scale), r (14, scale));
    overlay.setBounds (barX - r (10, scale), barY - r (76, scale), r (530, scale), r (78, scale));

    bar.totalLength = 240.0;
    bar.sideBegin = 600.0;
    bar.markerSectionLength = 2.0;
    bar.markerTimes = { 0.0, 41.5, 83.0, 125.25, 170.0, 214.0 };
    bar.playheadTime = 126.0;
    bar.rebuildSections();

    const auto x = (float) (pressSeconds / bar.totalLength * bar.getWidth());
    bar.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, 2.0f },
                                     juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bar, &bar,
                                     juce::Time::getCurrentTime(), { x, 2.0f }, juce::Time::getCurrentTime(), 1, false));
    return gallery::snapshot (editor);
}

const GalleryRegistration markerCallout ("timeline_markerCallout", [] (float scale) { return timeline (scale, 84.0); });
const GalleryRegistration contentCallout ("timeline_contentCallout", [] (float scale) { return timeline (scale, 100.0); });
const GalleryRegistration leftCallout ("timeline_calloutClampedLeft", [] (float scale) { return timeline (scale, 0.5); });
const GalleryRegistration rightCallout ("timeline_calloutClampedRight", [] (float scale) { return timeline (scale, 230.0); });

// One bar per state, top to bottom: no model, all empty, a recording in progress
// (pink, blue, empty tail), all pink, all blue, and the mixed one disabled.
const GalleryRegistration progressBar ("discModelProgressBar_states", [] (float scale)
{
    juce::Array<int> empty, mixed, pink, blue;
    for (int i = 0; i < 120; ++i)
    {
        empty.add (0);
        mixed.add (i < 40 ? 1 : (i < 90 ? (i % 17 == 0 ? 1 : 2) : 0));
        pink.add (1);
        blue.add (2);
    }

    const juce::Array<int>* rows[] = { nullptr, &empty, &mixed, &pink, &blue, &mixed };
    constexpr int rowCount = (int) std::size (rows);
    const auto pitch = r (10, scale);

    juce::Component editor;
    editor.setSize (r (128, scale) + 2 * r (10, scale), pitch * (rowCount + 1));
    juce::OwnedArray<DiscModelProgressBar> bars;

    for (int i = 0; i < rowCount; ++i)
    {
        auto* bar = bars.add (new DiscModelProgressBar());
        bar->setScale (scale);
        bar->segmentStates = rows[i];
        bar->setBounds (r (10, scale) + r (4, scale), pitch * (i + 1), r (128, scale) - r (8, scale), r (2, scale));
        bar->setEnabled (i != rowCount - 1);
        editor.addAndMakeVisible (bar);
    }

    return gallery::snapshot (editor);
});
} // namespace
