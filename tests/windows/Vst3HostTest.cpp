// The VST3 plug-in (VELMOR.vst3) loaded by our own host under wine: entry points, factory and class identity,
// parameters and buses, sound, state.
#include "HostSupport.h"
#include "Vst3Host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace hosttest
{
namespace
{
// Both the parameter test and the state test require exactly this many synth parameters; the
// wrapper's own extra parameters are not part of it.
constexpr int kParameterCount = 90;

// The module inside the bundle, where a Windows host looks for it.
std::string moduleInBundle (const std::string& bundle)
{
    // The loadable binary is the 64-bit Windows module inside the bundle's Contents folder, not
    // the bundle directory itself.
    return bundle + "/Contents/x86_64-win/VELMOR.vst3";
}

// The module, the result of InitDll and the factory are static: they are loaded once for the whole
// suite and shared by every test. SetUp only checks them and finds the audio component class again
// for each test.
class Vst3Host : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A load failure does not stop here; SetUp reports it through isLoaded, so every test
        // fails with the module's path.
        module = std::make_unique<Module> (moduleInBundle (pluginPath()));
        auto init = reinterpret_cast<ModuleInitProc> (module->symbol ("InitDll"));
        auto getFactory = reinterpret_cast<GetFactoryProc> (module->symbol ("GetPluginFactory"));
        // InitDll is called only when the symbol exists; its result decides later whether ExitDll
        // may be called.
        initialised = init != nullptr && init();
        // The factory stays null when the entry point is missing or returns null; SetUp asserts on
        // it.
        factory = getFactory != nullptr ? getFactory() : nullptr;
    }

    static void TearDownTestSuite()
    {
        // The factory's code lives in the module, so its reference is released before ExitDll runs
        // and before the module is unloaded.
        if (factory != nullptr)
            factory->release();
        factory = nullptr;
        // ExitDll is paired only with a successful InitDll.
        if (auto exit = reinterpret_cast<ModuleInitProc> (module->symbol ("ExitDll")); exit != nullptr && initialised)
            exit();
        // The module is unloaded last, after every object obtained from it has been released.
        module.reset();
    }

    void SetUp() override
    {
        // Each ASSERT ends the test at the first failing step, so later steps never dereference a
        // missing module or factory.
        ASSERT_TRUE (module->isLoaded()) << "cannot load " << moduleInBundle (pluginPath());
        ASSERT_TRUE (initialised) << "InitDll failed or is missing";
        ASSERT_NE (factory, nullptr) << "GetPluginFactory failed or is missing";
        ASSERT_TRUE (findComponentClass (componentClass)) << "no audio module class";
    }

    // Walks the classes in factory order and stops at the first whose category is an audio effect.
    // The same PClassInfo is overwritten on each query, so after a false result it holds whatever
    // the last query wrote and must not be used.
    static bool findComponentClass (PClassInfo& found)
    {
        for (int32 i = 0; i < factory->countClasses(); ++i)
            if (factory->getClassInfo (i, &found) == kResultOk
                && std::strcmp (found.category, kVstAudioEffectClass) == 0)
                return true;
        return false;
    }

    static std::unique_ptr<Module> module;
    static bool initialised;
    static IPluginFactory* factory;
    // Value-initialised for each test and filled in by SetUp.
    PClassInfo componentClass {};
};

// Definitions of the static members shared by every test of the suite.
std::unique_ptr<Module> Vst3Host::module;
bool Vst3Host::initialised = false;
IPluginFactory* Vst3Host::factory = nullptr;

TEST_F (Vst3Host, ExportsTheModuleEntryPoints)
{
    // Each name is checked on its own, so a missing entry point is reported by name.
    for (const char* name : { "GetPluginFactory", "InitDll", "ExitDll" })
        EXPECT_NE (module->symbol (name), nullptr) << name;
}

TEST_F (Vst3Host, FactoryDescribesAnInstrument)
{
    PFactoryInfo info {};
    // The factory must describe itself before the vendor is compared with the one in the class
    // info below.
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Orvantix");

    EXPECT_STREQ (componentClass.name, "VELMOR");
    // The host may create several instances of the class, which the state test does.
    EXPECT_EQ (componentClass.cardinality, PClassInfo::kManyInstances);
    // The class identifier carries the manufacturer code and the plug-in code.
    EXPECT_EQ (std::memcmp (componentClass.cid + 8, "OrvxVlmr", 8), 0);

    // The extended class info is only available through IPluginFactory2; the reference this query
    // hands out is released once the loop is done.
    void* object = nullptr;
    ASSERT_EQ (factory->queryInterface (IPluginFactory2_iid, &object), kResultOk);
    auto* factory2 = static_cast<IPluginFactory2*> (object);
    // Set only when a class matched, so the test fails if the loop's expectations never ran.
    bool described = false;
    for (int32 i = 0; i < factory2->countClasses(); ++i)
    {
        PClassInfo2 info2 {};
        // Classes other than the audio effect, such as a controller class, are skipped.
        if (factory2->getClassInfo2 (i, &info2) != kResultOk || std::strcmp (info2.category, kVstAudioEffectClass) != 0)
            continue;
        described = true;
        EXPECT_STREQ (info2.name, "VELMOR");
        EXPECT_STREQ (info2.subCategories, "Instrument|Synth");
        EXPECT_STREQ (info2.vendor, "Orvantix");
        EXPECT_STREQ (info2.version, "1.0.0");
        // Only the first five characters are compared, so any SDK version string with that prefix
        // passes.
        EXPECT_EQ (std::strncmp (info2.sdkVersion, "VST 3", 5), 0) << info2.sdkVersion;
    }
    factory2->release();
    EXPECT_TRUE (described);
}

TEST_F (Vst3Host, HasNinetyParametersAndOneStereoOutput)
{
    // The instance is built from the factory and the class identifier; isComplete must hold before
    // its controller, component or processor is used.
    Vst3Instance plugin (factory, componentClass.cid);
    ASSERT_TRUE (plugin.isComplete());

    // Besides the synth's own automatable parameters the wrapper lists its bypass switch and, hidden from
    // automation, the stand-ins through which hosts deliver MIDI controllers.
    EXPECT_EQ (static_cast<int> (plugin.synthParameters().size()), kParameterCount);
    // Counts parameters flagged as bypass; at most one may exist.
    int bypass = 0;
    // Every parameter needs a non-empty title. Apart from bypass, any parameter that cannot be
    // automated must be one of the MIDI controller parameters.
    for (int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        ASSERT_EQ (plugin.controller->getParameterInfo (i, info), kResultOk);
        const auto title = toText (info.title);
        EXPECT_FALSE (title.empty()) << "parameter " << i;
        if ((info.flags & Vst::ParameterInfo::kIsBypass) != 0)
        {
            ++bypass;
        }
        else if ((info.flags & Vst::ParameterInfo::kCanAutomate) == 0)
        {
            // rfind with start position 0 only matches at the start, so this is a starts-with
            // test.
            EXPECT_EQ (title.rfind ("MIDI CC ", 0), 0u) << "parameter " << i << " (" << title << ")";
        }
    }
    // Zero or one bypass is accepted.
    EXPECT_LE (bypass, 1);

    auto* component = plugin.component;
    // An instrument's bus layout: no audio input, one audio output, one event input for notes and
    // no event output.
    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kInput), 0);
    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kInput), 1);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kOutput), 0);

    // The single output bus must be the main bus, stereo and named as shown.
    Vst::BusInfo bus {};
    ASSERT_EQ (component->getBusInfo (Vst::kAudio, Vst::kOutput, 0, bus), kResultOk);
    EXPECT_EQ (toText (bus.name), "Output");
    EXPECT_EQ (bus.channelCount, 2);
    EXPECT_EQ (bus.busType, Vst::kMain);

    // Before any arrangement is set, the output must report stereo.
    Vst::SpeakerArrangement arrangement = 0;
    ASSERT_EQ (plugin.processor->getBusArrangement (Vst::kOutput, 0, arrangement), kResultOk);
    EXPECT_EQ (arrangement, Vst::SpeakerArr::kStereo);

    // Stereo or mono on the output; nothing else.
    Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono, stereo = Vst::SpeakerArr::kStereo,
                            surround = Vst::SpeakerArr::k51;
    // No input arrangements and one output arrangement. Mono is accepted and 5.1 refused, then
    // stereo is set again so the later checks see the default layout.
    EXPECT_EQ (plugin.processor->setBusArrangements (nullptr, 0, &mono, 1), kResultTrue);
    EXPECT_NE (plugin.processor->setBusArrangements (nullptr, 0, &surround, 1), kResultTrue);
    EXPECT_EQ (plugin.processor->setBusArrangements (nullptr, 0, &stereo, 1), kResultTrue);

    // The tail is queried after start and must equal four seconds at the instance's sample rate.
    plugin.start();
    EXPECT_EQ (plugin.processor->getTailSamples(), static_cast<uint32> (4 * Vst3Instance::sampleRate));
}

TEST_F (Vst3Host, PlaysANoteInStereo)
{
    // The instance must be started before it renders.
    Vst3Instance plugin (factory, componentClass.cid);
    ASSERT_TRUE (plugin.isComplete());
    plugin.start();

    // Twenty blocks rendered before the note serve as the silent reference.
    const auto before = plugin.render (20);
    plugin.noteOn (60, 0.8f);
    const auto notes = plugin.render (40);
    // The note is released and a few more blocks are rendered; only the blocks before and during
    // the note are checked.
    plugin.noteOff (60);
    plugin.render (4);

    expectStereoNote (before, notes, Vst3Instance::blockSize);
}

TEST_F (Vst3Host, RestoresItsStateIntoASecondInstance)
{
    // Two instances of the same class: the first saves its state and the second restores it.
    Vst3Instance first (factory, componentClass.cid);
    Vst3Instance second (factory, componentClass.cid);
    ASSERT_TRUE (first.isComplete());
    ASSERT_TRUE (second.isComplete());

    const auto parameters = first.synthParameters();
    ASSERT_EQ (static_cast<int> (parameters.size()), kParameterCount);
    // The seeded values are the same on every run, so a failure can be reproduced.
    const auto scattered = scatteredValues (kParameterCount, 2024u);
    for (size_t i = 0; i < parameters.size(); ++i)
        first.controller->setParamNormalized (parameters[i].id, scattered[i]);
    // The values compared later are read back from the instance after this call, not taken from
    // the scattered inputs, so any rounding the plug-in does to stepped parameters is already
    // included.
    first.learnComponentState();
    const auto given = first.values (parameters);

    const auto state = first.saveState();
    // The state must hold more than its four-byte magic number.
    ASSERT_GT (state.size(), 8u);
    EXPECT_EQ (std::memcmp (state.data(), "VC2!", 4), 0) << "the state starts with its magic number";

    const auto fresh = second.values (parameters);
    // Counts the parameters whose fresh value already equals the saved one; at least 75 of the 90
    // must differ.
    int differing = 0;
    for (size_t i = 0; i < parameters.size(); ++i)
        differing += fresh[i] != given[i] ? 1 : 0;
    EXPECT_GE (differing, 75) << "the saved sound must differ from a fresh instance's for the check to mean anything";

    // Restoring must succeed before the values are compared one by one.
    ASSERT_TRUE (second.restoreState (state));
    const auto restored = second.values (parameters);
    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_TRUE (sameSetting (given[i], restored[i], parameters[i].stepCount == 1))
            << "parameter " << i << " (" << toText (parameters[i].title) << ") given " << given[i] << ", restored "
            << restored[i];
}
} // namespace
} // namespace hosttest
