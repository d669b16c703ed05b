// The built LV2 plug-in in our own lilv host: it tells the host every parameter's value on its notify port
// after the instance is made, after a state restore and a preset load, and when asked with patch:Get, never
// taking back a value the host set, and without allocating while it runs.
#include "../AllocationCounter.h"
#include "Lv2Host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

namespace lv2host
{
namespace
{
const std::string kPlugin = "https://orvantix.example/plugins/velmor";
constexpr size_t kParameters = 90;

std::string property (const std::string& id)
{
    return kPlugin + ":" + id;
}

// The values of a sound as the processor holds them, by property: `velmor show ARGUMENTS` (INDEX ID NAME VALUE
// TEXT, the value in the parameter's own units with the digits to read back the same float).
std::map<std::string, float> show (const std::string& arguments)
{
    std::map<std::string, float> values;
    const auto command = std::string ("'") + VELMOR_TOOL_PATH + "' show " + arguments;
    FILE* out = popen (command.c_str(), "r");
    if (out == nullptr)
        return values;
    char line[512];
    while (std::fgets (line, sizeof line, out) != nullptr)
    {
        char id[128];
        float value = 0;
        if (std::sscanf (line, "%*d\t%127[^\t]\t%*[^\t]\t%f", id, &value) == 2)
            values[property (id)] = value;
    }
    pclose (out);
    return values;
}

// The value each reported property was last reported with.
std::map<std::string, float> latest (const std::vector<Report>& reports)
{
    std::map<std::string, float> values;
    for (const auto& r : reports)
        values[r.property] = r.value;
    return values;
}

std::set<std::string> propertiesOf (const std::vector<Report>& reports)
{
    std::set<std::string> properties;
    for (const auto& r : reports)
        properties.insert (r.property);
    return properties;
}

class Lv2ValueReports : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // No user's settings reach the plug-in or the tool.
        library = std::filesystem::temp_directory_path() / ("velmor-lv2-library-" + std::to_string (getpid()));
        std::filesystem::create_directories (library);
        setenv ("VELMOR_LIBRARY_DIR", library.c_str(), 1);
        world = std::make_unique<World> (kPlugin);
        startSound = show ("");
    }

    static void TearDownTestSuite()
    {
        world.reset();
        std::error_code ignored;
        std::filesystem::remove_all (library, ignored);
    }

    void SetUp() override
    {
        const char* path = std::getenv ("LV2_PATH");
        ASSERT_NE (world->plugin(), nullptr) << kPlugin << " is not on LV2_PATH (" << (path ? path : "not set") << ")";
        ASSERT_EQ (startSound.size(), kParameters) << "velmor show did not list the start sound";
        ASSERT_EQ (world->writableProperties().size(), kParameters);
    }

    // Every report has the form of the wrapper's own patch:Set (a URID property, a float value), the
    // instance's notify port held a well-formed sequence, and each property is one the plug-in declares.
    static void expectWrapperForm (const Instance& instance, const std::vector<Report>& reports)
    {
        EXPECT_TRUE (instance.notifyWasWellFormed());
        const auto writable = world->writableProperties();
        const std::set<std::string> declared (writable.begin(), writable.end());
        auto& urids = world->urids();
        for (const auto& r : reports)
        {
            EXPECT_EQ (r.propertyType, urids.map (LV2_ATOM__URID)) << r.property;
            EXPECT_EQ (r.valueType, urids.map (LV2_ATOM__Float)) << r.property;
            EXPECT_EQ (declared.count (r.property), 1u) << r.property;
        }
    }

    // All parameters reported, each last with its value in `expected`.
    static void expectFullReport (const std::vector<Report>& reports, const std::map<std::string, float>& expected,
                                  const char* when)
    {
        const auto values = latest (reports);
        EXPECT_EQ (values.size(), kParameters) << when;
        for (const auto& [p, value] : expected)
        {
            const auto found = values.find (p);
            ASSERT_NE (found, values.end()) << when << ": " << p << " not reported";
            EXPECT_FLOAT_EQ (found->second, value) << when << ": " << p;
        }
    }

    // Runs a new instance, or one that reported `sofar` since it was made, a block every 10 ms until the
    // processor's own announcement of every value has come as well (it posts that to its message thread when
    // it is prepared: a second full report, from the wrapper itself), or two seconds have passed.
    static void runUntilSettled (Instance& instance, std::vector<Report> sofar = {})
    {
        auto& all = sofar;
        for (int run = 0; run < 200 && all.size() < 2 * kParameters; ++run)
        {
            const auto reports = instance.run();
            all.insert (all.end(), reports.begin(), reports.end());
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    static std::filesystem::path library;
    static std::unique_ptr<World> world;
    static std::map<std::string, float> startSound;
};

std::filesystem::path Lv2ValueReports::library;
std::unique_ptr<World> Lv2ValueReports::world;
std::map<std::string, float> Lv2ValueReports::startSound;

TEST_F (Lv2ValueReports, TheFirstRunReportsEveryParameterWithTheValueTheInstanceHolds)
{
    // The start sound is not the declared defaults, or a host reading those would look right.
    EXPECT_FLOAT_EQ (startSound.at (property ("poly")), 16.0f);

    Instance instance (*world);
    ASSERT_TRUE (instance.isLoaded());
    const auto first = instance.run();
    expectWrapperForm (instance, first);
    expectFullReport (first, startSound, "first run");

    // Then nothing more unless something changes or the host asks.
    runUntilSettled (instance, first);
    for (int run = 0; run < 10; ++run)
    {
        const auto quiet = instance.run();
        EXPECT_TRUE (instance.notifyWasWellFormed());
        ASSERT_TRUE (quiet.empty()) << quiet.size() << " reports, the first of " << quiet.front().property;
    }
}

TEST_F (Lv2ValueReports, AValueTheHostSetsIsNeverTakenBack)
{
    const std::map<std::string, float> set = { { property ("poly"), 8.0f }, { property ("master"), 0.25f } };
    const struct
    {
        const char* when;
        bool beforeTheFirstRun;
    } cases[] = { { "set in the first run", true }, { "set in a later run, with a patch:Get", false } };
    for (const auto& c : cases)
    {
        Instance instance (*world);
        ASSERT_TRUE (instance.isLoaded());
        if (! c.beforeTheFirstRun)
            instance.run();
        for (const auto& [p, value] : set)
            instance.set (p, value);
        if (! c.beforeTheFirstRun)
            instance.get (std::nullopt);
        auto expected = startSound;
        for (const auto& [p, value] : set)
            expected[p] = value;

        const auto reports = instance.run();
        expectWrapperForm (instance, reports);
        expectFullReport (reports, expected, c.when);
        for (const auto& r : reports) // not once reported otherwise, not even before the host's value
        {
            if (set.count (r.property) != 0)
                EXPECT_FLOAT_EQ (r.value, set.at (r.property)) << c.when << ": " << r.property;
        }

        instance.get (std::nullopt);
        expectFullReport (instance.run(), expected, c.when);
    }
}

TEST_F (Lv2ValueReports, APatchGetIsAnsweredWithThePropertyItNamesOrWithAll)
{
    std::set<std::string> all;
    for (const auto& [p, value] : startSound)
        all.insert (p);
    const struct
    {
        const char* what;
        std::optional<std::string> asked;
        std::set<std::string> answered;
    } cases[] = {
        { "one property", property ("poly"), { property ("poly") } },
        { "no property", std::nullopt, all },
        { "a property the plug-in does not have", property ("no_such_parameter"), {} },
    };

    Instance instance (*world);
    ASSERT_TRUE (instance.isLoaded());
    runUntilSettled (instance);
    for (const auto& c : cases)
    {
        instance.get (c.asked);
        const auto reports = instance.run();
        expectWrapperForm (instance, reports);
        EXPECT_EQ (propertiesOf (reports), c.answered) << c.what;
        for (const auto& [p, value] : latest (reports))
            EXPECT_FLOAT_EQ (value, startSound.at (p)) << c.what << ": " << p;
    }
}

TEST_F (Lv2ValueReports, AStateRestoreIsFollowedByAFullReportOfTheRestoredValues)
{
    // A state saved from an instance on which the host changed a few values of the start sound.
    Instance source (*world);
    ASSERT_TRUE (source.isLoaded());
    source.run();
    const std::map<std::string, float> edits = { { property ("poly"), 6.0f },
                                                 { property ("master"), 0.3f },
                                                 { property ("d1_wave"), 0.0f } };
    for (const auto& [p, value] : edits)
        source.set (p, value);
    source.run();
    LilvState* state = source.save();
    ASSERT_NE (state, nullptr);
    auto expected = startSound;
    for (const auto& [p, value] : edits)
        expected[p] = value;
    ASSERT_NE (expected, startSound);

    Instance restored (*world);
    ASSERT_TRUE (restored.isLoaded());
    runUntilSettled (restored);
    ASSERT_TRUE (restored.run().empty());
    restored.restore (state);
    const auto reports = restored.run();
    expectWrapperForm (restored, reports);
    expectFullReport (reports, expected, "after a state restore");
    lilv_state_free (state);
}

TEST_F (Lv2ValueReports, APresetLoadIsFollowedByAFullReportOfThePresetsValues)
{
    // The bundle's presets are labelled "BANK: NAME"; the tool shows a preset named BANK/NAME. One unlike the
    // start sound shows the new values.
    std::string uri, label;
    std::map<std::string, float> expected;
    for (const auto& [presetUri, presetLabel] : world->presets())
    {
        const auto colon = presetLabel.find (": ");
        ASSERT_NE (colon, std::string::npos) << presetUri << " \"" << presetLabel << "\"";
        expected = show ("--preset '" + presetLabel.substr (0, colon) + "/" + presetLabel.substr (colon + 2) + "'");
        ASSERT_EQ (expected.size(), kParameters) << "velmor show does not know \"" << presetLabel << "\"";
        uri = presetUri;
        label = presetLabel;
        if (expected != startSound)
            break;
    }
    ASSERT_FALSE (uri.empty()) << "the bundle has no presets";
    ASSERT_NE (expected, startSound) << "every preset of the bundle is the start sound";

    Instance instance (*world);
    ASSERT_TRUE (instance.isLoaded());
    instance.run();
    LilvNode* node = lilv_new_uri (world->world(), uri.c_str());
    LilvState* preset = lilv_state_new_from_world (world->world(), world->urids().mapFeature(), node);
    lilv_node_free (node);
    ASSERT_NE (preset, nullptr) << uri;
    instance.restore (preset);
    lilv_state_free (preset);
    const auto reports = instance.run();
    expectWrapperForm (instance, reports);
    expectFullReport (reports, expected, label.c_str());
}

TEST_F (Lv2ValueReports, ReportsThatDoNotFitTheNotifyPortFollowInTheNextRuns)
{
    Instance instance (*world);
    ASSERT_TRUE (instance.isLoaded());
    runUntilSettled (instance);

    // Room for a few reports a run (each takes 72 bytes after the sequence's 16-byte header): less than the
    // plug-in declares it needs, which the wrapper's own reports would not fit, so they are over first.
    instance.giveNotifyRoom (16 + 7 * 72 + 40);
    instance.get (std::nullopt);
    std::vector<Report> all;
    for (int run = 0; run < 20 && all.size() < kParameters; ++run)
    {
        const auto reports = instance.run();
        expectWrapperForm (instance, reports);
        EXPECT_EQ (reports.size(), std::min<size_t> (7, kParameters - all.size())) << "run " << run;
        all.insert (all.end(), reports.begin(), reports.end());
    }
    EXPECT_EQ (all.size(), kParameters);
    expectFullReport (all, startSound, "over the runs");
    EXPECT_TRUE (instance.run().empty());
}

#ifndef VELMOR_NO_ALLOCATION_COUNTING
TEST_F (Lv2ValueReports, RunsWithoutAllocatingWhileItReports)
{
    // The counter sees the plug-in's own allocations: making an instance allocates.
    allocationCounter::start();
    auto instance = std::make_unique<Instance> (*world);
    ASSERT_GT (allocationCounter::stop(), 0);
    ASSERT_TRUE (instance->isLoaded());
    // What the processor posts to its message thread as it is made is done before counting.
    runUntilSettled (*instance);

    const struct
    {
        const char* what;
        std::function<void()> queue;
    } cases[] = {
        { "a patch:Get of all", [&] { instance->get (std::nullopt); } },
        { "a patch:Set and a patch:Get of it",
          [&]
          {
              instance->set (property ("poly"), 4.0f);
              instance->get (property ("poly"));
          } },
    };
    for (const auto& c : cases)
    {
        c.queue();
        allocationCounter::start();
        instance->process();
        EXPECT_EQ (allocationCounter::stop(), 0) << c.what;
        EXPECT_FALSE (instance->reports().empty()) << c.what;
    }
}
#endif
} // namespace
} // namespace lv2host
