// What a host sees of the parameters of the built VST3 and LV2 plug-ins, through the framework's own hosts:
// the real value of every parameter after the instance is made and after a state restore.
#include "HostedPlugins.h"
#include "ParamTable.h"

#include <gtest/gtest.h>

#include <cmath>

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
    static void expectHostSees (juce::AudioPluginInstance& instance, const std::vector<float>& expected,
                                const char* when)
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

// The start sound as the host should see it (normalised, table order), from the processor itself.
std::vector<float> expectedStartSound()
{
    const auto sound = startSound();
    std::vector<float> expected;
    for (int i = 0; i < (int) sound.size(); ++i)
        expected.push_back (normalised (i, sound[(size_t) i]));
    return expected;
}

TEST_P (HostedValues, AfterCreationTheHostSeesTheStartSound)
{
    const auto expected = expectedStartSound();
    ASSERT_EQ ((int) expected.size(), kNumParams) << "velmor show did not list the start sound";
    // The start sound is not the declared defaults, or this would show nothing.
    int unlikeDefaults = 0;
    for (int i = 0; i < kNumParams; ++i)
        unlikeDefaults += std::abs (expected[(size_t) i] - normalised (i, kParams[i].def)) > 1e-5f ? 1 : 0;
    ASSERT_GT (unlikeDefaults, 10);

    auto instance = make();
    ASSERT_NE (instance, nullptr);
    play (*instance, 2);
    expectHostSees (*instance, expected, "after creation");
}

TEST_P (HostedValues, AfterAStateRestoreTheHostSeesEveryValue)
{
    // A state saved from an instance on which the host changed a few parameters of the start sound.
    auto expected = expectedStartSound();
    ASSERT_EQ ((int) expected.size(), kNumParams) << "velmor show did not list the start sound";
    auto source = make();
    ASSERT_NE (source, nullptr);
    play (*source, 1);
    const auto sourceParameters = parametersInTableOrder (*source);
    const std::pair<int, float> edits[] = {
        { P::master, 0.25f }, { P::d1_wave, 0.0f }, { P::keymode, 1.0f }, { P::vcf_freq, 0.8f }, { P::chorus, 1.0f }
    };
    for (const auto& [index, value] : edits)
    {
        ASSERT_NE (sourceParameters[(size_t) index], nullptr);
        sourceParameters[(size_t) index]->setValueNotifyingHost (value);
        expected[(size_t) index] = value;
    }
    play (*source, 2);
    juce::MemoryBlock state;
    source->getStateInformation (state);

    // Restored into a new instance, every value reaches the host: the edited ones and all those that the
    // restore left as the new instance had them.
    auto restored = make();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    play (*restored, 2);
    expectHostSees (*restored, expected, "after a state restore");
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedValues, testing::Values (Format::vst3, Format::lv2),
                          [] (const testing::TestParamInfo<Format>& info)
                          { return std::string (formatName (info.param)); });
} // namespace
} // namespace hosting
