#pragma once
// The pitch table a Scala scale makes through a keyboard mapping: each key's degree, its cents from the
// reference key, and the pitch that puts the reference key at the reference frequency.

#include "KeyboardMapping.h"
#include "PitchTable.h"
#include "ScalaScale.h"

// Key k in [firstNote, lastNote] plays, with d = k − middleNote:
//   size M > 0: entry i = d mod M (0 ≤ i < M) of the pattern, o = floor (d / M) repetitions up; the key plays
//               nothing when the entry is "x", else o × cents (formal octave degree) + cents (entry);
//   size 0:     cents (d), degree d of the scale.
// cents (s) is the scale's degree s for any integer s (ScalaScale::degreeCents); the formal octave degree 0
// stands for the period. Keys outside [firstNote, lastNote] play nothing.
//
// The reference key's cents are found the same way, whether or not it lies in [firstNote, lastNote]; when its
// pattern entry is "x" it is taken as playing the degree of its place in the pattern (entry i read as degree
// i). Then
//   pitch (k) = 69 + 12 × log2 (referenceFrequency / 440) + (cents (k) − cents (reference)) / 100 semitones,
// in double-double arithmetic with the project's own logarithm (exactly 69 + ... at 440 Hz), rounded to the
// nearest Q16 step with halves upward and clamped to [kLowestPitch, kHighestPitch].
PitchTable computePitchTable (const ScalaScale& scale, const KeyboardMapping& mapping);

// The scale through defaultMapping().
PitchTable computePitchTable (const ScalaScale& scale);
