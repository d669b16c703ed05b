/*
 * Drives the render and show commands through runTool and checks the WAV files and parameter
 * listings they produce. Outputs go to randomly named files in the temporary folder. readWav
 * parses only the fmt and data chunks, so tests can check the format and compare sample vectors
 * bit for bit. Most render tests pair two inputs that should mean the same thing, such as a MIDI
 * file and an events file, a learned controller and a parameter event, or a program change and
 * parameter events, and require identical samples, while a control render must differ. Bad input
 * must end with status 2, a one-line error and no output file.
 */
#include "ToolRun.h"
#include "../core/PitchMeasure.h"
#include "ParamTable.h"
#include "ProgramNumbering.h"
#include "VelmorProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The random 64-bit number in the name keeps repeated or concurrent runs from sharing a file. The
// file is only named here, not created.
juce::File tempFile (const char* name)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile ("velmor-tool-" + juce::String (juce::Random::getSystemRandom().nextInt64()) + "-" + name);
}

// All fields stay zero and samples stays empty when the file is missing or is not RIFF/WAVE, so a
// failed read shows up as format 0 rather than as a crash.
struct Wav
{
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<float> samples;
};

Wav readWav (const juce::File& f)
{
    juce::MemoryBlock data;
    f.loadFileAsData (data);
    Wav w;
    const auto* b = static_cast<const uint8_t*> (data.getData());
    // 44 bytes is the size of the smallest canonical WAV header.
    if (data.getSize() < 44 || std::memcmp (b, "RIFF", 4) != 0 || std::memcmp (b + 8, "WAVE", 4) != 0)
        return w;
    // Chunks follow the 12-byte RIFF/WAVE header. Each chunk has a 4-byte id and a 4-byte size,
    // followed by its payload.
    size_t pos = 12;
    while (pos + 8 <= data.getSize())
    {
        uint32_t size;
        std::memcpy (&size, b + pos + 4, 4);
        if (std::memcmp (b + pos, "fmt ", 4) == 0)
        {
            uint16_t format, channels, bits;
            uint32_t rate;
            // The fmt fields at payload offsets 0, 2, 4 and 14, that is chunk offsets 8, 10, 12
            // and 22, are the format tag, the channel count, the sample rate and the bits per
            // sample.
            std::memcpy (&format, b + pos + 8, 2);
            std::memcpy (&channels, b + pos + 10, 2);
            std::memcpy (&rate, b + pos + 12, 4);
            std::memcpy (&bits, b + pos + 22, 2);
            w.format = format;
            w.channels = channels;
            w.rate = (int) rate;
            w.bits = bits;
        }
        else if (std::memcmp (b + pos, "data", 4) == 0)
        {
            // Reads the payload as 4-byte floats, the only sample format the tests expect.
            w.samples.resize (size / 4);
            std::memcpy (w.samples.data(), b + pos + 8, size);
        }
        // Chunks of odd size carry one pad byte. For example, a 16-byte fmt chunk at 12 puts the
        // next chunk at 12 + 8 + 16 = 36.
        pos += 8 + size + (size & 1);
    }
    return w;
}
} // namespace

TEST (RenderCommand, WritesStereoFloatWavOfTheRequestedLength)
{
    const auto events = tempFile ("phrase.txt");
    // An events line gives a sample time, a verb and its arguments. "#" lines and blank lines are
    // skipped. The lines need not be in time order: 100, 200 and 300 come after 4000.
    events.replaceWithText (
        "# a note\n0 on 60 100\n\n4000 off 60\n100 param vcf_freq 0.4\n200 cc 1 64\n300 bend 9000\n");
    const auto out = tempFile ("out.wav");

    // 9000 stereo frames give 18000 interleaved floats. A block of 300 means the 100, 200 and 300
    // events fall on different blocks.
    const auto r = runTool ({ "render", "--init", "--rate", "44100", "--block", "300", "--samples", "9000", "--events",
                              events.getFullPathName().toStdString(), "--out", out.getFullPathName().toStdString() });
    ASSERT_EQ (r.status, 0) << r.err;
    const auto wav = readWav (out);
    // Format tag 3 is IEEE float, stored here as 32-bit samples.
    EXPECT_EQ (wav.format, 3);
    EXPECT_EQ (wav.channels, 2);
    EXPECT_EQ (wav.rate, 44100);
    EXPECT_EQ (wav.bits, 32);
    ASSERT_EQ (wav.samples.size(), 18000u);
    float peak = 0.0f;
    for (float s : wav.samples)
        peak = std::max (peak, std::abs (s));
    // The note must sound, but the output must stay below full scale.
    EXPECT_GT (peak, 0.01f);
    EXPECT_LT (peak, 1.0f);

    // The same render twice gives the same samples.
    const auto again = tempFile ("again.wav");
    runTool ({ "render", "--init", "--rate", "44100", "--block", "300", "--samples", "9000", "--events",
               events.getFullPathName().toStdString(), "--out", again.getFullPathName().toStdString() });
    EXPECT_EQ (readWav (again).samples, wav.samples);
    for (const auto& f : { events, out, again })
        f.deleteFile();
}

// With no tempo event, 120 BPM is the MIDI default, so tick 480 is 0.5 s. The events file gives
// that time as 24000, which places the note at the same sample when the rate is 48000.
TEST (RenderCommand, MidiFileMatchesTheSameEventsFile)
{
    // One note at 0.5 s (120 BPM, 480 ticks per quarter note), released at 1.0 s.
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 90), 480);
    track.addEvent (juce::MidiMessage::noteOff (1, 57), 960);
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (track);
    const auto midi = tempFile ("phrase.mid");
    {
        juce::FileOutputStream stream (midi);
        ASSERT_TRUE (file.writeTo (stream));
    }
    const auto events = tempFile ("phrase.txt");
    events.replaceWithText ("24000 on 57 90\n48000 off 57\n");

    const auto a = tempFile ("a.wav"), b = tempFile ("b.wav");
    ASSERT_EQ (runTool ({ "render", "--init", "--seconds", "1.5", "--midi", midi.getFullPathName().toStdString(),
                          "--out", a.getFullPathName().toStdString() })
                   .status,
               0);
    ASSERT_EQ (runTool ({ "render", "--init", "--seconds", "1.5", "--events", events.getFullPathName().toStdString(),
                          "--out", b.getFullPathName().toStdString() })
                   .status,
               0);
    const auto wa = readWav (a), wb = readWav (b);
    // 1.5 s × 48000 Hz × 2 channels = 144000 floats.
    ASSERT_EQ (wa.samples.size(), 144000u);
    EXPECT_EQ (wa.samples, wb.samples);
    for (const auto& f : { midi, events, a, b })
        f.deleteFile();
}

TEST (RenderCommand, MidiFileTimesThatAreNotNumbersOrBeyondReach)
{
    const auto writeMidi = [] (const juce::MidiFile& file, const char* name)
    {
        const auto f = tempFile (name);
        juce::FileOutputStream stream (f);
        EXPECT_TRUE (stream.openedOk() && file.writeTo (stream));
        return f;
    };
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 90), 100);
    // 0x0FFFFFFF is the largest delta time a MIDI variable-length quantity can hold.
    track.addEvent (juce::MidiMessage::noteOff (1, 57), 0x0FFFFFFF);

    // A time code division of 25 frames without sub-frames (the division word 0xE700) makes every time
    // infinite or not a number. The word is set as it stands: the framework's own setter shifts a negative
    // value left.
    juce::MidiFile noSubframes;
    // The raw division word: 0xE7 is -25 as a signed byte, meaning 25 frames, and the low byte
    // gives 0 ticks per frame.
    noSubframes.setTicksPerQuarterNote ((short) 0xE700);
    noSubframes.addTrack (track);
    const auto bad = writeMidi (noSubframes, "no-subframes.mid");
    const auto out = tempFile ("out.wav");
    const auto r = runTool ({ "render", "--init", "--samples", "4800", "--midi", bad.getFullPathName().toStdString(),
                              "--out", out.getFullPathName().toStdString() });
    // The file is refused as a whole, before any audio is written.
    EXPECT_EQ (r.status, 2);
    EXPECT_NE (r.err.find ("is not a standard MIDI file"), std::string::npos) << r.err;
    EXPECT_FALSE (out.exists());

    // The largest tempo value and one tick per quarter note: the note-off lies some 140 years on, far past the
    // render, which plays the note-on and runs to its end.
    juce::MidiMessageSequence slow;
    // 0xFFFFFF microseconds per quarter note at one tick per quarter: about 16.78 s per tick,
    // times 0x0FFFFFFF ticks, is about 4.5e9 s.
    slow.addEvent (juce::MidiMessage::tempoMetaEvent (0xFFFFFF), 0);
    juce::MidiFile farOff;
    farOff.setTicksPerQuarterNote (1);
    farOff.addTrack (slow);
    farOff.addTrack (track);
    const auto far = writeMidi (farOff, "far.mid");
    const auto played = runTool ({ "render", "--init", "--samples", "4800", "--midi",
                                   far.getFullPathName().toStdString(), "--out", out.getFullPathName().toStdString() });
    EXPECT_EQ (played.status, 0) << played.err;
    // The render still covers all 4800 requested frames, which is 9600 floats.
    EXPECT_EQ (readWav (out).samples.size(), 9600u);
    for (const auto& f : { bad, far, out })
        f.deleteFile();
}

TEST (RenderCommand, BadInputEndsWithStatusTwoAndNoFile)
{
    const auto bad = tempFile ("bad.txt");
    bad.replaceWithText ("0 on 60 100\n10 wobble 3\n");
    const auto unknownParam = tempFile ("param.txt");
    unknownParam.replaceWithText ("0 param nope 1\n");
    const auto out = tempFile ("never.wav");
    const std::string o = out.getFullPathName().toStdString();

    // In order: an unknown option; --set with an unknown parameter or a value that is not a
    // number; an unknown preset; an events file with a bad verb, an unknown parameter, or no file
    // at all; a text file passed as --midi; an oversampling factor the command refuses; no
    // arguments at all; and show with an unknown --set-text parameter.
    const std::vector<std::vector<std::string>> cases = {
        { "render", "--out", o, "--frobnicate" },
        { "render", "--out", o, "--set", "nope=1" },
        { "render", "--out", o, "--set", "vcf_freq=abc" },
        { "render", "--out", o, "--preset", "Velmor Factory/No Such Sound" },
        { "render", "--out", o, "--events", bad.getFullPathName().toStdString() },
        { "render", "--out", o, "--events", unknownParam.getFullPathName().toStdString() },
        { "render", "--out", o, "--events", "/nonexistent/events.txt" },
        { "render", "--out", o, "--midi", bad.getFullPathName().toStdString() },
        { "render", "--out", o, "--oversampling", "3" },
        { "render" },
        { "show", "--set-text", "nope=1" },
    };
    for (const auto& args : cases)
    {
        const auto r = runTool (args);
        EXPECT_EQ (r.status, 2) << args.back();
        EXPECT_FALSE (r.err.empty());
        // Exactly one newline: every refusal is reported as a single line.
        EXPECT_EQ (std::count (r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE (out.exists()) << args.back();
    }
    const auto lineError = runTool ({ "render", "--out", o, "--events", bad.getFullPathName().toStdString() });
    // The error takes a file:line: form, here pointing at the "wobble" line.
    EXPECT_NE (lineError.err.find (":2:"), std::string::npos) << lineError.err;
    bad.deleteFile();
    unknownParam.deleteFile();
}

TEST (RenderCommand, EventValuesBeyondTheFloatRangeAreBadInput)
{
    const auto out = tempFile ("never.wav");
    // Each value lies beyond the largest float, about 3.4e38, in one direction or the other. The
    // long decimal checks that a value written without an exponent is also caught.
    for (const char* value : { "3.5e38", "-1e39", "588888888888888888888888888888888888888888888.4" })
    {
        SCOPED_TRACE (value);
        const auto events = tempFile ("huge.txt");
        events.replaceWithText (juce::String ("0 on 60 100\n30 param vcf_freq ") + value + "\n");
        const auto r = runTool ({ "render", "--out", out.getFullPathName().toStdString(), "--events",
                                  events.getFullPathName().toStdString() });
        EXPECT_EQ (r.status, 2);
        EXPECT_NE (r.err.find (":2: bad parameter value"), std::string::npos) << r.err;
        EXPECT_FALSE (out.exists());
        events.deleteFile();
    }
}

TEST (ShowCommand, PrintsTheNinetyParametersWithTheirTexts)
{
    // --set takes a plain value, while --set-text passes the display text through the parameter's
    // own text parsing.
    const auto r = runTool (
        { "show", "--init", "--set", "vcf_freq=0.3", "--set-text", "e1_a=250 ms", "--set-text", "chorus=JX II" });
    ASSERT_EQ (r.status, 0) << r.err;
    juce::StringArray lines;
    lines.addLines (juce::String (r.out));
    lines.removeEmptyStrings();
    // One line per parameter, in the table's order.
    ASSERT_EQ (lines.size(), kNumParams);
    for (int i = 0; i < kNumParams; ++i)
    {
        juce::StringArray f;
        f.addTokens (lines[i], "\t", "");
        ASSERT_EQ (f.size(), 5) << lines[i];
        EXPECT_EQ (f[0].getIntValue(), i);
        EXPECT_EQ (f[1], kParams[i].id);
        EXPECT_EQ (f[2], kParams[i].name);
        // The text column must be what formatParamValue gives for the printed value, so the value
        // column alone is enough to rebuild the text.
        EXPECT_EQ (f[4].toStdString(), formatParamValue (i, f[3].getFloatValue()));
    }
    // Values print to nine significant digits, which is enough to read each float back exactly, so
    // 0.7 appears as 0.699999988.
    EXPECT_EQ (lines[P::master], "0\tmaster\tMaster Volume\t0.699999988\t-2.1 dB");
    EXPECT_TRUE (lines[P::vcf_freq].startsWith ("49\tvcf_freq\tVCF Cutoff\t0.300000012"));
    // The "250 ms" text becomes a stored value near 0.6237.
    EXPECT_NEAR (juce::StringArray::fromTokens (lines[P::e1_a], "\t", "")[3].getFloatValue(), 0.6237f, 0.0002f);
    EXPECT_TRUE (lines[P::chorus].endsWith ("\tJX II"));

    // Without --init the sound is the one a new instance starts with.
    const auto fresh = runTool ({ "show" });
    // With no --init or --preset, the starting sound equals this factory preset.
    const auto preset = runTool ({ "show", "--preset", "Velmor Factory/Dance Bass" });
    EXPECT_EQ (fresh.out, preset.out);
}

namespace
{
// The left channel of a render of the plain saw (no drift, effects or second oscillator) with these arguments.
std::vector<float> renderPlain (const std::vector<std::string>& extra, const juce::File& out)
{
    std::vector<std::string> args = { "render",    "--init", "--out", out.getFullPathName().toStdString(),
                                      "--seconds", "0.6" };
    // Each option is pushed as its own "--set" argument followed by its value.
    for (const char* set :
         { "drift=0", "variance=0", "mix_d2=0", "mix_sub=0", "mix_noise=0", "chorus=0", "dly_on=0", "rev_on=0" })
    {
        args.push_back ("--set");
        args.push_back (set);
    }
    // The caller's arguments come after the fixed ones.
    args.insert (args.end(), extra.begin(), extra.end());
    const auto r = runTool (args);
    EXPECT_EQ (r.status, 0) << r.err;
    const auto wav = readWav (out);
    std::vector<float> left;
    // Samples are interleaved left, right, so the even indices are the left channel.
    for (size_t i = 0; i < wav.samples.size(); i += 2)
        left.push_back (wav.samples[i]);
    return left;
}
} // namespace

TEST (RenderCommand, TuningFromScalaFilesAndTuningMessagesInTheEventsFile)
{
    const auto scale = tempFile ("19.scl");
    // A Scala scale: a description line, the note count, 18 steps in cents, and then the 2/1
    // octave as its 19th degree.
    juce::String text ("19 equal\n 19\n");
    for (int k = 1; k < 19; ++k)
        text << juce::String (k * 1200.0 / 19.0, 5) << " cents\n";
    text << "2/1\n";
    scale.replaceWithText (text);
    const auto mapping = tempFile ("a432.kbm");
    // A linear keyboard map over keys 0 to 127, with middle note 60 and key 69 at 432 Hz.
    mapping.replaceWithText ("0\n0\n127\n60\n69\n432\n0\n");
    const auto note = tempFile ("note.txt");
    note.replaceWithText ("0 on 72 100\n");
    // The same note after a single-note tuning change for key 72 to semitone 60.
    const auto retuned = tempFile ("retuned.txt");
    // An MTS single-note tuning message: key 0x48 (72) is retuned to 0x3C (60) with no fraction,
    // so it sounds an octave lower.
    retuned.replaceWithText ("0 sysex F0 7F 7F 08 02 00 01 48 3C 00 00 F7\n0 on 72 100\n");
    const auto out = tempFile ("tuned.wav");
    const auto events = [] (const juce::File& f) {
        return std::vector<std::string> { "--events", f.getFullPathName().toStdString() };
    };

    const double plain = fundamentalFrequency (renderPlain (events (note), out), 48000.0, 9600);
    // In plain twelve-tone tuning from A440, key 72 is three semitones above 440 Hz, about 523.25
    // Hz.
    ASSERT_NEAR (plain, 440.0 * std::pow (2.0, 3.0 / 12.0), 2.0);
    auto args = events (note);
    args.insert (args.end(),
                 { "--scl", scale.getFullPathName().toStdString(), "--kbm", mapping.getFullPathName().toStdString() });
    const double tuned = fundamentalFrequency (renderPlain (args, out), 48000.0, 9600);
    // Key 72 lies three steps of 19-EDO above the reference key 69, so it sounds 3 × 1200 / 19 ≈
    // 189.5 cents above 432 Hz.
    EXPECT_NEAR (centsBetween (432.0, tuned), 3 * 1200.0 / 19.0, 2.0);
    const double byMessage = fundamentalFrequency (renderPlain (events (retuned), out), 48000.0, 9600);
    // The retuned key lands a full 1200 cents below the plain render.
    EXPECT_NEAR (centsBetween (plain, byMessage), -1200.0, 2.0);

    for (const auto& f : { scale, mapping, note, retuned, out })
        f.deleteFile();
}

TEST (RenderCommand, BadTuningInputEndsWithStatusTwoNamingTheLine)
{
    const auto scale = tempFile ("bad.scl");
    scale.replaceWithText ("bad\n2\n100.0\n");
    const auto mapping = tempFile ("bad.kbm");
    mapping.replaceWithText ("1\n0\n127\n60\n69\nfast\n12\n0\n");
    const auto notHex = tempFile ("nothex.txt");
    notHex.replaceWithText ("0 on 60 100\n5 sysex F0 7E ZZ F7\n");
    const auto unended = tempFile ("unended.txt");
    unended.replaceWithText ("0 on 60 100\n1 sysex F0 7E 7F 08\n");
    const auto out = tempFile ("never.wav");
    const std::string o = out.getFullPathName().toStdString();

    struct Case
    {
        std::vector<std::string> args;
        const char* mention;
    };
    const Case cases[] = {
        { { "--scl", scale.getFullPathName().toStdString() }, "line 4" },
        { { "--kbm", mapping.getFullPathName().toStdString() }, "line 6" },
        { { "--scl", "/nonexistent/scale.scl" }, "--scl" },
        { { "--events", notHex.getFullPathName().toStdString() }, ":2:" },
        { { "--events", unended.getFullPathName().toStdString() }, ":2:" },
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args = { "render", "--out", o };
        args.insert (args.end(), c.args.begin(), c.args.end());
        const auto r = runTool (args);
        EXPECT_EQ (r.status, 2) << c.args.back();
        EXPECT_EQ (std::count (r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE (r.err.find (c.mention), std::string::npos) << r.err;
        EXPECT_FALSE (out.exists());
    }
    for (const auto& f : { scale, mapping, notHex, unended })
        f.deleteFile();
}

TEST (RenderCommand, ALearnedControllerRendersAsTheSameValueSetAsAParameterEvent)
{
    const auto map = tempFile ("map.xml");
    // The map ties controller 74 to vcf_freq.
    map.replaceWithText ("<MIDIMAP><CC number=\"74\" param=\"vcf_freq\"/></MIDIMAP>");
    // The controller moves the parameter during the first block, so it sounds from the second; the parameter
    // event sets the same value before the second block.
    const auto byController = tempFile ("cc.txt");
    byController.replaceWithText ("0 on 48 100\n0 cc 74 30\n");
    VelmorProcessor processor;
    // Controller value 30 is scaled to 0..1 and mapped through the parameter's own range. It is
    // then printed with %.9g so that the events file reads back the same float.
    const float value = processor.params.getParameter ("vcf_freq")->convertFrom0to1 (30.0f / 127.0f);
    char number[32];
    std::snprintf (number, sizeof (number), "%.9g", (double) value);
    const auto byParam = tempFile ("param.txt");
    byParam.replaceWithText ("0 on 48 100\n512 param vcf_freq " + juce::String (number) + "\n");

    const auto outLearned = tempFile ("cc.wav"), outParam = tempFile ("param.wav"), outPlain = tempFile ("none.wav");
    const auto render = [] (const juce::File& events, const juce::File& out, std::vector<std::string> extra)
    {
        std::vector<std::string> args = { "render",    "--init",
                                          "--seconds", "0.3",
                                          "--events",  events.getFullPathName().toStdString(),
                                          "--out",     out.getFullPathName().toStdString() };
        args.insert (args.end(), extra.begin(), extra.end());
        const auto r = runTool (args);
        EXPECT_EQ (r.status, 0) << r.err;
        return readWav (out).samples;
    };
    const auto learned = render (byController, outLearned, { "--midi-map", map.getFullPathName().toStdString() });
    const auto asParam = render (byParam, outParam, {});
    const auto plain = render (byController, outPlain, {});
    ASSERT_FALSE (learned.empty());
    EXPECT_TRUE (learned == asParam);
    // The plain render, with the same events but no --midi-map, is the control.
    EXPECT_FALSE (learned == plain); // without the map, controller 74 does nothing

    // A map naming an unknown parameter or a controller the synth keeps is refused, naming it.
    const auto unknown = tempFile ("unknown.xml");
    unknown.replaceWithText ("<MIDIMAP><CC number=\"74\" param=\"cutoff\"/></MIDIMAP>");
    const auto kept = tempFile ("kept.xml");
    // Controller 64 is the sustain pedal, which the synth handles itself and so will not let a map
    // take it.
    kept.replaceWithText ("<MIDIMAP><CC number=\"64\" param=\"vcf_freq\"/></MIDIMAP>");
    for (const auto& [file, mention] : { std::pair<juce::File, std::string> { unknown, "'cutoff'" },
                                         std::pair<juce::File, std::string> { kept, "controller 64" } })
    {
        // The ".x" path is distinct from the outputs above, so a wrongly written file would not
        // collide with them.
        const auto r = runTool ({ "render", "--out", outPlain.getFullPathName().toStdString() + ".x", "--midi-map",
                                  file.getFullPathName().toStdString() });
        EXPECT_EQ (r.status, 2);
        EXPECT_NE (r.err.find (mention), std::string::npos) << r.err;
        EXPECT_EQ (std::count (r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }

    for (const auto& f : { map, byController, byParam, outLearned, outParam, outPlain, unknown, kept })
        f.deleteFile();
}

TEST (RenderCommand, ChannelPressureActsOnTheWheelsDestinationsOnlyWithAftertouchMod)
{
    const auto pressed = tempFile ("pressed.txt");
    pressed.replaceWithText ("0 on 60 100\n0 pressure 127\n");
    const auto unpressed = tempFile ("unpressed.txt");
    unpressed.replaceWithText ("0 on 60 100\n");
    const auto out = tempFile ("at.wav");
    // mod_vib=1 gives the wheel a vibrato destination for pressure to reach once --aftertouch-mod
    // is on.
    const auto render = [&] (const juce::File& events, bool aftertouch)
    {
        std::vector<std::string> args = { "render",    "--init",
                                          "--seconds", "0.5",
                                          "--set",     "mod_vib=1",
                                          "--events",  events.getFullPathName().toStdString(),
                                          "--out",     out.getFullPathName().toStdString() };
        if (aftertouch)
            args.push_back ("--aftertouch-mod");
        const auto r = runTool (args);
        EXPECT_EQ (r.status, 0) << r.err;
        return readWav (out).samples;
    };
    const auto still = render (unpressed, false);
    // Pressure without the option changes nothing, and the option with no pressure changes nothing
    // either.
    EXPECT_TRUE (render (pressed, false) == still);
    EXPECT_TRUE (render (unpressed, true) == still);
    EXPECT_FALSE (render (pressed, true) == still); // vibrato from the pressure
    for (const auto& f : { pressed, unpressed, out })
        f.deleteFile();
}

TEST (RenderCommand, AProgramChangeSoundsAsItsPresetFromTheSampleAfterIt)
{
    // MIDI bank 2, program 5: JX Tones' sixth preset. The change at sample 511 ends the first block; the same
    // values set as parameter events before the second block sound the same, bit for bit. (A MIDI event splits
    // the engine's work where it lands: there a Bank Select, which sounds nothing, stands in for the change.)
    VelmorProcessor processor;
    const ProgramNumbering numbering (processor.library, {});
    // Looks up which library preset MIDI bank 2, program 5 selects. The same numbering then
    // supplies the values to compare against.
    const int index = numbering.presetOfMidiProgram (2, 5);
    ASSERT_GE (index, 0);
    float values[kNumParams] = {};
    ASSERT_TRUE (processor.library.loadValues (processor.library[index], values));

    const auto byProgram = tempFile ("program.txt");
    // Controllers 0 and 32 are Bank Select MSB and LSB, so "cc 32 2" picks bank 2 before the
    // program change.
    byProgram.replaceWithText ("0 on 48 100\n0 cc 0 0\n0 cc 32 2\n511 program 5\n");
    // The Bank Select at 511 splits the work at the same sample the program change does, without
    // changing the sound.
    juce::String asParams = "0 on 48 100\n511 cc 0 0\n";
    for (int i = 0; i < kNumParams; ++i)
    {
        char number[32];
        std::snprintf (number, sizeof (number), "%.9g", (double) values[i]);
        // Sets every parameter, each with nine significant digits, so the floats match the preset
        // bit for bit.
        asParams << "512 param " << kParams[i].id << " " << number << "\n";
    }
    const auto byParams = tempFile ("params.txt");
    byParams.replaceWithText (asParams);
    const auto plain = tempFile ("plain.txt");
    plain.replaceWithText ("0 on 48 100\n");
    // Inside a block: Velmor Factory's sixth preset at 700, and a number no preset holds (bank 1 has 40).
    const auto midBlock = tempFile ("mid.txt");
    midBlock.replaceWithText ("0 on 48 100\n700 program 5\n");
    const auto nothing = tempFile ("nothing.txt");
    // Bank 1 with program 100 selects no preset, so the sound stays unchanged.
    nothing.replaceWithText ("0 on 48 100\n0 cc 32 1\n700 program 100\n");

    const auto out = tempFile ("out.wav");
    const auto render = [&out] (const juce::File& events)
    {
        const auto r =
            runTool ({ "render", "--preset", "Velmor Factory/Dance Bass", "--seconds", "0.3", "--events",
                       events.getFullPathName().toStdString(), "--out", out.getFullPathName().toStdString() });
        EXPECT_EQ (r.status, 0) << r.err;
        return readWav (out).samples;
    };
    const auto programmed = render (byProgram);
    // 0.3 s at 48000 Hz across 2 channels is 28800 floats.
    ASSERT_EQ (programmed.size(), 28800u);
    EXPECT_TRUE (programmed == render (byParams));
    EXPECT_FALSE (programmed == render (plain));

    // The block is split after sample 700 either way; up to there both sound the same, and they part before
    // the block's end at 1024.
    const auto changed = render (midBlock), unchanged = render (nothing);
    ASSERT_EQ (changed.size(), unchanged.size());
    // Offsets count interleaved floats: frames 0 to 700 are 1402 floats, and frame 1024 starts at
    // float 2048.
    const size_t split = 2 * 701, blockEnd = 2 * 1024;
    EXPECT_TRUE (std::equal (changed.begin(), changed.begin() + split, unchanged.begin()));
    EXPECT_FALSE (std::equal (changed.begin() + split, changed.begin() + blockEnd, unchanged.begin() + split));

    for (const auto& f : { byProgram, byParams, plain, midBlock, nothing, out })
        f.deleteFile();
}

TEST (RenderCommand, BadProgramLinesEndWithStatusTwoNamingTheLine)
{
    const auto out = tempFile ("never.wav");
    // Program numbers must lie in 0 to 127 and be numbers, and the verb takes exactly one
    // argument.
    for (const auto& [line, problem] :
         { std::pair<const char*, const char*> { "program 128", "bad program number" },
           std::pair<const char*, const char*> { "program -1", "bad program number" },
           std::pair<const char*, const char*> { "program x", "bad program number" },
           std::pair<const char*, const char*> { "program", "'program' takes 1 argument" },
           std::pair<const char*, const char*> { "program 1 2", "'program' takes 1 argument" } })
    {
        SCOPED_TRACE (line);
        const auto events = tempFile ("program.txt");
        events.replaceWithText (juce::String ("0 on 60 100\n30 ") + line + "\n");
        const auto r = runTool ({ "render", "--out", out.getFullPathName().toStdString(), "--events",
                                  events.getFullPathName().toStdString() });
        EXPECT_EQ (r.status, 2);
        EXPECT_NE (r.err.find (std::string (":2: ") + problem), std::string::npos) << r.err;
        EXPECT_EQ (std::count (r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE (out.exists());
        events.deleteFile();
    }
}

TEST (RenderCommand, ChannelsMpeAndKeyPressureFromTheEventsFile)
{
    const auto out = tempFile ("mpe.wav");
    const auto render = [&] (const std::string& events, std::vector<std::string> options)
    {
        const auto file = tempFile ("events.txt");
        file.replaceWithText (events);
        std::vector<std::string> args = { "render",    "--init",
                                          "--seconds", "0.3",
                                          "--set",     "bend_range=2",
                                          "--set",     "bend_vcf=0",
                                          "--events",  file.getFullPathName().toStdString(),
                                          "--out",     out.getFullPathName().toStdString() };
        args.insert (args.end(), options.begin(), options.end());
        const auto r = runTool (args);
        EXPECT_EQ (r.status, 0) << r.err;
        file.deleteFile();
        return readWav (out).samples;
    };

    // A member channel's bend, its range set to 2 by RPN 0, plays as the instrument's bend with range 2.
    const auto wholeBend = render ("0 bend 12288\n0 on 60 100\n", {});
    // CC 101 and CC 100 set to 0 select RPN 0, pitch bend range, and CC 6 sets it to 2 semitones.
    // Bend 12288 is 4096 above centre, which is half the range up.
    const std::string memberBend =
        "0 cc 101 0 ch 2\n0 cc 100 0 ch 2\n0 cc 6 2 ch 2\n0 bend 12288 ch 2\n0 on 60 100 ch 2\n";
    EXPECT_TRUE (render (memberBend, { "--mpe" }) == wholeBend);
    // Without MPE the channel's bend is the instrument's, RPN 0 is not read, and its default range holds.
    EXPECT_TRUE (render (memberBend, {}) == wholeBend);
    // MPE's own default range of a member: 48 semitones.
    EXPECT_FALSE (render ("0 bend 12288 ch 2\n0 on 60 100 ch 2\n", { "--mpe" }) == wholeBend);

    // The same key on two channels sounds as two notes with MPE, as one without.
    const std::string twice = "0 on 60 100 ch 2\n0 on 60 100 ch 3\n4800 off 60 ch 3\n";
    EXPECT_FALSE (render (twice, { "--mpe" }) == render (twice, {}));

    // Polyphonic key pressure acts by its depth only.
    const std::string pressed = "0 on 60 100\n0 polypressure 60 127\n";
    const auto unpressed = render ("0 on 60 100\n", {});
    EXPECT_TRUE (render (pressed, {}) == unpressed);
    // The pressure sounds only once --poly-pressure gives it a depth.
    EXPECT_FALSE (render (pressed, { "--poly-pressure", "100" }) == unpressed);

    // Every form renders the same bits.
    EXPECT_TRUE (render (memberBend, { "--mpe", "--form", "plain" }) == wholeBend);
    out.deleteFile();
}

TEST (RenderCommand, BadChannelsAndFormsEndWithStatusTwo)
{
    const auto out = tempFile ("never.wav");
    const std::string o = out.getFullPathName().toStdString();
    for (const char* line : { "0 on 60 100 ch 17", "0 on 60 100 ch 0", "0 param vcf_freq 0.5 ch 2", "0 polypressure 60",
                              "0 bend 8192 ch" })
    {
        const auto events = tempFile ("events.txt");
        events.replaceWithText (std::string (line) + "\n");
        const auto r = runTool ({ "render", "--out", o, "--events", events.getFullPathName().toStdString() });
        EXPECT_EQ (r.status, 2) << line;
        EXPECT_NE (r.err.find (":1:"), std::string::npos) << r.err;
        events.deleteFile();
    }
    // An unknown form name and an empty one are both refused.
    for (const char* form : { "avx1", "" })
        EXPECT_EQ (runTool ({ "render", "--out", o, "--form", form }).status, 2) << form;
    EXPECT_FALSE (out.exists());
}
