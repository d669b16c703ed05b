// The VST3 plug-in (VELMOR.vst3) loaded by our own host, natively or under wine: entry points, factory and class identity,
// parameters and buses, sound, state.
#include "HostSupport.h"
#include "Vst3Host.h"

#include <gtest/gtest.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace hosttest
{
namespace
{
constexpr int kParameterCount = 90;
constexpr int kProgramCount = 720; // the factory presets

// The module inside the bundle where a host looks for it, and the names of the module's entry and exit
// functions on this system.
#ifdef _WIN32
std::string moduleInBundle (const std::string& bundle)
{
    return bundle + "/Contents/x86_64-win/VELMOR.vst3";
}
constexpr const char* kEntryName = "InitDll";
constexpr const char* kExitName = "ExitDll";
bool enterModule (void* entry)
{
    return reinterpret_cast<ModuleInitProc> (entry)();
}
#else
std::string moduleInBundle (const std::string& bundle)
{
    return bundle + "/Contents/x86_64-linux/VELMOR.so";
}
constexpr const char* kEntryName = "ModuleEntry";
constexpr const char* kExitName = "ModuleExit";
bool enterModule (void* entry)
{
    return reinterpret_cast<bool (*) (void*)> (entry) (nullptr);
}
#endif

class Vst3Host : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        library = std::make_unique<FreshLibraryFolder>();
        module = std::make_unique<Module> (moduleInBundle (pluginPath()));
        auto* entry = module->symbol (kEntryName);
        auto getFactory = reinterpret_cast<GetFactoryProc> (module->symbol ("GetPluginFactory"));
        initialised = entry != nullptr && enterModule (entry);
        factory = getFactory != nullptr ? getFactory() : nullptr;
    }

    static void TearDownTestSuite()
    {
        if (factory != nullptr)
            factory->release();
        factory = nullptr;
        if (auto exit = reinterpret_cast<ModuleInitProc> (module->symbol (kExitName)); exit != nullptr && initialised)
            exit();
        module.reset();
        library.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE (module->isLoaded()) << "cannot load " << moduleInBundle (pluginPath());
        ASSERT_TRUE (initialised) << kEntryName << " failed or is missing";
        ASSERT_NE (factory, nullptr) << "GetPluginFactory failed or is missing";
        ASSERT_TRUE (findComponentClass (componentClass)) << "no audio module class";
    }

    static bool findComponentClass (PClassInfo& found)
    {
        for (int32 i = 0; i < factory->countClasses(); ++i)
            if (factory->getClassInfo (i, &found) == kResultOk
                && std::strcmp (found.category, kVstAudioEffectClass) == 0)
                return true;
        return false;
    }

    static std::unique_ptr<FreshLibraryFolder> library;
    static std::unique_ptr<Module> module;
    static bool initialised;
    static IPluginFactory* factory;
    PClassInfo componentClass {};
};

std::unique_ptr<FreshLibraryFolder> Vst3Host::library;
std::unique_ptr<Module> Vst3Host::module;
bool Vst3Host::initialised = false;
IPluginFactory* Vst3Host::factory = nullptr;

TEST_F (Vst3Host, ExportsTheModuleEntryPoints)
{
    for (const char* name : { "GetPluginFactory", kEntryName, kExitName })
        EXPECT_NE (module->symbol (name), nullptr) << name;
}

TEST_F (Vst3Host, FactoryDescribesAnInstrument)
{
    PFactoryInfo info {};
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Orvantix");

    EXPECT_STREQ (componentClass.name, "VELMOR");
    EXPECT_EQ (componentClass.cardinality, PClassInfo::kManyInstances);
    // The class identifier carries the manufacturer code and the plug-in code.
    EXPECT_EQ (std::memcmp (componentClass.cid + 8, "OrvxVlmr", 8), 0);

    void* object = nullptr;
    ASSERT_EQ (factory->queryInterface (IPluginFactory2_iid, &object), kResultOk);
    auto* factory2 = static_cast<IPluginFactory2*> (object);
    bool described = false;
    for (int32 i = 0; i < factory2->countClasses(); ++i)
    {
        PClassInfo2 info2 {};
        if (factory2->getClassInfo2 (i, &info2) != kResultOk || std::strcmp (info2.category, kVstAudioEffectClass) != 0)
            continue;
        described = true;
        EXPECT_STREQ (info2.name, "VELMOR");
        EXPECT_STREQ (info2.subCategories, "Instrument|Synth");
        EXPECT_STREQ (info2.vendor, "Orvantix");
        EXPECT_STREQ (info2.version, "1.0.0");
        EXPECT_EQ (std::strncmp (info2.sdkVersion, "VST 3", 5), 0) << info2.sdkVersion;
    }
    factory2->release();
    EXPECT_TRUE (described);
}

TEST_F (Vst3Host, HasNinetyParametersAndOneStereoOutput)
{
    Vst3Instance plugin (factory, componentClass.cid);
    ASSERT_TRUE (plugin.isComplete());

    // Besides the synth's own automatable parameters the wrapper lists its bypass switch, the program change
    // that chooses a factory preset and, hidden from automation, the stand-ins through which hosts deliver MIDI
    // controllers.
    EXPECT_EQ (static_cast<int> (plugin.synthParameters().size()), kParameterCount);
    int bypass = 0, programChange = 0;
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
        else if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
        {
            ++programChange;
            EXPECT_EQ (info.stepCount, kProgramCount - 1);
        }
        else if ((info.flags & Vst::ParameterInfo::kCanAutomate) == 0)
        {
            EXPECT_EQ (title.rfind ("MIDI CC ", 0), 0u) << "parameter " << i << " (" << title << ")";
        }
    }
    EXPECT_LE (bypass, 1);
    EXPECT_EQ (programChange, 1);

    auto* component = plugin.component;
    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kInput), 0);
    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kInput), 1);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kOutput), 0);

    Vst::BusInfo bus {};
    ASSERT_EQ (component->getBusInfo (Vst::kAudio, Vst::kOutput, 0, bus), kResultOk);
    EXPECT_EQ (toText (bus.name), "Output");
    EXPECT_EQ (bus.channelCount, 2);
    EXPECT_EQ (bus.busType, Vst::kMain);

    Vst::SpeakerArrangement arrangement = 0;
    ASSERT_EQ (plugin.processor->getBusArrangement (Vst::kOutput, 0, arrangement), kResultOk);
    EXPECT_EQ (arrangement, Vst::SpeakerArr::kStereo);

    // Stereo or mono on the output; nothing else.
    Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono, stereo = Vst::SpeakerArr::kStereo,
                            surround = Vst::SpeakerArr::k51;
    EXPECT_EQ (plugin.processor->setBusArrangements (nullptr, 0, &mono, 1), kResultTrue);
    EXPECT_NE (plugin.processor->setBusArrangements (nullptr, 0, &surround, 1), kResultTrue);
    EXPECT_EQ (plugin.processor->setBusArrangements (nullptr, 0, &stereo, 1), kResultTrue);

    plugin.start();
    EXPECT_EQ (plugin.processor->getTailSamples(), static_cast<uint32> (4 * Vst3Instance::sampleRate));
}

TEST_F (Vst3Host, OffersItsPanelAsAnEditorView)
{
    Vst3Instance plugin (factory, componentClass.cid);
    ASSERT_TRUE (plugin.isComplete());

    IPlugView* view = plugin.controller->createView (Vst::ViewType::kEditor);
    ASSERT_NE (view, nullptr);
#ifdef _WIN32
    EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultTrue);
#else
    EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
#endif
    ViewRect size;
    ASSERT_EQ (view->getSize (&size), kResultOk);
    EXPECT_GT (size.getWidth(), 0);
    EXPECT_GT (size.getHeight(), 0);
    view->release();
}

TEST_F (Vst3Host, PlaysANoteInStereo)
{
    Vst3Instance plugin (factory, componentClass.cid);
    ASSERT_TRUE (plugin.isComplete());
    plugin.start();

    const auto before = plugin.render (20);
    plugin.noteOn (60, 0.8f);
    const auto notes = plugin.render (40);
    plugin.noteOff (60);
    plugin.render (4);

    expectStereoNote (before, notes, Vst3Instance::blockSize);
}

// The golden renders' chord of the default sound played through the plug-in as a host plays it: every
// parameter at the default the controller reports, 48 kHz, blocks of 256 samples, the notes at their sample
// offsets, no transport running, the user's settings at their defaults (a fresh library folder). The engine
// draws its randomness from fixed seeds, so the render is the same bits wherever the plug-in runs: the digest
// is the Linux plug-in's, which the Windows plug-in under wine must render too.
TEST_F (Vst3Host, RendersTheDefaultChordBitForBit)
{
    Vst3Instance plugin (factory, componentClass.cid);
    ASSERT_TRUE (plugin.isComplete());
    const auto parameters = plugin.synthParameters();
    ASSERT_EQ (static_cast<int> (parameters.size()), kParameterCount);
    for (const auto& parameter : parameters)
        plugin.controller->setParamNormalized (parameter.id, parameter.defaultNormalizedValue);
    plugin.start();

    // Two notes at once, a third 96 samples in, all released at sample 3200 (block 12, 128 samples in).
    plugin.noteOn (48, 1.0f);
    plugin.noteOn (55, 0.6f);
    plugin.noteOn (64, 0.3f, 96);
    auto render = plugin.render (12);
    for (int pitch : { 48, 55, 64 })
        plugin.noteOff (pitch, 128);
    const auto release = plugin.render (7);
    render.insert (render.end(), release.begin(), release.end());

    const Level level = measure (render);
    ASSERT_TRUE (level.finite);
    ASSERT_GT (level.peak, 0.01f) << "the chord is silent";
    const std::uint64_t digest = renderDigest (render, Vst3Instance::blockSize);
    char shown[32];
    std::snprintf (shown, sizeof shown, "0x%016" PRIx64 "ull", digest);
    EXPECT_EQ (digest, 0x7a856eff46ca1c1bull) << "rendered " << shown;
}

TEST_F (Vst3Host, RestoresItsStateIntoASecondInstance)
{
    Vst3Instance first (factory, componentClass.cid);
    Vst3Instance second (factory, componentClass.cid);
    ASSERT_TRUE (first.isComplete());
    ASSERT_TRUE (second.isComplete());

    const auto parameters = first.synthParameters();
    ASSERT_EQ (static_cast<int> (parameters.size()), kParameterCount);
    const auto scattered = scatteredValues (kParameterCount, 2024u);
    for (size_t i = 0; i < parameters.size(); ++i)
        first.controller->setParamNormalized (parameters[i].id, scattered[i]);
    first.learnComponentState();
    const auto given = first.values (parameters);

    const auto state = first.saveState();
    ASSERT_GT (state.size(), 8u);
    EXPECT_EQ (std::memcmp (state.data(), "VC2!", 4), 0) << "the state starts with its magic number";

    const auto fresh = second.values (parameters);
    int differing = 0;
    for (size_t i = 0; i < parameters.size(); ++i)
        differing += fresh[i] != given[i] ? 1 : 0;
    EXPECT_GE (differing, 75) << "the saved sound must differ from a fresh instance's for the check to mean anything";

    ASSERT_TRUE (second.restoreState (state));
    const auto restored = second.values (parameters);
    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_TRUE (sameSetting (given[i], restored[i], parameters[i].stepCount == 1))
            << "parameter " << i << " (" << toText (parameters[i].title) << ") given " << given[i] << ", restored "
            << restored[i];
}

// Damaged copies of a saved state: every byte of the end region, where the wrapper keeps its private data
// and that data's size behind the synth's own blob (magic, length, text, zero byte), flipped one at a time;
// the state cut at many lengths; and the private data's size replaced by huge values.
std::vector<std::vector<char>> damagedCopies (const std::vector<char>& state)
{
    std::vector<std::vector<char>> copies;
    uint32_t textLength = 0;
    std::memcpy (&textLength, state.data() + 4, sizeof textLength);
    const size_t endRegion = state.size() - std::min<size_t> (state.size(), 8 + textLength + 1);
    for (size_t i = state.size() - endRegion; i < state.size(); ++i)
    {
        auto copy = state;
        copy[i] = static_cast<char> (copy[i] ^ 0xff);
        copies.push_back (copy);
    }
    for (size_t length : { size_t (1), size_t (8), size_t (9), size_t (155), state.size() / 2, state.size() - endRegion,
                           state.size() - 24, state.size() - 23, state.size() - 16, state.size() - 1 })
        copies.emplace_back (state.begin(), state.begin() + static_cast<long> (std::min (length, state.size())));

    // The private data's size: 8 little-endian bytes before the 15-character identifier at the very end.
    const size_t sizeAt = state.size() - 15 - 8;
    for (uint64_t size : { uint64_t (state.size()), uint64_t (state.size() - 23), uint64_t (1) << 31,
                           uint64_t (1) << 32, uint64_t (1) << 63, ~uint64_t (0) })
    {
        auto copy = state;
        std::memcpy (copy.data() + sizeAt, &size, sizeof size);
        copies.push_back (copy);
    }
    return copies;
}

TEST_F (Vst3Host, DamagedStatesLeaveTheSoundRestoredOrUnchanged)
{
    Vst3Instance source (factory, componentClass.cid);
    Vst3Instance plugin (factory, componentClass.cid);
    ASSERT_TRUE (source.isComplete());
    ASSERT_TRUE (plugin.isComplete());

    const auto parameters = source.synthParameters();
    const auto scattered = scatteredValues (kParameterCount, 77u);
    for (size_t i = 0; i < parameters.size(); ++i)
        source.controller->setParamNormalized (parameters[i].id, scattered[i]);
    source.learnComponentState();
    const auto state = source.saveState();
    ASSERT_GT (state.size(), 200u);
    ASSERT_EQ (std::memcmp (state.data(), "VC2!", 4), 0);
    ASSERT_EQ (std::memcmp (state.data() + state.size() - 15, "JUCEPrivateData", 15), 0);

    // The sound the damaged states land on, and the one they carry.
    const auto before = plugin.saveState();
    const auto unchanged = plugin.values (parameters);
    ASSERT_TRUE (plugin.restoreState (state));
    const auto restored = plugin.values (parameters);

    plugin.start();
    const auto damaged = damagedCopies (state);
    for (size_t c = 0; c < damaged.size(); ++c)
    {
        ASSERT_TRUE (plugin.restoreState (before));
        plugin.restoreState (damaged[c]);
        const auto now = plugin.values (parameters);
        EXPECT_TRUE (now == unchanged || now == restored) << "damaged copy " << c;

        const auto level = measure (plugin.render (2));
        EXPECT_TRUE (level.finite) << "damaged copy " << c;
    }
}

// The wrapper's program change parameter, the one the controller flags as such.
Vst::ParameterInfo programParameter (Vst3Instance& plugin)
{
    for (int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        if (plugin.controller->getParameterInfo (i, info) == kResultOk
            && (info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
            return info;
    }
    Vst::ParameterInfo none {};
    none.id = Vst::kNoParamId;
    return none;
}

TEST_F (Vst3Host, ListsTheFactoryPresetsAsItsProgramsByBankAndName)
{
    Vst3Instance plugin (factory, componentClass.cid);
    ASSERT_TRUE (plugin.isComplete());
    const auto program = programParameter (plugin);
    ASSERT_NE (program.id, Vst::kNoParamId);

    Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (plugin.controller->queryInterface (Vst::IUnitInfo_iid, reinterpret_cast<void**> (&units)), kResultOk);
    ASSERT_NE (units, nullptr);
    ASSERT_EQ (units->getProgramListCount(), 1);
    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultOk);
    EXPECT_EQ (list.programCount, kProgramCount);
    EXPECT_EQ (list.id, static_cast<Vst::ProgramListID> (program.id));

    const std::pair<int, const char*> names[] = {
        { 0, "Velmor Factory: Dance Bass" },
        { 104, "Velmor Factory: Hit Bass" },
        { 167, "Velmor Factory: Drop" },
        { 168, "JX Tones: SYN-BASS 1" },
        { 460, "JX Tones: BELL 1" },
        { 536, "Juno Tones: 106 A11 Brass Set 1" },
        { 719, "Juno Tones: 60 78 Telephone" },
    };
    for (const auto& [index, name] : names)
    {
        Vst::String128 text {};
        ASSERT_EQ (units->getProgramName (list.id, index, text), kResultOk) << "program " << index;
        EXPECT_EQ (toText (text), name) << "program " << index;
    }
    units->release();

    // The start sound, Dance Bass, is program 0.
    plugin.learnComponentState();
    EXPECT_EQ (plugin.controller->getParamNormalized (program.id), 0.0);
}

TEST_F (Vst3Host, AProgramChosenThroughItsParameterLoadsThatPresetAgainAfterEdits)
{
    Vst3Instance plugin (factory, componentClass.cid);
    ASSERT_TRUE (plugin.isComplete());
    const auto program = programParameter (plugin);
    ASSERT_NE (program.id, Vst::kNoParamId);
    const auto parameters = plugin.synthParameters();
    ASSERT_EQ (static_cast<int> (parameters.size()), kParameterCount);
    const auto& bell = bellOne();
    const double chosen = static_cast<double> (bell.program) / (kProgramCount - 1);

    const auto scatter = [&] (std::uint32_t seed)
    {
        const auto scattered = scatteredValues (kParameterCount, seed);
        for (size_t i = 0; i < parameters.size(); ++i)
            plugin.controller->setParamNormalized (parameters[i].id, scattered[i]);
        plugin.learnComponentState();
        return plugin.values (parameters);
    };
    const auto edited = scatter (99u);

    plugin.controller->setParamNormalized (program.id, chosen);
    plugin.learnComponentState();
    const auto loaded = plugin.values (parameters);
    EXPECT_NE (loaded, edited);
    EXPECT_EQ (plugin.controller->getParamNormalized (program.id), chosen);

    // The state names the preset, unmodified, and holds its values.
    const auto text = stateText (plugin.saveState());
    EXPECT_NE (text.find (std::string ("presetName=\"") + bell.name + "\""), std::string::npos) << text;
    EXPECT_NE (text.find (std::string ("presetBank=\"") + bell.bank + "\""), std::string::npos) << text;
    EXPECT_NE (text.find ("modified=\"0\""), std::string::npos) << text;
    for (const auto& [id, value] : bell.values)
        EXPECT_NEAR (stateValue (text, id), value, 1e-6) << id;

    // Chosen again after edits, by way of another program (the wrapper passes a choice on only when it is not
    // the current program), it brings the preset back.
    ASSERT_NE (scatter (5u), loaded);
    plugin.controller->setParamNormalized (program.id, 0.0);
    plugin.controller->setParamNormalized (program.id, chosen);
    plugin.learnComponentState();
    EXPECT_EQ (plugin.values (parameters), loaded);
}
} // namespace
} // namespace hosttest
