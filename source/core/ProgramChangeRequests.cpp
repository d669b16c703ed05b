// MIDI Bank Select and Program Change handed from the audio callback to the message thread.
#include "ProgramChangeRequests.h"

// The audio callback stores into pending, so the atomic must never take a lock.
static_assert (std::atomic<int>::is_always_lock_free);

ProgramChangeRequests::ProgramChangeRequests (Apply applyRequest) : apply (std::move (applyRequest))
{
    startTimer (kPollMilliseconds);
}

ProgramChangeRequests::~ProgramChangeRequests()
{
    stopTimer();
}

void ProgramChangeRequests::selectBankMsb (int value) noexcept
{
    msb = value & 0x7f;
}

void ProgramChangeRequests::selectBankLsb (int value) noexcept
{
    lsb = value & 0x7f;
}

void ProgramChangeRequests::changeProgram (int program) noexcept
{
    // Bank and program are packed into one int; for example, LSB 3 and program 5 give (3 << 7) | 5
    // = 389. A later change overwrites a request that has not been applied yet.
    pending.store (((msb << 7 | lsb) << 7) | (program & 0x7f), std::memory_order_release);
}

bool ProgramChangeRequests::applyPending()
{
    // The exchange takes and clears the request in one step, so each request is applied once.
    const int request = pending.exchange (-1, std::memory_order_acquire);
    if (request < 0)
        return false;
    apply (request >> 7, request & 0x7f);
    return true;
}
