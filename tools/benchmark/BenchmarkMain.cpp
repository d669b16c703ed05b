// velmor_benchmark: renders each workload for a number of seconds of audio, several times, in each compiled form
// of the hot loops the processor has (or in one), and reports the real-time factor (seconds of audio per second
// of CPU time of the rendering thread) and the cost per voice and host sample, from the median and from the
// fastest run, with the load average the machine had.
#include "Measure.h"
#include "Workloads.h"

#include "vector/CpuFeatures.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// An empty selection means every workload. The forms are listed from the best down and get reduced
// to those the processor has.
struct Options
{
    std::vector<int> selected;
    std::vector<cpu::Form> forms { cpu::Form::avx512, cpu::Form::avx2, cpu::Form::plain };
    double seconds = 10.0;
    int repeats = 5;
    bool digest = false;
};

void usage()
{
    std::printf (
        "usage: velmor_benchmark [--workload N]... [--seconds S] [--repeats R] [--form F] [--digest] [--list]\n"
        "  --workload N  run workload N only (may be given more than once; default: all)\n"
        "  --seconds S   seconds of audio rendered per run (default 10)\n"
        "  --repeats R   timed runs per workload and form (default 5)\n"
        "  --form F      the compiled form of the hot loops: plain, avx2 or avx512 (default: each form this\n"
        "                processor has, from the best down)\n"
        "  --digest      also print a digest of each workload's output (one extra, untimed run)\n"
        "  --list        list the workloads\n");
}

const char* formName (cpu::Form f)
{
    // Any form other than AVX-512 or AVX2 is reported as plain.
    return f == cpu::Form::avx512 ? "AVX-512" : (f == cpu::Form::avx2 ? "AVX2" : "plain");
}

std::string loadAverage()
{
    // The first three fields of /proc/loadavg are the 1, 5 and 15 minute load averages; a missing
    // or short file gives "unknown".
    std::ifstream in ("/proc/loadavg");
    std::string one, five, fifteen;
    if (! (in >> one >> five >> fifteen))
        return "unknown";
    return one + " " + five + " " + fifteen;
}

// Processor workloads need a build with VELMOR_BENCHMARK_PROCESSOR set; without it only the engine
// workloads can run.
bool available (const bench::WorkloadInfo& w)
{
#if VELMOR_BENCHMARK_PROCESSOR
    (void) w;
    return true;
#else
    return ! w.processor;
#endif
}

std::unique_ptr<bench::Session> makeSession (const bench::WorkloadInfo& w)
{
#if VELMOR_BENCHMARK_PROCESSOR
    // The processor session is always built from workload 3's sound and chord, whatever number the
    // processor workload has.
    if (w.processor)
        return bench::makeProcessorSession (3);
#endif
    return bench::makeEngineSession (w.number);
}

// The workload in the form that runs now.
void run (const bench::WorkloadInfo& w, const Options& o)
{
    // Seconds are rounded to whole host samples; the default 10 s at 48 kHz gives 480000 samples.
    const long long samples = std::llround (o.seconds * bench::kRate);
    std::vector<double> cpu, wall;
    int voices = 0;
    for (int r = 0; r < o.repeats; ++r)
    {
        // A fresh session for each run means every timed render starts from the same state.
        // Building the session happens outside the timed span.
        auto session = makeSession (w);
        const double c0 = bench::threadCpuSeconds();
        const double w0 = bench::wallSeconds();
        session->render (samples, nullptr);
        const double w1 = bench::wallSeconds();
        // The CPU clock is read just inside the span it times, so the wall readings are not
        // counted as thread CPU time.
        const double c1 = bench::threadCpuSeconds();
        cpu.push_back (c1 - c0);
        wall.push_back (w1 - w0);
        // Only the last run's count of sounding voices is reported.
        voices = session->activeVoices();
    }

    // The audio length comes from the rounded sample count rather than from the requested seconds.
    const double audio = (double) samples / bench::kRate;
    const double median = bench::medianOf (cpu);
    const double best = bench::minimumOf (cpu);
    // The nominal voice count of the workload is used, not the counted one. For example, 64 voices
    // × 480000 samples gives a factor of 1e9 / 3.072e7 ≈ 32.55, so 0.5 CPU seconds is reported as
    // about 16.3 ns.
    const double perVoiceSample = 1e9 / ((double) w.voices * (double) samples);
    // The real-time factor is audio seconds over CPU seconds: 10 s of audio in 0.5 CPU s gives 20.
    // It is printed for the median and for the fastest run.
    std::printf ("   %-7s  real-time factor  %8.2f median  %8.2f best", formName (cpu::form()), audio / median,
                 audio / best);
    std::printf ("   | ns per voice and sample  %7.2f median  %7.2f best\n", median * perVoiceSample,
                 best * perVoiceSample);
    std::printf ("            CPU s per run     %8.3f median  %8.3f best", median, best);
    std::printf ("   | wall s %.3f median; voices sounding at the end %d of %d; load average %s\n",
                 bench::medianOf (wall), voices, w.voices, loadAverage().c_str());

    // The digest comes from one more run on a fresh session with the same sample count, outside
    // every timed span.
    if (o.digest)
    {
        auto session = makeSession (w);
        uint64_t digest = kDigestStart;
        session->render (samples, &digest);
        std::printf ("            output digest     0x%016" PRIx64 "\n", digest);
    }
    // Flushed after each form so results appear while later forms are still running.
    std::fflush (stdout);
}

// The forms of the list this processor has, each once (a form it lacks runs as the best below it).
std::vector<cpu::Form> availableForms (const std::vector<cpu::Form>& wanted)
{
    // limitForm caps the form and cpu::form() reports the one actually in effect, so a form the
    // processor lacks falls to the best one below it, and duplicates are dropped. On a machine
    // with AVX2 only, {avx512, avx2, plain} gives {avx2, plain}.
    std::vector<cpu::Form> forms;
    for (cpu::Form f : wanted)
    {
        cpu::limitForm (f);
        const cpu::Form runs = cpu::form();
        bool seen = false;
        for (cpu::Form g : forms)
            seen = seen || g == runs;
        if (! seen)
            forms.push_back (runs);
    }
    // Capping at the highest form lifts the limit again, so probing leaves nothing behind.
    cpu::limitForm (cpu::Form::avx512);
    return forms;
}
} // namespace

int main (int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        // A flag that needs a value but comes last fails its test and falls through to the usage
        // branch, which exits with status 2.
        const bool hasValue = i + 1 < argc;
        if (a == "--workload" && hasValue)
            o.selected.push_back (std::atoi (argv[++i]));
        else if (a == "--seconds" && hasValue)
            o.seconds = std::atof (argv[++i]);
        else if (a == "--repeats" && hasValue)
            o.repeats = std::atoi (argv[++i]);
        else if (a == "--form" && hasValue)
        {
            const std::string f = argv[++i];
            if (f != "plain" && f != "avx2" && f != "avx512")
            {
                usage();
                return 2;
            }
            // Replaces the list with a single form; when --form is given more than once, the last
            // one wins.
            o.forms = { f == "plain" ? cpu::Form::plain : (f == "avx2" ? cpu::Form::avx2 : cpu::Form::avx512) };
        }
        else if (a == "--digest")
            o.digest = true;
        else if (a == "--list")
        {
            // Exits straight away, so any later arguments are never parsed.
            for (const auto& w : bench::workloads())
                std::printf ("%d  %s%s\n", w.number, w.name, available (w) ? "" : "  (needs the framework build)");
            return 0;
        }
        else
        {
            usage();
            // --help and -h exit with 0; any other unknown argument exits with 2.
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    // The negated test also refuses NaN. atof returns 0 for text that is not a number, so that is
    // refused too.
    if (! (o.seconds > 0.0) || o.repeats < 1)
    {
        usage();
        return 2;
    }

    // Worked out once, before any workload runs, and used for every workload.
    const std::vector<cpu::Form> forms = availableForms (o.forms);
    std::string formNames;
    for (cpu::Form f : forms)
        formNames += std::string (formNames.empty() ? "" : ", ") + formName (f);
    std::printf ("VELMOR benchmark: %.0f Hz, %.1f s of audio per run, %d runs per workload and form, CPU time of "
                 "the rendering thread\nhot loops in the forms %s; load average at start: %s\n\n",
                 bench::kRate, o.seconds, o.repeats, formNames.c_str(), loadAverage().c_str());

    // Becomes 1 only when a workload that was asked for by number cannot run; skipping workloads
    // during a run over all of them leaves 0.
    int status = 0;
    for (const auto& w : bench::workloads())
    {
        // With no selection every workload is wanted; otherwise the workload's number must be
        // among those selected.
        bool wanted = o.selected.empty();
        for (int n : o.selected)
            wanted = wanted || n == w.number;
        if (! wanted)
            continue;
        if (! available (w))
        {
            std::printf ("%d  %s: needs the framework build (VELMOR_WITH_JUCE=ON), skipped\n", w.number, w.name);
            status = o.selected.empty() ? status : 1;
            continue;
        }
        std::printf ("%d  %s\n", w.number, w.name);
        for (cpu::Form f : forms)
        {
            // The cap is set before each run, so run reports the form that is actually in effect.
            cpu::limitForm (f);
            run (w, o);
        }
        // Lifts the cap after each workload's forms.
        cpu::limitForm (cpu::Form::avx512);
    }
    std::printf ("\nload average at end: %s\n", loadAverage().c_str());
    return status;
}
