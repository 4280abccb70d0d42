#pragma once
// Filter designs for loudness weighting at a sample rate in Hz: the two
// K-weighting stages of BS.1770 and one section of the C-weighting (IEC 61672),
// which is run twice in cascade.
#include "Biquad.h"

Biquad DesignKShelf(double sampleRate);
Biquad DesignKHighPass(double sampleRate);
Biquad DesignCWeightingSection(double sampleRate);
