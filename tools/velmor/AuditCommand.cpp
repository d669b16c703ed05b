// velmor audit: renders every factory preset with a phrase suited to its category, measures it
// and judges the set. Prints one line per preset and writes the table to a file; exit status 0
// when every preset passes, 1 when one fails.
//
// Per preset: peak (dBFS), integrated loudness (LUFS, BS.1770 gated), its deviation from the
// median of the audited presets, DC offset (dBFS), the time the output limiter was engaged, and
// the category's own measure (AuditPhrases.h). A preset passes when it is not silent (loudness
// above -60 LUFS), its DC offset is at most -60 dBFS, the limiter engaged for at most 50 ms, its
// loudness lies within 3 dB of the median (6 dB for FX), and its category's rule holds.
#include "AuditMeasures.h"
#include "AuditPhrases.h"
#include "Commands.h"
#include "PresetFilter.h"
#include "SoundOptions.h"
#include "ToolError.h"
#include "VelmorProcessor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 32;
constexpr long long kPreRoll = 4800; // 0.1 s
constexpr double kSilenceLufs = -60.0;
constexpr double kMaxDcDb = -60.0;
constexpr double kMaxLimiterSeconds = 0.05;
constexpr double kLoudnessWindow = 3.0;
constexpr double kFxLoudnessWindow = 6.0;

class AuditPlayHead : public juce::AudioPlayHead
{
public:
    bool playing = false;
    long long blockStart = 0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (playing);
        info.setPpqPosition (playing ? (double) blockStart / kRate * 2.0 : 0.0);
        info.setTimeInSamples (blockStart);
        return info;
    }
};

struct Result
{
    int index = 0;
    std::string bank, name, category;
    double master = 0, peak = kSilentDb, loudness = kSilentDb, dc = kSilentDb, limiterSeconds = 0;
    ShapeVerdict shape;
    double deviation = 0;
    std::vector<std::string> failures;
};

// Renders the preset's phrase through a processor of its own, as `velmor render` does.
void audit (Result& r, const SoundOptions& edits)
{
    const AuditPhrase phrase = phraseFor (r.category);

    VelmorProcessor processor;
    UserSettings settings = processor.settings;
    settings.oversampling = 4;
    settings.velocityCurve = 1;
    settings.chorusNoise = false;
    processor.applySettings (settings);

    AuditPlayHead head;
    head.playing = phrase.transport;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (kRate, kBlock);
    processor.prepareToPlay (kRate, kBlock);
    processor.loadPreset (r.index);
    edits.apply (processor);
    r.master = processor.params.getRawParameterValue ("master")->load();

    struct Event
    {
        long long sample;
        juce::MidiMessage message;
    };
    std::vector<Event> events;
    for (const auto& n : phrase.notes)
    {
        events.push_back ({ std::llround (n.start * kRate), juce::MidiMessage::noteOn (1, n.note, (juce::uint8) n.velocity) });
        events.push_back ({ std::llround (n.end * kRate), juce::MidiMessage::noteOff (1, n.note) });
    }
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.sample < b.sample; });

    const long long total = std::llround (phrase.seconds * kRate);
    StereoSignal signal;
    signal.rate = kRate;
    signal.left.resize ((size_t) total);
    signal.right.resize ((size_t) total);

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;

    // A moment of silence first, as a host loads a preset before it plays: the parameters glide
    // to the preset's values over a few milliseconds, and an envelope time caught mid-glide would
    // shape the first note.
    head.playing = false;
    for (long long start = 0; start < kPreRoll; start += kBlock)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    }
    head.playing = phrase.transport;

    size_t next = 0;
    long long limited = 0;
    for (long long start = 0; start < total; start += kBlock)
    {
        const int n = (int) std::min<long long> (kBlock, total - start);
        head.blockStart = start;
        midi.clear();
        for (; next < events.size() && events[next].sample < start + n; ++next)
            midi.addEvent (events[next].message, (int) (events[next].sample - start));
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        processor.processBlock (buffer, midi);
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, signal.left.begin() + start);
        std::copy (buffer.getReadPointer (1), buffer.getReadPointer (1) + n, signal.right.begin() + start);
        if (processor.engine.getOutputStage().limiterEnvelope() > OutputStage::kThreshold)
            limited += n;
    }
    processor.setPlayHead (nullptr);

    r.peak = peakDb (signal);
    r.loudness = integratedLoudness (signal);
    r.dc = dcOffsetDb (signal);
    r.limiterSeconds = (double) limited / kRate;
    r.shape = judgeShape (r.category, phrase, signal);
}

double median (std::vector<double> values)
{
    if (values.empty())
        return kSilentDb;
    std::sort (values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

void judge (Result& r, double reference)
{
    const bool silent = r.loudness <= kSilenceLufs;
    if (silent)
        r.failures.push_back ("silent");
    if (r.dc > kMaxDcDb)
        r.failures.push_back ("DC offset");
    if (r.limiterSeconds > kMaxLimiterSeconds)
        r.failures.push_back ("limiter");
    r.deviation = silent ? 0.0 : r.loudness - reference;
    const double window = r.category == "FX" ? kFxLoudnessWindow : kLoudnessWindow;
    if (! silent && std::abs (r.deviation) > window)
        r.failures.push_back (r.deviation > 0 ? "too loud" : "too quiet");
    if (! r.shape.passes)
        r.failures.push_back ("not " + r.category);
}

std::string joined (const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}
} // namespace

int runAudit (Arguments& args)
{
    PresetFilter filter;
    std::string out = "velmor-audit.tsv";
    int jobs = (int) std::max (1u, std::thread::hardware_concurrency());
    bool haveReference = false;
    double reference = 0;
    SoundOptions edits;
    while (! args.done())
    {
        const auto option = args.next();
        if (filter.consume (option, args))
            continue;
        if (option == "--out")
            out = args.value (option);
        else if (option == "--jobs")
            jobs = args.intValue (option, 1, 64);
        else if (option == "--reference")
        {
            reference = args.doubleValue (option, -100.0, 0.0);
            haveReference = true;
        }
        else if ((option == "--set" || option == "--set-text") && edits.consume (option, args))
            continue;
        else
            throw ToolError ("unknown option '" + option + "'");
    }

    std::vector<Result> results;
    {
        const PresetLibrary library;
        for (const int index : filter.select (library))
        {
            const auto& record = library[index];
            if (! record.isFactory)
                continue;
            Result r;
            r.index = index;
            r.bank = record.bank.toStdString();
            r.name = record.name.toStdString();
            r.category = record.category.toStdString();
            results.push_back (r);
        }
    }
    if (results.empty())
        throw ToolError ("no factory preset matches");

    std::ofstream table (out, std::ios::binary | std::ios::trunc);
    if (! table)
        throw ToolError ("cannot write '" + out + "'");

    // Each preset gets a processor of its own, so results do not depend on the order or the jobs.
    std::atomic<size_t> nextResult { 0 };
    const auto work = [&] {
        for (size_t i = nextResult++; i < results.size(); i = nextResult++)
            audit (results[i], edits);
    };
    std::vector<std::thread> workers;
    for (int j = 1; j < std::min<int> (jobs, (int) results.size()); ++j)
        workers.emplace_back (work);
    work();
    for (auto& w : workers)
        w.join();

    std::vector<double> loudness;
    for (const auto& r : results)
        if (r.loudness > kSilenceLufs)
            loudness.push_back (r.loudness);
    if (! haveReference)
        reference = median (loudness);

    table << "index\tbank\tname\tcategory\tmaster\tpeak_dbfs\tloudness_lufs\tdeviation_db\tdc_dbfs\tlimiter_ms\t"
             "shape\tverdict\n";
    int failing = 0;
    for (auto& r : results)
    {
        judge (r, reference);
        const bool passes = r.failures.empty();
        failing += passes ? 0 : 1;

        char numbers[160];
        std::snprintf (numbers, sizeof numbers, "%.4f\t%.1f\t%.2f\t%+.2f\t%.1f\t%.0f", r.master, r.peak, r.loudness,
                       r.deviation, r.dc, r.limiterSeconds * 1000.0);
        table << r.index << '\t' << r.bank << '\t' << r.name << '\t' << r.category << '\t' << numbers << '\t'
              << r.shape.reading << '\t' << (passes ? "pass" : "FAIL: " + joined (r.failures)) << '\n';

        const std::string title = r.bank + "/" + r.name;
        std::printf ("%4d  %-44s %-8s peak %6.1f  loudness %6.1f (%+5.1f)  dc %6.1f  limiter %3.0f ms  %-30s %s\n",
                     r.index, title.c_str(), r.category.c_str(), r.peak, r.loudness, r.deviation, r.dc,
                     r.limiterSeconds * 1000.0, r.shape.reading.c_str(),
                     passes ? "ok" : ("FAIL: " + joined (r.failures)).c_str());
    }
    table.close();
    if (! table)
        throw ToolError ("cannot write '" + out + "'");

    std::printf ("audit: %d presets, median loudness %.2f LUFS, reference %.2f LUFS, %d failing\n",
                 (int) results.size(), median (loudness), reference, failing);
    return failing == 0 ? 0 : 1;
}
