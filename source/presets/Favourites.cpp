/*
 * Keeps favourite presets as a list of keys, both in memory and in a text file. Loading reads the
 * file's non-blank lines and renames keys that use older bank and preset names, writing the file
 * back only when a rename happened. Toggling adds or removes one key and saves the whole list at
 * once.
 */
#include "Favourites.h"

#include "LibraryFolder.h"
#include "PresetLibrary.h"

juce::File favouritesFile()
{
    return libraryFolder().getChildFile ("Favourites.txt");
}

bool readFavouriteKeys (const juce::String& text, juce::StringArray& keys)
{
    keys.clear();
    juce::StringArray lines;
    lines.addLines (text);
    for (const auto& line : lines)
        if (line.trim().isNotEmpty())
            keys.add (line);

    return migrateFavouriteKeys (keys);
}

juce::String favouritesText (const juce::StringArray& keys)
{
    // Keys are joined with "\n" and turned into CR LF here, because the text is written out with
    // no line-ending conversion.
    const auto text = keys.joinIntoString ("\n").replace ("\n", "\r\n");

    // A file's leading U+FEFF is read as its byte-order mark and dropped, so a first key that begins with one
    // is written after a byte-order mark of its own and reads back whole.
    constexpr juce::juce_wchar byteOrderMark = 0xfeff;
    if (text[0] == byteOrderMark)
        return juce::String::charToString (byteOrderMark) + text;
    return text;
}

bool migrateFavouriteKeys (juce::StringArray& keys)
{
    bool changed = false;

    for (auto& key : keys)
    {
        const int slash = key.indexOfChar ('/');
        const auto bank = slash < 0 ? key : key.substring (0, slash);
        auto name = slash < 0 ? juce::String() : key.substring (slash + 1);

        // The factory bank's earlier names, and the preset names it had then.
        if (bank == "VELMOR Factory" || bank == "Extra Bank 1" || bank == "Extra Bank 2")
        {
            // For example "Extra Bank 1/Spacesynth Lead" becomes "Velmor Factory/Dance Lead";
            // "Laser Bass" is compared after these replacements. A key without "/" takes its whole
            // text as the bank and ends up as "Velmor Factory/".
            name = name.replace ("Spacesynth", "Dance")
                       .replace ("Synthwave", "Neon")
                       .replace ("Retrowave", "Retro")
                       .replace ("Italo Disco", "Italo");
            if (name == "Laser Bass")
                name = "Hit Bass";
            key = "Velmor Factory/" + name;
            changed = true;
        }

        // This runs after the bank rename, so an old-bank key that turns into one of these two
        // names is renamed again in the same pass.
        if (key == "Velmor Factory/Bass Battle Cry")
        {
            key = "Velmor Factory/Battle Bass";
            changed = true;
        }
        else if (key == "Velmor Factory/Dance Bass III")
        {
            key = "Velmor Factory/Laser Dance Bass III";
            changed = true;
        }
    }
    return changed;
}

bool PresetLibrary::isFavourite (const PresetRecord& record) const
{
    return favourites.contains (record.key());
}

void PresetLibrary::toggleFavourite (const PresetRecord& record)
{
    const auto key = record.key();
    if (favourites.contains (key))
        favourites.removeString (key);
    else
        favourites.add (key);
    saveFavourites();
}

void PresetLibrary::loadFavourites()
{
    // Cleared first, so a missing file leaves no favourites at all.
    favourites.clear();
    const auto file = favouritesFile();
    if (! file.existsAsFile())
        return;

    if (readFavouriteKeys (file.loadFileAsString(), favourites))
        saveFavourites();
}

bool PresetLibrary::saveFavourites() const
{
    if (! libraryFolder().createDirectory().wasOk())
        return false;

    juce::FileOutputStream out (favouritesFile());
    // The stream opens an existing file for appending, so it is moved to the start and cut short
    // before the new text replaces the old.
    if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk())
        return false;
    return out.writeText (favouritesText (favourites), false, false, nullptr);
}
