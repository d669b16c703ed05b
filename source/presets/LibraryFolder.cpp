#include "LibraryFolder.h"

#include <algorithm>

juce::File libraryFolder()
{
    const auto overridePath = juce::SystemStats::getEnvironmentVariable ("VELMOR_LIBRARY_DIR", {});
    if (overridePath.isNotEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile (overridePath);

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("VELMOR");
}

juce::File banksFolder()
{
    return libraryFolder().getChildFile ("Banks");
}

juce::String sanitiseName (const juce::String& text)
{
    const auto name = text.trim().removeCharacters ("\\/:*?\"<>|").substring (0, 48);

    // A name of dots alone ("." or "..") would address the folder itself or its parent.
    if (name.isEmpty() || name.containsOnly ("."))
        return "Untitled";

    return name;
}

void sortByPathIgnoringCase (juce::Array<juce::File>& files)
{
    std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
    });
}

juce::StringArray userBankNames()
{
    juce::StringArray names;
    const auto banks = banksFolder();
    if (! banks.isDirectory())
        return names;

    auto folders = banks.findChildFiles (juce::File::findDirectories, false, "*");
    sortByPathIgnoringCase (folders);
    for (const auto& folder : folders)
        names.add (folder.getFileName());
    return names;
}
