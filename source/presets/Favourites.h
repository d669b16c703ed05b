#pragma once
// Favourite keys (bank, "/", name) kept in "Favourites.txt" in the library folder.

#include <juce_core/juce_core.h>

// The favourites file.
juce::File favouritesFile();

// The keys of a favourites file's text: its non-blank lines as they stand, in order, then renamed by
// migrateFavouriteKeys. Returns whether the renaming changed any key (the file is then due to be saved).
bool readFavouriteKeys (const juce::String& text, juce::StringArray& keys);

// The text of the favourites file for these keys: UTF-8 without byte-order mark (unless the first key itself
// begins with U+FEFF), CR LF between keys, none after the last.
juce::String favouritesText (const juce::StringArray& keys);

// Renames keys written by older versions to the current bank and preset names, in place.
// Returns whether any key changed.
bool migrateFavouriteKeys (juce::StringArray& keys);
