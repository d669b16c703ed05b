// velmor_lv2_mend's text-to-text mending of the bundle's description, on small texts of the framework
// helper's form: the plug-in's (dsp.ttl), the editor's (ui.ttl) and the program presets of the manifest.
#include "PluginDescription.h"
#include "ProgramPresets.h"
#include "UiDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace lv2mend
{
namespace
{
// Two parameters (a menu of three entries and a switch, both with the port properties the helper gives
// them), a continuous one, and the plug-in with a maintainer and a port with port properties of its own.
const std::string kDsp = "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
                         "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                         "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                         "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                         "@prefix plug:  <https://example.org/synth:> .\n"
                         "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                         "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                         "\n"
                         "plug:wave\n"
                         "\ta lv2:Parameter ;\n"
                         "\trdfs:label \"Wave\" ;\n"
                         "\trdfs:range atom:Float ;\n"
                         "\tlv2:default 2 ;\n"
                         "\tlv2:minimum 1 ;\n"
                         "\tlv2:maximum 3\t ;\n"
                         "\tlv2:portProperty lv2:enumeration ;\n"
                         "\tlv2:scalePoint [\n"
                         "\t\trdfs:label \"Saw\" ;\n"
                         "\t\trdf:value 0 ;\n"
                         "\t], [\n"
                         "\t\trdfs:label \"Square\" ;\n"
                         "\t\trdf:value 0.5 ;\n"
                         "\t], [\n"
                         "\t\trdfs:label \"Noise\" ;\n"
                         "\t\trdf:value 1 ;\n"
                         "\t] .\n"
                         "\n"
                         "plug:hold\n"
                         "\ta lv2:Parameter ;\n"
                         "\trdfs:label \"Hold\" ;\n"
                         "\trdfs:range atom:Float ;\n"
                         "\tlv2:default 0 ;\n"
                         "\tlv2:minimum 0 ;\n"
                         "\tlv2:maximum 1\t ;\n"
                         "\tlv2:portProperty lv2:enumeration , lv2:toggled ;\n"
                         "\tlv2:scalePoint [\n"
                         "\t\trdfs:label \"Off\" ;\n"
                         "\t\trdf:value 0 ;\n"
                         "\t], [\n"
                         "\t\trdfs:label \"On\" ;\n"
                         "\t\trdf:value 1 ;\n"
                         "\t] .\n"
                         "\n"
                         "plug:cutoff\n"
                         "\ta lv2:Parameter ;\n"
                         "\trdfs:label \"Cutoff\" ;\n"
                         "\trdfs:range atom:Float ;\n"
                         "\tlv2:default 0.5 ;\n"
                         "\tlv2:minimum 0 ;\n"
                         "\tlv2:maximum 1 .\n"
                         "\n"
                         "<https://example.org/synth>\n"
                         "\ta lv2:InstrumentPlugin ;\n"
                         "\tdoap:name \"Synth\" ;\n"
                         "\tdoap:maintainer [\n"
                         "\t\ta foaf:Person ;\n"
                         "\t\tfoaf:name \"Maker\" ;\n"
                         "\t\tfoaf:mbox <support@example.org> ;\n"
                         "\t] ;\n"
                         "\tdoap:release [\n"
                         "\t\ta doap:Version ;\n"
                         "\t\tdoap:revision \"1.0.0\" ;\n"
                         "\t] ;\n"
                         "\tlv2:port [\n"
                         "\t\ta lv2:OutputPort , lv2:ControlPort ;\n"
                         "\t\tlv2:portProperty lv2:reportsLatency , lv2:integer ;\n"
                         "\t] .\n";

const std::string kLicence = "https://example.org/licence";

// Counts every occurrence of `part`, overlapping ones included, because each search resumes one
// character after the last match: "aa" is found twice in "aaa".
size_t count (const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (auto at = text.find (part); at != std::string::npos; at = text.find (part, at + 1))
        ++n;
    return n;
}

// The subject that starts with the line `subject`, up to its closing " ." line.
std::string subjectText (const std::string& text, const std::string& subject)
{
    // The subject must start a line after a newline, so a subject on the text's very first line is
    // not found; an absent subject gives an empty string, which the tests assert against before
    // looking inside it.
    const auto start = text.find ("\n" + subject + "\n");
    if (start == std::string::npos)
        return {};
    // The first " .\n" after the subject is its end, because the nested blank nodes close with
    // "\t]," or "\t] ." and only the last of these contains " .\n".
    const auto end = text.find (" .\n", start);
    // Skips the leading newline and keeps the closing " .\n": the length is end + 3 − (start + 1);
    // with no end found, the rest of the text is taken.
    return text.substr (start + 1, end == std::string::npos ? std::string::npos : end + 3 - start - 1);
}

// The wave menu's normalised scale values 0, 0.5 and 1 must become the steps of its 1-to-3 range,
// 1, 2 and 3 (0.5 → 1 + 0.5 × 2 = 2), while the 0-to-1 switch keeps 0 and 1.
TEST (Lv2PluginDescriptionMend, MenuEntriesCarryTheValuesOfTheirSteps)
{
    const auto mended = mendDescription (kDsp, kLicence, 0);
    const auto wave = subjectText (mended, "plug:wave");
    EXPECT_NE (wave.find ("\"Saw\" ;\n\t\trdf:value 1 ;"), std::string::npos) << wave;
    EXPECT_NE (wave.find ("\"Square\" ;\n\t\trdf:value 2 ;"), std::string::npos) << wave;
    EXPECT_NE (wave.find ("\"Noise\" ;\n\t\trdf:value 3 ;"), std::string::npos) << wave;
    const auto hold = subjectText (mended, "plug:hold");
    EXPECT_NE (hold.find ("\"Off\" ;\n\t\trdf:value 0 ;"), std::string::npos) << hold;
    EXPECT_NE (hold.find ("\"On\" ;\n\t\trdf:value 1 ;"), std::string::npos) << hold;
}

// The parameters lose every portProperty line, while the plug-in's own port keeps its line
// unchanged.
TEST (Lv2PluginDescriptionMend, ParametersLoseThePortPropertiesAndPortsKeepTheirs)
{
    const auto mended = mendDescription (kDsp, kLicence, 0);
    for (const char* parameter : { "plug:wave", "plug:hold", "plug:cutoff" })
    {
        const auto text = subjectText (mended, parameter);
        ASSERT_FALSE (text.empty()) << parameter;
        EXPECT_EQ (text.find ("portProperty"), std::string::npos) << text;
        // Compares two booleans: scale points must be present exactly when the parameter is not
        // plug:cutoff, so the two menus keep theirs and the continuous parameter gains none.
        EXPECT_NE (text.find ("\tlv2:scalePoint [\n") != std::string::npos, std::string (parameter) == "plug:cutoff")
            << text;
    }
    // Exactly one, so the port's property line is neither dropped nor duplicated while the
    // parameters' lines are removed.
    EXPECT_EQ (count (mended, "\t\tlv2:portProperty lv2:reportsLatency , lv2:integer ;\n"), 1u);
    // Everything else of a parameter stays, line for line.
    EXPECT_NE (mended.find ("\tlv2:maximum 3\t ;\n\tlv2:scalePoint [\n"), std::string::npos);
}

// The plug-in subject must gain doap:Project beside its own type, a mailto: scheme on the
// maintainer's mailbox, and the licence line placed just before the maintainer block.
TEST (Lv2PluginDescriptionMend, ThePluginIsAProjectWithAMailboxAndALicence)
{
    const auto mended = mendDescription (kDsp, kLicence, 0);
    const auto plugin = subjectText (mended, "<https://example.org/synth>");
    EXPECT_NE (plugin.find ("\ta lv2:InstrumentPlugin , doap:Project ;\n"), std::string::npos) << plugin;
    EXPECT_NE (plugin.find ("\t\tfoaf:mbox <mailto:support@example.org> ;\n"), std::string::npos) << plugin;
    EXPECT_NE (plugin.find ("\tdoap:license <https://example.org/licence> ;\n\tdoap:maintainer [\n"), std::string::npos)
        << plugin;
}

// With N programs a plug:Program property is declared whose maximum is N − 1: 1 program gives 0,
// 720 give 719.
TEST (Lv2PluginDescriptionMend, DeclaresTheProgramPropertyOverTheProgramsThereAre)
{
    const struct
    {
        int programs;
        const char* maximum;
    } cases[] = { { 1, "\tlv2:maximum 0 .\n" }, { 720, "\tlv2:maximum 719 .\n" } };
    for (const auto& c : cases)
    {
        const auto mended = mendDescription (kDsp, kLicence, c.programs);
        // The property is named with the plug: prefix the text already declares.
        const auto program = subjectText (mended, "plug:Program");
        ASSERT_FALSE (program.empty()) << c.programs << " programs:\n" << mended;
        EXPECT_NE (program.find ("\ta rdf:Property ;\n"), std::string::npos) << program;
        EXPECT_NE (program.find ("\trdfs:label \"Program\" ;\n"), std::string::npos) << program;
        EXPECT_NE (program.find ("\trdfs:range atom:Int ;\n"), std::string::npos) << program;
        EXPECT_NE (program.find ("\tlv2:minimum 0 ;\n"), std::string::npos) << program;
        EXPECT_NE (program.find (c.maximum), std::string::npos) << program;
    }
    // With zero programs the word "Program" must not appear anywhere, so no property is declared
    // at all.
    EXPECT_EQ (mendDescription (kDsp, kLicence, 0).find ("Program"), std::string::npos);
}

// A second pass over the mended text must return it unchanged, with and without programs; the
// first check makes sure the first pass changed something, so the sameness is not trivial.
TEST (Lv2PluginDescriptionMend, MendingAMendedDescriptionChangesNothing)
{
    for (int programs : { 0, 3 })
    {
        const auto once = mendDescription (kDsp, kLicence, programs);
        EXPECT_NE (once, kDsp);
        EXPECT_EQ (mendDescription (once, kLicence, programs), once) << programs << " programs";
    }
}

// Replaces only the first occurrence; when `from` is absent it records a test failure, so a case
// built on a fixture that no longer has that text fails instead of quietly testing the unchanged
// text.
std::string replaced (std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find (from);
    EXPECT_NE (at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace (at, from.size(), to);
}

// Each case breaks one thing the mending depends on, and each must throw DescriptionError rather
// than return a partly mended text.
TEST (Lv2PluginDescriptionMend, RefusesTextsNotOfTheHelpersForm)
{
    const struct
    {
        const char* what;
        std::string text;
        int programs;
    } cases[] = {
        { "no maintainer", replaced (kDsp, "\tdoap:maintainer [\n", "\tdoap:helper [\n"), 0 },
        { "an empty mailbox", replaced (kDsp, "<support@example.org>", "<>"), 0 },
        { "no type for the plug-in", replaced (kDsp, "\ta lv2:InstrumentPlugin ;\n", ""), 0 },
        { "a type line left open", replaced (kDsp, "\ta lv2:InstrumentPlugin ;\n", "\ta lv2:InstrumentPlugin\n"), 0 },
        { "scale points without a range", replaced (kDsp, "\tlv2:maximum 3\t ;\n", ""), 0 },
        { "a subject left open", kDsp.substr (0, kDsp.size() - 4), 0 },
        { "no atom: prefix for the program property",
          replaced (kDsp, "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n", ""), 2 },
    };
    // "scale points without a range" removes the wave menu's maximum, so its steps cannot be
    // derived; "a subject left open" cuts the last four characters, the closing "] .\n"; the
    // missing atom: prefix is tested with 2 programs, since the program property uses atom:Int.
    for (const auto& c : cases)
        EXPECT_THROW (mendDescription (c.text, kLicence, c.programs), DescriptionError) << c.what;
}

// The editor's description as the helper writes it for a panel that is not resizable.
const std::string kUi = "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
                        "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
                        "@prefix ui:   <http://lv2plug.in/ns/extensions/ui#> .\n"
                        "\n"
                        "<https://example.org/synth:UI>\n"
                        "\tlv2:extensionData\n"
                        "\t\tui:idleInterface ,\n"
                        "\t\topts:interface ,\n"
                        "\t\tui:noUserResize ,\n"
                        "\t\tui:resize ;\n"
                        "\n"
                        "\tlv2:requiredFeature\n"
                        "\t\tui:idleInterface ,\n"
                        "\t\tui:parent ;\n"
                        "\n"
                        "\tlv2:optionalFeature\n"
                        "\t\tui:noUserResize ,\n"
                        "\t\topts:interface ,\n"
                        "\t\topts:options ;\n"
                        "\n"
                        "\topts:supportedOption\n"
                        "\t\tui:scaleFactor .\n";

// ui:noUserResize leaves the extensionData list and opts:interface leaves the optionalFeature
// list, while the requiredFeature list stays as written; the last check makes the mending
// idempotent.
TEST (Lv2UiDescriptionMend, ListsEachInterfaceAsWhatItIs)
{
    const auto mended = mendUiDescription (kUi);
    EXPECT_NE (mended.find ("\tlv2:extensionData\n\t\tui:idleInterface ,\n\t\topts:interface ,\n\t\tui:resize ;\n"),
               std::string::npos)
        << mended;
    EXPECT_NE (mended.find ("\tlv2:optionalFeature\n\t\tui:noUserResize ,\n\t\topts:options ;\n"), std::string::npos)
        << mended;
    EXPECT_NE (mended.find ("\tlv2:requiredFeature\n\t\tui:idleInterface ,\n\t\tui:parent ;\n"), std::string::npos)
        << mended;
    EXPECT_EQ (mendUiDescription (mended), mended);
}

// When the misfiled item is the last of its list, the " ;" that ended it moves to the item before
// it ("opts:options ," becomes "opts:options ;"), and the blank line after the list stays.
TEST (Lv2UiDescriptionMend, AMisfiledLastItemHandsItsEndToTheItemBefore)
{
    const auto text =
        replaced (kUi, "\t\topts:interface ,\n\t\topts:options ;\n", "\t\topts:options ,\n\t\topts:interface ;\n");
    const auto mended = mendUiDescription (text);
    EXPECT_NE (mended.find ("\tlv2:optionalFeature\n\t\tui:noUserResize ,\n\t\topts:options ;\n\n"), std::string::npos)
        << mended;
}

// Refused cases: a list whose only item is the misfiled one would be left empty, a text cut before
// the optionalFeature list's closing item, and an item line whose ";" lacks the space before it.
TEST (Lv2UiDescriptionMend, RefusesListsItCannotMend)
{
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        { "a list of the misfiled item alone",
          replaced (kUi, "\t\tui:noUserResize ,\n\t\topts:interface ,\n\t\topts:options ;\n",
                    "\t\topts:interface ;\n") },
        { "a list that does not end", kUi.substr (0, kUi.find ("\t\topts:options ;\n")) },
        { "an item line of another form", replaced (kUi, "\t\topts:options ;\n", "\t\topts:options;\n") },
    };
    for (const auto& c : cases)
        EXPECT_THROW (mendUiDescription (c.text), DescriptionError) << c.what;
}

// One preset subject per character of `indices`, each giving that character as the Program value
// in an xsd:int literal; all share one URI, since only the values and their order are read here.
std::string manifest (const std::string& indices)
{
    std::string text = "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n\n"
                       "<https://example.org/synth>\n\ta lv2:Plugin ;\n\trdfs:seeAlso <dsp.ttl> .\n\n";
    for (char index : indices)
        text += std::string ("<https://example.org/synth:preset1>\n\ta pset:Preset ;\n")
            + "\tstate:state [ <https://example.org/synth:Program> \"" + index + "\"^^xsd:int ; ] .\n\n";
    return text;
}

// Indices must run 0, 1, 2… in order: "1" does not start at 0, "021" is out of order, "0x" is not
// a number, and a state whose value is not a typed integer literal is refused.
TEST (Lv2ManifestProgramPresets, CountsTheProgramPresetsInTheirOrder)
{
    EXPECT_EQ (countProgramPresets (manifest ("")), 0);
    EXPECT_EQ (countProgramPresets (manifest ("0")), 1);
    EXPECT_EQ (countProgramPresets (manifest ("0123")), 4);
    EXPECT_THROW (countProgramPresets (manifest ("1")), DescriptionError);
    EXPECT_THROW (countProgramPresets (manifest ("021")), DescriptionError);
    EXPECT_THROW (countProgramPresets (manifest ("0x")), DescriptionError);
    EXPECT_THROW (countProgramPresets ("\tstate:state [ <https://example.org/synth:State> \"abc\" ; ] .\n"),
                  DescriptionError);
}
} // namespace
} // namespace lv2mend
