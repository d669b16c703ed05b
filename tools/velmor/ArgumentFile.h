#pragma once
// A file named on the command line, taken as the shell hands it over.

#include <juce_core/juce_core.h>

#include <string>

// The file at `argument`: absolute when it starts with "/", otherwise relative to the working folder,
// literally (the shell has already expanded what it expands, so a leading "~" is part of the name).
juce::File argumentFile (const std::string& argument);
