#pragma once
// Which vector form runs: one table of entry points for each compiled form, and the one place where the
// engine chooses among them.
//
// How the vector forms are made
// - Each hot stage has a plain form, the readable reference that runs on every processor (the voice's
//   control step in VoiceControl.h, its oscillators in OscillatorRun.h, its filters and amplifier in
//   FilterChain.h, the decimators' dot product in HalfbandDecimator.cpp).
// - Beside it the stage is written once more, over a lane type L (Lanes.h lists what a lane type offers):
//   voice/ControlLanes.h, voice/OscillatorLanes.h, voice/OutputLanes.h, dsp/DecimatorLanes.h. It computes
//   the plain form's integers exactly, so every form gives the same bits.
// - VectorFormEntries.h compiles every stage for one instruction set and fills that form's table;
//   VectorFormAvx2.cpp (LanesAvx2.h, four lanes) and VectorFormAvx512.cpp (LanesAvx512.h, eight) include it
//   once each. Nothing else is compiled for those instruction sets.
// - Where a stage computes exactly only within a range (a chunk's parameters, its signal's size), the test
//   of that range is in voice/VectorScope.h, the one place that says whether the vectors apply to a chunk.
//   The form's entry asks it first (compiled with the form, the test runs in vectors too) and returns false
//   where it does not hold; the caller then runs the plain form.
// - The best form the processor has runs (CpuFeatures.h); tests and the benchmark limit it with
//   cpu::limitForm and compare the forms bit for bit.
//
// How a stage is added
// 1. Write its plain form, and its vector form over L in a header of its own beside it (in a namespace
//    of the stage's own, inside an anonymous namespace, so that nothing compiled for an instruction set is
//    shared with other callers; tests/engine/check_vector_forms.sh checks the objects).
// 2. If it computes exactly only within a range, write that test in VectorScope.h.
// 3. Give VectorForm a pointer for it, and VectorFormEntries.h its row: the header's include after the
//    target pragma (what it calls from the plain code before the pragma), its entry (the scope's test, then
//    the stage) and its place in the table.
// 4. Where the stage runs: `if (const VectorForm* f = vectorforms::chosen(); f != nullptr && f->stage (...))`,
//    else the plain form.
// 5. Test the vector form against the plain one in every form (cpu::limitForm), and run the golden renders.

#include "vector/CpuFeatures.h"

#include <cstdint>

struct BlockParams;
struct GroupScratch;
struct Voice;

struct VectorForm
{
    cpu::Form form;
    int lanes; // voices per vector: 4 (AVX2) or 8 (AVX-512)

    // The voice stages: false where the chunk lies beyond the stage's scope (voice/VectorScope.h) and nothing
    // was done; the plain form runs then.
    // The control pass of m voices (2 … GroupScratch::kSideBySide) from voice j of the group.
    bool (*controlPass) (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j,
                         int count) noexcept;
    // The oscillator pass with X-MOD OFF of m voices from voice j of the group.
    bool (*oscillatorPass) (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j,
                            int count) noexcept;
    // The output pass of a group whose rows hold at least `lanes` lanes.
    bool (*outputPass) (Voice* const* voices, int n, GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                        int32_t* mixR, int count) noexcept;
    // A lone voice's sub-samples (the ladder without resonance, VoiceOutputPass.cpp): the ladder's input stage of
    // n sub-samples, and their amplifier, pan and mix.
    void (*ladderInputs) (const int32_t* x, int32_t driveIn, int32_t* input, int n) noexcept;
    void (*amplifiers) (const int32_t* tap, const int32_t* gain, const BlockParams& bp, int32_t panLeft,
                        int32_t panRight, int32_t* mixL, int32_t* mixR, int n) noexcept;
    // The half-band decimators' dot products of count output samples.
    void (*decimatorDots) (const int32_t* coefs, int numCoefs, const int32_t* tapsL, const int32_t* tapsR,
                           const int32_t* centreL, const int32_t* centreR, int32_t* outL, int32_t* outR,
                           int count) noexcept;

    // The form with fewer lanes, for groups whose rows are narrower than this form's vectors.
    const VectorForm* narrower;
};

namespace vectorforms
{
// The form that runs: the best the processor has and that is allowed; nullptr where the plain code runs.
const VectorForm* chosen() noexcept;

// The widest form up to the chosen one whose vectors fit rows of `lanes` lanes; nullptr where none does.
const VectorForm* fitting (int lanes) noexcept;
} // namespace vectorforms

// The tables of the compiled forms (VectorFormAvx2.cpp, VectorFormAvx512.cpp).
extern const VectorForm kVectorFormAvx2;
extern const VectorForm kVectorFormAvx512;
