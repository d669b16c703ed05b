// The statements of Turtle files, read with serd.
#include "TurtleGraph.h"

#include <serd/serd.h>

#include <memory>

namespace hosting
{
namespace
{
// Context handed to serd as the opaque handle and cast back in every callback: the graph being
// filled, the path used to tag statements and name blank nodes, and the environment that holds the
// base and prefixes as the file declares them.
struct Reading
{
    TurtleGraph& graph;
    std::string file;
    SerdEnv* env;
};

// Copies exactly n_bytes from the node's buffer, and yields an empty string for a null node or a
// null buffer.
std::string text (const SerdNode* node)
{
    return node != nullptr && node->buf != nullptr ? std::string ((const char*) node->buf, node->n_bytes)
                                                   : std::string();
}

TurtleTerm term (Reading& reading, const SerdNode* node)
{
    TurtleTerm t;
    t.written = text (node);
    switch (node->type)
    {
        case SERD_URI:
        case SERD_CURIE:
        {
            t.kind = TurtleTerm::Kind::uri;
            // Only a plain URI without a scheme counts as relative, so "<foo.ttl>" stays as
            // written. A CURIE such as "lv2:Plugin" is never relative and is always expanded
            // through the declared prefixes.
            t.relative = node->type == SERD_URI && ! serd_uri_string_has_scheme (node->buf);
            if (t.relative)
            {
                t.text = t.written;
                break;
            }
            // The expanded node is owned here and freed below. If expansion fails, for example on
            // an undeclared prefix, its buffer is null and the written text is kept.
            SerdNode expanded = serd_env_expand_node (reading.env, node);
            t.text = expanded.buf != nullptr ? text (&expanded) : t.written;
            serd_node_free (&expanded);
            break;
        }
        case SERD_BLANK:
            t.kind = TurtleTerm::Kind::blank;
            // Blank node labels are only unique within one file, so "_:b0" read from "a.ttl"
            // becomes "a.ttl#b0" and cannot collide with a "b0" from another file.
            t.text = reading.file + "#" + t.written;
            break;
        case SERD_LITERAL:
        case SERD_NOTHING:
        default:
            t.kind = TurtleTerm::Kind::literal;
            t.text = t.written;
            break;
    }
    return t;
}

SerdStatus onBase (void* handle, const SerdNode* uri)
{
    return serd_env_set_base_uri (static_cast<Reading*> (handle)->env, uri);
}

// Prefixes are recorded in declaration order, repeats included, and then registered so that later
// CURIEs expand against them.
SerdStatus onPrefix (void* handle, const SerdNode* name, const SerdNode* uri)
{
    auto* reading = static_cast<Reading*> (handle);
    reading->graph.prefixUris.push_back (text (uri));
    return serd_env_set_prefix (reading->env, name, uri);
}

// The graph, datatype and language arguments are ignored, so a literal keeps only its lexical
// text.
SerdStatus onStatement (void* handle, SerdStatementFlags, const SerdNode*, const SerdNode* subject,
                        const SerdNode* predicate, const SerdNode* object, const SerdNode*, const SerdNode*)
{
    auto* reading = static_cast<Reading*> (handle);
    reading->graph.statements.push_back (
        { reading->file, term (*reading, subject), term (*reading, predicate), term (*reading, object) });
    return SERD_SUCCESS;
}
} // namespace

// The environment and reader are released by their unique_ptrs on every path. Statements stored
// before a parse failure stay in the graph; the path is also added to errors.
void TurtleGraph::read (const std::string& path)
{
    // The base is a placeholder: relative URIs are kept as written, never resolved against it.
    const SerdNode base = serd_node_from_string (SERD_URI, (const uint8_t*) "velmor-test:/");
    std::unique_ptr<SerdEnv, void (*) (SerdEnv*)> env (serd_env_new (&base), serd_env_free);
    Reading reading { *this, path, env.get() };
    std::unique_ptr<SerdReader, void (*) (SerdReader*)> reader (
        serd_reader_new (SERD_TURTLE, &reading, nullptr, onBase, onPrefix, onStatement, nullptr), serd_reader_free);
    if (serd_reader_read_file (reader.get(), (const uint8_t*) path.c_str()) != SERD_SUCCESS)
        errors.push_back (path);
}

// Linear scan comparing expanded texts, so results follow file and statement order; an unmatched
// pair gives an empty vector.
std::vector<TurtleTerm> TurtleGraph::objects (const std::string& subject, const std::string& predicate) const
{
    std::vector<TurtleTerm> result;
    for (const auto& s : statements)
        if (s.subject.text == subject && s.predicate.text == predicate)
            result.push_back (s.object);
    return result;
}

// Returns only the subjects' expanded texts, in statement order, with repeats if a subject states
// the pair twice.
std::vector<std::string> TurtleGraph::subjects (const std::string& predicate, const std::string& object) const
{
    std::vector<std::string> result;
    for (const auto& s : statements)
        if (s.predicate.text == predicate && s.object.text == object)
            result.push_back (s.subject.text);
    return result;
}
} // namespace hosting
