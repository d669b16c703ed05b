// What the format wrappers hear of the parameters: every value once they listen (at the first preparation),
// after a state restore that changed nothing, and after a preset load, without the sound turning modified;
// and never a value older than one the host set meanwhile.
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace
{
// Listens as the VST3, VST2 and LV2 wrappers do, and keeps the last value reported for each parameter.
struct WrapperEar : juce::AudioProcessorListener
{
    std::map<int, float> last;
    int reports = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        last[index] = value;
        ++reports;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void clear()
    {
        last.clear();
        reports = 0;
    }

    // Every parameter was reported, with the value it holds.
    void expectEveryValueOf (VelmorProcessor& p, const char* when) const
    {
        const auto& parameters = p.getParameters();
        ASSERT_EQ ((int) last.size(), parameters.size()) << when;
        for (auto* parameter : parameters)
        {
            const auto it = last.find (parameter->getParameterIndex());
            ASSERT_NE (it, last.end()) << when << ": " << parameter->getName (64);
            EXPECT_EQ (it->second, parameter->getValue()) << when << ": " << parameter->getName (64);
        }
    }
};

// Hears as the VST3 wrapper does: a report made on the message thread goes to the host at once, one made on
// any other thread is kept, with the value it carried, until the wrapper's next process call sends it.
struct DeferringWrapperEar : WrapperEar
{
    std::map<int, float> kept;

    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            WrapperEar::audioProcessorParameterChanged (p, index, value);
        else
            kept[index] = value;
    }

    void process()
    {
        for (const auto& [index, value] : kept)
            WrapperEar::audioProcessorParameterChanged (nullptr, index, value);
        kept.clear();
    }
};

void runMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

juce::MemoryBlock stateOf (VelmorProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}
} // namespace

TEST (HostAnnouncement, EveryValueOnceTheWrapperListens)
{
    // The wrapper listens only after the instance was made, with the start sound already loaded.
    VelmorProcessor p;
    WrapperEar ear;
    p.addListener (&ear);

    p.prepareToPlay (48000.0, 512);
    ear.expectEveryValueOf (p, "first preparation");
    EXPECT_EQ (ear.reports, p.getParameters().size());
    EXPECT_FALSE (p.modified.load());

    // Later preparations (a new rate, a restart) tell nothing new.
    p.prepareToPlay (44100.0, 256);
    EXPECT_EQ (ear.reports, p.getParameters().size());
    p.removeListener (&ear);
}

TEST (HostAnnouncement, EveryValueAfterAStateRestoreAndAPresetLoad)
{
    VelmorProcessor p;
    p.prepareToPlay (48000.0, 512);
    WrapperEar ear;
    p.addListener (&ear);

    // A state equal to what the instance holds changes no value; the wrapper still hears every one, and the
    // state's modified mark is what the instance shows afterwards.
    for (const bool modified : { false, true })
    {
        p.modified = modified;
        const auto state = stateOf (p);
        p.modified = ! modified;
        ear.clear();
        p.setStateInformation (state.getData(), (int) state.getSize());
        ear.expectEveryValueOf (p, "state restore");
        EXPECT_EQ (p.modified.load(), modified);
    }

    // Loading the preset that is already loaded.
    ear.clear();
    p.loadPreset (p.currentPreset);
    ear.expectEveryValueOf (p, "preset load");
    EXPECT_FALSE (p.modified.load());
    p.removeListener (&ear);
}

TEST (HostAnnouncement, AReportRequestedOnTheHostsThreadCarriesTheValuesTheHostSetMeanwhile)
{
    // Hosts activate and restore on threads of their own. A report made there would reach the host at its
    // next process call, after its own edit: the host's value must be what it hears last.
    for (const bool restore : { false, true })
    {
        VelmorProcessor p;
        const auto state = stateOf (p);
        DeferringWrapperEar ear;
        p.addListener (&ear);

        std::thread (
            [&]
            {
                p.prepareToPlay (48000.0, 512);
                if (restore)
                    p.setStateInformation (state.getData(), (int) state.getSize());
            })
            .join();
        setParam (p, P::vcf_res, 0.55f);
        setParam (p, P::rev_mix, 0.33f);

        runMessages();
        ear.process();
        ear.expectEveryValueOf (
            p, restore ? "after a restore on the host's thread" : "after a preparation on the host's thread");
        auto* resonance = p.params.getParameter (kParams[P::vcf_res].id);
        EXPECT_FLOAT_EQ (resonance->convertFrom0to1 (ear.last[resonance->getParameterIndex()]), 0.55f);
        p.removeListener (&ear);
    }
}
