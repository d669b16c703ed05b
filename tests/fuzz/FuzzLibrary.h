#pragma once
// A library folder of its own for a fuzz target (named by VELMOR_LIBRARY_DIR), so that a run never reads or
// writes the user's files; removed when the process ends normally.

#include <juce_core/juce_core.h>

#include <cstdlib>

inline void useTemporaryLibraryFolder()
{
    static const juce::File folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getNonexistentChildFile ("velmor-fuzz-library-"
                                          + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()),
                                      "", false);
    folder.createDirectory();
    setenv ("VELMOR_LIBRARY_DIR", folder.getFullPathName().toRawUTF8(), 1);
    std::atexit ([] { folder.deleteRecursively(); });
}
