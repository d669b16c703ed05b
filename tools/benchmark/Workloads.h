#pragma once
// The benchmark's workloads: a sound, a held chord and a render loop in host blocks at 48 kHz. Building a
// session (construction, prepare, sound, notes) is not timed; only render is.

#include "dsp/RenderDigest.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bench
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;        // host block
constexpr int kEventSpacing = 100; // samples between MIDI events in the processor workload

struct WorkloadInfo
{
    int number;
    const char* name;
    int voices;       // voices the workload keeps sounding
    int oversampling; // 2 (ECO) or 4 (HIGH)
    bool processor;   // through the processor's audio callback
};

const std::vector<WorkloadInfo>& workloads();

// The 90 plain parameter values of a workload's sound.
std::vector<float> soundOf (int workload);

// Notes and velocities of a workload's chord.
std::vector<int> chordOf (int workload);
constexpr float kVelocity = 0.8f;

class Session
{
public:
    virtual ~Session() = default;
    // Renders samples host-rate samples in blocks of kBlock; folds every output sample into *digest
    // (64-bit FNV-1a of the float bits, left and right interleaved) when digest is given.
    virtual void render (long long samples, uint64_t* digest) = 0;
    virtual int activeVoices() const = 0;
};

std::unique_ptr<Session> makeEngineSession (int workload);
#if VELMOR_BENCHMARK_PROCESSOR
std::unique_ptr<Session> makeProcessorSession (int workload);
#endif
} // namespace bench
