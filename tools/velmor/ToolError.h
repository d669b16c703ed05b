#pragma once

#include <stdexcept>
#include <string>

// Bad input: the command ends with this one-line message on standard error and exit status 2.
struct ToolError : std::runtime_error
{
    explicit ToolError (const std::string& message) : std::runtime_error (message) {}
};
