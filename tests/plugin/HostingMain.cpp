// Test entry point of the framework-hosting tests: a framework environment, and a private home and library
// folder, so that neither plug-ins installed for the user nor the user's files take part.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("velmor-hosting-", "", false);
    folder.createDirectory();
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    setenv ("VELMOR_LIBRARY_DIR", folder.getChildFile ("library").getFullPathName().toRawUTF8(), 1);

    int result = 1;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    folder.deleteRecursively();
    return result;
}
