#include "ArgumentFile.h"

juce::File argumentFile (const std::string& argument)
{
    const auto path = juce::String::fromUTF8 (argument.c_str());
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
#if ! JUCE_WINDOWS
    // getChildFile would read a leading "~" as a home folder.
    if (! path.startsWithChar ('/'))
        return juce::File (workingFolder.getFullPathName() + "/" + path);
#endif
    return workingFolder.getChildFile (path);
}
