/*
 * Converts system-exclusive tone dumps into preset values. scanSyx walks the bytes for messages
 * between a start byte and an end byte and, for those acceptedHeader passes, converts each
 * full-tone message with convertTone. Individual-parameter messages instead write number/value
 * pairs into one local tone buffer, which becomes a single extra tone at the end if any pair was
 * applied. convertTone begins from parameterDefaults, sets parameters the dump does not carry,
 * then decodes tone bytes 11 to 58 through bit-field selectors, level scales and breakpoint
 * curves; it names and categorises the tone from its first ten bytes.
 */
#include "SysexImport.h"

#include "FactoryTable.h"
#include "ParamCurves.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint8_t kSysexStart = 0xF0;
constexpr uint8_t kSysexEnd = 0xF7;
constexpr uint8_t kManufacturer = 0x41;
constexpr uint8_t kOpFullTone = 0x35;
constexpr uint8_t kOpIndividual = 0x36;
constexpr uint8_t kFormatJx8p = 0x21;
constexpr uint8_t kFormatSuperJx = 0x24;
constexpr uint8_t kLevel = 0x20;
constexpr size_t kHeaderBytes = 7;
// The full-tone length counts the header, the tone bytes and the closing end byte.
constexpr size_t kFullToneMessageBytes = kHeaderBytes + kSyxToneBytes + 1;

// Semitones of the tune bytes, by (byte >> 2) & 31.
constexpr int kTuneTable[32] = { -12, -12, -11, -10, -9, -8, -7, -7, -6, -5, -4, -3, -2, -1, 0,  0,
                                 0,   0,   1,   2,   3,  4,  5,  6,  7,  7,  8,  9,  10, 11, 12, 12 };

// A breakpoint of a piecewise-linear curve from a 7-bit byte value v to a parameter value; the
// points ascend in v from 0 to 127.
struct CurvePoint
{
    int v;
    double value;
};

constexpr CurvePoint kCutoffCurve[] = { { 0, 0.0 },   { 24, 0.0 },    { 32, 0.03 },  { 40, 0.09 },  { 48, 0.16 },
                                        { 56, 0.3 },  { 64, 0.425 },  { 72, 0.515 }, { 80, 0.605 }, { 88, 0.675 },
                                        { 96, 0.77 }, { 104, 0.905 }, { 112, 0.98 }, { 120, 1.0 },  { 127, 1.0 } };

constexpr CurvePoint kResonanceCurve[] = { { 0, 0.0 },   { 32, 0.12 },  { 64, 0.27 }, { 80, 0.55 },
                                           { 96, 0.79 }, { 112, 0.88 }, { 127, 0.95 } };

struct CategoryRule
{
    std::vector<const char*> words;
    const char* category;
};

const std::vector<CategoryRule>& categoryRules()
{
    // Rules are tried in this order, and the first word found anywhere in the upper-cased name
    // decides, so "STRING BASS" is Bass, not Strings.
    static const std::vector<CategoryRule> rules = {
        { { "BASS", "BS ", "303" }, "Bass" },
        { { "BRAS", "BRS", "HORN", "TRUMP", "SAX" }, "Brass" },
        { { "STR", "VIOL", "CELLO", "ENSEM" }, "Strings" },
        { { "PAD", "CHOIR", "VOX", "VOIC", "SPACE", "WARM" }, "Pad" },
        { { "BELL", "CHIME", "GLOCK", "VIBE", "MARIM" }, "Bell" },
        { { "PIAN", "EP", "KEY", "CLAV", "ORGAN", "HARPS" }, "Keys" },
        { { "LEAD", "SOLO", "SYNC" }, "Lead" },
        { { "PLUCK", "HARP", "GUIT", "KOTO" }, "Pluck" },
        { { "FX", "SWEEP", "NOISE", "WIND", "LASER" }, "FX" },
    };
    return rules;
}

template <size_t N>
double interpolate (const CurvePoint (&curve)[N], int v)
{
    // Uses the first segment whose end reaches v. Example on kCutoffCurve with v = 60: the segment
    // from 56 to 64 gives 0.3 + 0.125 × 4 / 8 = 0.3625.
    for (size_t i = 0; i + 1 < N; ++i)
    {
        const auto& a = curve[i];
        const auto& b = curve[i + 1];
        if (v <= b.v)
            return a.value + (b.value - a.value) * (double) (v - a.v) / (double) (b.v - a.v);
    }
    return curve[N - 1].value;
}

double clamp01 (double x)
{
    return std::min (1.0, std::max (0.0, x));
}

int low7 (uint8_t b)
{
    return b & 0x7F;
}

// The two-bit selector in bits 5 and 6, from 0 to 3: 0x40 gives 2 and 0x60 gives 3. bit5 and bit6
// test those bits alone.
int field (uint8_t b)
{
    return (b >> 5) & 3;
}

bool bit5 (uint8_t b)
{
    return (b & 0x20) != 0;
}

bool bit6 (uint8_t b)
{
    return (b & 0x40) != 0;
}

double rangeIndex (uint8_t b)
{
    constexpr double byField[4] = { 1, 2, 3, 4 }; // 16', 8', 4', 2'
    return byField[field (b)];
}

double waveIndex (uint8_t b)
{
    constexpr double byField[4] = { 5, 2, 1, 0 }; // NOISE, SQUARE, PULSE, SAW
    return byField[field (b)];
}

double tune (uint8_t b)
{
    return kTuneTable[(b >> 2) & 31];
}

double lfoDepth (uint8_t b)
{
    // Square-root curve: byte 127 gives sqrt (127 × 0.0455 / 12) ≈ 0.694, so the clamp never
    // engages for 7-bit input.
    return clamp01 (std::sqrt (low7 (b) * 0.0455 / 12.0));
}

double envDepth (uint8_t b, bool positive)
{
    // Byte 127 gives a magnitude of about 0.935; the sign comes from a flag bit that both
    // oscillators share.
    return (positive ? 1.0 : -1.0) * clamp01 (std::sqrt (low7 (b) * 0.248 / 36.0));
}

double bySteps (uint8_t b)
{
    return field (b) / 3.0;
}

double level (uint8_t b)
{
    return low7 (b) / 127.0;
}

double highPass (uint8_t b)
{
    constexpr double cornerHz[4] = { 0.0, 250.0, 520.0, 1220.0 };
    const int k = field (b);
    // Selector 0 gives 0 without consulting curve::hpfValue; selectors 1 to 3 pass their cornerHz
    // entry through it.
    return k == 0 ? 0.0 : clamp01 (curve::hpfValue (cornerHz[k]));
}

double lfoRate (uint8_t b)
{
    // Exponential in the byte: 64 gives 0.53, and every 11.3 steps doubles or halves it before
    // curve::lfoValue maps it.
    const double r = std::pow (2.0, (low7 (b) - 64) / 11.3) * 0.53;
    return clamp01 (curve::lfoValue (r));
}

double attack (uint8_t b)
{
    // Byte 32 gives 0.13662 before curve::attackValue, doubling every 12 steps; decay and release
    // below follow the same shape with their own step and scale.
    const double t = std::pow (2.0, (low7 (b) - 32) / 12.0) * 0.13662;
    return clamp01 (curve::attackValue (t));
}

double decay (uint8_t b)
{
    const double t = std::pow (2.0, (low7 (b) - 32) / 11.7) * 0.2584;
    return clamp01 (curve::envValue (t));
}

double release (uint8_t b)
{
    const double t = std::pow (2.0, (low7 (b) - 32) / 11.5) * 0.228;
    return clamp01 (curve::envValue (t));
}

std::string toneName (const uint8_t* bytes)
{
    std::string name;
    for (int i = 0; i < 10; ++i)
    {
        // Bytes outside printable ASCII become spaces, both ends are trimmed, and an all-space
        // name becomes a fixed default.
        const int c = bytes[i] & 0x7F;
        name += (c >= 32 && c <= 126) ? (char) c : ' ';
    }

    const size_t last = name.find_last_not_of (' ');
    if (last == std::string::npos)
        return "JX TONE";
    name.erase (last + 1);
    name.erase (0, name.find_first_not_of (' '));
    return name;
}

bool acceptedHeader (const uint8_t* message, size_t length)
{
    // A length of at least 8 guarantees that the checked header bytes and a closing byte exist;
    // byte 2, the operation, is checked by scanSyx.
    return length >= 8 && message[1] == kManufacturer && (message[4] == kFormatJx8p || message[4] == kFormatSuperJx)
        && message[5] == kLevel;
}

std::array<uint8_t, kSyxToneBytes> individualStart()
{
    // A tone built only from individual messages starts from this buffer, so a byte they never set
    // reads 64. Its selector field is then 2 and its 7-bit value is the midpoint, which gives
    // d2_fine 0.
    std::array<uint8_t, kSyxToneBytes> buffer {};
    const char* start = "IPR TONE  ";
    for (int i = 0; i < 10; ++i)
        buffer[(size_t) i] = (uint8_t) start[i];
    for (int i = 10; i < kSyxToneBytes; ++i)
        buffer[(size_t) i] = 64;
    return buffer;
}
} // namespace

std::string categoryForToneName (const std::string& name)
{
    std::string upper = name;
    for (auto& c : upper)
        if (c >= 'a' && c <= 'z')
            c = (char) (c - 'a' + 'A');

    for (const auto& rule : categoryRules())
        for (const char* word : rule.words)
            if (upper.find (word) != std::string::npos)
                return rule.category;

    return "Poly";
}

SyxTone convertTone (const uint8_t* b)
{
    SyxTone tone;
    tone.name = toneName (b);
    tone.category = categoryForToneName (tone.name);

    // Parameters not set here or below keep the value from parameterDefaults.
    auto v = parameterDefaults();
    auto set = [&v] (int index, double value) { v[(size_t) index] = (float) value; };

    set (P::keymode, 0);
    set (P::poly, 8);
    set (P::unison, 1);
    set (P::drift, 0.15);
    set (P::variance, 0.2);
    set (P::lfo_mode, 1);
    set (P::xmod_depth, 0.55);
    set (P::pwm, 0);
    set (P::mix_sub, 0);
    set (P::mix_noise, 0);
    set (P::boost, 0);
    set (P::vcf_slope, 0);
    set (P::vcf_drive, 0.15);
    set (P::arp_on, 0);
    set (P::dly_on, 0);
    set (P::rev_on, 0);
    set (P::warmth, 0);

    const bool dcoEnvPositive = bit5 (b[27]);
    constexpr double xmodByField[4] = { 0, 1, 1, 3 };    // OFF, SYNC 1, SYNC 1, X-MOD
    constexpr double chorusByField[4] = { 0, 4, 5, 5 };  // OFF, JX I, JX II, JX II
    constexpr double lfoWaveByField[4] = { 5, 2, 1, 1 }; // RANDOM, SQUARE, SINE, SINE

    set (P::d1_range, rangeIndex (b[11]));
    set (P::d1_wave, waveIndex (b[12]));
    set (P::d1_tune, tune (b[13]));
    set (P::d1_lfo, lfoDepth (b[14]));
    set (P::d1_env, envDepth (b[15], dcoEnvPositive));
    set (P::d2_range, rangeIndex (b[16]));
    set (P::d2_wave, waveIndex (b[17]));
    set (P::xmod, xmodByField[field (b[18])]);
    set (P::d2_tune, tune (b[19]));
    // Centred on 64: byte 0 gives -50, 64 gives 0, and 127 gives about +49.2.
    set (P::d2_fine, (low7 (b[20]) - 64) / 64.0 * 50.0);
    set (P::d2_lfo, lfoDepth (b[21]));
    set (P::d2_env, envDepth (b[22], dcoEnvPositive));
    // 0.93 when either oscillator's wave field is 2 (PULSE in waveIndex's table), otherwise 0.
    set (P::pw, (field (b[12]) == 2 || field (b[17]) == 2) ? 0.93 : 0.0);
    set (P::dco_dyn, bySteps (b[26]));
    set (P::dco_env_src, bit6 (b[27]) ? 0 : 1);
    set (P::mix_d1, level (b[28]));
    set (P::mix_d2, level (b[29]));
    set (P::mix_env, level (b[30]) * (bit5 (b[32]) ? 1.0 : -1.0));
    set (P::mix_dyn, bySteps (b[31]));
    set (P::mix_env_src, bit6 (b[32]) ? 0 : 1);
    set (P::hpf, highPass (b[33]));
    set (P::vcf_freq, interpolate (kCutoffCurve, low7 (b[34])));
    set (P::vcf_res, interpolate (kResonanceCurve, low7 (b[35])));
    set (P::vcf_lfo, level (b[36]));
    // Saturates at 1 from byte 125 up, since 124 × 1.29 / 160 ≈ 0.9998.
    set (P::vcf_env, (bit5 (b[40]) ? 1.0 : -1.0) * std::min (1.0, low7 (b[37]) * 1.29 / 160.0));
    set (P::vcf_key, level (b[38]) * 0.72);
    set (P::vcf_dyn, bySteps (b[39]));
    set (P::vcf_env_src, bit6 (b[40]) ? 0 : 1);
    // Exponential gain: byte 127 gives 1, and byte 0 gives 10^(-1.905) ≈ 0.0124.
    set (P::vca_level, std::pow (10.0, (low7 (b[41]) - 127) * 0.3 / 20.0));
    set (P::vca_dyn, bySteps (b[42]));
    set (P::chorus, chorusByField[field (b[43])]);
    set (P::lfo_wave, lfoWaveByField[field (b[44])]);
    set (P::lfo_delay, std::sqrt (low7 (b[45]) / 127.0) * 0.775);
    set (P::lfo_rate, lfoRate (b[46]));
    set (P::e1_a, attack (b[47]));
    set (P::e1_d, decay (b[48]));
    set (P::e1_s, level (b[49]));
    set (P::e1_r, release (b[50]));
    set (P::e1_key, level (b[51]));
    set (P::e2_a, attack (b[52]));
    set (P::e2_d, decay (b[53]));
    set (P::e2_s, level (b[54]));
    set (P::e2_r, release (b[55]));
    set (P::e2_key, level (b[56]));
    set (P::vca_mode, bit6 (b[58]) ? 0 : 1);

    tone.values = v;
    return tone;
}

std::vector<SyxTone> scanSyx (const uint8_t* data, size_t size)
{
    std::vector<SyxTone> tones;
    auto individual = individualStart();
    bool individualPending = false;

    size_t p = 0;
    while (p < size)
    {
        if (data[p] != kSysexStart)
        {
            ++p;
            continue;
        }

        // The end byte is searched for after the start byte; a message with no end byte stops the
        // scan and is dropped.
        const uint8_t* end = std::find (data + p + 1, data + size, kSysexEnd);
        if (end == data + size)
            break;

        const uint8_t* message = data + p;
        const size_t length = (size_t) (end - message) + 1;

        if (acceptedHeader (message, length))
        {
            if (message[2] == kOpFullTone)
            {
                // Shorter full-tone messages are skipped, and bytes past the tone are ignored. A
                // full tone clears the pending flag but not the buffer, so later individual
                // messages build on the edits made before it.
                if (length >= kFullToneMessageBytes)
                {
                    tones.push_back (convertTone (message + kHeaderBytes));
                    individualPending = false;
                }
            }
            else if (message[2] == kOpIndividual)
            {
                // Pairs follow the 7-byte header and stop before the end byte, hence the 8; for
                // example, a 12-byte message holds 2 pairs and an odd leftover byte is ignored.
                // acceptedHeader's minimum of 8 keeps the subtraction from wrapping.
                const size_t pairs = (length - 8) / 2;
                for (size_t i = 0; i < pairs; ++i)
                {
                    const uint8_t number = message[kHeaderBytes + 2 * i];
                    const uint8_t value = message[kHeaderBytes + 2 * i + 1];
                    // Numbers past the tone are ignored, and a number repeated later overwrites
                    // the earlier value.
                    if (number < kSyxToneBytes)
                    {
                        individual[number] = value;
                        individualPending = true;
                    }
                }
            }
        }

        // Skips the whole message, end byte included, whether or not it was accepted, so a start
        // byte inside it never opens a new message.
        p += length;
    }

    // Pending individual edits become one tone appended after every full tone, wherever they
    // appeared in the data.
    if (individualPending)
        tones.push_back (convertTone (individual.data()));

    return tones;
}

std::vector<SyxTone> scanSyx (const std::vector<uint8_t>& bytes)
{
    return scanSyx (bytes.data(), bytes.size());
}
