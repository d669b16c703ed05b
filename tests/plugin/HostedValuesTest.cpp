// What a host sees of the parameters of the built VST3 and LV2 plug-ins, through the framework's own hosts:
// the real value of every parameter after the instance is made and after a state restore.
#include "HostedPlugins.h"
#include "ParamTable.h"

#include <gtest/gtest.h>

namespace hosting
{
namespace
{
class HostedValues : public testing::TestWithParam<Format>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> make()
    {
        juce::String error;
        auto instance = load (GetParam(), error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // Every parameter as the host shows it equals `expected` (normalised, table order).
    static void expectHostSees (juce::AudioPluginInstance& instance, const std::vector<float>& expected, const char* when)
    {
        const auto parameters = parametersInTableOrder (instance);
        for (int i = 0; i < kNumParams; ++i)
        {
            ASSERT_NE (parameters[(size_t) i], nullptr) << "no parameter named " << kParams[i].name;
            EXPECT_NEAR (parameters[(size_t) i]->getValue(), expected[(size_t) i], 1e-5f)
                << when << ": " << kParams[i].id << " (declared default " << normalised (i, kParams[i].def) << ")";
        }
    }
};

TEST_P (HostedValues, AfterCreationTheHostSeesTheStartSound)
{
    const auto sound = startSound();
    ASSERT_EQ ((int) sound.size(), kNumParams) << "velmor show did not list the start sound";
    std::vector<float> expected;
    int unlikeDefaults = 0;
    for (int i = 0; i < kNumParams; ++i)
    {
        expected.push_back (normalised (i, sound[(size_t) i]));
        unlikeDefaults += sound[(size_t) i] != kParams[i].def ? 1 : 0;
    }
    // The start sound is not the declared defaults, or this would show nothing.
    ASSERT_GT (unlikeDefaults, 10);

    auto instance = make();
    ASSERT_NE (instance, nullptr);
    play (*instance, 2);
    expectHostSees (*instance, expected, "after creation");
}

TEST_P (HostedValues, AfterAStateRestoreTheHostSeesEveryValue)
{
    // A state saved from an instance on which the host changed a few parameters.
    auto source = make();
    ASSERT_NE (source, nullptr);
    play (*source, 1);
    const auto sourceParameters = parametersInTableOrder (*source);
    const std::pair<int, float> edits[] = { { P::master, 0.25f }, { P::d1_wave, 0.0f }, { P::keymode, 1.0f },
                                            { P::vcf_freq, 0.8f }, { P::chorus, 1.0f } };
    for (const auto& [index, value] : edits)
    {
        ASSERT_NE (sourceParameters[(size_t) index], nullptr);
        sourceParameters[(size_t) index]->setValueNotifyingHost (value);
    }
    play (*source, 2);
    std::vector<float> saved;
    for (auto* parameter : sourceParameters)
        saved.push_back (parameter->getValue());
    for (const auto& [index, value] : edits)
        ASSERT_NEAR (saved[(size_t) index], value, 1e-5f) << kParams[index].id << " did not take the host's value";
    juce::MemoryBlock state;
    source->getStateInformation (state);

    // Restored into a new instance, every value reaches the host: the edited ones and all those that the
    // restore left as the new instance had them.
    auto restored = make();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    play (*restored, 2);
    expectHostSees (*restored, saved, "after a state restore");
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedValues, testing::Values (Format::vst3, Format::lv2),
                          [] (const testing::TestParamInfo<Format>& info) { return std::string (formatName (info.param)); });
} // namespace
} // namespace hosting
