#pragma once
// The arpeggiator, whole: the keys it collects (with hold and the count of keys down), its clock (free
// running, or on the host's timeline while the transport plays) and its step, which plays one note at a
// time from the collected keys through the engine's ordinary note handling. The engine owns one and hands
// it the played keys and each stretch of samples between two events; with the arpeggiator off, keys go
// straight to the note handling.

#include "ArpNoteList.h"

#include <cstdint>

class SynthEngine;

class Arpeggiator
{
public:
    explicit Arpeggiator (SynthEngine& owner) noexcept : engine (owner) {}

    // A key pressed or released by the player (velocity already shaped).
    void keyOn (int note, float velocity) noexcept;
    void keyOff (int note) noexcept;

    // Renders count samples of the engine (any length): the clock at the stretch's first sample, then chunks
    // of at most 32 samples that end on steps and gate ends. samplesIntoBlock is where the stretch starts
    // in the host block whose transport the engine holds.
    void render (float* left, float* right, int count, int samplesIntoBlock) noexcept;

    // One step: releases the sounding note, adds one step length to samplesToStep, plays the next note and
    // sets the gate's length.
    void step() noexcept;

    // Forgets the collected keys and the position in the pattern (all notes off, a new sample rate).
    void clearKeys() noexcept;
    void reset() noexcept;

    // Collected keys: the tests and the debugger read them; a test may also place keys directly.
    ArpNoteList& notes() noexcept { return keys; }
    const ArpNoteList& notes() const noexcept { return keys; }
    int keysDown() const noexcept { return keysHeld; }
    int soundingNote() const noexcept { return sounding; }
    int position() const noexcept { return pos; }
    bool isRunning() const noexcept { return running; }
    int32_t samplesToNextStep() const noexcept { return samplesToStep; }
    int32_t gateSamples() const noexcept { return gateSamplesLeft; }

private:
    SynthEngine& engine;

    ArpNoteList keys;
    int32_t keysHeld = 0;      // keys down while the arpeggiator is on
    int32_t sounding = -1;     // the note of the present step, -1 when its gate has ended
    int32_t pos = -1;          // index of the present step in the pattern, -1 before the first
    int32_t direction = 1;     // up/down: +1 rising, -1 falling
    bool running = false;      // the clock ran in the previous stretch
    int32_t samplesToStep = 0; // samples until the next step
    int32_t gateSamplesLeft = 0;
    int64_t lastHostStep = -1; // the host timeline's step index last aligned to

    bool isOn() const noexcept;
    bool isActive() const noexcept;
    void clock (int samplesIntoBlock) noexcept;
    void releaseSounding() noexcept;
};
