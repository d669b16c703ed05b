#pragma once
// What the factory audit plays for each preset category, and how it judges whether the result
// sounds like its category.

#include "AuditMeasures.h"

#include <string>
#include <vector>

struct AuditNote
{
    double start, end; // seconds
    int note;
    int velocity;
};

struct AuditPhrase
{
    std::vector<AuditNote> notes;
    double seconds = 2.0;   // length rendered
    bool transport = false; // host transport playing (120 BPM from song position 0)
    double holdStart = 0.0; // the first note or chord is held over [holdStart, holdEnd): the span
    double holdEnd = 1.0;   // from which attack, sustain, decay and rhythm are read
};

// Low notes for basses; a single line for leads; a held chord for pads, strings and brass; chord
// stabs for keys and poly sounds; a held note and then short notes for plucks and bells; a held
// chord with the transport playing for arpeggios; a held note for effects.
AuditPhrase phraseFor (const std::string& category);

// The phrase on which two presets are compared, whatever their categories: a held chord, then a
// soft low note and a hard high one, with the transport playing; the render keeps the tails.
AuditPhrase comparisonPhrase();

// The category measure: its reading as text and whether the category's rule holds.
struct ShapeVerdict
{
    std::string reading;
    bool passes = true;
};

// Rules, with levels read from 10 ms frames (5 ms for rhythm) of the first held note or chord.
// The rise is the time from the key to the first frame within 3 dB of the median level of the
// hold (the level the sound settles at); the sustain is the hold's last frame against its peak.
// - Bass: at least half of the energy lies below 300 Hz.
// - Lead: rises within 100 ms; the held note stays within 20 dB of its peak.
// - Pad, Strings: rise in no less than 80 ms; stay within 15 dB of the peak.
// - Brass: rise in 20 ms (a swell, not reached in the first frame) to 400 ms; stay within 15 dB
//   of the peak.
// - Keys: rise within 40 ms. Poly: within 200 ms.
// - Pluck: falls 30 dB below its peak within 1.5 s while the key is held. Bell: 20 dB.
// - Arp: the held chord turns into at least 6 note starts (rises of 3 dB within 20 ms).
// - FX: no rule beyond those for every preset.
ShapeVerdict judgeShape (const std::string& category, const AuditPhrase& phrase, const StereoSignal& signal);
