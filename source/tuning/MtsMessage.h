#pragma once
// MIDI Tuning Standard system-exclusive messages applied to a pitch table.

#include "PitchTable.h"

#include <cstddef>
#include <cstdint>

// Applies one message, given from its F0 to its F7 inclusive, to the table. Read, for device ID 7F (all) or
// 00 (this instrument):
//   F0 7F dev 08 02 program n [key xx yy zz]×n F7            single-note change
//   F0 7F|7E dev 08 07 bank program n [key xx yy zz]×n F7    single-note change with bank
//   F0 7E dev 08 01 program name[16] [xx yy zz]×128 cs F7    bulk dump; cs = XOR of 7E .. last data byte, & 7F
//   F0 7F|7E dev 08 08 ff gg hh [v]×12 F7                    scale/octave, cents v − 64 for C .. B
//   F0 7F|7E dev 08 09 ff gg hh [msb lsb]×12 F7              scale/octave, (v − 8192) × 100 / 8192 cents
// A pitch xx yy zz is semitone xx plus (yy << 7 | zz) / 16384 of a semitone, exactly xx × 65536 + (yy << 7 |
// zz) × 4 in Q16; 7F 7F 7F leaves the key as it is. A scale/octave message replaces the whole table with
// n × 65536 + the offset of n mod 12 (the 1-byte form's cents rounded to the nearest Q16 step, halves away
// from zero), every key mapped, clamped at 0. Program and bank are read and not used (one table); the
// channel bytes ff gg hh likewise, except that a message for no channel at all applies nothing.
//
// Returns true when the message was one of these, well formed, for this device, and was applied (also when
// every key it names says "no change"); otherwise the table is left untouched and the result is false: any
// other message, another device, a data byte above 7F, a length other than the kind's own, a wrong checksum.
bool applyMtsMessage (const uint8_t* bytes, size_t size, PitchTable& table);
