#pragma once
// The statements of Turtle files, read with serd (the reader the framework's LV2 host carries), with each
// URI as written and as expanded.

#include <string>
#include <vector>

namespace hosting
{
struct TurtleTerm
{
    enum class Kind
    {
        uri,
        blank,
        literal
    } kind = Kind::literal;
    std::string text;    // expanded URI, blank node name, or literal text
    std::string written; // the URI as the file writes it (relative ones unexpanded); literals: as text
    bool relative = false;
};

struct TurtleStatement
{
    std::string file;
    TurtleTerm subject, predicate, object;
};

struct TurtleGraph
{
    std::vector<TurtleStatement> statements;
    std::vector<std::string> errors;     // files that did not parse
    std::vector<std::string> prefixUris; // every prefix's URI as declared

    // Reads a file; its blank nodes get names of their own, apart from other files'.
    void read (const std::string& path);

    // The objects of (subject, predicate), in the order the files state them.
    std::vector<TurtleTerm> objects (const std::string& subject, const std::string& predicate) const;
    // The subjects that have (predicate, object).
    std::vector<std::string> subjects (const std::string& predicate, const std::string& object) const;
};

namespace ns
{
const std::string rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const std::string rdfs = "http://www.w3.org/2000/01/rdf-schema#";
const std::string lv2 = "http://lv2plug.in/ns/lv2core#";
const std::string doap = "http://usefulinc.com/ns/doap#";
const std::string foaf = "http://xmlns.com/foaf/0.1/";
const std::string ui = "http://lv2plug.in/ns/extensions/ui#";
} // namespace ns
} // namespace hosting
