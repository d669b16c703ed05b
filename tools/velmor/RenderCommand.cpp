// velmor render: MIDI through the processor's real audio callback into a WAV file.
#include "Commands.h"
#include "SoundOptions.h"
#include "TimedEvents.h"
#include "ToolError.h"
#include "VelmorProcessor.h"
#include "WavWriter.h"
#include "vector/CpuFeatures.h"

#include <cmath>

namespace
{
// The host's transport as the tool reports it to the processor.
class ToolPlayHead : public juce::AudioPlayHead
{
public:
    // runRender sets these from the options. rate must be the render's rate, since it converts
    // blockStart to time.
    double tempo = 120.0, ppq = 0.0, rate = 48000.0;
    bool playing = false;
    long long blockStart = 0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (tempo);
        info.setIsPlaying (playing);
        // While playing, the position advances from ppq by the block's start time in beats.
        // Example: blockStart 48000 at 48 kHz and 120 BPM adds 2 beats. When stopped, the position
        // stays at ppq.
        info.setPpqPosition (playing ? ppq + (double) blockStart / rate * tempo / 60.0 : ppq);
        info.setTimeInSamples (blockStart);
        return info;
    }
};

struct RenderOptions
{
    int rate = 48000;
    int block = 512;
    int oversampling = 4;
    // 0 soft, 1 linear, 2 hard, as --velocity-curve sets it.
    int velocityCurve = 1;
    bool chorusNoise = false;
    double tempo = 120.0;
    bool play = false;
    double ppq = 0.0;
    std::string eventsFile, midiFile, out;
    std::string scaleFile, mappingFile; // a tuning: Scala scale and keyboard mapping
    std::string midiMapFile;            // learned controllers
    bool aftertouchMod = false;
    bool mpe = false;
    int polyPressure = 0;         // percent
    cpu::Form form = cpu::form(); // the hot loops' form: the processor's best unless --form says otherwise
    // -1 means no --samples was given, so seconds sets the length.
    long long samples = -1;
    double seconds = 2.0;
    SoundOptions sound;
};

RenderOptions parse (Arguments& args)
{
    RenderOptions o;
    while (! args.done())
    {
        const auto option = args.next();
        // Sound options are tried first, so an option they take never reaches the checks below.
        if (o.sound.consume (option, args))
            continue;
        if (option == "--rate")
            o.rate = args.intValue (option, 8000, 384000);
        else if (option == "--block")
            o.block = args.intValue (option, 1, 65536);
        else if (option == "--oversampling")
        {
            // The range check admits 3, which is then refused, leaving 2 and 4.
            o.oversampling = args.intValue (option, 2, 4);
            if (o.oversampling == 3)
                throw ToolError ("option --oversampling: 2 or 4");
        }
        else if (option == "--velocity-curve")
        {
            const auto v = args.value (option);
            if (v == "soft")
                o.velocityCurve = 0;
            else if (v == "linear")
                o.velocityCurve = 1;
            else if (v == "hard")
                o.velocityCurve = 2;
            else
                throw ToolError ("option --velocity-curve: soft, linear or hard, not '" + v + "'");
        }
        else if (option == "--chorus-noise")
            o.chorusNoise = true;
        else if (option == "--tempo")
            o.tempo = args.doubleValue (option, 1e-6, 1000.0);
        else if (option == "--play")
            o.play = true;
        else if (option == "--ppq")
            o.ppq = args.doubleValue (option, -1e9, 1e9);
        else if (option == "--events")
            o.eventsFile = args.value (option);
        else if (option == "--midi")
            o.midiFile = args.value (option);
        else if (option == "--samples")
        {
            long long n = 0;
            const auto text = args.value (option);
            // The count is parsed as a long long and capped at 100,000,000 samples, about 35
            // minutes at 48 kHz.
            if (! parseInt (text, n) || n < 0 || n > 100000000LL)
                throw ToolError ("option --samples: '" + text + "' is not a sample count");
            o.samples = n;
        }
        else if (option == "--seconds")
            o.seconds = args.doubleValue (option, 0.0, 3600.0);
        else if (option == "--out")
            o.out = args.value (option);
        else if (option == "--scl")
            o.scaleFile = args.value (option);
        else if (option == "--kbm")
            o.mappingFile = args.value (option);
        else if (option == "--midi-map")
            o.midiMapFile = args.value (option);
        else if (option == "--aftertouch-mod")
            o.aftertouchMod = true;
        else if (option == "--mpe")
            o.mpe = true;
        else if (option == "--poly-pressure")
            o.polyPressure = (int) args.intValue (option, 0, 100);
        else if (option == "--form")
        {
            const std::string name = args.value (option);
            if (name != "plain" && name != "avx2" && name != "avx512")
                throw ToolError ("option --form takes plain, avx2 or avx512, not '" + name + "'");
            o.form = name == "plain" ? cpu::Form::plain : (name == "avx2" ? cpu::Form::avx2 : cpu::Form::avx512);
            // A form above the one cpu::form() reports for this processor is refused.
            if (o.form > cpu::form())
                throw ToolError ("this processor has no " + name + " form");
        }
        else
            throw ToolError ("unknown option '" + option + "'");
    }
    // --out is the only required option. With neither an events file nor a MIDI file, the render
    // has no events.
    if (o.out.empty())
        throw ToolError ("option --out FILE is required");
    if (! o.eventsFile.empty() && ! o.midiFile.empty())
        throw ToolError ("options --events and --midi exclude each other");
    return o;
}
} // namespace

int runRender (Arguments& args)
{
    RenderOptions o = parse (args);

    std::vector<TimedEvent> events;
    if (! o.eventsFile.empty())
        events = readEventsFile (o.eventsFile);
    else if (! o.midiFile.empty())
        events = readMidiFile (o.midiFile, o.rate);

    // Example: --seconds 2 at 48000 Hz renders 96000 samples. --samples, when given, overrides the
    // seconds.
    const long long total = o.samples >= 0 ? o.samples : (long long) std::llround (o.seconds * o.rate);

    cpu::limitForm (o.form);
    VelmorProcessor processor;
    // Starts from the processor's own settings and overrides only what the options control.
    UserSettings settings = processor.settings;
    settings.oversampling = o.oversampling;
    settings.velocityCurve = o.velocityCurve;
    settings.chorusNoise = o.chorusNoise;
    settings.aftertouchMod = o.aftertouchMod;
    // Expression as the options say, with the default amounts, whatever the user's settings hold.
    const UserSettings defaults;
    settings.mpe = o.mpe;
    settings.pressureToCutoff = defaults.pressureToCutoff;
    settings.pressureToLoudness = defaults.pressureToLoudness;
    settings.timbreToCutoff = defaults.timbreToCutoff;
    settings.polyPressureDepth = o.polyPressure;
    settings.ignoreProgramChanges = false; // a render follows the program changes it is given
    processor.applySettings (settings);

    ToolPlayHead head;
    head.tempo = o.tempo;
    head.playing = o.play;
    head.ppq = o.ppq;
    head.rate = o.rate;
    // The play head and rate are set before prepareToPlay. Sound options are applied only once the
    // processor is prepared.
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (o.rate, o.block);
    processor.prepareToPlay (o.rate, o.block);

    o.sound.apply (processor);

    if (! o.midiMapFile.empty())
    {
        // Relative paths resolve against the working directory. A missing file or a parse error
        // ends the command before any audio is rendered.
        const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (o.midiMapFile));
        if (! file.existsAsFile())
            throw ToolError ("option --midi-map: cannot read '" + o.midiMapFile + "'");
        const auto error = processor.midiLearn.readText (file.loadFileAsString());
        if (error.isNotEmpty())
            throw ToolError (o.midiMapFile + ": " + error.toStdString());
    }

    // The tuning, scale first; a file that is not read ends the command before anything is written.
    for (const auto& [option, path] : { std::pair<std::string, std::string> { "--scl", o.scaleFile },
                                        std::pair<std::string, std::string> { "--kbm", o.mappingFile } })
    {
        if (path.empty())
            continue;
        const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
        if (! file.existsAsFile())
            throw ToolError ("option " + option + ": cannot read '" + path + "'");
        const auto text = file.loadFileAsString();
        // An empty error string means the file was loaded; any other text is the message that ends
        // the command.
        const auto error = option == "--scl" ? processor.tuning.loadScale (text) : processor.tuning.loadMapping (text);
        if (error.isNotEmpty())
            throw ToolError (path + ": " + error.toStdString());
    }

    // Output is allocated for the whole length up front, and each block is copied in at its start
    // sample.
    std::vector<float> left ((size_t) total), right ((size_t) total);
    juce::AudioBuffer<float> buffer (2, o.block);
    juce::MidiBuffer midi;
    size_t next = 0;

    // The tool is the message thread: after each block it applies the program change the block asked for. A
    // program change splits its block right after its sample, so the preset it chooses sounds from there on;
    // the blocks after keep their places.
    for (long long start = 0, end = 0; start < total; start = end)
    {
        // Blocks end at multiples of block counted from sample 0, so a block cut short by a
        // program change is followed by one that realigns. Example: block 512 and a program change
        // at sample 700 give blocks 0-512, 512-701, 701-1024, then 1024-1536.
        end = std::min<long long> ((start / o.block + 1) * o.block, total);
        head.blockStart = start;
        midi.clear();
        // Events are consumed in order, so they must be sorted by sample; those at or after end
        // wait for a later block. Events at the same sample as a program change still fall into
        // its block, since end becomes that sample plus one.
        for (; next < events.size() && events[next].sample < end; ++next)
        {
            const auto& e = events[next];
            // A parameter event is set before its block is processed, not at its sample within the
            // block.
            if (e.isParam)
                setParameterValue (processor, e.paramIndex, e.paramValue);
            else
            {
                midi.addEvent (e.message, (int) (e.sample - start));
                if (e.message.isProgramChange())
                    end = std::min (end, e.sample + 1);
            }
        }
        const int n = (int) (end - start);
        // Resized without reallocating and cleared, so no audio from the previous block is passed
        // in.
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        processor.processBlock (buffer, midi);
        processor.programChanges.applyPending();
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, left.begin() + start);
        std::copy (buffer.getReadPointer (1), buffer.getReadPointer (1) + n, right.begin() + start);
    }
    // head was declared after the processor and is destroyed first, so the processor must stop
    // pointing at it here.
    processor.setPlayHead (nullptr);

    // writeFloatWav reports failure by returning false.
    if (! writeFloatWav (o.out, left, right, o.rate))
        throw ToolError ("cannot write '" + o.out + "'");
    return 0;
}
