#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>

#include "HostAnnouncement.h"
#include "ParamTable.h"
#include "PresetLibrary.h"
#include "SynthEngine.h"
#include "UserSettings.h"

// The plug-in instance: parameters, engine, preset identity, settings, MIDI intake and the read-outs
// the editor shows.
class VelmorProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener
{
public:
    VelmorProcessor();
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
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return programIndex; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return presetName; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& block) override;
    void setStateInformation (const void* data, int size) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    void parameterChanged (const juce::String& identifier, float value) override;

    //==============================================================================
    void handleMidi (const juce::MidiMessage& message);
    void applySettings (const UserSettings& newSettings);
    void loadPreset (int index);
    void captureValues (float* values) const;

    //==============================================================================
    juce::String presetName { "Init" };
    juce::String presetBank { "Velmor Factory" };
    juce::String presetCategory { "Poly" };
    int currentPreset = -1;
    std::atomic<bool> modified { false };
    std::atomic<int> presetSerial { 0 };
    UserSettings settings;
    juce::AudioProcessorValueTreeState params;
    PresetLibrary library;
    juce::MidiKeyboardState keyboardState;
    juce::MidiMessageCollector midiCollector;
    std::atomic<float> uiPitchBend { 0.0f };
    std::atomic<float> uiModWheel { 0.0f };
    std::atomic<int> uiActiveVoices { 0 };
    std::atomic<float> uiPeak { 0.0f };
    SynthEngine engine;

    // The velocity curve in force: 0 SOFT, 1 LINEAR, 2 HARD. Set by applySettings on the message thread,
    // read by the audio thread at each note-on.
    std::atomic<int> velocityCurve { 1 };

private:
    float shapeVelocity (int midiVelocity) const;

    std::array<std::atomic<float>*, kNumParams> rawValues {};
    int programIndex = 0;
    bool applyingPreset = false;
    HostAnnouncement hostAnnouncement;
    double sampleRate = 44100.0;

    // Block-scoped work areas, sized in prepareToPlay so the callback does not allocate in steady state.
    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer collected;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorProcessor)
};
