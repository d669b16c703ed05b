#pragma once

#include <string>
#include <vector>

// The arguments of one subcommand, consumed option by option.
class Arguments
{
public:
    explicit Arguments (std::vector<std::string> args) : items (std::move (args)) {}

    bool done() const { return position >= items.size(); }
    const std::string& peek() const { return items[position]; }
    std::string next() { return items[position++]; }
    // The value following option `name`; a ToolError when it is missing.
    std::string value (const std::string& name);
    int intValue (const std::string& name, int lo, int hi);
    double doubleValue (const std::string& name, double lo, double hi);

private:
    std::vector<std::string> items;
    size_t position = 0;
};

// Whole-text number parsing; false when the text is not entirely a number.
bool parseInt (const std::string& text, long long& out);
bool parseDouble (const std::string& text, double& out);
