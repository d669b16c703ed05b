// Test entry point: a framework environment, and a private library folder so no test touches the user's files.
#include "../presets/TempLibrary.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    const auto folder = uniqueTempFolder ("velmor-tests-");
    folder.createDirectory();
    setenv ("VELMOR_LIBRARY_DIR", folder.getFullPathName().toRawUTF8(), 0);

    juce::ScopedJuceInitialiser_GUI framework;
    testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();
    folder.deleteRecursively();
    return result;
}
