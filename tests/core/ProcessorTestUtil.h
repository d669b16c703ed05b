#pragma once
// Small fixtures shared by the processor tests: a host play head and block rendering helpers.

#include "VelmorProcessor.h"

#include <vector>

class FakePlayHead : public juce::AudioPlayHead
{
public:
    bool hasPosition = true;
    bool playing = false;
    juce::Optional<double> bpm;
    juce::Optional<double> ppq;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        return info;
    }
};

// Sets a parameter by its real value, the way a host or preset load does.
inline void setParam (VelmorProcessor& p, int index, float value)
{
    auto* parameter = p.params.getParameter (kParams[index].id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A processor prepared at 48 kHz with its parameters at their defaults.
inline void prepareAtDefaults (VelmorProcessor& p, int blockSize = 512)
{
    for (int i = 0; i < kNumParams; ++i)
        setParam (p, i, kParams[i].def);
    p.setRateAndBufferSizeDetails (48000.0, blockSize);
    p.prepareToPlay (48000.0, blockSize);
}
