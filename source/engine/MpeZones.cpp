/*
 * Tracks the MPE zone layout and pitch-bend ranges from the registered-parameter controller
 * stream. controller records each channel's selected parameter and passes data entry to dataEntry,
 * which either reconfigures a zone through configure or stores a Q16 bend range for the zone's
 * manager or its members. zoneOf and isManager answer from the member counts alone.
 */
#include "MpeZones.h"

namespace
{
// 127 in both selection bytes means no parameter is selected.
constexpr uint8_t kNoParameter = 127;
constexpr int kRpnMsb = 101, kRpnLsb = 100, kDataMsb = 6, kDataLsb = 38;

int clampMembers (int n) noexcept
{
    return n < 0 ? 0 : (n > 15 ? 15 : n);
}
} // namespace

void MpeZones::reset() noexcept
{
    memberCount[lower] = 15;
    memberCount[upper] = 0;
    for (int zone = lower; zone <= upper; ++zone)
    {
        memberRangeQ16[zone] = kDefaultMemberRange << 16;
        managerRangeQ16[zone] = kDefaultManagerRange << 16;
    }
    for (int c = 0; c < kChannels; ++c)
    {
        selectedMsb[c] = selectedLsb[c] = kNoParameter;
        dataMsb[c] = 0;
    }
}

void MpeZones::configure (Zone zone, int members) noexcept
{
    if (zone == none)
        return;
    const int n = clampMembers (members);
    memberCount[zone] = n;
    memberRangeQ16[zone] = kDefaultMemberRange << 16;
    managerRangeQ16[zone] = kDefaultManagerRange << 16;
    // The two zones share the fourteen channels between their managers.
    const Zone other = zone == lower ? upper : lower;
    // The managers take channels 0 and 15, leaving 14 to share: setting the lower zone to 10 while
    // the upper has 7 cuts the upper to 4, and 14 or more turns the other zone off.
    if (n > 0 && memberCount[other] > 0 && n + memberCount[other] > 14)
        memberCount[other] = n >= 14 ? 0 : 14 - n;
}

MpeZones::Zone MpeZones::zoneOf (int channel) const noexcept
{
    // The lower zone is channel 0 plus members 1 … n, and the upper zone is 15 − n … 15; the lower
    // zone is tested first.
    if (memberCount[lower] > 0 && channel >= 0 && channel <= memberCount[lower])
        return lower;
    if (memberCount[upper] > 0 && channel <= 15 && channel >= 15 - memberCount[upper])
        return upper;
    return none;
}

bool MpeZones::isManager (int channel) const noexcept
{
    return (channel == 0 && memberCount[lower] > 0) || (channel == 15 && memberCount[upper] > 0);
}

bool MpeZones::controller (int channel, int number, int value) noexcept
{
    if (channel < 0 || channel >= kChannels)
        return false;
    // This is read before the switch, so only data entry depends on it.
    const bool selected = selectedMsb[channel] != kNoParameter || selectedLsb[channel] != kNoParameter;
    switch (number)
    {
        case kRpnMsb: selectedMsb[channel] = (uint8_t) value; return true;
        case kRpnLsb: selectedLsb[channel] = (uint8_t) value; return true;
        case kDataMsb:
            if (! selected)
                return false;
            dataMsb[channel] = (uint8_t) value;
            // The coarse value is applied alone, with fine −1 marking no LSB; a later LSB reuses
            // the stored coarse value.
            dataEntry (channel, value, -1);
            return true;
        case kDataLsb:
            if (! selected)
                return false;
            dataEntry (channel, dataMsb[channel], value);
            return true;
        default: return false;
    }
}

void MpeZones::dataEntry (int channel, int coarse, int fine) noexcept
{
    // Only registered parameters with MSB 0 are handled: LSB 6 is the configuration and LSB 0 is
    // the bend range.
    if (selectedMsb[channel] != 0)
        return;
    if (selectedLsb[channel] == 6)
    {
        // The MPE Configuration Message: on a zone's manager channel, with the count of member channels.
        if (fine < 0 && (channel == 0 || channel == 15))
            configure (channel == 0 ? lower : upper, coarse);
        return;
    }
    if (selectedLsb[channel] != 0)
        return;
    // Pitch-bend sensitivity: semitones, and cents with the fine value.
    const Zone zone = zoneOf (channel);
    if (zone == none)
        return;
    // Fine counts cents: coarse 12 with fine 50 gives 12.5 semitones, which is 819200 in Q16.
    const int32_t range = (coarse << 16) + (fine > 0 ? (int32_t) ((int64_t) fine * 65536 / 100) : 0);
    if (isManager (channel))
        managerRangeQ16[zone] = range;
    else
        memberRangeQ16[zone] = range;
}
