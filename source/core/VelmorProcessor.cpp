/*
 * Builds the instance: the parameter tree with cached pointers and listeners, the stored settings
 * and the start preset. It also prepares the engine and the callback's work areas when the host
 * starts playback. Settings reach the audio callback through atomics in publishSettings.
 * Oversampling is the exception: it reconfigures the engine only while processing is suspended.
 */
#include "VelmorProcessor.h"

VelmorProcessor::VelmorProcessor (EditorFactory editorFactory)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      params (*this, nullptr, "VELMOR", createLayout()), makeEditor (editorFactory)
{
    for (int i = 0; i < kNumParams; ++i)
    {
        // The pointers are cached once so processBlock and learned controllers need no lookups by
        // id; the listeners are removed in the destructor.
        rawValues[(size_t) i] = params.getRawParameterValue (kParams[i].id);
        parameters[(size_t) i] = params.getParameter (kParams[i].id);
        params.addParameterListener (kParams[i].id, this);
    }

    settings = loadSettings();
    publishSettings();
    if (settings.oversampling != engine.getOversampling())
    {
        suspendProcessing (true);
        engine.setOversampling (settings.oversampling);
        // Before prepareToPlay, sampleRate is still its default of 44100.
        engine.prepare (sampleRate);
        suspendProcessing (false);
    }

    const int danceBass = library.find ("Velmor Factory", "Dance Bass");
    // If that factory preset is not found, the Init identity stays in place.
    if (danceBass >= 0)
        loadPreset (danceBass);
    editHistory.clear(); // the start sound is where the history begins
}

VelmorProcessor::~VelmorProcessor()
{
    for (int i = 0; i < kNumParams; ++i)
        params.removeParameterListener (kParams[i].id, this);
}

void VelmorProcessor::prepareToPlay (double rate, int maximumBlockSize)
{
    engine.setOversampling (settings.oversampling);
    sampleRate = rate;
    engine.prepare (rate);
    midiCollector.reset (rate);
    keyboardState.reset();

    const int size = juce::jmax (1, maximumBlockSize);
    // Both work areas are sized here so processBlock does not grow them at a normal block size;
    // ensureSize reserves bytes for the merged MIDI.
    scratch.setSize (2, size, false, true, false);
    collected.ensureSize (4096);

    hostAnnouncement.prepared();
}

void VelmorProcessor::reportEveryValue()
{
    // The flag is set around the announcement so the changes it reports do not mark the sound
    // modified.
    applyingPreset = true;
    HostAnnouncement::announceAll (*this);
    applyingPreset = false;
}

bool VelmorProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto out = layout.getMainOutputChannelSet();
    // Mono is accepted because processBlock downmixes the engine's stereo into one channel.
    return out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono();
}

juce::AudioProcessorEditor* VelmorProcessor::createEditor()
{
    return makeEditor != nullptr ? makeEditor (*this) : nullptr;
}

void VelmorProcessor::publishSettings()
{
    velocityCurve.store (settings.velocityCurve, std::memory_order_relaxed);
    aftertouchMod.store (settings.aftertouchMod, std::memory_order_relaxed);
    engine.setChorusNoise (settings.chorusNoise);
    pressureToCutoff.store (settings.pressureToCutoff, std::memory_order_relaxed);
    pressureToLoudness.store (settings.pressureToLoudness, std::memory_order_relaxed);
    timbreToCutoff.store (settings.timbreToCutoff, std::memory_order_relaxed);
    polyPressureDepth.store (settings.polyPressureDepth, std::memory_order_relaxed);
    mpeOn.store (settings.mpe, std::memory_order_relaxed);
}

void VelmorProcessor::applySettings (const UserSettings& newSettings)
{
    settings = newSettings;
    publishSettings();

    // Unchanged oversampling needs no suspension or re-preparation.
    if (settings.oversampling == engine.getOversampling())
        return;

    suspendProcessing (true);
    engine.setOversampling (settings.oversampling);
    engine.prepare (sampleRate);
    suspendProcessing (false);
}
