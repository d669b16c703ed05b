#pragma once
// The ordered list of every preset: the factory presets in table order, then the user
// presets of every user bank on disk, plus the list of favourites. Indices are valid until
// the next rescan; after one, presets are found again by bank and name.

#include "PresetRecord.h"

#include <juce_core/juce_core.h>

#include <vector>

class PresetLibrary
{
public:
    PresetLibrary();

    // Rebuilds the list: factory presets, user presets, then the favourites.
    void rescan();

    int size() const { return (int) entries.size(); }
    const PresetRecord& operator[] (int index) const { return entries[(size_t) index]; }
    const PresetRecord& entry (int index) const { return entries[(size_t) index]; }

    // Index of the first preset with exactly this bank and name, or -1.
    int find (const juce::String& bank, const juce::String& name) const;

    // Indices, in library order, of the presets in this bank ("Favourites": the favourite
    // presets of every bank; empty: every bank) and category (empty or "All": every category)
    // whose name or category contains the search text, ignoring case.
    std::vector<int> filter (const juce::String& bank, const juce::String& category, const juce::String& search) const;

    // The 90 values of a preset: a copy for factory presets, read from the file for user
    // presets (defaults for parameters the file lacks, limited to each parameter's range).
    // Returns false, leaving values untouched, when a user preset's file cannot be read.
    bool loadValues (const PresetRecord& record, float* values) const;

    // "Favourites", the three factory banks, then the user banks in sorted order.
    juce::StringArray bankNames() const;
    // The factory banks in the browser's order: "Velmor Factory", "JX Tones", "Juno Tones".
    static juce::StringArray factoryBankNames();

    // Favourites: keys of bank, "/", name, kept in "Favourites.txt".
    bool isFavourite (const PresetRecord& record) const;
    void toggleFavourite (const PresetRecord& record);
    void loadFavourites();
    bool saveFavourites() const;
    const juce::StringArray& favouriteKeys() const { return favourites; }

    // Writes a user preset into the bank's folder (overwriting a file of the same name) and
    // rescans. Returns the file written, or no file (juce::File()) when it could not be written.
    juce::File savePreset (const juce::String& bank, const juce::String& name, const juce::String& category,
                           const float* values);

    // Deletes a user preset's file, drops its favourite and rescans. False for factory presets
    // and missing files.
    bool deletePreset (const PresetRecord& record);

    // Creates a user bank's folder (an existing one counts) and rescans.
    bool createBank (const juce::String& name);

    // Imports the tones of a JX-8P / Super JX dump as user presets and rescans. Returns the number
    // written; gives back the bank they went to, the index of the first one (-1 if none) and the
    // number of tones found that could not be written.
    int importSyxFile (const juce::File& file, juce::String* bankOut = nullptr, int* firstIndexOut = nullptr,
                       int* failedOut = nullptr);

private:
    void addFactoryPresets();
    void addUserPresets();

    std::vector<PresetRecord> entries;
    juce::StringArray favourites;
};
