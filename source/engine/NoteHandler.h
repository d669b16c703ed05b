#pragma once
// The note handling: key modes, voice allocation and stealing, unison, portamento starts, the sustain pedal
// and the all-notes-off and all-sound-off resets. It owns the note bookkeeping (keys down, the held-note list,
// the mono note stack) and starts and releases the engine's voices. It reads the raw parameter values, not
// the smoothed ones. Audio thread, between render chunks.
//
// A note is its key, and where notes are told apart by their MIDI channel (MPE: each note on a channel of its
// own) also its channel: the same key on two channels is two notes. The lists and counts hold note ids
// (noteId); on channel 0 a note's id is its key, so with one channel everything is counted by key.

#include "PitchTable.h"
#include "dsp/FixedList.h"
#include "voice/Voice.h"

#include <cstdint>

class NoteHandler
{
public:
    static constexpr int kNumVoices = 64;

    // The voices it starts and releases, and the raw parameter values (indexed by parameter) it reads.
    NoteHandler (Voice (&slots)[kNumVoices], const float* rawValues) noexcept : voices (slots), raw (rawValues) {}

    // The note id of a key on a channel (0 … 15): the key itself on channel 0, else the key (0 … 127) and the
    // channel above it.
    static constexpr int noteId (int key, int channel) noexcept
    {
        return channel > 0 && channel < 16 && key >= 0 && key < 128 ? key + (channel << 16) : key;
    }
    static constexpr int keyOf (int note) noexcept { return note >= (1 << 16) ? note & 0xffff : note; }
    static constexpr int channelOf (int note) noexcept { return note >= (1 << 16) ? note >> 16 : 0; }

    void noteOn (int key, float velocity, int channel = 0) noexcept;
    void noteOff (int key, int channel = 0) noexcept;
    void setSustain (bool down) noexcept;
    void allNotesOff() noexcept;
    void allSoundOff() noexcept;
    // Stops every voice at once (envelopes at zero, gate closed, slot free) and forgets the held notes; the
    // keys down stay counted. A new sample rate does this; all sound off does it and forgets the keys too.
    void silenceVoices() noexcept;
    // The pitch each MIDI note plays (128 entries, Q16 semitones; kUnmappedKey for a key that plays nothing),
    // or nullptr for twelve-tone equal temperament, where note n plays n * 65536. The table must stay unchanged
    // while it is set.
    void setPitchTable (const int32_t* pitches) noexcept { pitchTable = pitches; }

    // True when the note (a note id) is in the held-note list or the mono note stack.
    bool isNoteHeld (int note) const noexcept;
    bool isSustainDown() const noexcept { return sustainDown; }
    int keyDownCount (int key, int channel = 0) const noexcept
    {
        return key >= 0 && key < 128 && channel >= 0 && channel < 16 ? keyDown[channel][key] : 0;
    }
    const NoteList& heldNotes() const noexcept { return heldList; }
    const NoteList& monoNotes() const noexcept { return monoStack; }
    int32_t getLastNotePitch() const noexcept { return lastNotePitch; }

private:
    Voice (&voices)[kNumVoices];
    const float* const raw;

    int32_t keyDown[16][128] {}; // by channel and key
    NoteList heldList;
    NoteList monoStack;
    bool sustainDown = false;
    uint64_t noteSerial = 0;
    int32_t roundRobin = 0;
    int32_t lastNotePitch = 60 << 16;
    const int32_t* pitchTable = nullptr;

    // The pitch a note (id) plays (Q16 semitones). A key the table leaves unmapped that still sounds (the
    // table changed while it was held) keeps its equal-tempered pitch.
    int32_t pitchOf (int note) const noexcept;
    // False for a key the pitch table leaves unmapped: it starts no voice.
    bool isPlayable (int note) const noexcept;
    // The count of keys down for a note id, nullptr for a key beyond MIDI's.
    int32_t* keysDownOf (int note) noexcept;
    static int idOf (const Voice& v) noexcept { return noteId (v.note, v.channel); }

    void startVoice (Voice& v, int note, float velocity, int32_t startPitch, int k, int N, bool retrigger) noexcept;
    static void releaseVoice (Voice& v) noexcept;
    void noteOnMono (int note, float velocity, int keyMode, int N) noexcept;
    void noteOnPoly (int note, float velocity, int N) noexcept;
    int unisonCount() const noexcept;
    int keyMode() const noexcept;
};
