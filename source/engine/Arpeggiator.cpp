// The arpeggiator's key intake, clock and step.
#include "Arpeggiator.h"

#include "ParamTable.h"
#include "SynthEngine.h"
#include "dsp/FixedPoint.h"

#include <algorithm>
#include <cmath>

namespace
{
// Beats (quarter notes) per step for arp_rate 1/4, 1/8, 1/8T, 1/16, 1/16T, 1/32. The clock reckons with
// these; a step's own length and gate with the same values held in single precision.
constexpr double kBeatsPerStep[6] = { 1.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125 };
constexpr int kModeUp = 0, kModeDown = 1, kModeUpDown = 2, kModeRandom = 3, kModeOrder = 4;
// The pattern holds each collected key once per octave, and arp_range allows at most four octaves.
constexpr int kMaxSequence = ArpNoteList::kCapacity * 4;

// Ascending by key (the same key on two channels in the order played); an insertion sort, which needs no
// temporary memory on the audio thread.
void sortByNote (ArpNote* notes, int count) noexcept
{
    // The strict comparison stops at an equal key, so keys that match keep the order they had in
    // the list.
    for (int i = 1; i < count; ++i)
    {
        const ArpNote item = notes[i];
        int j = i;
        for (; j > 0 && NoteHandler::keyOf (notes[j - 1].note) > NoteHandler::keyOf (item.note); --j)
            notes[j] = notes[j - 1];
        notes[j] = item;
    }
}

// Rounds a raw parameter with roundParam, then clamps it; arp_rate thus yields an index 0 to 5
// into kBeatsPerStep.
int clampRounded (float v, int lo, int hi)
{
    return std::clamp (roundParam (v), lo, hi);
}
} // namespace

bool Arpeggiator::isOn() const noexcept
{
    return engine.rawParameter (P::arp_on) >= 0.5f;
}

bool Arpeggiator::isActive() const noexcept
{
    return isOn() && ! keys.empty();
}

void Arpeggiator::keyOn (int note, float velocity) noexcept
{
    if (! isOn())
    {
        engine.noteOn (note, velocity);
        return;
    }
    if (engine.rawParameter (P::arp_hold) >= 0.5f && keysHeld == 0)
    {
        // With hold, the first key after all were released starts a new set.
        keys.clear();
        keysHeld = 1;
    }
    else
    {
        // Each press is counted, even of a key already collected, so releases balance it; the list
        // holds each note once.
        ++keysHeld;
        if (keys.contains (note))
            return;
    }
    keys.add (note, velocity);
}

void Arpeggiator::keyOff (int note) noexcept
{
    // With the arpeggiator on, a release lowers the count and drops the key from the set only when
    // hold is off.
    if (isOn())
    {
        if (keysHeld > 0)
            --keysHeld;
        if (engine.rawParameter (P::arp_hold) < 0.5f)
            keys.remove (note);
        // A note played before the arpeggiator was switched on is still released by its key.
        if (engine.isNoteHeld (note))
            engine.noteOff (note);
    }
    else if (keys.empty())
    {
        engine.noteOff (note);
    }
    else
    {
        // Switched off with keys collected: their releases still count.
        if (keysHeld > 0)
            --keysHeld;
        keys.remove (note);
        engine.noteOff (note);
    }
}

// Unlike reset, also zeroes the count of keys down, so the next press under hold starts a new set.
void Arpeggiator::clearKeys() noexcept
{
    keys.clear();
    keysHeld = 0;
    pos = -1;
}

void Arpeggiator::reset() noexcept
{
    keys.clear();
    pos = -1;
}

void Arpeggiator::releaseSounding() noexcept
{
    if (sounding >= 0)
    {
        engine.noteOff (sounding);
        sounding = -1;
    }
}

void Arpeggiator::clock (int samplesIntoBlock) noexcept
{
    // With no keys or the arpeggiator off, the last note is released and the timeline alignment
    // forgotten, so the next start aligns afresh.
    if (! isActive())
    {
        if (running)
            releaseSounding();
        running = false;
        pos = -1;
        lastHostStep = -1;
        return;
    }

    const double beatsPerStep = kBeatsPerStep[clampRounded (engine.rawParameter (P::arp_rate), 0, 5)];
    const double rate = engine.getSampleRate();
    const double tempo = engine.getTempo();
    if (engine.isTransportPlaying())
    {
        // On the host's timeline: the song position at this stretch's own first sample.
        const double songPosition = engine.getSongPosition() + (double) samplesIntoBlock / rate * tempo / 60.0;
        const double position = songPosition / beatsPerStep;
        // At 120 BPM, 48 kHz, 1/16 steps and song position 10.1 beats: position 40.4, hostStep 40,
        // frac 0.4, next step 24000 × 0.6 × 0.25 = 3600 samples away. The small offset counts a
        // position a hair under a whole step as on it.
        const auto hostStep = (int64_t) std::floor (position + 0.0000001);
        const double frac = position - (double) hostStep;
        // A step falls at once only on a new host step index; landing again on the same index
        // waits a full step instead.
        if (frac < 0.000001 && hostStep != lastHostStep)
            samplesToStep = 0;
        else
            samplesToStep = std::max (1, (int) std::llround (60.0 * rate / tempo * (1.0 - frac) * beatsPerStep));
        lastHostStep = hostStep;
    }
    else if (! running)
    {
        // Free running: the first step sounds at once.
        samplesToStep = 0;
    }
    running = true;
}

void Arpeggiator::render (float* left, float* right, int count, int samplesIntoBlock) noexcept
{
    clock (samplesIntoBlock);

    int done = 0;
    // Chunks end at the next step and at the gate's end, so each note starts and stops on a chunk
    // boundary.
    while (done < count)
    {
        int m = std::min (SynthEngine::kMaxChunk, count - done);
        const bool active = isActive();
        if (active)
        {
            if (samplesToStep <= 0)
                step();
            if (gateSamplesLeft > 0)
                m = std::min<int> (m, gateSamplesLeft);
            if (samplesToStep > 0)
                m = std::min<int> (m, samplesToStep);
        }

        engine.render (left + done, right + done, m);

        // The counters run on while a note still sounds, so its gate ends even after the keys are
        // gone.
        if (active || sounding >= 0)
        {
            samplesToStep -= m;
            if (gateSamplesLeft > 0)
            {
                gateSamplesLeft -= m;
                if (gateSamplesLeft <= 0)
                    releaseSounding();
            }
        }
        done += m;
    }
}

void Arpeggiator::step() noexcept
{
    const double rate = engine.getSampleRate();
    const int rateIndex = clampRounded (engine.rawParameter (P::arp_rate), 0, 5);
    // One step in samples: 60 × 48000 / 120 × 0.25 = 6000 at 120 BPM, 48 kHz, 1/16.
    const double d = 60.0 * rate / engine.getTempo() * (double) (float) kBeatsPerStep[rateIndex];
    // Added rather than set, so a step that fired late shortens the next wait and lateness does
    // not accumulate.
    samplesToStep += (int32_t) std::max<int64_t> (1, fx::roundHalfAway (d));
    releaseSounding();

    const int mode = roundParam (engine.rawParameter (P::arp_mode));
    // Works on a copy so that sorting leaves the collected keys in the order played, which Order
    // mode needs.
    ArpNote notes[ArpNoteList::kCapacity];
    const int count = keys.size();
    std::copy (keys.begin(), keys.end(), notes);
    if (mode != kModeOrder)
        sortByNote (notes, count);

    ArpNote sequence[kMaxSequence];
    int n = 0;
    const int range = clampRounded (engine.rawParameter (P::arp_range), 1, 4);
    // Transposed copies above key 127 are skipped: key 120 with range 2 gives only 120, so n can
    // be below range × count.
    for (int octave = 0; octave < range; ++octave)
        for (int i = 0; i < count; ++i)
            if (NoteHandler::keyOf (notes[i].note) + 12 * octave < 128)
                sequence[n++] = { notes[i].note + 12 * octave, notes[i].velocity };
    if (n == 0)
        return;

    switch (mode)
    {
        // Down starts at the top from −1, from 0, or when the set shrank so that pos lies past its
        // end.
        case kModeDown: pos = (pos <= 0 || pos > n) ? n - 1 : pos - 1; break;
        // Up/down turns without repeating the ends: with three notes, 0 1 2 1 0 1 2.
        case kModeUpDown:
            if (n == 1)
                pos = 0;
            else if (pos >= n || pos < 0)
            {
                pos = 0;
                direction = 1;
            }
            else
            {
                pos += direction;
                if (pos >= n)
                {
                    direction = -1;
                    pos = n - 2;
                }
                else if (pos < 0)
                {
                    pos = 1;
                    direction = 1;
                }
            }
            break;
        // Draws from the global LFO's random state, so both advance the same sequence.
        case kModeRandom: pos = (int32_t) (fx::xorshift32 (engine.globalLfo.random) % (uint32_t) n); break;
        case kModeUp:
        case kModeOrder:
        default: pos = pos < 0 ? 0 : (pos + 1) % n; break;
    }

    // Recorded before playing, so the next step or the gate's end releases this note.
    sounding = sequence[pos].note;
    engine.noteOn (sequence[pos].note, sequence[pos].velocity);
    // Gate length is arp_gate times the unrounded step length: 0.5 × 6000 = 3000 samples, at least
    // 1.
    gateSamplesLeft =
        (int32_t) std::max<int64_t> (1, fx::roundHalfAway ((double) engine.rawParameter (P::arp_gate) * d));
}
