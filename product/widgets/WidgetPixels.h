#pragma once

// Integer pixels from scaled design lengths, computed in single precision as the widgets'
// layouts expect: round adds one half and truncates (so halves go up for positive
// lengths), trunc drops the fraction.
namespace widgetpixels
{
inline int round (float x) { return (int) (x + 0.5f); }
inline int trunc (float x) { return (int) x; }
} // namespace widgetpixels
