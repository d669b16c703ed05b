#pragma once
// The sound-making core: 64 voices rendered at twice or four times the host rate in integer fixed
// point, parameter smoothing, the global LFO, decimation, the effects and the output stage, and the
// note bookkeeping that turns note and controller events into voice starts and releases.
//
// An idle instance skips what would change nothing: while no voice sounds and the decimators hold only
// zeros, a chunk renders no voices and decimates nothing, and each effect and the output stage take their
// own idle ways once they rest. The output and the later behaviour are those of the full processing, bit for
// bit.

#include "Arpeggiator.h"
#include "MpeZones.h"
#include "NoteExpression.h"
#include "NoteHandler.h"
#include "ParamTable.h"
#include "dsp/FixedList.h"
#include "dsp/IdleSkip.h"
#include "dsp/HalfbandDecimator.h"
#include "dsp/Lfo.h"
#include "dsp/RateTables.h"
#include "effects/Chorus.h"
#include "effects/OutputStage.h"
#include "effects/Reverb.h"
#include "effects/TempoDelay.h"
#include "voice/BlockParams.h"
#include "voice/Voice.h"
#include "voice/VoiceRender.h"

#include <atomic>
#include <cstdint>

class SynthEngine : public IdleSkip
{
public:
    static constexpr int kNumVoices = NoteHandler::kNumVoices;
    static constexpr int kMaxChunk = 32;
    static constexpr int kMixSize = 136; // 4 × 32 oversampled samples plus headroom
    static constexpr int kNumParameters = kNumParams;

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
    // A key of a MIDI channel (0 … 15). With MPE off every channel plays alike (as channel 0).
    void playKey (int key, float velocity, int channel = 0) noexcept;
    void releaseKey (int key, int channel = 0) noexcept;

    // MIDI Polyphonic Expression: off (the default) or on, and how far a note's pressure and timbre move it
    // (audio thread, between render chunks). Turning it on or off returns the zones to a lower zone of 15
    // member channels and every channel's expression to rest.
    void setMpe (bool on) noexcept;
    bool isMpe() const noexcept { return mpe; }
    void setExpressionAmounts (const NoteExpression::Amounts& amounts) noexcept { expression.setAmounts (amounts); }
    // A channel's pitch bend (0 … 16383), pressure (0 … 127) and controllers, where they are a note's own or
    // its zone's (MPE on): true when taken here; false where they act on the whole instrument as without MPE.
    bool channelBend (int channel, int value) noexcept;
    bool channelPressure (int channel, int value) noexcept;
    bool channelController (int channel, int number, int value) noexcept;
    // Polyphonic key pressure (0 … 127) of a key of a channel; acts by the expression amounts' depth.
    void keyPressure (int channel, int key, int value) noexcept;
    const MpeZones& mpeZones() const noexcept { return zones; }

    // Note and controller operations (audio thread, between render chunks). A note is a note id
    // (NoteHandler::noteId): its key, and its channel where MPE tells notes apart by channel.
    void noteOn (int note, float velocity) noexcept
    {
        notes.noteOn (NoteHandler::keyOf (note), velocity, NoteHandler::channelOf (note));
    }
    void noteOff (int note) noexcept { notes.noteOff (NoteHandler::keyOf (note), NoteHandler::channelOf (note)); }
    void setSustain (bool down) noexcept { notes.setSustain (down); }
    void setPitchBend (float value) noexcept { pitchBend = value; }
    void setModWheel (float value) noexcept { modWheel = value; }
    // The pitch each MIDI note plays (128 entries, Q16 semitones, kUnmappedKey for a key that plays nothing), or
    // nullptr for twelve-tone equal temperament. Read at note starts; unchanged while it is set.
    void setPitchTable (const int32_t* pitches) noexcept { notes.setPitchTable (pitches); }
    // Releases every voice and forgets the keys, the arpeggiator's too.
    void allNotesOff() noexcept;
    // Silences every voice at once; the arpeggiator keeps its keys.
    void allSoundOff() noexcept;
    // True when the note is in the held-note list or the mono note stack.
    bool isNoteHeld (int note) const noexcept { return notes.isNoteHeld (note); }

    int countActiveVoices() const noexcept;

    // Allows the idle skips of the engine, the effects and the output stage (the default); without them
    // every chunk is processed in full. The engine's own idle chunks are rendered without voices and
    // decimation.
    void setIdleSkip (bool on) noexcept;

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
    bool isSustainDown() const noexcept { return notes.isSustainDown(); }
    int keyDownCount (int key, int channel = 0) const noexcept { return notes.keyDownCount (key, channel); }
    const NoteList& heldNotes() const noexcept { return notes.heldNotes(); }
    const NoteList& monoNotes() const noexcept { return notes.monoNotes(); }
    int32_t getLastNotePitch() const noexcept { return notes.getLastNotePitch(); }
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
    // MPE: whether it is on, its zones, and every channel's and key's expression.
    bool mpe = false;
    MpeZones zones;
    NoteExpression expression;
    std::atomic<bool> chorusNoise { false }; // set from the editor's thread, read by the audio thread
    int factor = 4;
    double sampleRate = 48000.0;

    // The smoothing step of the last chunk length and rate, and whether the last pass, made with
    // restingStep, left every smoothed value as it was.
    int smoothingCount = 0;
    double smoothingRate = 0.0;
    double smoothingStep = 0.0;
    bool smoothingRests = false;
    double restingStep = 0.0;

    // What the block parameters were last built from.
    struct BlockInputs
    {
        float smoothed[kNumParameters];
        float pitchBend, modWheel;
        double tempo, sampleRate;
        int factor;
    };
    BlockInputs builtFrom {};
    bool blockParamsBuilt = false;

    // The effects' and the output stage's settings, built with the block parameters (the chorus's hiss
    // copied in before each chunk).
    struct EffectSettings
    {
        Chorus::Settings chorus;
        TempoDelay::Settings delay;
        Reverb::Settings reverb;
        OutputStage::Settings output;
    };
    EffectSettings effectSettings;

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
    NoteHandler notes { voices, raw };
    Arpeggiator arpeggiator { *this };

    float pitchBend = 0.0f;
    float modWheel = 0.0f;
    double tempo = 120.0;
    double songPosition = 0.0;
    bool transportPlaying = false;

    void renderChunk (float* left, float* right, int count) noexcept;
    void smoothParameters (int count) noexcept;
    void buildBlockParams() noexcept;
    bool blockInputsUnchanged() const noexcept;
    void renderVoices (int count) noexcept;
    bool anyVoiceActive() const noexcept;
    bool decimatorsHoldSilence() const noexcept;
    void startVoiceChunk (Voice& v) noexcept;
    void endVoiceChunk (Voice& v) noexcept;
};
