/*
 * Loads and saves the shared UserSettings as attributes of one XML element in Settings.xml in the
 * library folder. Loading goes through the untrusted-XML parser into readSettingsXml, which reads
 * each attribute leniently and then clamps or snaps it. Saving builds a fresh element and writes
 * the whole file. Several attributes are written only when they differ from their defaults, so the
 * fallbacks used when reading must match the struct's initialisers for values to survive a round
 * trip.
 */
#include "UserSettings.h"

#include "LibraryFolder.h"
#include "PresetFile.h"
#include "TextNumbers.h"
#include "UntrustedXml.h"

#include <algorithm>

namespace
{
juce::File settingsFile()
{
    return libraryFolder().getChildFile ("Settings.xml");
}

// An attribute that is present but not a number reads as 0, not as the fallback; for example
// uiScale="abc" gives 0, which the clamp then raises to 60.
int intAttribute (const juce::XmlElement& xml, const char* name, int fallback)
{
    return xml.hasAttribute (name) ? readLeadingInt (xml.getStringAttribute (name).toStdString()) : fallback;
}

// A present but empty attribute reads as false, even where the fallback is true.
bool truthAttribute (const juce::XmlElement& xml, const char* name, bool fallback)
{
    return xml.hasAttribute (name) ? readTruth (xml.getStringAttribute (name).toStdString()) : fallback;
}
} // namespace

UserSettings loadSettings()
{
    // A missing file, or text not of a safe XML form, gives nullptr and so all the defaults.
    const auto xml = parseUntrustedXmlFile (settingsFile());
    return readSettingsXml (xml.get());
}

UserSettings readSettingsXml (const juce::XmlElement* xml)
{
    UserSettings settings;
    if (xml == nullptr)
        return settings;

    settings.uiScale = std::clamp (intAttribute (*xml, "uiScale", 100), 60, 200);
    // Snapped, not clamped: any value below 4, such as 3, 0 or -1, becomes 2, and 8 becomes 4.
    settings.oversampling = intAttribute (*xml, "oversampling", 4) < 4 ? 2 : 4;
    settings.velocityCurve = std::clamp (intAttribute (*xml, "velocityCurve", 1), 0, 2);
    settings.chorusNoise = truthAttribute (*xml, "chorusNoise", false);
    settings.tooltips = truthAttribute (*xml, "tooltips", true);
    settings.aftertouchMod = truthAttribute (*xml, "aftertouchMod", false);
    settings.ignoreProgramChanges = truthAttribute (*xml, "ignoreProgramChanges", false);
    settings.mpe = truthAttribute (*xml, "mpe", false);
    settings.pressureToCutoff = std::clamp (intAttribute (*xml, "pressureToCutoff", 24), 0, 48);
    settings.pressureToLoudness = std::clamp (intAttribute (*xml, "pressureToLoudness", 0), 0, 100);
    settings.timbreToCutoff = std::clamp (intAttribute (*xml, "timbreToCutoff", 24), -48, 48);
    settings.polyPressureDepth = std::clamp (intAttribute (*xml, "polyPressureDepth", 0), 0, 100);
    // A missing tuningFolder reads as an empty string, which saveSettings then leaves out.
    settings.tuningFolder = xml->getStringAttribute ("tuningFolder");
    return settings;
}

bool saveSettings (const UserSettings& settings)
{
    const auto folder = libraryFolder();
    if (! folder.createDirectory().wasOk())
        return false;

    juce::XmlElement xml ("VelmorSettings");
    xml.setAttribute ("uiScale", settings.uiScale);
    xml.setAttribute ("oversampling", settings.oversampling);
    xml.setAttribute ("velocityCurve", settings.velocityCurve);
    // Booleans are written as 1 or 0, which readTruth reads back by their first character.
    xml.setAttribute ("chorusNoise", settings.chorusNoise ? 1 : 0);
    xml.setAttribute ("tooltips", settings.tooltips ? 1 : 0);
    if (settings.aftertouchMod) // written only when on: a file without it reads as off
        xml.setAttribute ("aftertouchMod", 1);
    if (settings.ignoreProgramChanges) // written only when on: a file without it follows program changes
        xml.setAttribute ("ignoreProgramChanges", 1);
    // The expression settings are written only where they differ from their defaults.
    const UserSettings defaults;
    if (settings.mpe)
        xml.setAttribute ("mpe", 1);
    if (settings.pressureToCutoff != defaults.pressureToCutoff)
        xml.setAttribute ("pressureToCutoff", settings.pressureToCutoff);
    if (settings.pressureToLoudness != defaults.pressureToLoudness)
        xml.setAttribute ("pressureToLoudness", settings.pressureToLoudness);
    if (settings.timbreToCutoff != defaults.timbreToCutoff)
        xml.setAttribute ("timbreToCutoff", settings.timbreToCutoff);
    if (settings.polyPressureDepth != defaults.polyPressureDepth)
        xml.setAttribute ("polyPressureDepth", settings.polyPressureDepth);
    if (settings.tuningFolder.isNotEmpty()) // written once a tuning file was loaded
        xml.setAttribute ("tuningFolder", settings.tuningFolder);
    return writeXmlFile (xml, settingsFile());
}
