#pragma once
// Where the user library lives, and the rules that make a user's or a file's text a file or folder
// name inside it.

#include <juce_core/juce_core.h>

// The folder "VELMOR" in the user's documents folder, or the folder named by the environment
// variable VELMOR_LIBRARY_DIR when it is set and not empty (tests and tools use that to stay
// away from the user's files). Not created.
juce::File libraryFolder();

// The "Banks" folder of the library, one sub-folder per user bank. Not created.
juce::File banksFolder();

// A text usable as a file or folder name: trimmed, without \ / : * ? " < > | and control
// characters, at most 48 characters, "Untitled" when nothing (or nothing but dots) is left.
juce::String sanitiseName (const juce::String& text);

// The form a name takes as one path component. Whatever the name, the result addresses an entry of
// the folder it is put in and nothing else: separators and control characters are dropped, and a
// name that is empty or only dots becomes "Untitled". With the Windows rules, the other characters
// Windows refuses are dropped too, so are the trailing dots and spaces it would strip, and a device
// name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$, CONOUT$, before any dot, in any letter case)
// gets "_" after it. A sanitised name passes unchanged unless the Windows rules apply to it.
juce::String fileSystemName (const juce::String& name, bool windowsRules);

// The entry named `name` + `extension` directly inside `folder`, the name taken through
// fileSystemName with this system's rules. The framework's path parsing is bypassed: a leading
// "~" or dots never lead out of `folder`.
juce::File libraryEntry (const juce::File& folder, const juce::String& name, const juce::String& extension = {});

// The folder of a user bank: libraryEntry of "Banks". Not created.
juce::File bankFolder (const juce::String& bank);

// The names of the sub-folders of "Banks", sorted ignoring case; empty when it does not exist.
juce::StringArray userBankNames();

// Sub-folders or files sorted by full path, comparing characters case-insensitively.
void sortByPathIgnoringCase (juce::Array<juce::File>& files);
