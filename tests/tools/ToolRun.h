#pragma once
// Runs the velmor tool as a child process, with the library folder of the running test.

#include <juce_core/juce_core.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

struct ToolResult
{
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string shellQuote (const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return quoted + "'";
}

// Runs the tool with these arguments, in `workingFolder` when one is given.
inline ToolResult runTool (const std::vector<std::string>& args, const juce::File& workingFolder = {})
{
    const auto errFile = juce::File::createTempFile (".err");
    std::string command = shellQuote (VELMOR_TOOL_PATH);
    if (workingFolder != juce::File())
        command = "cd " + shellQuote (workingFolder.getFullPathName().toStdString()) + " && " + command;
    for (const auto& a : args)
        command += " " + shellQuote (a);
    command += " 2>" + shellQuote (errFile.getFullPathName().toStdString());

    ToolResult result;
    if (FILE* pipe = popen (command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = fread (buffer, 1, sizeof buffer, pipe)) > 0)
            result.out.append (buffer, n);
        const int raw = pclose (pipe);
        result.status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
    }
    result.err = errFile.loadFileAsString().toStdString();
    errFile.deleteFile();
    return result;
}
