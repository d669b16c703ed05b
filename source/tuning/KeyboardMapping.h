#pragma once
// A keyboard mapping read from the text of a Scala .kbm file: which keys are retuned, which scale degree each
// key plays, and the key and frequency the scale is anchored to.

#include "ParseResult.h"

#include <climits>
#include <string_view>
#include <vector>

struct KeyboardMapping
{
    static constexpr int kUnmapped = INT_MIN; // an entry "x": the key plays nothing

    int size = 0;           // entries in one repetition of the pattern; 0 = linear (key k plays k − middle)
    int firstNote = 0;      // the lowest key retuned (MIDI note); keys below play nothing
    int lastNote = 127;     // the highest key retuned (MIDI note); keys above play nothing
    int middleNote = 60;    // the key that plays degree 0 of the pattern (MIDI note)
    int referenceNote = 69; // the key that sounds at referenceFrequency (MIDI note)
    double referenceFrequency = 440.0; // Hz
    int octaveDegree = 0;              // the scale degree one repetition of the pattern spans; 0 = the scale's period

    // The pattern: entry i is the scale degree of the key i keys above middleNote (modulo size), or kUnmapped.
    // Entries from entries.size() to size − 1 are kUnmapped (a file may leave out the trailing ones).
    std::vector<int> entries;

    // Entry i of the pattern, 0 ≤ i < size.
    int entry (int i) const { return i >= 0 && i < (int) entries.size() ? entries[(size_t) i] : kUnmapped; }
};

// Reads a .kbm text: after '!' comment lines, in order, the map size, the first and last key to retune, the
// middle key, the reference key, the reference frequency (Hz), the scale degree of the formal octave, then up
// to map-size entries, each a scale degree or "x". Lines after the entries are ignored.
ParseResult<KeyboardMapping> parseKeyboardMapping (std::string_view text);

// Linear over the whole keyboard: key 60 plays degree 0, key 69 sounds at 440 Hz, a pattern repeats at the
// scale's period.
KeyboardMapping defaultMapping();
