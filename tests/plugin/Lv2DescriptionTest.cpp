// The built LV2 bundle's description, read with a Turtle reader: menu values of the stepped parameters in
// their own units, the maintainer's mailbox and licence, and absolute URIs.
#include "HostedPlugins.h"
#include "ParamTable.h"
#include "TurtleGraph.h"

#include <gtest/gtest.h>
#include <serd/serd.h>

#include <algorithm>

namespace hosting
{
namespace
{
// The plug-in's subject; each port's subject is this followed by ":" and the parameter id.
const std::string kPlugin = "https://orvantix.example/plugins/velmor";

class Lv2Description : public testing::Test
{
protected:
    // The three files are read once into one graph that every test of the suite shares; it is
    // dropped when the suite ends.
    static void SetUpTestSuite()
    {
        graph = std::make_unique<TurtleGraph>();
        for (const char* name : { "manifest.ttl", "dsp.ttl", "ui.ttl" })
            graph->read (lv2Bundle().getChildFile (name).getFullPathName().toStdString());
    }
    static void TearDownTestSuite() { graph.reset(); }

    // std::stod throws on text that does not start with a number.
    static double number (const TurtleTerm& t) { return std::stod (t.text); }

    static std::unique_ptr<TurtleGraph> graph;
};

// The definition of the shared static graph.
std::unique_ptr<TurtleGraph> Lv2Description::graph;

TEST_F (Lv2Description, EveryFileParsesAndEveryUriIsAbsolute)
{
    // googletest streams the message only when the expectation fails, so front () is reached only
    // when there is an error.
    EXPECT_TRUE (graph->errors.empty()) << graph->errors.front();
    ASSERT_FALSE (graph->statements.empty());
    // Every prefix must be an absolute URI with a scheme.
    for (const auto& prefix : graph->prefixUris)
        EXPECT_TRUE (serd_uri_string_has_scheme (reinterpret_cast<const uint8_t*> (prefix.c_str())))
            << "prefix <" << prefix << ">";

    // Only the bundle's own files are named relative to the bundle, as LV2 has it: its binary and the
    // files that describe the plug-in further.
    const std::string bundleRelative[] = { ns::lv2 + "binary", ns::ui + "binary", ns::rdfs + "seeAlso" };
    // Every term of every statement is checked, whatever its position.
    for (const auto& s : graph->statements)
        for (const auto* t : { &s.subject, &s.predicate, &s.object })
        {
            if (t->kind != TurtleTerm::Kind::uri || ! t->relative)
                continue;
            // Comparing addresses tells whether this term is the object; a relative subject or
            // predicate is never allowed.
            const bool allowed = t == &s.object
                && std::find (std::begin (bundleRelative), std::end (bundleRelative), s.predicate.text)
                    != std::end (bundleRelative);
            // The written form must also name a file that exists in the bundle.
            EXPECT_TRUE (allowed && ! t->written.empty() && lv2Bundle().getChildFile (t->written).existsAsFile())
                << s.file << ": <" << t->written << "> (" << s.subject.written << " " << s.predicate.written << ")";
        }
}

TEST_F (Lv2Description, MenuEntriesCarryTheValuesTheyStandFor)
{
    int withEntries = 0;
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& row = kParams[i];
        const auto subject = kPlugin + ":" + row.id;
        // Each parameter needs exactly one minimum and one maximum.
        const auto minimum = graph->objects (subject, ns::lv2 + "minimum");
        const auto maximum = graph->objects (subject, ns::lv2 + "maximum");
        ASSERT_EQ (minimum.size(), 1u) << row.id;
        ASSERT_EQ (maximum.size(), 1u) << row.id;
        const double lo = number (minimum[0]), hi = number (maximum[0]);

        // Choices and switches are menus; a menu has one entry per step, the k-th standing for the k-th step.
        const auto points = graph->objects (subject, ns::lv2 + "scalePoint");
        const bool menu = row.kind == ParamKind::Choice || row.kind == ParamKind::Bool;
        // Scale points must be present exactly when the parameter is a choice or a switch.
        EXPECT_EQ (! points.empty(), menu) << row.id;
        if (points.empty())
            continue;
        // For other kinds the steps are the integers of the range, e.g. a range of 0 to 3 gives 4.
        const int steps = row.kind == ParamKind::Choice ? choiceCount (i)
            : row.kind == ParamKind::Bool               ? 2
                                                        : (int) (hi - lo) + 1;
        ASSERT_EQ ((int) points.size(), steps) << row.id;
        for (int k = 0; k < steps; ++k)
        {
            // Each point is itself a subject, and the points are taken in the order the graph
            // returns them, so entry k must carry the value lo + k: 0 and 1 for a switch.
            const auto values = graph->objects (points[(size_t) k].text, ns::rdf + "value");
            const auto labels = graph->objects (points[(size_t) k].text, ns::rdfs + "label");
            ASSERT_EQ (values.size(), 1u) << row.id << " entry " << k;
            ASSERT_EQ (labels.size(), 1u) << row.id << " entry " << k;
            const double value = number (values[0]);
            EXPECT_GE (value, lo) << row.id << " entry " << k;
            EXPECT_LE (value, hi) << row.id << " entry " << k;
            EXPECT_EQ (value, lo + k) << row.id << " entry " << k << " \"" << labels[0].text << "\"";
            if (row.kind == ParamKind::Choice)
                EXPECT_EQ (labels[0].text, choiceText (i, k)) << row.id << " entry " << k;
        }
        // Only menus of more than two steps count, so switches add nothing.
        withEntries += steps > 2 ? 1 : 0;
    }
    EXPECT_EQ (withEntries, 15); // the choices of more than two entries
}

TEST_F (Lv2Description, NamesTheVendorsMailboxAndLicence)
{
    // Exactly one maintainer, whose node must have exactly one mailbox.
    const auto maintainers = graph->objects (kPlugin, ns::doap + "maintainer");
    ASSERT_EQ (maintainers.size(), 1u);
    const auto mailboxes = graph->objects (maintainers[0].text, ns::foaf + "mbox");
    ASSERT_EQ (mailboxes.size(), 1u);
    EXPECT_EQ (mailboxes[0].text, "mailto:support@orvantix.example");

    const auto licences = graph->objects (kPlugin, ns::doap + "license");
    ASSERT_EQ (licences.size(), 1u);
    // The licence must be a URI term, not a literal.
    EXPECT_EQ (licences[0].kind, TurtleTerm::Kind::uri);
    EXPECT_EQ (licences[0].text, "https://orvantix.example/licence");
}
} // namespace
} // namespace hosting
