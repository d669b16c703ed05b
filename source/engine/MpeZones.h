#pragma once
// The zones of MIDI Polyphonic Expression: which channel is a zone's manager and which are its members, as
// the MPE Configuration Message sets them, and the pitch-bend ranges RPN 0 sets for a zone's members and its
// manager. Reads the registered-parameter controllers (101, 100, 6, 38) of every channel. Channels are
// numbered 0 … 15 (MIDI channels 1 … 16); the lower zone's manager is channel 0, the upper zone's channel 15.

#include <cstdint>

class MpeZones
{
public:
    static constexpr int kChannels = 16;
    static constexpr int kDefaultMemberRange = 48; // semitones
    static constexpr int kDefaultManagerRange = 2; // semitones

    enum Zone : int
    {
        lower = 0,
        upper = 1,
        none = -1
    };

    MpeZones() noexcept { reset(); }

    // A lower zone of 15 member channels, no upper zone, every range at its default, no parameter selected.
    void reset() noexcept;

    // Sets a zone's member channels (0 turns the zone off), as the MPE Configuration Message does: the
    // zone's ranges return to their defaults, and the other zone gives up the channels it now overlaps.
    void configure (Zone zone, int members) noexcept;

    // Reads a controller of a channel; true when it belongs to a registered parameter's selection or data
    // entry and is taken here (the MPE Configuration Message, a pitch-bend range).
    bool controller (int channel, int number, int value) noexcept;

    // The zone a channel belongs to, as its manager or one of its members; none outside the zones.
    Zone zoneOf (int channel) const noexcept;
    bool isManager (int channel) const noexcept;
    bool isMember (int channel) const noexcept { return zoneOf (channel) != none && ! isManager (channel); }
    int members (Zone zone) const noexcept { return memberCount[zone]; }

    // The pitch of a full bend (Q16 semitones) on a zone's member channels and on its manager channel.
    int32_t memberRange (Zone zone) const noexcept { return memberRangeQ16[zone]; }
    int32_t managerRange (Zone zone) const noexcept { return managerRangeQ16[zone]; }

private:
    int memberCount[2] = { 15, 0 };
    int32_t memberRangeQ16[2] = { kDefaultMemberRange << 16, kDefaultMemberRange << 16 };
    int32_t managerRangeQ16[2] = { kDefaultManagerRange << 16, kDefaultManagerRange << 16 };

    // The registered parameter each channel has selected (MSB, LSB; 127 for none) and the data entry's
    // coarse value for it.
    uint8_t selectedMsb[kChannels];
    uint8_t selectedLsb[kChannels];
    uint8_t dataMsb[kChannels];

    void dataEntry (int channel, int coarse, int fine) noexcept;
};
