#pragma once
// Temporary folders no other test process shares, and a fixture whose tests each get an empty
// library folder of their own (named by VELMOR_LIBRARY_DIR while the test runs; the folder itself
// is not created).

#include "LibraryFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>

// A folder below the temporary folder that no other test process picks, even one running at the same
// time: the prefix and a random number (not created).
inline juce::File uniqueTempFolder (const juce::String& prefix)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getNonexistentChildFile (prefix + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), "",
                                  false);
}

class TempLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* previous = std::getenv ("VELMOR_LIBRARY_DIR"))
            previousFolder = previous;

        folder = uniqueTempFolder ("velmor-library-test-");
        setenv ("VELMOR_LIBRARY_DIR", folder.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        if (previousFolder.isNotEmpty())
            setenv ("VELMOR_LIBRARY_DIR", previousFolder.toRawUTF8(), 1);
        else
            unsetenv ("VELMOR_LIBRARY_DIR");
    }

    // Writes a text file, creating its folders.
    static void writeText (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
    }

    juce::File folder;
    juce::String previousFolder;
};
