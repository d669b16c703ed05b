/*
 * Places the user library and turns free text into names that stay inside it. sanitiseName tidies
 * what a user types, and fileSystemName makes any text a single path component. libraryEntry joins
 * that component to a folder without the framework's path parsing. Bank folders are listed under
 * "Banks" and sorted.
 */
#include "LibraryFolder.h"

#include <algorithm>

namespace
{
bool isControlCharacter (juce::juce_wchar c)
{
    // Drops the controls below space, DEL, and the C1 range up to but not including U+00A0.
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

juce::String withoutControlCharacters (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (const auto c = p.getAndAdvance(); ! isControlCharacter (c))
            result += juce::String::charToString (c);
    return result;
}

// Windows opens the device, not a file, for these names, with or without an extension.
bool isWindowsDeviceName (const juce::String& name)
{
    // The stem ends at the first dot and has its trailing spaces cut and its case raised: "nul
    // .txt" gives "NUL".
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" || stem == "CONOUT$")
        return true;

    const auto digit = stem.getLastCharacter();
    const bool numbered = (digit >= '0' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3;
    // Only four-character stems such as "LPT3" count, with the last character being a digit or one
    // of the three other characters tested.
    return stem.length() == 4 && numbered && (stem.startsWith ("COM") || stem.startsWith ("LPT"));
}
} // namespace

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
    // Trimming comes before the removal and the 48-character cut, so "  a|" gives "a", while a
    // text whose characters are all removed gives "Untitled".
    const auto name = withoutControlCharacters (text.trim().removeCharacters ("\\/:*?\"<>|")).substring (0, 48);

    // A name of dots alone ("." or "..") would address the folder itself or its parent.
    if (name.isEmpty() || name.containsOnly ("."))
        return "Untitled";

    return name;
}

juce::String fileSystemName (const juce::String& name, bool windowsRules)
{
    auto result = withoutControlCharacters (name.removeCharacters (windowsRules ? "\\/:*?\"<>|" : "\\/"));

    if (windowsRules)
    {
        result = result.trimCharactersAtEnd (". ");
        if (isWindowsDeviceName (result))
        {
            const int dot = result.indexOfChar ('.');
            // The "_" goes before the first dot: "con.txt" becomes "con_.txt" and "COM1" becomes
            // "COM1_". The extension libraryEntry appends comes after this, so "con" with ".xml"
            // gives "con_.xml".
            result = dot < 0 ? result + "_" : result.substring (0, dot) + "_" + result.substring (dot);
        }
    }

    // With the Windows rules, "..." has already been trimmed to nothing by now; without them, the
    // dots test catches it.
    if (result.isEmpty() || result.containsOnly ("."))
        return "Untitled";
    return result;
}

juce::File libraryEntry (const juce::File& folder, const juce::String& name, const juce::String& extension)
{
#if JUCE_WINDOWS
    constexpr bool windowsRules = true;
#else
    constexpr bool windowsRules = false;
#endif

    // The full path is put together here rather than by getChildFile, which would read a leading "~"
    // as a home folder and dots as the folder's parents.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + fileSystemName (name, windowsRules)
                       + extension);
}

juce::File bankFolder (const juce::String& bank)
{
    return libraryEntry (banksFolder(), bank);
}

void sortByPathIgnoringCase (juce::Array<juce::File>& files)
{
    // The sort is stable, so paths that differ only in letter case keep the order the listing gave
    // them.
    std::stable_sort (files.begin(), files.end(),
                      [] (const juce::File& a, const juce::File& b)
                      { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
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
