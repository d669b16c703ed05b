#pragma once
// The switch and the count of a stage's idle way: a chunk whose result the stage knows without computing it
// (its own exact test of rest) takes the shorter way, with the output and state of the full processing, bit
// for bit. The stage supplies the test; this holds whether the idle way is allowed (the default) and how many
// chunks took it.

#include <cstdint>

class IdleSkip
{
public:
    // Allows the idle way (the default); without it every chunk is processed in full.
    void setIdleSkip (bool on) noexcept { allowed = on; }
    // Chunks that took the idle way.
    uint64_t idleChunks() const noexcept { return taken; }

protected:
    // True, counting the chunk, when the idle way is allowed and the stage's test of rest holds (the test is
    // not run otherwise).
    template <class Rests>
    bool takesIdleWay (Rests&& rests) noexcept
    {
        if (! allowed || ! rests())
            return false;
        ++taken;
        return true;
    }

private:
    bool allowed = true;
    uint64_t taken = 0;
};
