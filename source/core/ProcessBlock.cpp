// The audio callback: parameter snapshot, transport, MIDI intake, sample-accurate segments and the
// read-outs. The processor only translates: the engine plays, clocks and arpeggiates.
#include "VelmorProcessor.h"

#include <cmath>

void VelmorProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();

    // Every parameter is read once into a stack array, so the engine sees one snapshot for the
    // whole block without allocating.
    float values[kNumParams];
    for (int i = 0; i < kNumParams; ++i)
        values[i] = rawValues[(size_t) i]->load (std::memory_order_relaxed);
    engine.setParameters (values);

    // Without a play head or a position, the engine runs stopped from position 0 at 120 BPM; a
    // reported tempo of 1 BPM or less is also replaced by 120.
    bool playing = false;
    double tempo = 120.0;
    double songPosition = 0.0;
    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            playing = position->getIsPlaying();
            if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 1.0)
                tempo = *bpm;
            if (const auto ppq = position->getPpqPosition())
                songPosition = *ppq;
        }
    }
    engine.setTransport (tempo, songPosition, playing);
    applyExpressionSettings();
    // The block's table is set before any MIDI is handled, so a tuning message later in the block
    // retunes from where it falls.
    engine.setPitchTable (tuning.tableForBlock());

    // Events from the on-screen keyboard are merged into the host's buffer here.
    keyboardState.processNextMidiBuffer (midi, 0, n, true);

    // collected is cleared first so it holds only this block's messages from the standalone MIDI
    // input and the JACK inbox.
    collected.clear();
    midiCollector.removeNextBlockOfMessages (collected, juce::jmax (1, n));
    if (auto* inbox = externalMidi.load (std::memory_order_acquire))
        inbox->drainInto (collected, n);
    if (! collected.isEmpty())
        midi.addEvents (collected, 0, n, 0);

    // A block longer than the size prepared in prepareToPlay grows scratch here.
    if (scratch.getNumSamples() < n)
        scratch.setSize (2, n, false, false, true);
    // When the output has fewer than two channels, the engine writes each missing side into
    // scratch, which always has two channels.
    float* left = channels >= 1 ? buffer.getWritePointer (0) : scratch.getWritePointer (0);
    float* right = channels >= 2 ? buffer.getWritePointer (1) : scratch.getWritePointer (1);

    // a is the first sample not yet rendered. For n = 512 with events at 100 and 300, the segments
    // are 0–100, 100–300 and 300–512. Events on the same sample render nothing between them, and
    // out-of-range positions are clamped into 0..n.
    int a = 0;
    for (const auto event : midi)
    {
        const int p = juce::jlimit (0, n, event.samplePosition);
        if (p > a)
        {
            // Each segment is rendered up to the next event's sample. The last argument is the
            // segment's offset within the block.
            engine.process (left + a, right + a, p - a, a);
            a = p;
        }
        // A system-exclusive message is read from the buffer in place (a message object of its size would be
        // allocated); a tuning message retunes the keys from here on.
        if (event.numBytes > 0 && event.data[0] == 0xf0)
            engine.setPitchTable (tuning.applyMessage (event.data, event.numBytes));
        else
            handleMidi (event.getMessage());
    }
    if (a < n)
        engine.process (left + a, right + a, n - a, a);

    // With a mono output, left holds the engine's left side and scratch holds its right; the two
    // are averaged into the single channel.
    if (channels == 1)
    {
        const float* scratchRight = scratch.getReadPointer (1);
        for (int i = 0; i < n; ++i)
            left[i] = (left[i] + scratchRight[i]) * 0.5f;
    }
    // Channels past the second carry no engine output and are silenced.
    for (int ch = 2; ch < channels; ++ch)
        buffer.clear (ch, 0, n);

    uiActiveVoices.store (engine.countActiveVoices());

    float peak = 0.0f;
    for (int ch = 0; ch < channels; ++ch)
        peak = juce::jmax (peak, buffer.getMagnitude (ch, 0, n));
    uiPeak.store (peak);

    // The plug-in produces no MIDI, so the incoming events are not passed on.
    midi.clear();
}

float VelmorProcessor::shapeVelocity (int midiVelocity) const
{
    // Curve 0 takes the square root and curve 2 squares; any other value is linear. For velocity
    // 64 (v ≈ 0.504), soft gives ≈ 0.710 and hard gives ≈ 0.254.
    const float v = juce::jlimit (0.0f, 1.0f, (float) midiVelocity / 127.0f);
    switch (velocityCurve.load (std::memory_order_relaxed))
    {
        case 0: return std::sqrt (v);
        case 2: return v * v;
        default: return v;
    }
}

void VelmorProcessor::applyExpressionSettings()
{
    engine.setMpe (mpeOn.load (std::memory_order_relaxed));
    NoteExpression::Amounts a;
    // Settings become fixed point: the cutoff amounts are shifted into Q16, and the percentages
    // become Q24, so 50 gives (50 << 24) / 100 = 8388608, which is 0.5. The shift is done in 64
    // bits because a value of 128 or more shifted by 24 overflows int32.
    a.pressureToCutoff = pressureToCutoff.load (std::memory_order_relaxed) << 16;
    a.pressureToLoudness = (int32_t) (((int64_t) pressureToLoudness.load (std::memory_order_relaxed) << 24) / 100);
    a.timbreToCutoff = timbreToCutoff.load (std::memory_order_relaxed) * 65536;
    a.polyPressureDepth = (int32_t) (((int64_t) polyPressureDepth.load (std::memory_order_relaxed) << 24) / 100);
    engine.setExpressionAmounts (a);
}

bool VelmorProcessor::handleExpression (const juce::MidiMessage& message)
{
    SynthEngine& e = engine;
    // MIDI channels 1–16 become 0–15 for the engine.
    const int channel = message.getChannel() - 1;
    if (message.isAftertouch()) // polyphonic key pressure, with MPE on or off
    {
        e.keyPressure (channel, message.getNoteNumber(), message.getAfterTouchValue());
        return true;
    }
    // With MPE off, only poly pressure is taken here; handleMidi treats the rest as
    // whole-instrument messages.
    if (! e.isMpe())
        return false;
    if (message.isPitchWheel())
    {
        // A bend the engine does not take falls through to handleMidi's global pitch bend.
        if (! e.channelBend (channel, message.getPitchWheelValue()))
            return false;
        if (e.mpeZones().isManager (channel)) // the zone's bend shows on the panel's wheel
            uiPitchBend.store ((float) (message.getPitchWheelValue() - 8192) / 8192.0f);
        return true;
    }
    if (message.isChannelPressure())
        return e.channelPressure (channel, message.getChannelPressureValue());
    if (message.isController())
        return e.channelController (channel, message.getControllerNumber(), message.getControllerValue());
    return false;
}

void VelmorProcessor::handleMidi (const juce::MidiMessage& message)
{
    SynthEngine& e = engine;
    // With MPE on a note is told apart by its channel; off, every channel plays alike.
    if (message.isNoteOn())
        e.playKey (message.getNoteNumber(), shapeVelocity (message.getVelocity()), message.getChannel() - 1);
    else if (message.isNoteOff (true))
        e.releaseKey (message.getNoteNumber(), message.getChannel() - 1);
    else if (handleExpression (message))
        return;
    else if (message.isPitchWheel())
    {
        const float b = (float) (message.getPitchWheelValue() - 8192) / 8192.0f;
        e.setPitchBend (b);
        uiPitchBend.store (b);
    }
    else if (message.isChannelPressure())
    {
        pressureValue = (float) message.getChannelPressureValue() / 127.0f;
        // The mod wheel's destinations take the larger of wheel and pressure; for example, wheel
        // 0.3 and pressure 0.8 give 0.8.
        if (aftertouchMod.load (std::memory_order_relaxed))
            e.setModWheel (juce::jmax (modWheelValue, pressureValue));
    }
    else if (message.isProgramChange())
        programChanges.changeProgram (message.getProgramChangeNumber()); // the message thread loads the preset
    else if (message.isController())
    {
        const int x = message.getControllerValue();
        // A learned controller moves its parameter through the host parameter, over its whole range.
        if (int parameter = -1; midiLearn.takeController (message.getControllerNumber(), parameter))
        {
            if (auto* learned = parameters[(size_t) parameter])
                learned->setValueNotifyingHost ((float) x / 127.0f);
            return;
        }
        switch (message.getControllerNumber())
        {
            // Bank select only stores the bank for the next program change.
            case 0: programChanges.selectBankMsb (x); break;
            case 32: programChanges.selectBankLsb (x); break;
            case 1:
                modWheelValue = (float) x / 127.0f;
                e.setModWheel (aftertouchMod.load (std::memory_order_relaxed)
                                   ? juce::jmax (modWheelValue, pressureValue)
                                   : modWheelValue);
                uiModWheel.store ((float) x / 127.0f);
                break;
            // Values from 64 to 127 hold the sustain pedal down.
            case 64: e.setSustain (x > 63); break;
            case 120: e.allSoundOff(); break;
            case 123: e.allNotesOff(); break;
            default: break;
        }
    }
}
