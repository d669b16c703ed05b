#pragma once
// Where the user library lives, and the rule that makes a user's text a file or folder name.

#include <juce_core/juce_core.h>

// The folder "VELMOR" in the user's documents folder, or the folder named by the environment
// variable VELMOR_LIBRARY_DIR when it is set and not empty (tests and tools use that to stay
// away from the user's files). Not created.
juce::File libraryFolder();

// The "Banks" folder of the library, one sub-folder per user bank. Not created.
juce::File banksFolder();

// A text usable as a file or folder name: trimmed, without \ / : * ? " < > |, at most 48
// characters, "Untitled" when nothing (or nothing but dots) is left.
juce::String sanitiseName (const juce::String& text);

// The names of the sub-folders of "Banks", sorted ignoring case; empty when it does not exist.
juce::StringArray userBankNames();

// Sub-folders or files sorted by full path, comparing characters case-insensitively.
void sortByPathIgnoringCase (juce::Array<juce::File>& files);
