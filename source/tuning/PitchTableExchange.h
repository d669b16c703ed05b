#pragma once
// Hands pitch tables from the one thread that writes them to the one that reads them, without locks or
// allocation: three slots, one being written, one being read and one in between, swapped by a single atomic
// exchange on each side.

#include "PitchTable.h"

#include <atomic>
#include <cstdint>

class PitchTableExchange
{
public:
    struct Entry
    {
        PitchTable pitches = equalTemperament();
        bool equalTempered = true; // the pitches are 12-TET's, and the engine is to play without a table
        uint32_t version = 0;      // which of the writer's tunings the table belongs to
    };

    // Writer's side: publishes a table; the reader sees it after its next take().
    void publish (const PitchTable& pitches, bool equalTempered, uint32_t version) noexcept
    {
        Entry& entry = slots[writeIndex];
        entry.pitches = pitches;
        entry.equalTempered = equalTempered;
        entry.version = version;
        writeIndex = middle.exchange (writeIndex | kFresh, std::memory_order_acq_rel) & kIndexMask;
    }

    // Reader's side: takes the entry published last, if one was published since the previous take; the entry
    // stays unchanged until the reader's next take().
    const Entry* take() noexcept
    {
        if ((middle.load (std::memory_order_acquire) & kFresh) == 0)
            return nullptr;
        readIndex = middle.exchange (readIndex, std::memory_order_acq_rel) & kIndexMask;
        return &slots[readIndex];
    }

private:
    static constexpr int kFresh = 4, kIndexMask = 3;

    Entry slots[3];
    int writeIndex = 0; // the writer's
    int readIndex = 1;  // the reader's
    std::atomic<int> middle { 2 };
};
