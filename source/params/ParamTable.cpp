/*
 * Holds the table of every parameter's row and turns a parameter's value into display text and
 * back. A row's position in kParams is its index, so findParam, choiceCount, choiceText,
 * formatParamValue and parseParamText all take that index and check it first. formatParamValue
 * picks by the row's kind (Choice, Bool, Int) and only for Float rows by its display rule, mapping
 * the value through the matching curve function. parseParamText goes the other way: it trims and
 * lower-cases the text, pulls out a number, reads unit hints, and maps the number back through the
 * inverse curve before clamping.
 */
#include "ParamTable.h"

#include "LevelDecibels.h"
#include "ParamCurves.h"
#include "PortableMath.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Short aliases that keep each table row on one line.
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind C = ParamKind::Choice;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind B = ParamKind::Bool;

constexpr DisplayRule Pct = DisplayRule::Percent;
constexpr DisplayRule Bip = DisplayRule::BipolarPercent;
constexpr DisplayRule Pln = DisplayRule::Plain;

// Choice lists shared by several rows, entries split by '|'. A Choice row's rounded value is the
// entry's position, so kRange serves d1_range and d2_range with the same 0..4 range.
constexpr const char* kEnvSrc = "ENV-1|ENV-2";
constexpr const char* kRange = "32'|16'|8'|4'|2'";
constexpr const char* kWave = "SAW|PULSE|SQUARE|SAW+PLS|TRI|NOISE";
} // namespace

// Rows must stay in the order of P::Index and number exactly kNumParams. Fields: id, name, label,
// kind, min, max, default, choices, rule. A Choice row's max is its entry count minus one
// (keymode: 0..2 for three entries). Percent rows store 0..1, while d2_fine stores cents directly.
const ParamDef kParams[kNumParams] = {
    { "master", "Master Volume", "VOLUME", F, 0, 1, 0.7f, "", DisplayRule::LevelDb },
    { "keymode", "Key Mode", "KEY MODE", C, 0, 2, 0, "POLY|MONO|LEGATO", Pln },
    { "poly", "Polyphony", "VOICES", I, 1, 16, 8, "", Pln },
    { "unison", "Unison Voices", "UNISON", I, 1, 8, 1, "", Pln },
    { "uni_detune", "Unison Detune", "DETUNE", F, 0, 1, 0.25f, "", Pct },
    { "uni_spread", "Unison Spread", "SPREAD", F, 0, 1, 0.6f, "", Pct },
    { "porta", "Portamento Time", "TIME", F, 0, 1, 0, "", DisplayRule::GlideTime },
    { "porta_mode", "Portamento Mode", "MODE", C, 0, 1, 0, "ALWAYS|LEGATO", Pln },
    { "porta_type", "Portamento Type", "TYPE", C, 0, 1, 0, "TIME|RATE", Pln },
    { "bend_range", "Bend Range", "BEND", I, 0, 24, 2, "", Pln },
    { "bend_vcf", "Bend to VCF", "BEND VCF", F, 0, 1, 0, "", Pct },
    { "mod_vib", "Mod Wheel Vibrato", "MW VIB", F, 0, 1, 0.35f, "", Pct },
    { "mod_vcf", "Mod Wheel to VCF", "MW VCF", F, 0, 1, 0, "", Pct },
    { "drift", "Analog Drift", "DRIFT", F, 0, 1, 0.25f, "", Pct },
    { "variance", "Voice Variance", "VARIANCE", F, 0, 1, 0.3f, "", Pct },
    { "lfo_wave", "LFO Waveform", "WAVE", C, 0, 5, 0, "TRI|SINE|SQUARE|SAW UP|SAW DN|RANDOM", Pln },
    { "lfo_rate", "LFO Rate", "RATE", F, 0, 1, 0.45f, "", DisplayRule::LfoRate },
    { "lfo_sync", "LFO Tempo Sync", "SYNC", B, 0, 1, 0, "", Pln },
    { "lfo_div", "LFO Sync Rate", "DIV", C, 0, 10, 4, "4/1|2/1|1/1|1/2|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32", Pln },
    { "lfo_delay", "LFO Delay", "DELAY", F, 0, 1, 0, "", DisplayRule::LfoDelay },
    { "lfo_mode", "LFO Mode", "MODE", C, 0, 2, 0, "GLOBAL|KEY SYNC|VOICE", Pln },
    { "d1_range", "DCO-1 Range", "RANGE", C, 0, 4, 2, kRange, Pln },
    { "d1_wave", "DCO-1 Waveform", "WAVE", C, 0, 5, 0, kWave, Pln },
    { "d1_tune", "DCO-1 Tune", "TUNE", I, -12, 12, 0, "", Pln },
    { "d1_lfo", "DCO-1 LFO Depth", "LFO", F, 0, 1, 0, "", Pct },
    { "d1_env", "DCO-1 Env Depth", "ENV", F, -1, 1, 0, "", Bip },
    { "d2_range", "DCO-2 Range", "RANGE", C, 0, 4, 2, kRange, Pln },
    { "d2_wave", "DCO-2 Waveform", "WAVE", C, 0, 5, 0, kWave, Pln },
    { "d2_tune", "DCO-2 Tune", "TUNE", I, -12, 12, 0, "", Pln },
    { "d2_fine", "DCO-2 Fine Tune", "FINE", F, -50, 50, 0, "", DisplayRule::Cents },
    { "d2_lfo", "DCO-2 LFO Depth", "LFO", F, 0, 1, 0, "", Pct },
    { "d2_env", "DCO-2 Env Depth", "ENV", F, -1, 1, 0, "", Bip },
    { "xmod", "Cross Mod Mode", "X-MOD", C, 0, 4, 0, "OFF|SYNC 1|SYNC 2|X-MOD|RING", Pln },
    { "xmod_depth", "Cross Mod Depth", "XM DEPTH", F, 0, 1, 0.3f, "", Pct },
    { "pw", "Pulse Width", "PW", F, 0, 1, 0, "", Pct },
    { "pwm", "PWM Depth", "PWM", F, 0, 1, 0, "", Pct },
    { "pwm_src", "PWM Mode", "PWM MODE", C, 0, 3, 0, "LFO|MAN|ENV-1|ENV-2", Pln },
    { "dco_env_src", "DCO Pitch Env Source", "PITCH ENV", C, 0, 1, 0, kEnvSrc, Pln },
    { "dco_dyn", "DCO Env Dynamics", "P.DYN", F, 0, 1, 0, "", Pct },
    { "mix_d1", "Mixer DCO-1", "DCO-1", F, 0, 1, 1, "", Pct },
    { "mix_d2", "Mixer DCO-2", "DCO-2", F, 0, 1, 0, "", Pct },
    { "mix_sub", "Mixer Sub Osc", "SUB", F, 0, 1, 0, "", Pct },
    { "sub_type", "Sub Osc Type", "SUB TYPE", C, 0, 3, 0, "SQR -1|SQR -2|PLS -1|SAW -1", Pln },
    { "mix_noise", "Mixer Noise", "NOISE", F, 0, 1, 0, "", Pct },
    { "mix_env", "Mixer Env to DCO-2", "ENV", F, -1, 1, 0, "", Bip },
    { "mix_env_src", "Mixer Env Source", "ENV SRC", C, 0, 1, 0, kEnvSrc, Pln },
    { "mix_dyn", "Mixer Dynamics", "DYN", F, 0, 1, 0, "", Pct },
    { "hpf", "HPF Cutoff", "FREQ", F, 0, 1, 0, "", DisplayRule::HighPass },
    { "boost", "Bass Boost", "BOOST", F, 0, 1, 0, "", Pct },
    { "vcf_freq", "VCF Cutoff", "FREQ", F, 0, 1, 0.65f, "", DisplayRule::Cutoff },
    { "vcf_res", "VCF Resonance", "RES", F, 0, 1, 0, "", Pct },
    { "vcf_slope", "VCF Slope", "SLOPE", C, 0, 1, 0, "24 dB|12 dB", Pln },
    { "vcf_env", "VCF Env Depth", "ENV", F, -1, 1, 0.3f, "", Bip },
    { "vcf_env_src", "VCF Env Source", "ENV SRC", C, 0, 1, 0, kEnvSrc, Pln },
    { "vcf_lfo", "VCF LFO Depth", "LFO", F, 0, 1, 0, "", Pct },
    { "vcf_key", "VCF Key Follow", "KYBD", F, 0, 1, 0.5f, "", Pct },
    { "vcf_dyn", "VCF Dynamics", "DYN", F, 0, 1, 0, "", Pct },
    { "vcf_drive", "VCF Drive", "DRIVE", F, 0, 1, 0.25f, "", Pct },
    { "vca_mode", "VCA Mode", "MODE", C, 0, 1, 0, "ENV-2|GATE", Pln },
    { "vca_level", "VCA Level", "LEVEL", F, 0, 1, 0.8f, "", Pct },
    { "vca_dyn", "VCA Dynamics", "DYN", F, 0, 1, 0.3f, "", Pct },
    { "e1_a", "ENV-1 Attack", "A", F, 0, 1, 0, "", DisplayRule::AttackTime },
    { "e1_d", "ENV-1 Decay", "D", F, 0, 1, 0.45f, "", DisplayRule::EnvTime },
    { "e1_s", "ENV-1 Sustain", "S", F, 0, 1, 0.4f, "", Pct },
    { "e1_r", "ENV-1 Release", "R", F, 0, 1, 0.35f, "", DisplayRule::EnvTime },
    { "e1_key", "ENV-1 Key Follow", "KEY", F, 0, 1, 0, "", Pct },
    { "e2_a", "ENV-2 Attack", "A", F, 0, 1, 0, "", DisplayRule::AttackTime },
    { "e2_d", "ENV-2 Decay", "D", F, 0, 1, 0.45f, "", DisplayRule::EnvTime },
    { "e2_s", "ENV-2 Sustain", "S", F, 0, 1, 0.8f, "", Pct },
    { "e2_r", "ENV-2 Release", "R", F, 0, 1, 0.35f, "", DisplayRule::EnvTime },
    { "e2_key", "ENV-2 Key Follow", "KEY", F, 0, 1, 0, "", Pct },
    { "chorus", "Chorus Mode", "CHORUS", C, 0, 5, 1, "OFF|I|II|I+II|JX I|JX II", Pln },
    { "chorus_depth", "Chorus Intensity", "INTENS", F, 0, 1, 0.5f, "", Pct },
    { "arp_on", "Arpeggio On", "ARP", B, 0, 1, 0, "", Pln },
    { "arp_mode", "Arpeggio Mode", "MODE", C, 0, 4, 0, "UP|DOWN|UP&DOWN|RANDOM|ORDER", Pln },
    { "arp_range", "Arpeggio Range", "RANGE", I, 1, 4, 1, "", Pln },
    { "arp_rate", "Arpeggio Rate", "RATE", C, 0, 5, 3, "1/4|1/8|1/8T|1/16|1/16T|1/32", Pln },
    { "arp_gate", "Arpeggio Gate", "GATE", F, 0.05f, 1, 0.5f, "", Pct },
    { "arp_hold", "Arpeggio Hold", "HOLD", B, 0, 1, 0, "", Pln },
    { "dly_on", "Delay On", "DELAY", B, 0, 1, 0, "", Pln },
    { "dly_time", "Delay Time", "TIME", C, 0, 10, 7, "1/32|1/16T|1/16|1/8T|1/16D|1/8|1/4T|1/8D|1/4|1/4D|1/2", Pln },
    { "dly_fb", "Delay Feedback", "FDBK", F, 0, 0.95f, 0.35f, "", Pct },
    { "dly_mix", "Delay Mix", "MIX", F, 0, 1, 0.25f, "", Pct },
    { "dly_tone", "Delay Tone", "TONE", F, 0, 1, 0.6f, "", Pct },
    { "dly_ping", "Delay Ping-Pong", "PING-PONG", B, 0, 1, 1, "", Pln },
    { "rev_on", "Reverb On", "REVERB", B, 0, 1, 0, "", Pln },
    { "rev_size", "Reverb Size", "SIZE", F, 0, 1, 0.6f, "", Pct },
    { "rev_damp", "Reverb Damping", "DAMP", F, 0, 1, 0.4f, "", Pct },
    { "rev_mix", "Reverb Mix", "MIX", F, 0, 1, 0.2f, "", Pct },
    { "warmth", "Output Warmth", "WARMTH", F, 0, 1, 0.25f, "", Pct },
};

namespace
{
// snprintf never writes past the 64-byte buffer; longer output is cut, not overflowed.
std::string printf1 (const char* format, double v)
{
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), format, v);
    return buffer;
}

std::string printfInt (const char* format, int v)
{
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), format, v);
    return buffer;
}

// By std::max and std::min's comparisons, a NaN v comes out as lo.
float clampTo (float v, float lo, float hi)
{
    return std::min (hi, std::max (lo, v));
}

float clampUnit (float v)
{
    return v > 1.0f ? 1.0f : (v < 0.0f ? 0.0f : v);
}

bool validIndex (int index)
{
    return index >= 0 && index < kNumParams;
}
} // namespace

// std::lround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
int roundParam (float v)
{
    return (int) std::lround (v);
}

// Linear search by exact id; with duplicate ids the first row wins.
int findParam (const std::string& id)
{
    for (int i = 0; i < kNumParams; ++i)
        if (id == kParams[i].id)
            return i;
    return -1;
}

// Entries are separators plus one, so "POLY|MONO|LEGATO" gives 3. Any non-Choice row gives 0.
int choiceCount (int index)
{
    if (! validIndex (index) || kParams[index].kind != ParamKind::Choice)
        return 0;
    int n = 1;
    for (const char* c = kParams[index].choices; *c != 0; ++c)
        if (*c == '|')
            ++n;
    return n;
}

// Skips n separators, then takes the text up to the next '|' or the end. For keymode with n = 3,
// the third strchr finds no '|' past "LEGATO" and the result is "?".
std::string choiceText (int index, int n)
{
    if (! validIndex (index) || kParams[index].kind != ParamKind::Choice || n < 0)
        return "?";
    const char* start = kParams[index].choices;
    for (int entry = 0; entry < n; ++entry)
    {
        start = std::strchr (start, '|');
        if (start == nullptr)
            return "?";
        ++start;
    }
    const char* end = std::strchr (start, '|');
    return end == nullptr ? std::string (start) : std::string (start, end);
}

// 0.4567 s gives "457 ms" and 1.5 s gives "1.50 s". A value just under one second may still print
// as "1000 ms" after rounding.
std::string formatTime (float seconds)
{
    if (seconds < 1.0f)
        return printf1 ("%.0f ms", 1000.0f * seconds);
    return printf1 ("%.2f s", seconds);
}

std::string formatParamValue (int index, float v)
{
    if (! validIndex (index))
        return "?";
    const ParamDef& p = kParams[index];

    switch (p.kind)
    {
        // Out-of-range indices come back as "?" from choiceText.
        case ParamKind::Choice: return choiceText (index, roundParam (v));
        // Any value from 0.5 up counts as on.
        case ParamKind::Bool: return v >= 0.5f ? "ON" : "OFF";
        // The unit suffix is chosen by the row's id rather than by its display rule.
        case ParamKind::Int:
        {
            const int n = roundParam (v);
            const std::string id = p.id;
            if (id == "bend_range")
                return printfInt ("%d st", n);
            if (id == "d1_tune" || id == "d2_tune")
                return n == 0 ? "0 st" : printfInt ("%+d st", n);
            if (id == "arp_range")
                return printfInt ("%d oct", n);
            return printfInt ("%d", n);
        }
        // Float rows leave the kind switch and are formatted by their display rule below.
        case ParamKind::Float: break;
    }

    switch (p.rule)
    {
        case DisplayRule::Percent: return printf1 ("%.0f", 100.0f * v);
        // The zero test runs on the rounded percent so that, for example, -0.004 (-0.4 %) shows
        // "0" rather than "-0" from "%+.0f".
        case DisplayRule::BipolarPercent:
        {
            const float pct = 100.0f * v;
            if (roundParam (pct) == 0)
                return "0";
            return printf1 ("%+.0f", pct);
        }
        // Gain comes from the master curve and is then converted to decibels. A gain at or below
        // 1e-5, or a level under -90 dB, shows "-inf dB".
        case DisplayRule::LevelDb:
        {
            const float g = curve::masterGainF (v);
            if (g <= 0.00001f)
                return "-inf dB";
            const float d = levelDecibels (g);
            if (d < -90.0f)
                return "-inf dB";
            return printf1 ("%.1f dB", d);
        }
        case DisplayRule::Cutoff:
        {
            const float f = curve::cutoffHzF (v);
            // From 1000 Hz up the text switches to kHz: 2500 Hz gives "2.50 kHz".
            if (f >= 1000.0f)
                return printf1 ("%.2f kHz", f / 1000.0f);
            return printf1 ("%.0f Hz", f);
        }
        case DisplayRule::HighPass:
            // Values at or below 0.001 read as "FLAT", which parseParamText maps back to 0.
            if (v <= 0.001f)
                return "FLAT";
            return printf1 ("%.0f Hz", curve::hpfHzF (v));
        case DisplayRule::EnvTime: return formatTime (curve::envSecondsF (v));
        case DisplayRule::AttackTime: return formatTime (curve::attackSecondsF (v));
        case DisplayRule::LfoRate:
        {
            const float f = curve::lfoHzF (v);
            // Two decimals below 10 Hz and one from 10 Hz on: 4.5 gives "4.50 Hz", 12 gives "12.0
            // Hz".
            return printf1 (f < 10.0f ? "%.2f Hz" : "%.1f Hz", f);
        }
        case DisplayRule::LfoDelay:
        {
            const float t = curve::lfoDelaySecondsF (v);
            // Delays of 0.5 ms or less print as "0 ms", not as a rounded fraction.
            if (t <= 0.0005f)
                return "0 ms";
            return formatTime (t);
        }
        // The stored value is already in cents: -12.34 gives "-12.3 ct".
        case DisplayRule::Cents: return printf1 ("%+.1f ct", v);
        case DisplayRule::GlideTime:
            // A glide value of zero or below is shown as "OFF" instead of a time.
            if (v <= 0.0f)
                return "OFF";
            return formatTime (curve::glideSecondsF (v));
        case DisplayRule::Plain: return printf1 ("%.2f", v);
    }
    return "?";
}

// Chooses by display rule only, so Int, Bool and Choice rows, whose rule is Plain, get the clamped
// number without rounding.
float parseParamText (int index, const std::string& text)
{
    if (! validIndex (index))
        return 0.0f;
    const ParamDef& p = kParams[index];

    // 1. trimmed, lower case
    size_t first = 0, last = text.size();
    // Trimming and lower-casing let "kHz", " MS " and "Flat" match the lower-case unit tests
    // below.
    while (first < last && std::isspace ((unsigned char) text[first]))
        ++first;
    while (last > first && std::isspace ((unsigned char) text[last - 1]))
        --last;
    std::string t = text.substr (first, last - first);
    for (auto& c : t)
        c = (char) std::tolower ((unsigned char) c);

    // 2. the number made of the kept characters; no digits reads as 0
    std::string kept;
    // Digits, points and signs are kept from anywhere in the text: "-12 dB" keeps "-12", "2.5 kHz"
    // keeps "2.5". strtod then reads only the leading number, so "1-2" gives 1.
    for (char c : t)
        if (std::strchr ("0123456789.-+", c) != nullptr)
            kept += c;
    const float n = (float) std::strtod (kept.c_str(), nullptr);

    const auto contains = [&t] (const char* s) { return t.find (s) != std::string::npos; };

    switch (p.rule)
    {
        case DisplayRule::Percent:
        // Percent text is divided by 100 and clamped to the row's range: "70" gives 0.7, and
        // bipolar "-150" gives -1.5, clamped to -1.
        case DisplayRule::BipolarPercent: return clampTo (n / 100.0f, p.min, p.max);
        case DisplayRule::Cents:
        case DisplayRule::Plain: return clampTo (n, p.min, p.max);
        // Decibels become gain as 10^(n/20), for example -6 gives about 0.501, and the master
        // curve's inverse turns that into the 0..1 value.
        case DisplayRule::LevelDb: return clampUnit (curve::masterValueF (pmath::exp10 (n / 20.0f)));
        case DisplayRule::Cutoff:
        {
            // Any 'k' makes the number kHz: "2.5k" gives 2500 Hz, while "800 hz" stays 800.
            const float hz = contains ("k") ? 1000.0f * n : n;
            return clampUnit (curve::cutoffValueF (hz));
        }
        case DisplayRule::HighPass:
            if (contains ("flat"))
                return 0.0f;
            return clampUnit (curve::hpfValueF (n));
        case DisplayRule::LfoRate: return clampUnit (curve::lfoValueF (n));
        case DisplayRule::EnvTime:
        case DisplayRule::AttackTime:
        case DisplayRule::LfoDelay:
        case DisplayRule::GlideTime:
        {
            // Milliseconds unless the text has an 's' that is not part of "ms": "250" and "250 ms"
            // give 0.25 s, "1.5 s" gives 1.5 s. Glide's "off" has no digits and no 's', so it
            // gives 0 s.
            const float s = (contains ("ms") || ! contains ("s")) ? n / 1000.0f : n;
            if (p.rule == DisplayRule::EnvTime)
                return clampUnit (curve::envValueF (s));
            if (p.rule == DisplayRule::AttackTime)
                return clampUnit (curve::attackValueF (s));
            if (p.rule == DisplayRule::LfoDelay)
                return clampUnit (curve::lfoDelayValueF (s));
            return clampUnit (curve::glideValueF (s));
        }
    }
    // Reached only for a rule value outside the listed cases.
    return 0.0f;
}
