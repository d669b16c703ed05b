#pragma once
// The user's preferences shared by every plug-in instance, kept in "Settings.xml" in the
// library folder.

struct UserSettings
{
    int uiScale = 100;          // editor scale in percent, 60 ... 200
    int oversampling = 4;       // 2 or 4
    int velocityCurve = 1;      // 0 soft, 1 linear, 2 hard
    bool chorusNoise = false;   // the chorus adds its hiss
    bool tooltips = true;       // the editor shows tooltips
};

// Reads the settings file. Never fails: a missing or unreadable file or a missing attribute
// gives the defaults above; values are limited to their allowed ranges.
UserSettings loadSettings();

// Writes the whole settings file (creating the library folder when missing). Returns whether
// the file was written.
bool saveSettings (const UserSettings& settings);
