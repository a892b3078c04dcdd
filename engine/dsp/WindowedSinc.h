#pragma once

#include <vector>

// Windowed-sinc FIR kernel of count taps normalised to unit sum. The sinc has its zeros
// every divisor/2 taps from the centre. windowType: 1 four-term Blackman-Harris,
// 2 seven-term Blackman-Harris, 3 Hann, 4 sinc (Lanczos); any other value no window.
std::vector<double> makeWindowedSinc (int count, int windowType, double divisor);
