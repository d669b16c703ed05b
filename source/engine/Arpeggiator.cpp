// The arpeggiator's step: one note at a time from the collected keys, through the ordinary note handling.
#include "SynthEngine.h"
#include "ParamTable.h"

#include <algorithm>
#include <cmath>

namespace
{
// Step lengths in quarter notes for arp_rate 1/4, 1/8, 1/8T, 1/16, 1/16T, 1/32.
constexpr float kStepQuarters[6] = { 1.0f, 0.5f, 1.0f / 3.0f, 0.25f, 1.0f / 6.0f, 0.125f };
constexpr int kModeUp = 0, kModeDown = 1, kModeUpDown = 2, kModeRandom = 3, kModeOrder = 4;
constexpr int kMaxSequence = ArpNoteList::kCapacity * 4;

// Ascending by note number; an insertion sort, which needs no temporary memory on the audio thread.
void sortByNote (ArpNote* notes, int count) noexcept
{
    for (int i = 1; i < count; ++i)
    {
        const ArpNote item = notes[i];
        int j = i;
        for (; j > 0 && notes[j - 1].note > item.note; --j)
            notes[j] = notes[j - 1];
        notes[j] = item;
    }
}

int clampRounded (float v, int lo, int hi)
{
    return std::clamp ((int) std::lround (v), lo, hi);
}
} // namespace

void SynthEngine::arpStep() noexcept
{
    const int rate = clampRounded (raw[P::arp_rate], 0, 5);
    const double d = 60.0 * sampleRate / tempo * (double) kStepQuarters[rate];
    samplesToStep += (int32_t) std::max<int64_t> (1, fx::roundHalfAway (d));
    if (arpSoundingNote >= 0)
    {
        noteOff (arpSoundingNote);
        arpSoundingNote = -1;
    }

    const int mode = (int) std::lround (raw[P::arp_mode]);
    ArpNote notes[ArpNoteList::kCapacity];
    const int count = arpNotes.size();
    std::copy (arpNotes.begin(), arpNotes.end(), notes);
    if (mode != kModeOrder)
        sortByNote (notes, count);

    ArpNote sequence[kMaxSequence];
    int n = 0;
    const int range = clampRounded (raw[P::arp_range], 1, 4);
    for (int octave = 0; octave < range; ++octave)
        for (int i = 0; i < count; ++i)
            if (notes[i].note + 12 * octave < 128)
                sequence[n++] = { notes[i].note + 12 * octave, notes[i].velocity };
    if (n == 0)
        return;

    switch (mode)
    {
        case kModeDown:
            arpPosition = (arpPosition <= 0 || arpPosition > n) ? n - 1 : arpPosition - 1;
            break;
        case kModeUpDown:
            if (n == 1)
                arpPosition = 0;
            else if (arpPosition >= n || arpPosition < 0)
            {
                arpPosition = 0;
                arpDirection = 1;
            }
            else
            {
                arpPosition += arpDirection;
                if (arpPosition >= n)
                {
                    arpDirection = -1;
                    arpPosition = n - 2;
                }
                else if (arpPosition < 0)
                {
                    arpPosition = 1;
                    arpDirection = 1;
                }
            }
            break;
        case kModeRandom:
            arpPosition = (int32_t) (fx::xorshift32 (globalLfo.random) % (uint32_t) n);
            break;
        case kModeUp:
        case kModeOrder:
        default:
            arpPosition = arpPosition < 0 ? 0 : (arpPosition + 1) % n;
            break;
    }

    arpSoundingNote = sequence[arpPosition].note;
    noteOn (sequence[arpPosition].note, sequence[arpPosition].velocity);
    gateSamplesLeft = (int32_t) std::max<int64_t> (1, fx::roundHalfAway ((double) raw[P::arp_gate] * d));
}
