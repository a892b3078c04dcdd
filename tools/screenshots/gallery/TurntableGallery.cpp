// The turntable view with discs of each size at a few moments of a cut: grooving with
// markers and the play-head in a band, no model yet, and a side whose programme overflows.

#include "Gallery.h"
#include "product/widgets/Turntable.h"

namespace
{
struct DiscState
{
    float proportion, inner, outer, fraction, playhead, angle;
    bool active;
    juce::Array<float> markerOuter, markerInner;
};

juce::Image render (float scale, const DiscState& state)
{
    Turntable turntable;
    turntable.setScale (scale);
    turntable.setBounds (0, 0, juce::roundToInt (432.0f * scale), juce::roundToInt (200.0f * scale));
    turntable.addToDesktop (0); // the disc draws only while it is showing
    turntable.setVisible (true);

    auto& disc = turntable.disc;
    disc.setSizeProportion (state.proportion);
    disc.setFillFraction (state.fraction);
    disc.setGrooveDiameters (state.inner, state.outer);
    disc.setSections (state.markerOuter, state.markerInner);
    disc.setPlayheadPosition (false, state.playhead);
    disc.setMarkActive (state.active);
    disc.setAngleDegrees (state.angle);

    auto image = gallery::snapshot (turntable);
    turntable.removeFromDesktop();
    return image;
}

const GalleryRegistration twelveInch ("turntable_12inch_cutting", [] (float scale) {
    return render (scale, { 1.0f, 106.4f, 292.6f, 0.45f, 269.0f, -35.0f, true, { 290.0f, 270.0f, 247.0f }, { 288.6f, 268.5f, 245.2f } });
});

const GalleryRegistration tenInch ("turntable_10inch_noModel", [] (float scale) {
    return render (scale, { 10.0f / 12.0f, 106.4f, 241.8f, 0.0f, 241.8f, 0.0f, false, {}, {} });
});

const GalleryRegistration sevenInch ("turntable_7inch_overfull", [] (float scale) {
    return render (scale, { 7.0f / 12.0f, 97.4f, 168.3f, 1.3f, 120.0f, -100.0f, false, { 160.0f, 130.0f }, { 157.0f, 127.0f } });
});
} // namespace
