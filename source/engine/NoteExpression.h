#pragma once
// Per-note expression: the pitch bend, pressure and timbre (CC 74) of each MIDI channel, which in MPE carries
// one note, and the polyphonic key pressure of each key. Turns them into the offsets a voice of a note plays
// with in a chunk: pitch, cutoff and loudness. Channels are numbered 0 … 15.
//
// A note starts from no bend, no pressure and the centre timbre, unless its channel sent a value after its
// previous note's key was released (a controller sends a note's starting values just before its note-on):
// that value is the note's start. Timbre moves the cutoff by its distance from the note's starting timbre.

#include "MpeZones.h"

#include <cstdint>

class NoteExpression
{
public:
    // How far pressure and timbre move a note, and how deep polyphonic key pressure acts.
    struct Amounts
    {
        int32_t pressureToCutoff = 24 << 16; // Q16 semitones at full pressure
        int32_t pressureToLoudness = 0;      // Q24: 0 leaves the loudness, 1 makes it follow pressure alone
        int32_t timbreToCutoff = 24 << 16;   // Q16 semitones for a full swing from the starting timbre
        int32_t polyPressureDepth = 0;       // Q24: how much of a key's polyphonic pressure acts (0: none)
    };

    // What a voice of a note adds in a chunk.
    struct Offsets
    {
        int32_t pitch = 0;      // Q16 semitones
        int32_t cutoff = 0;     // Q16 semitones
        int32_t gain = 1 << 24; // Q24, multiplies the velocity gain
    };

    NoteExpression() noexcept { reset(); }

    // Every channel at rest: no bend, no pressure, centre timbre, no key pressure.
    void reset() noexcept;

    void setAmounts (const Amounts& a) noexcept { amounts = a; }
    const Amounts& getAmounts() const noexcept { return amounts; }

    // A key of the channel went down or up. On a channel that carries its notes' own expression (a zone's
    // member), the first key after the last was released starts from the values sent since, or from rest.
    void keyPressed (int channel, bool ownExpression) noexcept;
    void keyReleased (int channel) noexcept;
    // Every key released (all notes off, all sound off).
    void releaseKeys() noexcept;

    // A channel's pitch bend (0 … 16383, centre 8192), pressure (0 … 127) and timbre (0 … 127).
    void bend (int channel, int value) noexcept;
    void pressure (int channel, int value) noexcept;
    void timbre (int channel, int value) noexcept;
    // A key's polyphonic key pressure (0 … 127).
    void keyPressure (int channel, int key, int value) noexcept;

    // The offsets of a note (its key and channel). With mpe, the channel's bend, pressure and timbre act where
    // the channel is a member of a zone, and the zone manager's bend on every note of the zone; the key's
    // polyphonic pressure acts always (by its depth).
    Offsets offsetsFor (int key, int channel, bool mpe, const MpeZones& zones) const noexcept;

private:
    struct Channel
    {
        int32_t bend = 0;         // −8192 … 8191
        int32_t pressure = 0;     // 0 … 127
        int32_t timbre = 64;      // 0 … 127
        int32_t timbreStart = 64; // the timbre the present note started with
        int32_t keysDown = 0;
        bool sentBend = false, sentPressure = false, sentTimbre = false; // since the last key was released
    };

    Channel channels[MpeZones::kChannels];
    uint8_t keyPressures[MpeZones::kChannels][128];
    Amounts amounts;

    static bool valid (int channel) noexcept { return channel >= 0 && channel < MpeZones::kChannels; }
};
