/*
 * Chooses the notes the audit plays for each preset category and judges a rendered signal against
 * that category's rule. phraseFor and comparisonPhrase fill an AuditPhrase whose first note or
 * chord is held over [holdStart, holdEnd). judgeShape cuts the frame levels of that hold span from
 * the signal and reads rise, sustain, fall or note starts from them. Frame indices count from the
 * hold's start. A time of 1e9 means the event never happened and prints as "never".
 */
#include "AuditPhrases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Every note of the chord shares start, end and velocity.
std::vector<AuditNote> chord (double start, double end, std::initializer_list<int> notes, int velocity = 100)
{
    std::vector<AuditNote> result;
    for (int n : notes)
        result.push_back ({ start, end, n, velocity });
    return result;
}

void append (std::vector<AuditNote>& to, const std::vector<AuditNote>& notes)
{
    to.insert (to.end(), notes.begin(), notes.end());
}

std::string format (const char* pattern, double a, double b = 0.0)
{
    char text[96];
    // Output longer than 95 characters is cut. The pattern may use only double conversions, since
    // exactly two doubles are passed.
    std::snprintf (text, sizeof text, pattern, a, b);
    return text;
}

// The frame levels of the hold span: first frame index and the levels up to its end.
struct HoldLevels
{
    std::vector<double> levels;
    double frameSeconds;
    double peak = kSilentDb;
    size_t peakFrame = 0;
};

HoldLevels holdLevels (const AuditPhrase& phrase, const StereoSignal& signal, double frameSeconds)
{
    HoldLevels h;
    h.frameSeconds = frameSeconds;
    const auto all = frameLevels (signal, frameSeconds);
    // The hold span in frames, rounded to the nearest frame and clipped to the frames rendered.
    // Example: holdEnd 0.9 s with 10 ms frames gives frames 0 to 89.
    const auto first = (size_t) std::llround (phrase.holdStart / frameSeconds);
    const auto last = std::min (all.size(), (size_t) std::llround (phrase.holdEnd / frameSeconds));
    for (size_t i = first; i < last; ++i)
        h.levels.push_back (all[i]);
    // With no levels the peak stays kSilentDb and peakFrame stays 0.
    for (size_t i = 0; i < h.levels.size(); ++i)
        if (h.levels[i] > h.peak)
        {
            h.peak = h.levels[i];
            h.peakFrame = i;
        }
    return h;
}

// Seconds from the hold's start to the end of the first frame within 3 dB of the hold's median
// level: the level the sound settles at, which chorus and detuning beats do not move much.
double riseSeconds (const HoldLevels& h)
{
    if (h.levels.empty())
        return 1e9;
    auto sorted = h.levels;
    // Finds the median without a full sort; with an even count it takes the upper of the two
    // middle values.
    std::nth_element (sorted.begin(), sorted.begin() + (long) sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    // Example: hold levels -40, -20, -12, -10, -11 have median -12. The first frame at or above
    // -15 is index 2, so with 10 ms frames the rise is 30 ms.
    for (size_t i = 0; i < h.levels.size(); ++i)
        if (h.levels[i] >= median - 3.0)
            return (double) (i + 1) * h.frameSeconds;
    return 1e9;
}

// The level of the hold's last frame relative to its peak.
double sustainDb (const HoldLevels& h)
{
    // Never above 0, since the peak is the hold's loudest frame.
    return h.levels.empty() ? kSilentDb : h.levels.back() - h.peak;
}

// Seconds from the peak until the level is first drop dB below it; 1e9 when it never is.
double fallSeconds (const HoldLevels& h, double drop)
{
    // The search starts at the peak, so quiet frames before it do not count. Example: a peak at
    // frame 5 and the first frame 30 dB under it at frame 85 give 0.8 s with 10 ms frames.
    for (size_t i = h.peakFrame; i < h.levels.size(); ++i)
        if (h.levels[i] <= h.peak - drop)
            return (double) (i - h.peakFrame) * h.frameSeconds;
    return 1e9;
}

// Note starts: frames at least 3 dB above the lowest of the four frames before, no quieter than
// 30 dB under the peak, at least 40 ms apart.
int noteStarts (const HoldLevels& h)
{
    int count = 0;
    double lastStart = -1.0;
    // Starts at frame 4 because each frame is compared with the four before it. The 40 ms spacing
    // keeps a rise spread over several frames from counting more than once.
    for (size_t i = 4; i < h.levels.size(); ++i)
    {
        const double before = *std::min_element (h.levels.begin() + (long) i - 4, h.levels.begin() + (long) i);
        const double t = (double) i * h.frameSeconds;
        if (h.levels[i] - before >= 3.0 && h.levels[i] > h.peak - 30.0 && (lastStart < 0 || t - lastStart >= 0.04))
        {
            ++count;
            lastStart = t;
        }
    }
    return count;
}

std::string milliseconds (double seconds)
{
    // Values of 1e8 s or more are the 1e9 results meaning never.
    return seconds >= 1e8 ? std::string ("never") : format ("%.0f ms", seconds * 1000.0);
}
} // namespace

AuditPhrase phraseFor (const std::string& category)
{
    AuditPhrase p;
    // Each branch sets holdEnd to the end of the first note or chord, which starts at 0, so the
    // hold covers only that note.
    if (category == "Bass")
    {
        p.notes = { { 0.0, 0.4, 41, 100 }, { 0.5, 0.9, 41, 90 }, { 1.0, 1.4, 48, 110 }, { 1.5, 1.9, 36, 100 } };
        p.seconds = 2.2;
        p.holdEnd = 0.4;
    }
    else if (category == "Lead")
    {
        p.notes = { { 0.0, 0.9, 72, 100 }, { 1.0, 1.25, 74, 90 }, { 1.3, 1.55, 76, 100 }, { 1.6, 2.0, 79, 110 } };
        p.seconds = 2.3;
        p.holdEnd = 0.9;
    }
    else if (category == "Pad" || category == "Strings" || category == "Brass")
    {
        p.notes = chord (0.0, 1.8, { 43, 50, 55, 59 });
        p.seconds = 2.3;
        p.holdEnd = 1.8;
    }
    else if (category == "Keys" || category == "Poly")
    {
        p.notes = chord (0.0, 0.7, { 48, 55, 60, 64 });
        append (p.notes, chord (0.9, 1.5, { 50, 57, 62, 65 }, 90));
        p.seconds = 2.1;
        p.holdEnd = 0.7;
    }
    else if (category == "Pluck" || category == "Bell")
    {
        p.notes = { { 0.0, 1.7, 79, 100 }, { 1.75, 1.85, 74, 90 }, { 1.9, 2.0, 83, 100 }, { 2.05, 2.15, 86, 110 } };
        p.seconds = 2.5;
        p.holdEnd = 1.7;
    }
    else if (category == "Arp")
    {
        p.notes = chord (0.0, 2.0, { 36, 40, 43 });
        p.seconds = 2.3;
        // Within phraseFor, only Arp sets the transport playing.
        p.transport = true;
        p.holdEnd = 2.0;
    }
    else
    {
        p.notes = { { 0.0, 1.5, 60, 100 } };
        p.seconds = 2.2;
        p.holdEnd = 1.5;
    }
    return p;
}

AuditPhrase comparisonPhrase()
{
    AuditPhrase p;
    p.notes = chord (0.0, 0.8, { 48, 55, 60, 64 });
    // After the chord ends at 0.8 s come a soft low note and a hard high one. The 1.6 s length
    // leaves 0.3 s after the last note for its tail.
    p.notes.push_back ({ 0.85, 1.05, 36, 70 });
    p.notes.push_back ({ 1.1, 1.3, 76, 120 });
    p.seconds = 1.6;
    p.transport = true;
    p.holdEnd = 0.8;
    return p;
}

ShapeVerdict judgeShape (const std::string& category, const AuditPhrase& phrase, const StereoSignal& signal)
{
    ShapeVerdict v;
    // Bass and Arp return before the 10 ms hold levels are read, since their rules use other
    // measures.
    if (category == "Bass")
    {
        const double share = lowBandShare (signal, 300.0);
        v.reading = format ("below 300 Hz %.0f%%", share * 100.0);
        v.passes = share >= 0.5;
        return v;
    }
    if (category == "Arp")
    {
        // With 5 ms frames, the four frames before a start span 20 ms.
        const auto h = holdLevels (phrase, signal, 0.005);
        const int starts = noteStarts (h);
        v.reading = format ("%.0f note starts", starts);
        v.passes = starts >= 6;
        return v;
    }

    const auto h = holdLevels (phrase, signal, 0.01);
    const double rise = riseSeconds (h);
    const double sustain = sustainDb (h);
    if (category == "Lead")
    {
        v.reading = "rise " + milliseconds (rise) + format (", sustain %.1f dB", sustain);
        v.passes = rise <= 0.1 && sustain >= -20.0;
    }
    else if (category == "Pad" || category == "Strings")
    {
        v.reading = "rise " + milliseconds (rise) + format (", sustain %.1f dB", sustain);
        v.passes = rise >= 0.08 && sustain >= -15.0;
    }
    else if (category == "Brass")
    {
        v.reading = "rise " + milliseconds (rise) + format (", sustain %.1f dB", sustain);
        v.passes = rise >= 0.02 && rise <= 0.4 && sustain >= -15.0;
    }
    else if (category == "Keys" || category == "Poly")
    {
        v.reading = "rise " + milliseconds (rise);
        v.passes = rise <= (category == "Keys" ? 0.04 : 0.2);
    }
    else if (category == "Pluck" || category == "Bell")
    {
        const double drop = category == "Pluck" ? 30.0 : 20.0;
        const double fall = fallSeconds (h, drop);
        v.reading = format ("falls %.0f dB in ", drop) + milliseconds (fall);
        // Pluck and Bell holds last 1.7 s, so a fall within 1.5 s happens while the key is still
        // down.
        v.passes = fall <= 1.5;
    }
    else
    {
        // Other categories get a reading only; passes keeps its default of true.
        v.reading = "rise " + milliseconds (rise) + format (", sustain %.1f dB", sustain);
    }
    return v;
}
