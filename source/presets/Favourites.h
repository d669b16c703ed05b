#pragma once
// Favourite keys (bank, "/", name) kept in "Favourites.txt" in the library folder.

#include <juce_core/juce_core.h>

// The favourites file.
juce::File favouritesFile();

// Renames keys written by older versions to the current bank and preset names, in place.
// Returns whether any key changed.
bool migrateFavouriteKeys (juce::StringArray& keys);
