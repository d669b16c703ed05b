#pragma once
// The arpeggiator's note list: keys collected while the arpeggiator is on, in the order played,
// each note at most once. Fixed capacity, so the audio thread never allocates.

#include <cstdint>

struct ArpNote
{
    int32_t note; // the note id (NoteHandler::noteId): the key, and its channel where notes are told apart by it
    float velocity;
};

class ArpNoteList
{
public:
    static constexpr int kCapacity = 256;

    int size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    void clear() noexcept { count = 0; }
    const ArpNote& operator[] (int i) const noexcept { return items[i]; }
    const ArpNote* begin() const noexcept { return items; }
    const ArpNote* end() const noexcept { return items + count; }

    bool contains (int note) const noexcept
    {
        for (int i = 0; i < count; ++i)
            if (items[i].note == note)
                return true;
        return false;
    }

    // Appends a note that is not in the list yet; a note already present is left as it is.
    void add (int note, float velocity) noexcept
    {
        if (contains (note) || count >= kCapacity)
            return;
        items[count++] = { note, velocity };
    }

    // Removes the note, keeping the order of the others.
    void remove (int note) noexcept
    {
        int out = 0;
        for (int i = 0; i < count; ++i)
            if (items[i].note != note)
                items[out++] = items[i];
        count = out;
    }

private:
    ArpNote items[kCapacity] {};
    int count = 0;
};
