/*
 * Tests the sysex reader. scanSyx walks a byte buffer, picks out complete tone messages and
 * individual-parameter messages, and returns the tones it finds in order. convertTone turns one
 * tone's data bytes into a name, a category and a full parameter array. Message builders let each
 * test state only the bytes it changes. The conversion tests pin the name cleanup, the ordered
 * category rules, the fixed and defaulted parameters, and each byte's curve at sample points.
 */
#include "SyxDumps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Keeps only the names, in scan order, for compact comparisons.
std::vector<std::string> names (const std::vector<SyxTone>& tones)
{
    std::vector<std::string> result;
    for (const auto& tone : tones)
        result.push_back (tone.name);
    return result;
}

// Offsets index the tone data, not the whole message. Starting from the "TEST" tone, only the
// listed bytes change, so each case isolates the bytes it is about.
SyxTone convertWith (std::initializer_list<std::pair<int, uint8_t>> bytes)
{
    auto tone = toneBytes ("TEST");
    for (const auto& [offset, value] : bytes)
        tone[(size_t) offset] = value;
    return convertTone (tone.data());
}
} // namespace

TEST (ScanSyx, FindsFullTonesAndSkipsEverythingElse)
{
    const auto a = fullToneMessage (toneBytes ("ALPHA"));
    // A second format byte, 0x24, is accepted as well as the builder's default.
    const auto b = fullToneMessage (toneBytes ("BETA"), 0x24);
    // The junk includes a stray F7 end byte, so an end marker outside a message must neither end
    // nor start a tone.
    const Bytes junk { 0x00, 0x12, 0xF7, 0x90, 0x40 };

    EXPECT_EQ (names (scanSyx (concat ({ a, b }))), (std::vector<std::string> { "ALPHA", "BETA" }));
    EXPECT_EQ (names (scanSyx (concat ({ junk, a, junk, b, junk }))), (std::vector<std::string> { "ALPHA", "BETA" }));
    // A full tone message is 67 bytes, and dropping one data byte gives the 66-byte message
    // rejected below.
    EXPECT_EQ (a.size(), 67u);
}

TEST (ScanSyx, IgnoresMalformedMessages)
{
    auto shortTone = toneBytes ("SHORT");
    shortTone.pop_back();

    // Each message differs from a valid one in a single respect: its length, its format, level,
    // manufacturer or operation byte, or its framing. Alone, none of them yields a tone.
    const Bytes rejected[] = {
        fullToneMessage (shortTone),                             // 66 bytes
        fullToneMessage (toneBytes ("FORMAT"), 0x22),            // unknown format
        fullToneMessage (toneBytes ("LEVEL"), 0x21, 0x21),       // wrong level
        fullToneMessage (toneBytes ("MAKER"), 0x21, 0x20, 0x43), // other manufacturer
        fullToneMessage (toneBytes ("OPERATION"), 0x21, 0x20, 0x41, 0x37),
        Bytes { 0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0xF7 }, // 7 bytes
        Bytes { 0x01, 0x02, 0x41, 0x35 },                   // no F0 at all
        Bytes {},
    };
    for (const auto& data : rejected)
        EXPECT_TRUE (scanSyx (data).empty()) << data.size() << " bytes";

    // A rejected message does not hide the tones around it.
    EXPECT_EQ (names (scanSyx (concat ({ rejected[0], fullToneMessage (toneBytes ("OK")), rejected[1] }))),
               (std::vector<std::string> { "OK" }));
}

TEST (ScanSyx, TruncatedDataKeepsTheTonesBeforeIt)
{
    auto cut = fullToneMessage (toneBytes ("CUT"));
    cut.pop_back(); // no F7
    const auto data = concat ({ fullToneMessage (toneBytes ("FIRST")), cut });
    // The last message never ends, so it is dropped, but the tone completed before it is kept.
    EXPECT_EQ (names (scanSyx (data)), (std::vector<std::string> { "FIRST" }));
}

TEST (ScanSyx, IndividualParametersBuildOneTone)
{
    // Only individual changes: one tone on the buffer's start values (every data byte 64).
    const auto only = scanSyx (individualMessage ({ 51, 127 }));
    ASSERT_EQ (only.size(), 1u);
    EXPECT_EQ (only[0].name, "IPR TONE");
    // Every data byte is 64 except parameter 51, which is 127. So byte 11 is 0x40, bit field 2,
    // giving d1_range 3; byte 34 at 64 gives cutoff 0.425; and 127 gives e1_key 1, as tone offset
    // 51 does.
    EXPECT_EQ (only[0].values[P::d1_range], 3.0f);
    EXPECT_EQ (only[0].values[P::vcf_freq], 0.425f);
    EXPECT_EQ (only[0].values[P::e1_key], 1.0f);

    // Parameter numbers above 58 and a lone byte before F7 change nothing, so no tone.
    EXPECT_TRUE (scanSyx (individualMessage ({ 59, 1, 100 })).empty());

    // Changes before a full tone yield no tone of their own; the buffer keeps them for later ones.
    const auto data = concat (
        { individualMessage ({ 11, 0x00 }), fullToneMessage (toneBytes ("FULL")), individualMessage ({ 12, 0x20 }) });
    const auto tones = scanSyx (data);
    // The buffered tone follows the full tone because a change came after it. Byte 11 = 0x00 is
    // field 0, so range 1, and byte 12 = 0x20 is field 1, so wave 2.
    ASSERT_EQ (names (tones), (std::vector<std::string> { "FULL", "IPR TONE" }));
    EXPECT_EQ (tones[1].values[P::d1_range], 1.0f); // byte 11 from the first message
    EXPECT_EQ (tones[1].values[P::d1_wave], 2.0f);  // byte 12 from the last

    // With no change after the full tone, the earlier changes produce no tone at all.
    EXPECT_EQ (names (scanSyx (concat ({ individualMessage ({ 11, 0 }), fullToneMessage (toneBytes ("FULL")) }))),
               (std::vector<std::string> { "FULL" }));
}

TEST (ConvertTone, Name)
{
    // Spaces are trimmed from both ends, and an all-space name becomes "JX TONE". Control bytes
    // inside the name become spaces ("A\x01B\x1FC" gives "A B C"), while those at the ends vanish,
    // and only ten characters remain. The literal is split after each escape because a hex escape
    // would otherwise swallow the following letter.
    const std::pair<Bytes, std::string> cases[] = {
        { toneBytes ("BRASS 1   "), "BRASS 1" },
        { toneBytes ("  MID  "), "MID" },
        { toneBytes ("          "), "JX TONE" },
        { toneBytes ("A\x01"
                     "B\x1F"
                     "C"),
          "A B C" },
        { toneBytes ("\x01\x02XY\x7F"), "XY" },
        { toneBytes ("\xC1\xC2"), "AB" }, // high bit dropped
        { toneBytes ("ABCDEFGHIJKL"), "ABCDEFGHIJ" },
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ (convertTone (bytes.data()).name, expected);
}

// Rules are tried in order and the first match wins, so "BASS LEAD" is Bass. Matching ignores case
// ("soft horn" is Brass). "SYNBS" is Poly while "SYN BS 2" is Bass, and "HARPSICHRD" is Keys
// though "HARP" alone is Pluck. A name matching no rule, such as "ARPEGGIO", is Poly, and both
// entry points must agree.
TEST (ConvertTone, CategoryRulesInOrder)
{
    const std::pair<const char*, const char*> cases[] = {
        { "FAT BASS", "Bass" },  { "SYN BS 2", "Bass" },      { "ACID 303", "Bass" },   { "SYNBS", "Poly" },
        { "BASS LEAD", "Bass" }, { "BRASS", "Brass" },        { "soft horn", "Brass" }, { "TRUMPET", "Brass" },
        { "ALTO SAX", "Brass" }, { "STRING PAD", "Strings" }, { "VIOLIN", "Strings" },  { "CHOIR", "Pad" },
        { "WARM", "Pad" },       { "VIBES", "Bell" },         { "GLOCK", "Bell" },      { "HARPSICHRD", "Keys" },
        { "E.PIANO", "Keys" },   { "SWEEP", "Keys" },         { "DEEP", "Keys" },       { "SYNC LEAD", "Lead" },
        { "SOLO", "Lead" },      { "HARP", "Pluck" },         { "KOTO", "Pluck" },      { "GUITAR", "Pluck" },
        { "LASER", "FX" },       { "NOISE", "FX" },           { "WIND", "FX" },         { "FX 1", "FX" },
        { "JX TONE", "Poly" },   { "ARPEGGIO", "Poly" },
    };
    for (const auto& [name, category] : cases)
    {
        EXPECT_EQ (categoryForToneName (name), category) << name;
        EXPECT_EQ (convertTone (toneBytes (name).data()).category, category) << name;
    }
}

TEST (ConvertTone, FixedValues)
{
    const std::pair<int, float> fixed[] = {
        { P::keymode, 0 },       { P::poly, 8 },      { P::unison, 1 },         { P::drift, 0.15f },
        { P::variance, 0.2f },   { P::lfo_mode, 1 },  { P::xmod_depth, 0.55f }, { P::pwm, 0 },
        { P::mix_sub, 0 },       { P::mix_noise, 0 }, { P::boost, 0 },          { P::vcf_slope, 0 },
        { P::vcf_drive, 0.15f }, { P::arp_on, 0 },    { P::dly_on, 0 },         { P::rev_on, 0 },
        { P::warmth, 0 },
    };
    // Data bytes of all 0x00 and all 0x7F give the same results, so these values do not depend on
    // the tone data.
    for (uint8_t fill : { 0x00, 0x7F })
    {
        const auto tone = convertTone (toneBytes ("X", fill).data());
        for (const auto& [index, value] : fixed)
            EXPECT_EQ (tone.values[(size_t) index], value) << kParams[index].id;

        // Parameters the tone data does not reach keep their defaults.
        for (int index : { (int) P::uni_detune, (int) P::porta, (int) P::bend_range, (int) P::sub_type,
                           (int) P::chorus_depth, (int) P::rev_size, (int) P::dly_time, (int) P::lfo_div })
            EXPECT_EQ (tone.values[(size_t) index], kParams[index].def) << kParams[index].id;
    }
}

// Each choice comes from bits 5 and 6 of its byte, holding k shifted left by five, so 0x40 is
// field 2 and gives d1_range 3. The dyn fields map the four values evenly onto 0 to 1.
TEST (ConvertTone, ChoiceFieldsByBits5And6)
{
    struct Case
    {
        int param;
        int offset;
        float byField[4];
    };
    const Case cases[] = {
        { P::d1_range, 11, { 1, 2, 3, 4 } },
        { P::d1_wave, 12, { 5, 2, 1, 0 } },
        { P::d2_range, 16, { 1, 2, 3, 4 } },
        { P::d2_wave, 17, { 5, 2, 1, 0 } },
        { P::xmod, 18, { 0, 1, 1, 3 } },
        { P::chorus, 43, { 0, 4, 5, 5 } },
        { P::lfo_wave, 44, { 5, 2, 1, 1 } },
        { P::dco_dyn, 26, { 0, 1 / 3.0f, 2 / 3.0f, 1 } },
        { P::mix_dyn, 31, { 0, 1 / 3.0f, 2 / 3.0f, 1 } },
        { P::vcf_dyn, 39, { 0, 1 / 3.0f, 2 / 3.0f, 1 } },
        { P::vca_dyn, 42, { 0, 1 / 3.0f, 2 / 3.0f, 1 } },
    };
    for (const auto& c : cases)
        for (int k = 0; k < 4; ++k)
            for (uint8_t low : { 0x00, 0x1F, 0x80 }) // other bits play no part
            {
                const auto tone = convertWith ({ { c.offset, (uint8_t) ((k << 5) | low) } });
                EXPECT_FLOAT_EQ (tone.values[(size_t) c.param], c.byField[k]) << kParams[c.param].id << " k=" << k;
            }
}

TEST (ConvertTone, TuneTable)
{
    // The table index sits in bits 2 to 6, with the low two bits set in every case, so byte 0x3B
    // is index 14, which is 0 semitones. Indices 0 to 31 cover -12 to 12, with -12, -7, 0, 7 and
    // 12 repeated, and bytes 13 and 19 read the same table.
    const int semitones[32] = { -12, -12, -11, -10, -9, -8, -7, -7, -6, -5, -4, -3, -2, -1, 0,  0,
                                0,   0,   1,   2,   3,  4,  5,  6,  7,  7,  8,  9,  10, 11, 12, 12 };
    for (int index = 0; index < 32; ++index)
    {
        const auto byte = (uint8_t) ((index << 2) | 3);
        const auto tone = convertWith ({ { 13, byte }, { 19, byte } });
        EXPECT_EQ (tone.values[P::d1_tune], (float) semitones[index]) << index;
        EXPECT_EQ (tone.values[P::d2_tune], (float) semitones[index]) << index;
    }
}

TEST (ConvertTone, ConvertedLevels)
{
    struct Case
    {
        int param;
        std::initializer_list<std::pair<int, uint8_t>> bytes;
        double expected;
    };
    // d2_fine follows (byte - 64) * 50 / 64, so 127 gives 49.21875, and 0xC0, read as 0x40, gives
    // 0. In byte 27, bit 5 sets the sign of d1_env and d2_env (0x20 positive, 0x00 negative), and
    // bit 6 picks dco_env_src (0x40 gives 0, otherwise 1). Bytes 32 and 40 do the same for mix and
    // vcf. pw is 0.93 when either wave byte is 0x40, and 0 for 0x20 with 0x60. Curves need not be
    // linear: vca_level 127 gives 1, but 27 gives only about 0.0316.
    const Case cases[] = {
        { P::d2_fine, { { 20, 0 } }, -50.0 },
        { P::d2_fine, { { 20, 64 } }, 0.0 },
        { P::d2_fine, { { 20, 127 } }, 49.21875 },
        { P::d2_fine, { { 20, 0xC0 } }, 0.0 }, // low 7 bits only
        { P::d1_lfo, { { 14, 127 } }, 0.6939320 },
        { P::d2_lfo, { { 21, 12 } }, 0.2133073 },
        { P::d1_env, { { 15, 127 }, { 27, 0x20 } }, 0.9353549 },
        { P::d1_env, { { 15, 127 }, { 27, 0x00 } }, -0.9353549 },
        { P::d2_env, { { 22, 36 }, { 27, 0x00 } }, -0.4979960 },
        { P::d2_env, { { 22, 36 }, { 27, 0x20 } }, 0.4979960 },
        { P::dco_env_src, { { 27, 0x40 } }, 0 },
        { P::dco_env_src, { { 27, 0x20 } }, 1 },
        { P::pw, { { 12, 0x40 } }, 0.93 },
        { P::pw, { { 17, 0x40 } }, 0.93 },
        { P::pw, { { 12, 0x20 }, { 17, 0x60 } }, 0.0 },
        { P::mix_d1, { { 28, 127 } }, 1.0 },
        { P::mix_d2, { { 29, 0x80 | 50 } }, 50 / 127.0 },
        { P::mix_env, { { 30, 127 }, { 32, 0x20 } }, 1.0 },
        { P::mix_env, { { 30, 127 }, { 32, 0x00 } }, -1.0 },
        { P::mix_env_src, { { 32, 0x40 } }, 0 },
        { P::mix_env_src, { { 32, 0x00 } }, 1 },
        { P::hpf, { { 33, 0x00 } }, 0.0 },
        { P::hpf, { { 33, 0x20 } }, 0.6122354 },
        { P::hpf, { { 33, 0x40 } }, 0.7826521 },
        { P::hpf, { { 33, 0x60 } }, 0.9810872 },
        { P::vcf_lfo, { { 36, 127 } }, 1.0 },
        { P::vcf_env, { { 37, 127 }, { 40, 0x20 } }, 1.0 },
        { P::vcf_env, { { 37, 64 }, { 40, 0x00 } }, -0.516 },
        { P::vcf_env_src, { { 40, 0x40 } }, 0 },
        { P::vcf_env_src, { { 40, 0x00 } }, 1 },
        { P::vcf_key, { { 38, 127 } }, 0.72 },
        { P::vca_level, { { 41, 127 } }, 1.0 },
        { P::vca_level, { { 41, 27 } }, 0.0316228 },
        { P::lfo_delay, { { 45, 127 } }, 0.775 },
        { P::lfo_delay, { { 45, 0 } }, 0.0 },
        { P::lfo_rate, { { 46, 64 } }, 0.3690605 },
        { P::lfo_rate, { { 46, 0 } }, 0.0 },
        { P::lfo_rate, { { 46, 127 } }, 0.9731704 },
        { P::e1_a, { { 47, 32 } }, 0.5581061 },
        { P::e1_a, { { 47, 127 } }, 1.0 },
        { P::e1_d, { { 48, 32 } }, 0.5729310 },
        { P::e1_d, { { 48, 0 } }, 0.3619879 },
        { P::e1_r, { { 50, 32 } }, 0.5590042 },
        { P::e1_s, { { 49, 127 } }, 1.0 },
        { P::e1_key, { { 51, 0 } }, 0.0 },
        { P::e2_a, { { 52, 0 } }, 0.3574194 },
        { P::e2_d, { { 53, 127 } }, 1.0 },
        { P::e2_s, { { 54, 100 } }, 100 / 127.0 },
        { P::e2_r, { { 55, 0 } }, 0.3443925 },
        { P::e2_key, { { 56, 127 } }, 1.0 },
        { P::vca_mode, { { 58, 0x40 } }, 0 },
        { P::vca_mode, { { 58, 0x00 } }, 1 },
    };
    // The tolerance suits expected values given to seven decimals.
    for (const auto& c : cases)
        EXPECT_NEAR (convertWith (c.bytes).values[(size_t) c.param], c.expected, 2e-6) << kParams[c.param].id;
}

TEST (ConvertTone, CutoffAndResonanceCurves)
{
    // The cutoff is 0 up to byte 24 and 1 from byte 120. It rises 0.00375 per step near 24 and
    // 0.01125 per step near 64 (64 gives 0.425, 68 gives 0.47), and bit 7 is ignored. Resonance
    // runs from 0 at byte 0 to 0.95 at byte 127.
    const std::pair<uint8_t, double> cutoff[] = { { 0, 0.0 },    { 24, 0.0 },  { 28, 0.015 },       { 32, 0.03 },
                                                  { 64, 0.425 }, { 68, 0.47 }, { 100, 0.8375 },     { 116, 0.99 },
                                                  { 120, 1.0 },  { 127, 1.0 }, { 0x80 | 64, 0.425 } };
    for (const auto& [byte, expected] : cutoff)
        EXPECT_NEAR (convertWith ({ { 34, byte } }).values[P::vcf_freq], expected, 1e-6) << (int) byte;

    const std::pair<uint8_t, double> resonance[] = { { 0, 0.0 },   { 16, 0.06 },   { 32, 0.12 }, { 64, 0.27 },
                                                     { 72, 0.41 }, { 104, 0.835 }, { 127, 0.95 } };
    for (const auto& [byte, expected] : resonance)
        EXPECT_NEAR (convertWith ({ { 35, byte } }).values[P::vcf_res], expected, 1e-6) << (int) byte;
}
