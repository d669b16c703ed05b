/*
 * Stores each channel's bend, pressure and timbre, with flags for values sent since its last
 * key-up, plus per-key polyphonic pressure, and turns them into pitch, cutoff and gain offsets for
 * a note. keyPressed and keyReleased bracket each note, so a member channel's next note starts
 * from rest or from freshly sent values. offsetsFor combines the manager and member bends, the
 * larger of channel and key pressure, and the timbre's distance from its starting value.
 */
#include "NoteExpression.h"

#include "dsp/FixedPoint.h"

namespace
{
constexpr int32_t kOne = 1 << 24;

int clamp7 (int v) noexcept
{
    return v < 0 ? 0 : (v > 127 ? 127 : v);
}

// A 7-bit controller value as a Q24 fraction of its full scale.
int32_t fraction7 (int v) noexcept
{
    // 127 maps to exactly 1.0, and 64 to about 0.504.
    return (int32_t) (((int64_t) v << 24) / 127);
}

// The pitch of a 14-bit bend (−8192 … 8191) over a range (Q16 semitones for a full bend).
int32_t bendPitch (int32_t bend, int32_t range) noexcept
{
    // −8192 gives exactly −range, while +8191 falls just short of +range.
    return (int32_t) ((int64_t) bend * range / 8192);
}
} // namespace

void NoteExpression::reset() noexcept
{
    for (Channel& c : channels)
        c = Channel();
    for (auto& keys : keyPressures)
        for (uint8_t& k : keys)
            k = 0;
}

void NoteExpression::keyPressed (int channel, bool ownExpression) noexcept
{
    if (! valid (channel))
        return;
    Channel& c = channels[channel];
    // Only the first key of a note on an own-expression channel resets the values: any not sent
    // since the last release return to rest, and the timbre reached becomes the note's reference.
    if (c.keysDown == 0 && ownExpression)
    {
        if (! c.sentBend)
            c.bend = 0;
        if (! c.sentPressure)
            c.pressure = 0;
        if (! c.sentTimbre)
            c.timbre = 64;
        c.timbreStart = c.timbre;
    }
    ++c.keysDown;
}

void NoteExpression::keyReleased (int channel) noexcept
{
    if (! valid (channel))
        return;
    Channel& c = channels[channel];
    if (c.keysDown > 0)
        --c.keysDown;
    if (c.keysDown == 0)
        c.sentBend = c.sentPressure = c.sentTimbre = false;
}

void NoteExpression::releaseKeys() noexcept
{
    for (Channel& c : channels)
    {
        c.keysDown = 0;
        c.sentBend = c.sentPressure = c.sentTimbre = false;
    }
}

void NoteExpression::bend (int channel, int value) noexcept
{
    if (! valid (channel))
        return;
    // Out-of-range bends are clamped, then centred to −8192 … 8191.
    const int v = value < 0 ? 0 : (value > 16383 ? 16383 : value);
    channels[channel].bend = v - 8192;
    channels[channel].sentBend = true;
}

void NoteExpression::pressure (int channel, int value) noexcept
{
    if (! valid (channel))
        return;
    channels[channel].pressure = clamp7 (value);
    channels[channel].sentPressure = true;
}

void NoteExpression::timbre (int channel, int value) noexcept
{
    if (! valid (channel))
        return;
    channels[channel].timbre = clamp7 (value);
    channels[channel].sentTimbre = true;
}

void NoteExpression::keyPressure (int channel, int key, int value) noexcept
{
    if (valid (channel) && key >= 0 && key < 128)
        keyPressures[channel][key] = (uint8_t) clamp7 (value);
}

NoteExpression::Offsets NoteExpression::offsetsFor (int key, int channel, bool mpe,
                                                    const MpeZones& zones) const noexcept
{
    Offsets o;
    if (! valid (channel))
        return o;
    bool pressed = false;
    int32_t p = 0; // Q24
    // Key pressure stays at 0 unless a depth is set and the key lies in 0 … 127.
    if (amounts.polyPressureDepth != 0 && key >= 0 && key < 128)
    {
        p = (int32_t) fx::mulQ24 (fraction7 (keyPressures[channel][key]), amounts.polyPressureDepth);
        pressed = true;
    }
    if (mpe)
    {
        const MpeZones::Zone zone = zones.zoneOf (channel);
        if (zone != MpeZones::none)
        {
            // The manager's bend moves every note of the zone, including the manager's own notes.
            const Channel& manager = channels[zone == MpeZones::lower ? 0 : 15];
            o.pitch += bendPitch (manager.bend, zones.managerRange (zone));
            if (! zones.isManager (channel))
            {
                const Channel& c = channels[channel];
                o.pitch += bendPitch (c.bend, zones.memberRange (zone));
                const int32_t own = fraction7 (c.pressure);
                // The larger of the channel's pressure and the key's pressure wins.
                p = own > p ? own : p;
                pressed = true;
                // Timbre 127 from a start of 64 gives 63/64 of timbreToCutoff.
                o.cutoff += (int32_t) ((int64_t) (c.timbre - c.timbreStart) * amounts.timbreToCutoff / 64);
            }
        }
    }
    if (pressed)
    {
        o.cutoff += (int32_t) fx::mulQ24 (p, amounts.pressureToCutoff);
        // gain = 1 − L·(1 − p): L = 0 keeps 1, L = 1 follows p alone, and L = 0.5 with no pressure
        // gives 0.5.
        o.gain = kOne - (int32_t) fx::mulQ24 (amounts.pressureToLoudness, kOne - p);
    }
    return o;
}
