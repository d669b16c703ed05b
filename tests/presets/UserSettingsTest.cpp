/*
 * Checks how UserSettings are loaded from and saved to Settings.xml in the fixture's temporary
 * folder, through loadSettings, saveSettings and writeText from TempLibraryTest. Each test writes
 * a file by hand or saves one, then reads it back with loadSettings and compares the fields.
 * Reading falls back to defaults for a missing or unparsable file and clamps out-of-range values.
 * Saving writes values unclamped. Newer attributes are written only when they differ from their
 * defaults, so files look the same as those older versions write.
 */
#include "TempLibrary.h"
#include "UserSettings.h"

#include <gtest/gtest.h>

namespace
{
// Compares the five original fields at once, so a failure names the field that differs.
void expectSettings (const UserSettings& s, int uiScale, int oversampling, int velocityCurve, bool chorusNoise,
                     bool tooltips)
{
    EXPECT_EQ (s.uiScale, uiScale);
    EXPECT_EQ (s.oversampling, oversampling);
    EXPECT_EQ (s.velocityCurve, velocityCurve);
    EXPECT_EQ (s.chorusNoise, chorusNoise);
    EXPECT_EQ (s.tooltips, tooltips);
}
} // namespace

using UserSettingsTest = TempLibraryTest;

// Loading when no file exists must give the same values as a default-constructed UserSettings.
TEST_F (UserSettingsTest, DefaultsWithoutAFile)
{
    expectSettings (UserSettings(), 100, 4, 1, false, true);
    expectSettings (loadSettings(), 100, 4, 1, false, true);
    // Reading must not create the settings folder as a side effect.
    EXPECT_FALSE (folder.exists());
}

TEST_F (UserSettingsTest, UnparsableFileGivesDefaults)
{
    // Text that is not XML yields all defaults, even though it contains something that looks like
    // a uiScale value.
    writeText (folder.getChildFile ("Settings.xml"), "uiScale=150 <not xml");
    expectSettings (loadSettings(), 100, 4, 1, false, true);
}

TEST_F (UserSettingsTest, ReadingRulesAndLimits)
{
    struct Case
    {
        const char* attributes;
        int uiScale, oversampling, velocityCurve;
        bool chorusNoise, tooltips;
    };
    // Worked limits from the table: uiScale is clamped to 60..200, so 40 becomes 60 and 250
    // becomes 200. "big" and "" read as 0 and clamp to 60, while " 125%" and "+90" read their
    // leading number. velocityCurve is clamped to 0..2. For oversampling, 2, 3, -4 and "x" give 2
    // and 4 and 8 give 4. chorusNoise is true for "1", "true", "Yes" and " t" but not for "on".
    // tooltips is true when the attribute is absent, but an empty value reads as false.
    const Case cases[] = {
        { "", 100, 4, 1, false, true },
        { "uiScale=\"150\" oversampling=\"2\" velocityCurve=\"0\" chorusNoise=\"1\" tooltips=\"0\"", 150, 2, 0, true,
          false },
        { "uiScale=\"40\"", 60, 4, 1, false, true },
        { "uiScale=\"250\"", 200, 4, 1, false, true },
        { "uiScale=\"big\"", 60, 4, 1, false, true },
        { "uiScale=\" 125%\"", 125, 4, 1, false, true },
        { "uiScale=\"+90\"", 90, 4, 1, false, true },
        { "uiScale=\"\"", 60, 4, 1, false, true },
        { "oversampling=\"3\"", 100, 2, 1, false, true },
        { "oversampling=\"8\"", 100, 4, 1, false, true },
        { "oversampling=\"-4\"", 100, 2, 1, false, true },
        { "oversampling=\"x\"", 100, 2, 1, false, true },
        { "velocityCurve=\"-1\"", 100, 4, 0, false, true },
        { "velocityCurve=\"7\"", 100, 4, 2, false, true },
        { "velocityCurve=\"2\"", 100, 4, 2, false, true },
        { "chorusNoise=\"true\"", 100, 4, 1, true, true },
        { "chorusNoise=\"Yes\"", 100, 4, 1, true, true },
        { "chorusNoise=\"on\"", 100, 4, 1, false, true },
        { "chorusNoise=\" t\"", 100, 4, 1, true, true },
        { "tooltips=\"no\"", 100, 4, 1, false, false },
        { "tooltips=\"yes\"", 100, 4, 1, false, true },
        { "tooltips=\"True\"", 100, 4, 1, false, true },
        { "tooltips=\"\"", 100, 4, 1, false, false },
        { "tooltips=\"false\"", 100, 4, 1, false, false },
        { "UISCALE=\"150\" Tooltips=\"0\"", 100, 4, 1, false, true }, // attribute names are exact
    };
    // Every case runs under two root element names with the same results, so the root's name is
    // not checked when reading.
    for (const char* root : { "VelmorSettings", "SomethingElse" })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (root) + " " + c.attributes);
            // The XML declaration is included here, unlike the later tests, so files both with and
            // without one are covered.
            writeText (folder.getChildFile ("Settings.xml"),
                       juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + root + " " + c.attributes
                           + "/>\n");
            expectSettings (loadSettings(), c.uiScale, c.oversampling, c.velocityCurve, c.chorusNoise, c.tooltips);
        }
}

TEST_F (UserSettingsTest, SaveWritesTheWholeFile)
{
    UserSettings settings;
    settings.uiScale = 115;
    settings.oversampling = 2;
    settings.velocityCurve = 2;
    settings.chorusNoise = true;
    settings.tooltips = false;
    ASSERT_TRUE (saveSettings (settings));

    // The saved text is pinned byte for byte: CRLF line ends, a blank line after the declaration,
    // and the attribute list wrapped before tooltips with the continuation indented.
    EXPECT_EQ (folder.getChildFile ("Settings.xml").loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
               "<VelmorSettings uiScale=\"115\" oversampling=\"2\" velocityCurve=\"2\" chorusNoise=\"1\"\r\n"
               "                tooltips=\"0\"/>\r\n");
    expectSettings (loadSettings(), 115, 2, 2, true, false);

    // Written as held, limited only when read back; a second save replaces the file.
    settings.uiScale = 500;
    // Out-of-range values are set on purpose to show that saving does not clamp them.
    settings.velocityCurve = -3;
    settings.chorusNoise = false;
    ASSERT_TRUE (saveSettings (settings));
    const auto xml = juce::XmlDocument::parse (folder.getChildFile ("Settings.xml"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("uiScale"), "500");
    EXPECT_EQ (xml->getStringAttribute ("velocityCurve"), "-3");
    EXPECT_EQ (xml->getStringAttribute ("chorusNoise"), "0");
    // On reading back, 500 clamps to 200 and -3 clamps to 0, and the other fields keep the values
    // saved earlier.
    expectSettings (loadSettings(), 200, 2, 0, false, false);
}

TEST_F (UserSettingsTest, SaveFailsQuietlyWhenTheFolderCannotBeMade)
{
    // A plain file sits where the folder should be, so the folder cannot be created and saving
    // must return false.
    writeText (folder, "a file where the folder should be");
    UserSettings settings;
    settings.uiScale = 150;
    EXPECT_FALSE (saveSettings (settings));
    // The failed save left no settings behind, so the uiScale of 150 is not seen and the defaults
    // come back.
    expectSettings (loadSettings(), 100, 4, 1, false, true);
}

TEST_F (UserSettingsTest, ProgramChangesAreFollowedUnlessTheFileSaysToIgnoreThem)
{
    EXPECT_FALSE (UserSettings().ignoreProgramChanges);
    // The attribute is read as a boolean: "1" and "true" set it, while "0" or its absence leave
    // program changes followed.
    for (const auto& [attribute, ignored] : { std::pair<const char*, bool> { "", false },
                                              std::pair<const char*, bool> { "ignoreProgramChanges=\"1\"", true },
                                              std::pair<const char*, bool> { "ignoreProgramChanges=\"true\"", true },
                                              std::pair<const char*, bool> { "ignoreProgramChanges=\"0\"", false } })
    {
        SCOPED_TRACE (attribute);
        writeText (folder.getChildFile ("Settings.xml"), juce::String ("<VelmorSettings ") + attribute + "/>");
        EXPECT_EQ (loadSettings().ignoreProgramChanges, ignored);
    }

    // Written only when set: a file without it follows program changes, as older versions' files do.
    UserSettings settings;
    ASSERT_TRUE (saveSettings (settings));
    // With the default false, the attribute name must not appear anywhere in the saved text.
    EXPECT_FALSE (folder.getChildFile ("Settings.xml").loadFileAsString().contains ("ignoreProgramChanges"));
    settings.ignoreProgramChanges = true;
    ASSERT_TRUE (saveSettings (settings));
    EXPECT_TRUE (loadSettings().ignoreProgramChanges);
}

TEST_F (UserSettingsTest, ExpressionSettingsReadWithinTheirRangesAndAreWrittenOnlyWhenChanged)
{
    struct Case
    {
        const char* attributes;
        bool mpe;
        int pressureToCutoff, pressureToLoudness, timbreToCutoff, polyPressureDepth;
    };
    // Defaults are 24, 0, 24 and 0. The third case shows the limits: both cutoff amounts are
    // clamped to -48..48, pressureToLoudness cannot go below 0, and polyPressureDepth cannot go
    // above 100.
    const Case cases[] = {
        { "", false, 24, 0, 24, 0 },
        { "mpe=\"1\" pressureToCutoff=\"12\" pressureToLoudness=\"50\" timbreToCutoff=\"-6\" polyPressureDepth=\"75\"",
          true, 12, 50, -6, 75 },
        { "pressureToCutoff=\"99\" pressureToLoudness=\"-5\" timbreToCutoff=\"-99\" polyPressureDepth=\"101\"", false,
          48, 0, -48, 100 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        writeText (folder.getChildFile ("Settings.xml"), juce::String ("<VelmorSettings ") + c.attributes + "/>");
        const UserSettings s = loadSettings();
        EXPECT_EQ (s.mpe, c.mpe);
        EXPECT_EQ (s.pressureToCutoff, c.pressureToCutoff);
        EXPECT_EQ (s.pressureToLoudness, c.pressureToLoudness);
        EXPECT_EQ (s.timbreToCutoff, c.timbreToCutoff);
        EXPECT_EQ (s.polyPressureDepth, c.polyPressureDepth);
    }

    // A file written with the defaults holds none of them, as older versions' files do.
    UserSettings settings;
    ASSERT_TRUE (saveSettings (settings));
    const auto text = folder.getChildFile ("Settings.xml").loadFileAsString();
    // These are name prefixes, so one search covers both pressureTo attributes.
    for (const char* name : { "mpe", "pressureTo", "timbreTo", "polyPressure" })
        EXPECT_FALSE (text.contains (name)) << name;
    settings.mpe = true;
    // Changing only timbreToCutoff must still round-trip, so each attribute is written on its own
    // rather than as a group.
    settings.timbreToCutoff = -12;
    ASSERT_TRUE (saveSettings (settings));
    EXPECT_TRUE (loadSettings().mpe);
    EXPECT_EQ (loadSettings().timbreToCutoff, -12);
}

TEST_F (UserSettingsTest, TheTuningFolderIsKeptOnceATuningFileWasLoaded)
{
    // None yet: the attribute is not written, so the file is as older versions write it.
    UserSettings settings;
    ASSERT_TRUE (saveSettings (settings));
    EXPECT_FALSE (folder.getChildFile ("Settings.xml").loadFileAsString().contains ("tuningFolder"));
    EXPECT_EQ (loadSettings().tuningFolder, "");

    // Spaces, an ampersand and double quotes must survive XML escaping on save and unescaping on
    // load.
    settings.tuningFolder = "/home/player/Scales & Maps/\"Just\"";
    ASSERT_TRUE (saveSettings (settings));
    EXPECT_EQ (loadSettings().tuningFolder, settings.tuningFolder);
    // Adding tuningFolder must not disturb the other attributes, so uiScale still reads as its
    // default.
    EXPECT_EQ (loadSettings().uiScale, 100);
}
