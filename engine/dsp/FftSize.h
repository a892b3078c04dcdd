#pragma once

// Size of the real FFT that holds a kernel of length taps: 1 for none, the next power of
// two strictly above length below 32, otherwise the smallest n >= length of the form
// 2^a 3^b 5^c with a >= 5 (sizes every transform of the engine can factor).
int fftSizeFor (int length);
