#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>

#include "EditHistory.h"
#include "HostAnnouncement.h"
#include "MidiInbox.h"
#include "MidiLearn.h"
#include "ParamTable.h"
#include "PresetLibrary.h"
#include "ProgramChangeRequests.h"
#include "ProgramNumbering.h"
#include "SessionTuning.h"
#include "SynthEngine.h"
#include "UserSettings.h"

// The plug-in instance: parameters, engine, preset identity, settings, MIDI intake and the read-outs
// the editor shows. Each member says which thread owns it: the audio callback's, the message thread's, or
// what crosses between them (atomics, or the framework's own locked queues).
class VelmorProcessor : public juce::AudioProcessor, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Makes the instance's editor. The plug-in hands in the panel's; without one (the processor's own tests,
    // the tool's renders) the instance has no editor.
    using EditorFactory = juce::AudioProcessorEditor* (*) (VelmorProcessor&);

    explicit VelmorProcessor (EditorFactory editorFactory = nullptr);
    ~VelmorProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    //==============================================================================
    const juce::String getName() const override { return "VELMOR"; }
    void prepareToPlay (double rate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 4.0; }
    bool acceptsMidi() const override { return true; }
    // Tells the host (where its format asks) that notes may come MPE's way, while MPE is on.
    bool supportsMPE() const override { return mpeOn.load (std::memory_order_relaxed); }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return makeEditor != nullptr; }
    // The host's programs are the factory presets (see ProgramNumbering); choosing one loads it as the browser
    // does. The current program is the loaded factory preset's, or the one last chosen.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int program) override;
    const juce::String getProgramName (int program) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& block) override;
    void setStateInformation (const void* data, int size) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    void parameterChanged (const juce::String& identifier, float value) override;

    //==============================================================================
    // Message thread (the editor, the tool, the host's state and program calls).
    void applySettings (const UserSettings& newSettings);
    void loadPreset (int index);
    // The preset MIDI's bank and program choose (see ProgramNumbering), loaded out of the undo history as host
    // automation is, and kept as the sound's preset; unless the settings ignore program changes. A number no
    // preset holds changes nothing.
    void applyMidiProgram (int bank, int program);
    // Any thread: the 90 values the parameters hold now.
    void captureValues (float* values) const;

    // Message thread: the whole sound (values and identity) now, and a sound put in place as preset loads do.
    EditHistory::Sound captureSound() const;
    void applySound (const EditHistory::Sound& sound);
    // The sound of a library preset as loading it puts it in place (values, identity, not modified); false
    // when there is no such preset or its file cannot be read.
    bool presetSound (int index, EditHistory::Sound& sound) const;

    // The sound's identity and the session's settings: the message thread's alone.
    juce::String presetName { "Init" };
    juce::String presetBank { "Velmor Factory" };
    juce::String presetCategory { "Poly" };
    int currentPreset = -1;
    UserSettings settings;
    // The session's tuning, kept in the instance state; it says itself which thread owns which part.
    SessionTuning tuning;
    // The learned controllers, kept in the instance state: atomics, read by the audio callback.
    MidiLearn midiLearn;
    PresetLibrary library;

    // Shared with the framework's own locking: the parameters (written by the host or the editor on any
    // thread, read by the audio callback through their atomics), and the on-screen keyboard's and the
    // standalone MIDI input's queues, emptied by the audio callback.
    juce::AudioProcessorValueTreeState params;
    juce::MidiKeyboardState keyboardState;
    juce::MidiMessageCollector midiCollector;
    // The Standalone's JACK MIDI port, lock-free: the app owns the inbox and hands it to the processor it
    // runs (message thread); the audio callback empties it. None in a plug-in.
    std::atomic<MidiInbox*> externalMidi { nullptr };

    // Crossing threads as atomics. Any thread to the editor: the sound differs from its preset, and a count
    // that moves when another sound is in place.
    std::atomic<bool> modified { false };
    std::atomic<int> presetSerial { 0 };
    // Audio callback to the editor: the read-outs of the last block.
    std::atomic<float> uiPitchBend { 0.0f };
    std::atomic<float> uiModWheel { 0.0f };
    std::atomic<int> uiActiveVoices { 0 };
    std::atomic<float> uiPeak { 0.0f };
    // Message thread to the audio callback: the velocity curve in force (0 SOFT, 1 LINEAR, 2 HARD), read at
    // each note-on.
    std::atomic<int> velocityCurve { 1 };
    // Message thread to the audio callback: channel pressure acts on the mod wheel's destinations.
    std::atomic<bool> aftertouchMod { false };
    // Message thread to the audio callback: MPE on, and the expression amounts (UserSettings' units), taken
    // at the start of each block.
    std::atomic<bool> mpeOn { false };
    std::atomic<int> pressureToCutoff { 24 }, pressureToLoudness { 0 }, timbreToCutoff { 24 }, polyPressureDepth { 0 };

    // The audio callback's: the engine. Other threads only read its read-outs in tests and the tool, or
    // reconfigure it while processing is suspended (a new sample rate or oversampling); its chorus-noise
    // setting is an atomic of its own.
    SynthEngine engine;

    // The player's undo and redo, and A/B: the message thread's (it listens to the parameters' gestures).
    EditHistory editHistory { *this };

    // The host's program list, numbered once: the factory presets never change.
    const ProgramNumbering hostPrograms { library, {} };
    // MIDI Bank Select and Program Change: kept by the audio callback, applied on the message thread.
    ProgramChangeRequests programChanges { [this] (int bank, int program) { applyMidiProgram (bank, program); } };

private:
    // Audio callback.
    void handleMidi (const juce::MidiMessage& message);
    // A channel message that is a note's own or its zone's (MPE on): true when the engine took it.
    bool handleExpression (const juce::MidiMessage& message);
    // The expression settings into the engine, at the start of a block.
    void applyExpressionSettings();
    // The settings that cross to the audio callback, from the message thread.
    void publishSettings();
    float shapeVelocity (int midiVelocity) const;

    std::array<std::atomic<float>*, kNumParams> rawValues {};
    std::array<juce::RangedAudioParameter*, kNumParams> parameters {}; // for learned controllers
    float modWheelValue = 0.0f, pressureValue = 0.0f;                  // 0 to 1
    // Block-scoped work areas, sized in prepareToPlay so the callback does not allocate in steady state.
    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer collected;

    // Message thread.
    const EditorFactory makeEditor;
    int programIndex = 0;
    // A preset or state is being applied: the parameter changes it makes (heard on this thread, while host
    // automation is heard on any) do not mark the sound modified.
    std::atomic<bool> applyingPreset { false };
    // Reports every value to the host (see HostAnnouncement) without marking the sound modified.
    void reportEveryValue();
    HostAnnouncement hostAnnouncement { [this] { reportEveryValue(); } };
    double sampleRate = 44100.0; // set in prepareToPlay, before the callback runs

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorProcessor)
};
