/*
 * Keeps the list of presets that browsing, loading and numbering index into. rescan rebuilds it
 * from the compiled factory table, then from the bank folders on disk, then calls loadFavourites;
 * savePreset, deletePreset and createBank each end with a rescan. Factory records carry their
 * values, while user records carry a file whose values loadValues reads on request through
 * parseUntrustedXmlFile and readPresetXml. Indices from find and filter refer to entries as they
 * stand and change with each rescan.
 */
#include "PresetLibrary.h"

#include "FactoryTable.h"
#include "LibraryFolder.h"
#include "PresetFile.h"
#include "UntrustedXml.h"

PresetLibrary::PresetLibrary()
{
    rescan();
}

void PresetLibrary::rescan()
{
    entries.clear();
    addFactoryPresets();
    addUserPresets();
    loadFavourites();
}

void PresetLibrary::addFactoryPresets()
{
    // The table ends at a null pointer; a line that parseFactoryLine rejects is skipped and leaves
    // no gap in entries.
    for (auto line = factoryPresetTable; *line != nullptr; ++line)
    {
        FactoryPreset preset;
        if (! parseFactoryLine (*line, preset))
            continue;

        PresetRecord record;
        record.bank = juce::String::fromUTF8 (preset.bank.c_str());
        record.name = juce::String::fromUTF8 (preset.name.c_str());
        record.category = juce::String::fromUTF8 (preset.category.c_str());
        record.isFactory = true;
        record.values = preset.values;
        entries.push_back (std::move (record));
    }
}

void PresetLibrary::addUserPresets()
{
    const auto banks = banksFolder();
    if (! banks.isDirectory())
        return;

    // Only direct subfolders of the banks folder are banks; the search does not recurse, so files
    // nested deeper are never listed.
    auto bankFolders = banks.findChildFiles (juce::File::findDirectories, false, "*");
    sortByPathIgnoringCase (bankFolders);

    for (const auto& bankFolder : bankFolders)
    {
        // The pattern is matched ignoring case on every system.
        juce::Array<juce::File> files;
        for (const auto& file : bankFolder.findChildFiles (juce::File::findFiles, false, "*"))
            if (file.getFileName().endsWithIgnoreCase (".velmor"))
                files.add (file);
        sortByPathIgnoringCase (files);

        // Every matching file is listed, readable or not: the file name and "Poly" are used when
        // the document cannot be parsed or lacks those attributes. The root tag is not checked
        // here, so any parseable XML with a name attribute renames the entry; a broken file only
        // surfaces as a false from loadValues.
        for (const auto& file : files)
        {
            PresetRecord record;
            record.bank = bankFolder.getFileName();
            record.name = file.getFileNameWithoutExtension();
            record.category = "Poly";
            record.isFactory = false;
            record.file = file;

            if (const auto xml = parseUntrustedXmlFile (file))
            {
                if (xml->hasAttribute ("name"))
                    record.name = xml->getStringAttribute ("name");
                if (xml->hasAttribute ("category"))
                    record.category = xml->getStringAttribute ("category");
            }
            entries.push_back (std::move (record));
        }
    }
}

int PresetLibrary::find (const juce::String& bank, const juce::String& name) const
{
    // Comparison is exact and case-sensitive; with duplicates the earliest entry wins, so a
    // factory preset comes before a user one.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].bank == bank && entries[i].name == name)
            return (int) i;
    return -1;
}

std::vector<int> PresetLibrary::filter (const juce::String& bank, const juce::String& category,
                                        const juce::String& search) const
{
    // Example: bank "", category "All" and search "pa" keep every preset in any bank whose name or
    // category contains "pa" in any case, such as one in category "Pad".
    std::vector<int> result;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& e = entries[i];

        if (bank == "Favourites")
        {
            if (! favourites.contains (e.key()))
                continue;
        }
        else if (bank.isNotEmpty() && e.bank != bank)
            continue;

        if (category.isNotEmpty() && category != "All" && e.category != category)
            continue;

        if (search.isNotEmpty() && ! e.name.containsIgnoreCase (search) && ! e.category.containsIgnoreCase (search))
            continue;

        result.push_back ((int) i);
    }
    return result;
}

bool PresetLibrary::loadValues (const PresetRecord& record, float* values) const
{
    if (record.isFactory)
    {
        std::copy (record.values.begin(), record.values.end(), values);
        return true;
    }

    // A user preset's values are read from disk on each call, so changes to its file since the
    // last rescan are picked up.
    const auto xml = parseUntrustedXmlFile (record.file);
    return xml != nullptr && readPresetXml (*xml, values);
}

juce::StringArray PresetLibrary::bankNames() const
{
    juce::StringArray names { "Favourites" };
    names.addArray (factoryBankNames());
    names.addArray (userBankNames());
    return names;
}

juce::StringArray PresetLibrary::factoryBankNames()
{
    return { "Velmor Factory", "JX Tones", "Juno Tones" };
}

juce::File PresetLibrary::savePreset (const juce::String& bank, const juce::String& name, const juce::String& category,
                                      const float* values)
{
    // Bank and name pass through sanitiseName before forming the path and the stored name, while
    // the category is written as given. A folder that cannot be created skips the write.
    const auto folder = bankFolder (sanitiseName (bank));
    const auto safeName = sanitiseName (name);
    const auto file = libraryEntry (folder, safeName, ".velmor");
    const bool written =
        folder.createDirectory().wasOk() && writeXmlFile (*makePresetXml (safeName, category, values), file);

    // The rescan runs even when writing failed, so entries are rebuilt either way.
    rescan();
    return written ? file : juce::File();
}

bool PresetLibrary::deletePreset (const PresetRecord& record)
{
    if (record.isFactory || ! record.file.existsAsFile())
        return false;

    // The record may live in this library's entries, which the rescan below replaces.
    const auto file = record.file;
    const auto key = record.key();

    const bool deleted = file.deleteFile();
    // The favourite is dropped and saved even when deleteFile fails.
    favourites.removeString (key);
    saveFavourites();

    rescan();
    return deleted;
}

bool PresetLibrary::createBank (const juce::String& name)
{
    // Rescans on failure too; the result reports only the folder creation.
    const bool ok = bankFolder (sanitiseName (name)).createDirectory().wasOk();
    rescan();
    return ok;
}
