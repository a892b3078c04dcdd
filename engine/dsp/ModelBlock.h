#pragma once

// Most frames the lathe model processes in one block at the oversampled rate; the
// per-frame work arrays of its stages are this long.
constexpr int maxModelBlockFrames = 33;
