#pragma once
// The sound-making core: 64 voices rendered at twice or four times the host rate in integer fixed
// point, parameter smoothing, the global LFO, decimation, the effects and the output stage, and the
// note bookkeeping that turns note and controller events into voice starts and releases.

#include "Arpeggiator.h"
#include "BlockParams.h"
#include "Chorus.h"
#include "FixedList.h"
#include "HalfbandDecimator.h"
#include "Lfo.h"
#include "OutputStage.h"
#include "RateTables.h"
#include "Reverb.h"
#include "TempoDelay.h"
#include "Voice.h"
#include "VoiceRender.h"

#include <atomic>
#include <cstdint>

class SynthEngine
{
public:
    static constexpr int kNumVoices = 64;
    static constexpr int kMaxChunk = 32;
    static constexpr int kMixSize = 136; // 4 × 32 oversampled samples plus headroom
    static constexpr int kNumParameters = 90;

    SynthEngine();
    // The arpeggiator refers back to its engine: an engine is neither copied nor moved.
    SynthEngine (const SynthEngine&) = delete;
    SynthEngine& operator= (const SynthEngine&) = delete;

    void prepare (double rate);
    void setOversampling (int setting);
    int getOversampling() const noexcept { return factor; }
    // Any thread: the audio thread takes the setting at its next chunk.
    void setChorusNoise (bool on) noexcept { chorusNoise.store (on, std::memory_order_relaxed); }
    void setParameters (const float* values90) noexcept;
    void setTransport (double tempo, double songPosition, bool playing) noexcept;
    // Renders count samples (any length) as chunks of at most 32, without the arpeggiator's clock.
    void render (float* left, float* right, int count) noexcept;

    // The player's side (audio thread): the samples between two events of a host block, with the
    // arpeggiator's clock and steps (offsetInBlock: where they start in the block whose transport was set
    // last), and the keys played, which reach the note handling through the arpeggiator when it is on.
    void process (float* left, float* right, int count, int offsetInBlock) noexcept
    {
        arpeggiator.render (left, right, count, offsetInBlock);
    }
    void playKey (int note, float velocity) noexcept { arpeggiator.keyOn (note, velocity); }
    void releaseKey (int note) noexcept { arpeggiator.keyOff (note); }

    // Note and controller operations (audio thread, between render chunks).
    void noteOn (int note, float velocity) noexcept;
    void noteOff (int note) noexcept;
    void setSustain (bool down) noexcept;
    void setPitchBend (float value) noexcept { pitchBend = value; }
    void setModWheel (float value) noexcept { modWheel = value; }
    void allNotesOff() noexcept;
    void allSoundOff() noexcept;
    // True when the note is in the held-note list or the mono note stack.
    bool isNoteHeld (int note) const noexcept;

    int countActiveVoices() const noexcept;
    double getSampleRate() const noexcept { return sampleRate; }
    bool getChorusNoise() const noexcept { return chorusNoise.load (std::memory_order_relaxed); }

    // Read-outs of the engine's state.
    float rawParameter (int index) const noexcept { return raw[index]; }
    const Voice& getVoice (int slot) const noexcept { return voices[slot]; }
    const float* getRawParameters() const noexcept { return raw; }
    const float* getSmoothedParameters() const noexcept { return smoothed; }
    const BlockParams& getBlockParams() const noexcept { return blockParams; }
    float getPitchBend() const noexcept { return pitchBend; }
    float getModWheel() const noexcept { return modWheel; }
    bool isSustainDown() const noexcept { return sustainDown; }
    int keyDownCount (int note) const noexcept { return note >= 0 && note < 128 ? keyDown[note] : 0; }
    const NoteList& heldNotes() const noexcept { return heldList; }
    const NoteList& monoNotes() const noexcept { return monoStack; }
    int32_t getLastNotePitch() const noexcept { return lastNotePitch; }
    const OutputStage& getOutputStage() const noexcept { return output; }
    const Chorus& getChorus() const noexcept { return chorus; }
    const TempoDelay& getDelay() const noexcept { return delay; }
    const Reverb& getReverb() const noexcept { return reverb; }
    const int32_t* getEnvCoefTable() const noexcept { return envCoefTable; }
    const int32_t* getCutoffCoefTable() const noexcept { return cutoffCoefTable; }
    int64_t getBaseIncrement() const noexcept { return baseIncrement; }
    double getTempo() const noexcept { return tempo; }
    double getSongPosition() const noexcept { return songPosition; }
    bool isTransportPlaying() const noexcept { return transportPlaying; }

    Arpeggiator& getArpeggiator() noexcept { return arpeggiator; }
    const Arpeggiator& getArpeggiator() const noexcept { return arpeggiator; }

    // The global LFO; its random state also serves the arpeggiator's random order.
    GlobalLfo globalLfo;

private:
    float raw[kNumParameters] {};
    float smoothed[kNumParameters] {};
    std::atomic<bool> chorusNoise { false }; // set from the editor's thread, read by the audio thread
    int factor = 4;
    double sampleRate = 48000.0;

    Voice voices[kNumVoices];

    int32_t mixL[kMixSize] {}, mixR[kMixSize] {};
    int32_t midL[kMixSize] {}, midR[kMixSize] {};
    int32_t baseL[kMaxChunk] {}, baseR[kMaxChunk] {};
    HalfbandDecimator decimate4to2, decimate2to1;
    GroupScratch voiceScratch;

    int64_t baseIncrement = 0;
    int32_t envCoefTable[rates::kEnvCoefSize] {};
    int32_t cutoffCoefTable[rates::kCutoffCoefSize] {};

    Chorus chorus;
    TempoDelay delay;
    Reverb reverb;
    OutputStage output;
    BlockParams blockParams;
    Arpeggiator arpeggiator { *this };

    float pitchBend = 0.0f;
    float modWheel = 0.0f;
    bool sustainDown = false;
    double tempo = 120.0;
    double songPosition = 0.0;
    bool transportPlaying = false;

    // Note bookkeeping.
    int32_t keyDown[128] {};
    NoteList heldList;
    NoteList monoStack;
    uint64_t noteSerial = 0;
    int32_t roundRobin = 0;
    int32_t lastNotePitch = 60 << 16;

    void renderChunk (float* left, float* right, int count) noexcept;
    void smoothParameters (int count) noexcept;
    void buildBlockParams() noexcept;
    void renderVoices (int count) noexcept;
    void startVoiceChunk (Voice& v) noexcept;
    void endVoiceChunk (Voice& v) noexcept;

    // Note handling.
    void startVoice (Voice& v, int note, float velocity, int32_t startPitch, int k, int N, bool retrigger) noexcept;
    static void releaseVoice (Voice& v) noexcept;
    void noteOnMono (int note, float velocity, int keyMode, int N) noexcept;
    void noteOnPoly (int note, float velocity, int N) noexcept;
    int unisonCount() const noexcept;
    int keyMode() const noexcept;
};
