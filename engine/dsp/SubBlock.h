#pragma once

// Most frames the host-rate chain handles per call (the audio driver's sub-block).
constexpr int maxSubBlockFrames = 32;
