// The note handling: key modes, voice allocation and stealing, unison, portamento starts, the sustain
// pedal and the resets.
#include "NoteHandler.h"

#include "ParamTable.h"
#include "PortableMath.h"
#include "dsp/FixedPoint.h"
#include "dsp/Lfo.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979323846f;

int clampInt (int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

bool countable (int note)
{
    return note >= 0 && note < 128;
}

// A voice that holds a note (id) other than the one being started.
bool isSounding (const Voice& v, int newNote)
{
    return v.active && v.gate && NoteHandler::noteId (v.note, v.channel) != newNote;
}

// A fixed level offset within ±3.6 % per slot and note.
int32_t levelTrim (int slot, int note)
{
    // Hashes the slot and note and mixes the result to 16 bits centred on zero; the ×599186 >> 15
    // scaling turns ±32768 into about ±599186, 3.6 % of Q24 one, so a given slot and note always
    // get the same trim.
    uint32_t h = ((uint32_t) slot * 40503u) ^ ((uint32_t) note * 0x9E3779B1u);
    h = (h ^ (h >> 13)) * 0x5BD1E995u;
    const int64_t bits = (int64_t) ((h ^ (h >> 15)) & 0xFFFFu) - 32768;
    return (int32_t) (((bits * 599186) >> 15) + (1 << 24));
}
} // namespace

int NoteHandler::unisonCount() const noexcept
{
    // Clamped to 1 … 8, which is also the size of the chosen-slot array in noteOnPoly.
    return clampInt (roundParam (raw[P::unison]), 1, 8);
}

int NoteHandler::keyMode() const noexcept
{
    // 0 is poly and any other value is mono; 2 makes mono notes legato while a key is held.
    return roundParam (raw[P::keymode]);
}

void NoteHandler::startVoice (Voice& v, int note, float velocity, int32_t startPitch, int k, int N,
                              bool retrigger) noexcept
{
    // A single voice is centred, with no detune and unity gain; this also avoids dividing by N − 1
    // = 0.
    if (N == 1)
    {
        v.panLeft = v.panRight = 1 << 24;
        v.unisonDetune = 0;
        v.unisonGain = 1 << 24;
    }
    else
    {
        // R spreads the copies evenly over −1 … +1; for example, N = 3 gives −1, 0, +1.
        const float R = 2.0f * (float) k / (float) (N - 1) - 1.0f;
        const float d = raw[P::uni_detune];
        const float s = raw[P::uni_spread];
        // Q16 semitones: d = 1 at R = 1 gives 0.57 semitone, about 37355.
        const float detune = (d * (d * R) * 0.45f + d * R * 0.12f) * 65536.0f;
        // Spread 0 puts every copy at π/4, where cosine and sine times √2 give unity on both
        // sides; spread 1 sends R = −1 hard left with √2 gain.
        const float angle = (s * R + 1.0f) * 0.25f * kPi;
        v.unisonDetune = fx::round32 (detune);
        // The pan law's cosine and sine from the project's own functions (the float nearest to each), so no
        // C library's rounding moves a voice's position; the angle itself is plain IEEE float arithmetic.
        const float cosine = pmath::nearestFloat (pmath::cosWide (angle));
        const float sine = pmath::nearestFloat (pmath::sinWide (angle));
        v.panLeft = fx::round32 (cosine * 1.41421356f * 16777216.0f);
        v.panRight = fx::round32 (sine * 1.41421356f * 16777216.0f);
        // Gain falls with √N; four copies get 0.625 each.
        v.unisonGain = fx::round32 (1.25f / sqrtf ((float) N) * 16777216.0f);
    }

    v.levelTrim = levelTrim (v.slot, keyOf (note));

    v.note = keyOf (note);
    v.channel = (uint8_t) channelOf (note);
    v.velocity = fx::round32 ((double) velocity * 16777216.0);
    v.targetPitch = pitchOf (note);
    // pitch starts where the glide begins, and targetPitch is the note's own pitch.
    v.pitch = startPitch;

    v.gate = 1;
    v.active = 1;
    v.sustained = 0;

    if (retrigger)
    {
        v.env1.retrigger();
        v.env2.retrigger();
        v.gateEnv.retrigger();
        v.samplesSinceTrigger = 0;
        // In key-sync LFO mode, a retrigger also restarts the voice's LFO phase.
        if (roundParam (raw[P::lfo_mode]) == lfo::keySync)
            v.lfoPhase = 0;
    }

    // The rising serial orders voices by age for stealing.
    v.serial = noteSerial++;
}

void NoteHandler::releaseVoice (Voice& v) noexcept
{
    // active stays set, so a released voice still counts as active.
    v.gate = 0;
    v.env1.release();
    v.env2.release();
    v.gateEnv.release();
}

int32_t NoteHandler::pitchOf (int note) const noexcept
{
    const int key = keyOf (note);
    if (pitchTable == nullptr || ! countable (key) || pitchTable[key] == kUnmappedKey)
        return key * 65536;
    return pitchTable[key];
}

bool NoteHandler::isPlayable (int note) const noexcept
{
    const int key = keyOf (note);
    // Only a key mapped to kUnmappedKey is unplayable.
    return pitchTable == nullptr || ! countable (key) || pitchTable[key] != kUnmappedKey;
}

int32_t* NoteHandler::keysDownOf (int note) noexcept
{
    const int key = keyOf (note);
    // A per-channel, per-key count of note-ons; null for keys outside 0 … 127.
    return countable (key) ? &keyDown[channelOf (note)][key] : nullptr;
}

void NoteHandler::noteOn (int key, float velocity, int channel) noexcept
{
    const int note = noteId (key, channel);
    // An unmapped key neither sounds nor is counted.
    if (! isPlayable (note))
        return;
    // Repeated note-ons of one id stack, so only the last matching note-off releases the note.
    if (int32_t* down = keysDownOf (note))
        ++*down;

    const int N = unisonCount();
    const int mode = keyMode();
    if (mode != 0)
        noteOnMono (note, velocity, mode, N);
    else
        noteOnPoly (note, velocity, N);
}

void NoteHandler::noteOnMono (int note, float velocity, int mode, int N) noexcept
{
    const bool wasEmpty = monoStack.empty();
    // The newest key sits at the back of the stack, and that is the note that sounds.
    monoStack.moveToEnd (note);

    const bool portaOn = raw[P::porta] > 0.0f;
    const bool legato = mode == 2 && ! wasEmpty;
    // Portamento mode 0 glides on every note; any other mode glides only when a key was already
    // held.
    const bool glide = portaOn && (roundParam (raw[P::porta_mode]) == 0 || ! wasEmpty);

    for (int k = 0; k < N; ++k)
    {
        Voice& v = voices[k];
        const bool wasActive = v.active != 0;
        int32_t startPitch = pitchOf (note);
        if (glide)
            startPitch = wasActive ? v.pitch : lastNotePitch;

        const bool retrigger = ! (legato && wasActive);
        startVoice (v, note, velocity, startPitch, k, N, retrigger);
        if (! retrigger && v.env1.stage == Envelope::idle)
        {
            // A legato note on a voice whose ENV-1 has ended starts its envelopes again.
            v.env1.retrigger();
            v.env2.retrigger();
            v.gateEnv.retrigger();
            v.samplesSinceTrigger = 0;
        }
    }

    // Voices beyond the unison count, left over from a larger count, are released.
    for (int slot = N; slot < kNumVoices; ++slot)
        if (voices[slot].active)
            releaseVoice (voices[slot]);

    lastNotePitch = pitchOf (note);
}

void NoteHandler::noteOnPoly (int note, float velocity, int N) noexcept
{
    const bool wasEmpty = heldList.empty();
    heldList.moveToEnd (note);

    const int polyphony = clampInt (roundParam (raw[P::poly]), 1, 16);
    // The voice budget is polyphony times the unison copies, capped at the voice count.
    const int C = polyphony * N < kNumVoices ? polyphony * N : kNumVoices;

    int chosen[8];
    bool isChosen[kNumVoices] = {};
    int numChosen = 0;

    for (int slot = 0; slot < C && numChosen < N; ++slot)
    {
        // A note already playing, even one that is released, restarts on its own voices instead of
        // taking new ones.
        if (voices[slot].active && idOf (voices[slot]) == note)
        {
            chosen[numChosen++] = slot;
            isChosen[slot] = true;
        }
    }

    if (numChosen == 0)
    {
        // Polyphony limit: release the oldest sounding note while P other notes sound.
        for (;;)
        {
            int sounding = 0;
            int oldest = -1;
            for (int slot = 0; slot < C; ++slot)
            {
                if (! isSounding (voices[slot], note))
                    continue;
                bool counted = false;
                for (int earlier = 0; earlier < slot && ! counted; ++earlier)
                    counted = isSounding (voices[earlier], note) && idOf (voices[earlier]) == idOf (voices[slot]);
                if (! counted)
                    ++sounding;
                if (oldest < 0 || voices[slot].serial < voices[oldest].serial)
                    oldest = slot;
            }
            // Stealing continues while at least polyphony other notes sound; each pass releases
            // the oldest note together with all its copies.
            if (sounding < polyphony || oldest < 0)
                break;
            const int stolenNote = idOf (voices[oldest]);
            for (int slot = 0; slot < C; ++slot)
            {
                Voice& v = voices[slot];
                if (v.active && idOf (v) == stolenNote)
                {
                    releaseVoice (v);
                    // Serial 0 makes these voices the first choice of the oldest-serial fallback
                    // below.
                    v.serial = 0;
                }
            }
        }
    }

    while (numChosen < N)
    {
        int pick = -1;
        for (int j = 0; j < C; ++j)
        {
            // Free voices are taken round robin, starting after the last pick.
            const int slot = (roundRobin + j) % C;
            if (! voices[slot].active && ! isChosen[slot])
            {
                pick = slot;
                roundRobin = (slot + 1) % C;
                break;
            }
        }
        if (pick < 0)
        {
            float quietest = 0.0f;
            for (int slot = 0; slot < C; ++slot)
            {
                const Voice& v = voices[slot];
                if (v.gate || isChosen[slot])
                    continue;
                // Failing a free voice, the released voice with the lowest ENV-2 plus
                // gate-envelope level is taken.
                const float level = (float) v.env2.level + (float) v.gateEnv.level;
                if (pick < 0 || level < quietest)
                {
                    pick = slot;
                    quietest = level;
                }
            }
        }
        if (pick < 0)
        {
            // As a last resort, the oldest voice not yet chosen is taken, gated or not.
            for (int slot = 0; slot < C; ++slot)
                if (! isChosen[slot] && (pick < 0 || voices[slot].serial < voices[pick].serial))
                    pick = slot;
        }
        // This is reached only when the budget holds fewer slots than copies, and the note then
        // plays on fewer copies.
        if (pick < 0)
            break;
        chosen[numChosen++] = pick;
        isChosen[pick] = true;
    }

    const bool glide = raw[P::porta] > 0.0f && (roundParam (raw[P::porta_mode]) == 0 || ! wasEmpty);
    // Every copy glides from the last note's pitch.
    const int32_t startPitch = glide ? lastNotePitch : pitchOf (note);
    for (int k = 0; k < numChosen; ++k)
        startVoice (voices[chosen[k]], note, velocity, startPitch, k, N, true);

    lastNotePitch = pitchOf (note);
}

void NoteHandler::noteOff (int key, int channel) noexcept
{
    const int note = noteId (key, channel);
    int32_t* down = keysDownOf (note);
    // The release of an unmapped key that started nothing changes nothing either.
    if (! isPlayable (note) && (down == nullptr || *down == 0) && ! isNoteHeld (note))
        return;
    if (down != nullptr)
    {
        // Other note-ons of this id are still down, so only the count drops.
        if (*down > 1)
        {
            --*down;
            return;
        }
        *down = 0;
    }

    if (keyMode() == 0)
    {
        heldList.remove (note);
        for (Voice& v : voices)
        {
            if (! v.active || ! v.gate || idOf (v) != note)
                continue;
            // With the pedal down, the voice keeps its gate and is marked for release when the
            // pedal lifts.
            if (sustainDown)
                v.sustained = 1;
            else
                releaseVoice (v);
        }
        return;
    }

    const bool hadTop = ! monoStack.empty();
    const int top = hadTop ? monoStack.back() : -1;
    monoStack.remove (note);

    // With no key left, every active voice releases or waits for the pedal.
    if (monoStack.empty())
    {
        for (Voice& v : voices)
        {
            if (! v.active)
                continue;
            if (sustainDown)
                v.sustained = 1;
            else
                releaseVoice (v);
        }
    }
    else if (hadTop && note == top)
    {
        const int T = monoStack.back();
        const int N = unisonCount();
        const bool jump = ! (raw[P::porta] > 0.0f);
        for (int k = 0; k < N; ++k)
        {
            Voice& v = voices[k];
            v.note = keyOf (T);
            v.channel = (uint8_t) channelOf (T);
            v.targetPitch = pitchOf (T);
            // Without portamento the pitch jumps; with it, only the target moves.
            if (jump)
                v.pitch = pitchOf (T);
        }
        lastNotePitch = pitchOf (T);
    }
}

void NoteHandler::setSustain (bool down) noexcept
{
    if (down)
    {
        // Pressing only sets the flag, and noteOff marks voices while it is set.
        sustainDown = true;
        return;
    }
    sustainDown = false;
    for (Voice& v : voices)
    {
        if (! v.sustained)
            continue;
        // Lifting the pedal releases every voice marked while it was down.
        v.sustained = 0;
        releaseVoice (v);
    }
}

void NoteHandler::allNotesOff() noexcept
{
    // Envelopes release normally; the held lists and key counts are cleared so no later note-off
    // acts.
    for (Voice& v : voices)
        if (v.active)
            releaseVoice (v);
    heldList.clear();
    monoStack.clear();
    for (auto& channel : keyDown)
        for (int32_t& c : channel)
            c = 0;
}

void NoteHandler::allSoundOff() noexcept
{
    // Silences at once, unlike allNotesOff, which lets the envelopes release.
    silenceVoices();
    for (auto& channel : keyDown)
        for (int32_t& c : channel)
            c = 0;
}

bool NoteHandler::isNoteHeld (int note) const noexcept
{
    return heldList.contains (note) || monoStack.contains (note);
}

void NoteHandler::silenceVoices() noexcept
{
    for (Voice& v : voices)
    {
        // Envelopes are silenced and voices made inactive at once; the held lists are cleared as
        // well.
        v.env1.silence();
        v.env2.silence();
        v.gateEnv.silence();
        v.gate = 0;
        v.active = 0;
    }
    heldList.clear();
    monoStack.clear();
}
