#pragma once
// What a reader of a tuning file returns: the value read, or a message naming the file's line at fault.

#include <optional>
#include <string>

template <typename T>
struct ParseResult
{
    std::optional<T> value; // set when the text was read
    std::string error;      // when not: "line n: what is wrong" (n counts the file's lines from 1)

    bool ok() const { return value.has_value(); }
};
