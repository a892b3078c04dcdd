#pragma once

#include "engine/dsp/StereoFrame.h"

inline StereoFrame operator+ (StereoFrame a, StereoFrame b) noexcept { return { a.left + b.left, a.right + b.right }; }
inline StereoFrame operator- (StereoFrame a, StereoFrame b) noexcept { return { a.left - b.left, a.right - b.right }; }
inline StereoFrame operator* (StereoFrame a, double g) noexcept { return { a.left * g, a.right * g }; }

// (L, R) <-> (mid, side) = ((L + R)/2, (L - R)/2) and back as (mid + side, mid - side).
inline StereoFrame toMidSide (StereoFrame x) noexcept { return { (x.left + x.right) * 0.5, (x.left - x.right) * 0.5 }; }
inline StereoFrame fromMidSide (StereoFrame x) noexcept { return { x.left + x.right, x.left - x.right }; }
