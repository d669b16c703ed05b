#pragma once
// MIDI Bank Select and Program Change, from the audio callback to the message thread: the callback keeps the
// bank its controllers select and hands each program change over as one request in an atomic; the message
// thread applies the latest request waiting (a timer of this object, or the tool after each block).

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

class ProgramChangeRequests : private juce::Timer
{
public:
    // Applies a request on the message thread: the bank (MSB × 128 + LSB, 0 to 16383) and program (0 to 127).
    using Apply = std::function<void (int bank, int program)>;

    static constexpr int kPollMilliseconds = 5;

    explicit ProgramChangeRequests (Apply apply);
    ~ProgramChangeRequests() override;

    // Audio callback: controller 0 (MSB) and 32 (LSB) select the bank the next program change takes; a program
    // change asks for that bank's program, replacing a request not yet applied. Lock-free, no allocation.
    void selectBankMsb (int value) noexcept;
    void selectBankLsb (int value) noexcept;
    void changeProgram (int program) noexcept;

    // Message thread: applies the request waiting, if there is one. Returns whether there was.
    bool applyPending();

private:
    void timerCallback() override { applyPending(); }

    const Apply apply;
    int msb = 0, lsb = 0;            // the audio callback's: the bank selected, 0 to 127 each
    std::atomic<int> pending { -1 }; // (bank × 128 + program), or -1 when nothing waits
};
