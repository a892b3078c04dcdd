#pragma once

// One frame of a stereo signal; the engine's stereo buffers are arrays of these.
struct StereoFrame
{
    double left = 0.0;
    double right = 0.0;
};
