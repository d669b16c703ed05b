#pragma once
// The user's preferences shared by every plug-in instance, kept in "Settings.xml" in the
// library folder.

#include <juce_core/juce_core.h>

struct UserSettings
{
    int uiScale = 100;                 // editor scale in percent, 60 ... 200
    int oversampling = 4;              // 2 or 4
    int velocityCurve = 1;             // 0 soft, 1 linear, 2 hard
    bool chorusNoise = false;          // the chorus adds its hiss
    bool tooltips = true;              // the editor shows tooltips
    bool aftertouchMod = false;        // channel pressure acts on the mod wheel's destinations, the larger counting
    bool ignoreProgramChanges = false; // MIDI Program Change (with Bank Select) leaves the sound as it is

    // Per-note expression. MPE: each note on a channel of its own, with its own bend, pressure and timbre.
    bool mpe = false;
    int pressureToCutoff = 24;  // semitones a note's full pressure opens its filter, 0 ... 48
    int pressureToLoudness = 0; // percent of a note's loudness that follows its pressure, 0 ... 100
    int timbreToCutoff = 24;    // semitones a full timbre swing (CC 74) moves the filter, -48 ... 48
    int polyPressureDepth = 0;  // percent of polyphonic key pressure that acts, with MPE on or off, 0 ... 100

    juce::String tuningFolder; // where the last tuning file was loaded from; the file chooser starts there
};

// Reads the settings file. Never fails: a missing or unreadable file or a missing attribute
// gives the defaults above; values are limited to their allowed ranges.
UserSettings loadSettings();

// The settings of a parsed settings document: the attributes of its root element, whatever its
// name; a missing document gives the defaults. loadSettings reads the file with this.
UserSettings readSettingsXml (const juce::XmlElement* document);

// Writes the whole settings file (creating the library folder when missing). Returns whether
// the file was written.
bool saveSettings (const UserSettings& settings);
