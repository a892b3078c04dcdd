#pragma once

// Constants of the disc model shared by the engine, the coarse placement and the editor.
namespace discmodel
{
// Coarse points per second of a disc side.
constexpr int pointsPerSecond = 195;
// Preceding points searched for the nearest groove walls when the land clearance is computed.
constexpr int wallSearchPoints = 15;
// Analysis blocks of the lathe model are ceil (rate / analysisBlocksPerSecond) samples long.
constexpr int analysisBlocksPerSecond = 13;
// Smallest radius the groove geometry uses (metres).
constexpr double minimumGrooveRadius = 0.048;
// Longest half-length of the stylus contact window, 12 um times the square root of 2 (metres).
constexpr double maximumContactHalfLength = 1.6970562748477143e-05;
} // namespace discmodel
