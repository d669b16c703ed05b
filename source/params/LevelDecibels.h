#pragma once
// The decibel value (float, dB) the level texts show for a gain g > 0: 20 log10 g in float arithmetic, with
// the project's own correctly rounded log10 (PortableMath), so that every platform shows the same texts.

// 20 × log10 (gain) as a float, for gain > 0.
float levelDecibels (float gain);

// The gains at which the texts keep the logarithm this product has always shown there: the first builds took
// log10f from the Linux C library, which at these gains is one float step from the correctly rounded
// logarithm, and the step moves the text by a tenth of a dB. Sorted by gain.
struct KeptLogarithm
{
    unsigned gainBits;  // the gain's float bits
    unsigned log10Bits; // the float bits of the logarithm kept for it
};

extern const KeptLogarithm kKeptLogarithms[];
extern const int kNumKeptLogarithms;
