// velmor audit: renders every factory preset with a phrase suited to its category, measures it
// and judges the set. Prints one line per preset and writes the table to a file; exit status 0
// when every preset passes, 1 when one fails.
//
// Per preset: peak (dBFS), integrated loudness (LUFS, BS.1770 gated), its deviation from the
// median of the audited presets, DC offset (dBFS), the time the output limiter was engaged, and
// the category's own measure (AuditPhrases.h). A preset passes when it is not silent (loudness
// above -60 LUFS), its DC offset is at most -60 dBFS, the limiter engaged for at most 50 ms, its
// loudness lies within 3 dB of the median (6 dB for FX), its category's rule holds, and it has no
// twin in the factory set: no other preset lies within kTwinDistance of it in the sound parameters,
// and none of its nearest neighbours by parameters renders the comparison phrase so alike that the
// difference signal lies more than 10 dB below the quieter render (AuditTwins.h). The comparison
// renders play with drift and variance off and the same master volume, at the lower oversampling,
// so that only the sound parameters tell them apart.
#include "AuditMeasures.h"
#include "AuditPhrases.h"
#include "AuditTwins.h"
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
#include <functional>
#include <map>
#include <memory>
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
constexpr int kComparedNeighbours = 3; // nearest neighbours by parameters whose renders are compared
constexpr float kComparisonMaster = 0.5f;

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
    SoundValues values {};   // as played, edits included
    int nearest = -1;        // library index of the nearest preset by parameters
    double distance = 0;     // and its distance
    int likest = -1;         // the compared neighbour whose render is closest
    double difference = 1e9; // its difference level (dB against the quieter render)
    std::vector<std::string> failures;
};

// The library's factory presets: their titles and their values as shipped.
struct FactorySet
{
    std::vector<int> libraryIndex;
    std::vector<std::string> titles;
    std::vector<SoundValues> values;
    std::map<int, int> position; // library index -> position in the lists
};

void parallel (size_t count, int jobs, const std::function<void (size_t)>& work)
{
    std::atomic<size_t> next { 0 };
    const auto run = [&]
    {
        for (size_t i = next++; i < count; i = next++)
            work (i);
    };
    std::vector<std::thread> workers;
    for (int j = 1; j < std::min<int> (jobs, (int) count); ++j)
        workers.emplace_back (run);
    run();
    for (auto& w : workers)
        w.join();
}

struct Rendered
{
    StereoSignal signal;
    long long limitedSamples = 0;
    SoundValues values {};
};

// Renders a phrase through a processor of its own, as `velmor render` does: the preset, then the
// edits (when given). A comparison render plays at the lower oversampling with drift and variance
// off and the common master volume.
Rendered render (int index, const AuditPhrase& phrase, const SoundOptions* edits, bool comparison)
{
    VelmorProcessor processor;
    UserSettings settings = processor.settings;
    settings.oversampling = comparison ? 2 : 4;
    settings.velocityCurve = 1;
    settings.chorusNoise = false;
    processor.applySettings (settings);

    AuditPlayHead head;
    head.playing = phrase.transport;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (kRate, kBlock);
    processor.prepareToPlay (kRate, kBlock);
    processor.loadPreset (index);
    if (edits != nullptr)
        edits->apply (processor);

    Rendered r;
    for (int i = 0; i < kNumParams; ++i)
        r.values[(size_t) i] = processor.params.getRawParameterValue (kParams[i].id)->load();
    if (comparison)
    {
        setParameterValue (processor, P::drift, 0.0f);
        setParameterValue (processor, P::variance, 0.0f);
        setParameterValue (processor, P::master, kComparisonMaster);
    }

    struct Event
    {
        long long sample;
        juce::MidiMessage message;
    };
    std::vector<Event> events;
    for (const auto& n : phrase.notes)
    {
        events.push_back (
            { std::llround (n.start * kRate), juce::MidiMessage::noteOn (1, n.note, (juce::uint8) n.velocity) });
        events.push_back ({ std::llround (n.end * kRate), juce::MidiMessage::noteOff (1, n.note) });
    }
    std::stable_sort (events.begin(), events.end(),
                      [] (const Event& a, const Event& b) { return a.sample < b.sample; });

    const long long total = std::llround (phrase.seconds * kRate);
    StereoSignal& signal = r.signal;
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
            r.limitedSamples += n;
    }
    processor.setPlayHead (nullptr);
    return r;
}

// Renders the preset's phrase for its category and measures it.
void audit (Result& r, const SoundOptions& edits)
{
    const AuditPhrase phrase = phraseFor (r.category);
    const Rendered rendered = render (r.index, phrase, &edits, false);
    r.values = rendered.values;
    r.master = r.values[P::master];
    r.peak = peakDb (rendered.signal);
    r.loudness = integratedLoudness (rendered.signal);
    r.dc = dcOffsetDb (rendered.signal);
    r.limiterSeconds = (double) rendered.limitedSamples / kRate;
    r.shape = judgeShape (r.category, phrase, rendered.signal);
}

// Finds every audited preset's nearest neighbours in the whole factory set by parameters, renders
// the comparison phrase for them and the preset, and keeps the nearest distance and the closest
// render of each.
void findTwins (std::vector<Result>& results, const FactorySet& set, const SoundOptions& edits, int jobs)
{
    std::vector<SoundValues> values = set.values;
    std::vector<int> audited;
    for (const auto& r : results)
    {
        const int at = set.position.at (r.index);
        values[(size_t) at] = r.values;
        audited.push_back (at);
    }
    const auto neighbours = nearestNeighbours (values, audited, kComparedNeighbours);

    // The renders needed: the audited presets and their compared neighbours, each once.
    std::vector<int> needed;
    std::map<int, size_t> slot;
    for (size_t k = 0; k < audited.size(); ++k)
    {
        auto members = neighbours[k];
        members.push_back (audited[k]);
        for (const int p : members)
            if (slot.emplace (p, needed.size()).second)
                needed.push_back (p);
    }
    std::vector<std::unique_ptr<StereoSignal>> renders (needed.size());
    const AuditPhrase phrase = comparisonPhrase();
    parallel (needed.size(), jobs,
              [&] (size_t i)
              {
                  const int at = needed[i];
                  const bool isAudited = std::find (audited.begin(), audited.end(), at) != audited.end();
                  renders[i] = std::make_unique<StereoSignal> (
                      render (set.libraryIndex[(size_t) at], phrase, isAudited ? &edits : nullptr, true).signal);
              });

    for (size_t k = 0; k < audited.size(); ++k)
    {
        Result& r = results[k];
        const int at = audited[k];
        if (neighbours[k].empty())
            continue;
        r.nearest = set.libraryIndex[(size_t) neighbours[k].front()];
        r.distance = soundDistance (values[(size_t) at], values[(size_t) neighbours[k].front()]);
        for (const int other : neighbours[k])
        {
            const double d = differenceDb (*renders[slot.at (at)], *renders[slot.at (other)]);
            if (d < r.difference)
            {
                r.difference = d;
                r.likest = set.libraryIndex[(size_t) other];
            }
        }
    }
}

double median (std::vector<double> values)
{
    if (values.empty())
        return kSilentDb;
    std::sort (values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

std::string title (const FactorySet& set, int libraryIndex)
{
    const auto at = set.position.find (libraryIndex);
    return at == set.position.end() ? std::string ("-") : set.titles[(size_t) at->second];
}

void judge (Result& r, double reference, const FactorySet& set)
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
    char figure[32];
    if (r.nearest >= 0 && r.distance <= kTwinDistance)
    {
        std::snprintf (figure, sizeof figure, " (distance %.3f)", r.distance);
        r.failures.push_back ("twin of " + title (set, r.nearest) + figure);
    }
    if (r.likest >= 0 && r.difference < kTwinDifferenceDb)
    {
        std::snprintf (figure, sizeof figure, " (difference %.1f dB)", r.difference);
        r.failures.push_back ("sounds like " + title (set, r.likest) + figure);
    }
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
    FactorySet set;
    {
        const PresetLibrary library;
        for (int index = 0; index < library.size(); ++index)
            if (library[index].isFactory)
            {
                set.position[index] = (int) set.libraryIndex.size();
                set.libraryIndex.push_back (index);
                set.titles.push_back (library[index].key().toStdString());
                set.values.push_back (library[index].values);
            }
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

    // Each render gets a processor of its own, so results do not depend on the order or the jobs.
    parallel (results.size(), jobs, [&] (size_t i) { audit (results[i], edits); });
    findTwins (results, set, edits, jobs);

    std::vector<double> loudness;
    for (const auto& r : results)
        if (r.loudness > kSilenceLufs)
            loudness.push_back (r.loudness);
    if (! haveReference)
        reference = median (loudness);

    table << "index\tbank\tname\tcategory\tmaster\tpeak_dbfs\tloudness_lufs\tdeviation_db\tdc_dbfs\tlimiter_ms\t"
             "nearest\tdistance\tlikest\tdifference_db\tshape\tverdict\n";
    int failing = 0;
    double lowestDistance = 1e9, lowestDifference = 1e9;
    for (auto& r : results)
    {
        judge (r, reference, set);
        lowestDistance = std::min (lowestDistance, r.distance);
        lowestDifference = std::min (lowestDifference, r.difference);
        const bool passes = r.failures.empty();
        failing += passes ? 0 : 1;

        char numbers[160];
        std::snprintf (numbers, sizeof numbers, "%.4f\t%.1f\t%.2f\t%+.2f\t%.1f\t%.0f", r.master, r.peak, r.loudness,
                       r.deviation, r.dc, r.limiterSeconds * 1000.0);
        char twins[64];
        std::snprintf (twins, sizeof twins, "%.3f", r.distance);
        char difference[64];
        std::snprintf (difference, sizeof difference, "%.1f", r.difference);
        table << r.index << '\t' << r.bank << '\t' << r.name << '\t' << r.category << '\t' << numbers << '\t'
              << title (set, r.nearest) << '\t' << twins << '\t' << title (set, r.likest) << '\t' << difference << '\t'
              << r.shape.reading << '\t' << (passes ? "pass" : "FAIL: " + joined (r.failures)) << '\n';

        const std::string name = r.bank + "/" + r.name;
        std::printf ("%4d  %-44s %-8s peak %6.1f  loudness %6.1f (%+5.1f)  dc %6.1f  limiter %3.0f ms  nearest %5.2f  "
                     "difference %5.1f dB  %-30s %s\n",
                     r.index, name.c_str(), r.category.c_str(), r.peak, r.loudness, r.deviation, r.dc,
                     r.limiterSeconds * 1000.0, r.distance, r.difference, r.shape.reading.c_str(),
                     passes ? "ok" : ("FAIL: " + joined (r.failures)).c_str());
    }
    table.close();
    if (! table)
        throw ToolError ("cannot write '" + out + "'");

    std::printf ("audit: %d presets, median loudness %.2f LUFS, reference %.2f LUFS, nearest distance %.3f, "
                 "closest render difference %.1f dB, %d failing\n",
                 (int) results.size(), median (loudness), reference, lowestDistance, lowestDifference, failing);
    return failing == 0 ? 0 : 1;
}
