// Importing a JX-8P / Super JX dump file into the user library.

#include "LibraryFolder.h"
#include "PresetFile.h"
#include "PresetLibrary.h"
#include "SysexImport.h"

// Writes each scanned tone as a preset in one bank folder and returns how many were written; every
// out-parameter may be null. A file holding one tone goes into the shared "SYX Imports" folder
// without numbering, while a file of several tones gets a folder named after the file.
int PresetLibrary::importSyxFile (const juce::File& file, juce::String* bankOut, int* firstIndexOut, int* failedOut)
{
    if (firstIndexOut != nullptr)
        *firstIndexOut = -1;
    if (failedOut != nullptr)
        *failedOut = 0;

    juce::MemoryBlock data;
    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return 0;

    const auto tones = scanSyx (static_cast<const uint8_t*> (data.getData()), data.getSize());
    if (tones.empty())
        return 0;

    const bool single = tones.size() == 1;
    const auto folder =
        bankFolder (single ? juce::String ("SYX Imports") : sanitiseName (file.getFileNameWithoutExtension()));
    const auto bank = folder.getFileName();
    // A failed folder creation does not return early: each tone is then skipped as unwritten, so
    // failedOut reports the whole set.
    const bool haveFolder = folder.createDirectory().wasOk();

    int count = 0;
    juce::String firstName;

    for (const auto& tone : tones)
    {
        const auto baseName = sanitiseName (juce::String::fromUTF8 (tone.name.c_str()));
        auto name = baseName;
        auto target = libraryEntry (folder, name, ".velmor");

        // Several tones never overwrite each other or earlier imports: later ones get numbered.
        if (! single)
            for (int n = 2; target.exists(); ++n)
            {
                name = baseName + " " + juce::String (n);
                target = libraryEntry (folder, name, ".velmor");
            }

        const auto document = makePresetXml (name, juce::String::fromUTF8 (tone.category.c_str()), tone.values.data());
        if (! haveFolder || ! writeXmlFile (*document, target))
            continue;

        if (count == 0)
            firstName = name;
        ++count;
    }

    // The rescan comes before find, so the index looks up the library with the new files in it.
    rescan();

    if (bankOut != nullptr)
        *bankOut = bank;
    if (firstIndexOut != nullptr && count > 0)
        *firstIndexOut = find (bank, firstName);
    // For example, 12 tones found with 10 written gives 2 here.
    if (failedOut != nullptr)
        *failedOut = (int) tones.size() - count;
    return count;
}
