// MIDI Tuning Standard messages applied to a pitch table: each kind's entries, "no change" triples, and every
// malformed message or one for another device leaving the table untouched.

#include "MtsMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

bool send (const Bytes& message, PitchTable& table)
{
    return applyMtsMessage (message.data(), message.size(), table);
}

// A table no message would make by accident: key n at n × 65536 + 7.
PitchTable startingTable()
{
    PitchTable table = equalTemperament();
    for (auto& pitch : table)
        pitch += 7;
    return table;
}

Bytes singleNote (uint8_t device, const Bytes& entries)
{
    Bytes m = { 0xF0, 0x7F, device, 0x08, 0x02, 0x05, (uint8_t) (entries.size() / 4) };
    for (const uint8_t b : entries)
        m.push_back (b);
    m.push_back (0xF7);
    return m;
}

// A bulk dump whose key k is (xx, yy, zz) = pitches[k]; the checksum worked out byte by byte here.
Bytes bulkDump (const std::vector<Bytes>& pitches)
{
    Bytes m = { 0xF0, 0x7E, 0x00, 0x08, 0x01, 0x03 };
    for (char c : std::string ("Velmor test dump"))
        m.push_back ((uint8_t) c);
    for (const Bytes& p : pitches)
        m.insert (m.end(), p.begin(), p.end());
    uint8_t checksum = 0;
    for (size_t i = 1; i < m.size(); ++i)
        checksum = (uint8_t) (checksum ^ m[i]);
    m.push_back (checksum & 0x7F);
    m.push_back (0xF7);
    return m;
}

std::vector<Bytes> reversedKeys()
{
    // Key k plays semitone 127 − k plus k × 100 / 16384 of a semitone; key 5 says "no change".
    std::vector<Bytes> pitches;
    for (int k = 0; k < 128; ++k)
    {
        const int fraction = k * 100;
        pitches.push_back (k == 5
                               ? Bytes { 0x7F, 0x7F, 0x7F }
                               : Bytes { (uint8_t) (127 - k), (uint8_t) (fraction >> 7), (uint8_t) (fraction & 0x7F) });
    }
    return pitches;
}

TEST (MtsMessage, SingleNoteChanges)
{
    PitchTable table = startingTable();
    PitchTable expected = table;
    // Key 60 to semitone 61 + 0x2000 / 16384 (half a semitone), key 0 to 127 + 1 / 16384, key 127 to 0;
    // key 61 unchanged.
    ASSERT_TRUE (send (
        singleNote (0x7F, { 60, 61, 0x40, 0x00, 0, 0x7F, 0x00, 0x01, 127, 0, 0, 0, 61, 0x7F, 0x7F, 0x7F }), table));
    expected[60] = 61 * 65536 + 32768;
    expected[0] = 127 * 65536 + 4;
    expected[127] = 0;
    EXPECT_EQ (table, expected);

    // Device 00, a count of zero: well formed, nothing to change.
    EXPECT_TRUE (send (singleNote (0x00, {}), table));
    EXPECT_EQ (table, expected);

    // 7F with a fraction is a pitch, not "no change".
    ASSERT_TRUE (send (singleNote (0x00, { 10, 0x7F, 0x7F, 0x7E }), table));
    expected[10] = 127 * 65536 + 16382 * 4;
    EXPECT_EQ (table, expected);
}

TEST (MtsMessage, SingleNoteChangesWithBankRealTimeAndNonRealTime)
{
    for (const uint8_t universal : { 0x7F, 0x7E })
    {
        PitchTable table = startingTable();
        PitchTable expected = table;
        ASSERT_TRUE (
            send ({ 0xF0, universal, 0x7F, 0x08, 0x07, 0x02, 0x05, 2, 69, 69, 0x00, 0x01, 70, 0x7F, 0x7F, 0x7F, 0xF7 },
                  table))
            << (int) universal;
        expected[69] = 69 * 65536 + 4;
        EXPECT_EQ (table, expected) << (int) universal;
    }
}

TEST (MtsMessage, BulkDumpSetsEveryKeyButNoChangeTriples)
{
    PitchTable table = startingTable();
    const PitchTable before = table;
    ASSERT_TRUE (send (bulkDump (reversedKeys()), table));
    for (int k = 0; k < 128; ++k)
        EXPECT_EQ (table[(size_t) k], k == 5 ? before[5] : (127 - k) * 65536 + k * 100 * 4) << k;
}

TEST (MtsMessage, ScaleOctaveOneByteForm)
{
    for (const uint8_t universal : { 0x7E, 0x7F })
    {
        PitchTable table = startingTable();
        // C −64 cents, C# 0, D +63, D# −10, E +10, the rest 0 (0x40).
        Bytes m = { 0xF0, universal, 0x00, 0x08, 0x08, 0x00, 0x00, 0x01, 0x00, 0x40, 0x7F, 0x36, 0x4A };
        m.insert (m.end(), 7, 0x40);
        m.push_back (0xF7);
        ASSERT_TRUE (send (m, table));
        // Cents × 65536 / 100 to the nearest: −41943.04, 41287.68, −6553.6, 6553.6.
        const int32_t offsets[12] = { -41943, 0, 41288, -6554, 6554, 0, 0, 0, 0, 0, 0, 0 };
        for (int n = 0; n < 128; ++n)
            EXPECT_EQ (table[(size_t) n], std::max (n * 65536 + offsets[n % 12], 0)) << n;
        EXPECT_EQ (table[0], 0); // C−1 would fall below the range
    }
}

TEST (MtsMessage, ScaleOctaveTwoByteForm)
{
    PitchTable table = startingTable();
    // C −100 cents (0x0000), C# 0 (0x2000), D the highest (0x3FFF), D# one step up (0x2001), the rest 0.
    Bytes m = { 0xF0, 0x7F, 0x7F, 0x08, 0x09, 0x40, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x7F, 0x7F, 0x40, 0x01 };
    for (int i = 0; i < 8; ++i)
    {
        m.push_back (0x40);
        m.push_back (0x00);
    }
    m.push_back (0xF7);
    ASSERT_TRUE (send (m, table));
    // (value − 8192) × 100 / 8192 cents = (value − 8192) × 8 Q16.
    const int32_t offsets[12] = { -65536, 0, 65528, 8, 0, 0, 0, 0, 0, 0, 0, 0 };
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (table[(size_t) n], std::max (n * 65536 + offsets[n % 12], 0)) << n;
}

TEST (MtsMessage, MalformedOrForeignMessagesChangeNothing)
{
    const Bytes good = singleNote (0x7F, { 60, 61, 0x00, 0x00 });
    Bytes wrongChecksum = bulkDump (reversedKeys());
    wrongChecksum[wrongChecksum.size() - 2] ^= 0x01;
    Bytes dataByteInDump = bulkDump (reversedKeys());
    dataByteInDump[30] = 0x80;
    Bytes octaveNoChannel = { 0xF0, 0x7F, 0x7F, 0x08, 0x08, 0x00, 0x00, 0x00 };
    octaveNoChannel.insert (octaveNoChannel.end(), 12, 0x50);
    octaveNoChannel.push_back (0xF7);
    Bytes octaveShort = octaveNoChannel;
    octaveShort[7] = 0x01;
    octaveShort.erase (octaveShort.begin() + 10);

    struct Case
    {
        const char* name;
        Bytes message;
    };
    const Case cases[] = {
        { "another device", singleNote (0x10, { 60, 61, 0x00, 0x00 }) },
        { "device 7E", singleNote (0x7E, { 60, 61, 0x00, 0x00 }) },
        { "truncated: one entry short", { 0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x02, 60, 61, 0x00, 0x00, 0xF7 } },
        { "truncated: an entry cut short", { 0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x01, 60, 61, 0x00, 0xF7 } },
        { "a byte too many", { 0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x01, 60, 61, 0x00, 0x00, 0x00, 0xF7 } },
        { "no F7", Bytes (good.begin(), good.end() - 1) },
        { "no F0", Bytes (good.begin() + 1, good.end()) },
        { "a status byte inside", { 0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x01, 0x90, 61, 0x00, 0x00, 0xF7 } },
        { "too short for any kind", { 0xF0, 0x7F, 0x7F, 0x08, 0xF7 } },
        { "empty", {} },
        { "not the tuning standard", { 0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7 } },
        { "not universal", { 0xF0, 0x41, 0x7F, 0x08, 0x02, 0x00, 0x01, 60, 61, 0x00, 0x00, 0xF7 } },
        { "single note non-real-time", { 0xF0, 0x7E, 0x7F, 0x08, 0x02, 0x00, 0x01, 60, 61, 0x00, 0x00, 0xF7 } },
        { "bulk dump request", { 0xF0, 0x7E, 0x7F, 0x08, 0x00, 0x00, 0xF7 } },
        { "key-based dump (bank)", { 0xF0, 0x7E, 0x7F, 0x08, 0x04, 0x00, 0x00, 0xF7 } },
        { "bulk dump, wrong checksum", wrongChecksum },
        { "bulk dump, status byte in the name", dataByteInDump },
        { "bulk dump, real-time",
          []
          {
              Bytes m = bulkDump (reversedKeys());
              m[1] = 0x7F;
              return m;
          }() },
        { "bulk dump, one key short",
          []
          {
              Bytes m = bulkDump (reversedKeys());
              m.erase (m.end() - 5, m.end() - 2);
              return m;
          }() },
        { "scale/octave for no channel", octaveNoChannel },
        { "scale/octave one class short", octaveShort },
    };
    for (const Case& c : cases)
    {
        PitchTable table = startingTable();
        EXPECT_FALSE (send (c.message, table)) << c.name;
        EXPECT_EQ (table, startingTable()) << c.name;
    }
    PitchTable table = startingTable();
    EXPECT_FALSE (applyMtsMessage (nullptr, 0, table));
    // The good message these were made from does apply.
    EXPECT_TRUE (send (good, table));
    EXPECT_EQ (table[60], 61 * 65536);
}
} // namespace
