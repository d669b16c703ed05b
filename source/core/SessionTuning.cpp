/*
 * Keeps the message thread's scale and mapping and the audio callback's playing table in step
 * through two exchanges stamped with a load version. Each load, reset or restore raises the
 * version, rebuilds the live table and publishes it; the audio callback takes that table at the
 * start of a block in tableForBlock. When a tuning message retunes the callback's copy, the copy
 * goes back with the version it was loaded under. The message-thread queries first take a retuned
 * table whose version still matches, so only retunings of the load in force reach the description,
 * the table and the saved state.
 */
#include "SessionTuning.h"

#include "MtsMessage.h"

namespace
{
// The pitches attribute: 128 entries, each a Q16 pitch or "x" for a key that plays nothing.
juce::String pitchesText (const PitchTable& table)
{
    juce::StringArray entries;
    for (const int32_t pitch : table)
        entries.add (pitch == kUnmappedKey ? juce::String ("x") : juce::String (pitch));
    return entries.joinIntoString (" ");
}

// All or nothing: the table is written only once every entry has been read, so a bad entry leaves
// it as it was.
bool readPitches (const juce::String& text, PitchTable& table)
{
    juce::StringArray entries;
    entries.addTokens (text, " ", "");
    entries.removeEmptyStrings();
    // The text must hold exactly one entry per key, 128 in all.
    if (entries.size() != (int) table.size())
        return false;
    PitchTable read {};
    for (int i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        if (entry == "x")
        {
            read[(size_t) i] = kUnmappedKey;
            continue;
        }
        // Only digits are read, so a sign makes the entry fail; at most nine digits keep the value
        // well inside int32 before the range check.
        if (entry.isEmpty() || ! entry.containsOnly ("0123456789") || entry.length() > 9)
            return false;
        const long long pitch = entry.getLargeIntValue();
        if (pitch < kLowestPitch || pitch > kHighestPitch)
            return false;
        read[(size_t) i] = (int32_t) pitch;
    }
    table = read;
    return true;
}
} // namespace

SessionTuning::SessionTuning()
{
    publish();
}

juce::String SessionTuning::loadScale (const juce::String& sclText)
{
    // publish runs only after a successful read.
    if (const auto error = tuning.loadScale (sclText.toStdString()))
        return juce::String (*error);
    publish();
    return {};
}

juce::String SessionTuning::loadMapping (const juce::String& kbmText)
{
    if (const auto error = tuning.loadMapping (kbmText.toStdString()))
        return juce::String (*error);
    publish();
    return {};
}

bool SessionTuning::isTuningFile (const juce::File& file)
{
    return file.hasFileExtension ("scl") || file.hasFileExtension ("kbm");
}

juce::String SessionTuning::loadFile (const juce::File& file)
{
    if (! isTuningFile (file))
        return file.getFileName() + ": not a Scala scale (.scl) or keyboard mapping (.kbm)";
    if (! file.existsAsFile())
        return file.getFileName() + ": cannot be read";
    const auto text = file.loadFileAsString();
    const auto error = file.hasFileExtension ("scl") ? loadScale (text) : loadMapping (text);
    return error.isEmpty() ? error : file.getFileName() + ": " + error;
}

void SessionTuning::reset()
{
    tuning.reset();
    publish();
}

juce::String SessionTuning::description()
{
    // Taking the callback's retuned table first lets retunings that have already sounded show up
    // in the description.
    takeRetuned();
    const juce::String text (tuning.description());
    return retunedByMessages ? text + " (retuned by MIDI)" : text;
}

bool SessionTuning::isEqualTempered()
{
    takeRetuned();
    return tuning.isDefault() && ! retunedByMessages;
}

const PitchTable& SessionTuning::pitches()
{
    takeRetuned();
    return live;
}

std::unique_ptr<juce::XmlElement> SessionTuning::createXml()
{
    if (isEqualTempered())
        return nullptr;
    auto element = std::make_unique<juce::XmlElement> ("TUNING");
    if (! tuning.scaleText().empty())
        element->setAttribute ("scale", juce::String (tuning.scaleText()));
    if (! tuning.mappingText().empty())
        element->setAttribute ("mapping", juce::String (tuning.mappingText()));
    // Explicit pitches are saved only after a retune; otherwise the scale and mapping rebuild the
    // table.
    if (retunedByMessages)
        element->setAttribute ("pitches", pitchesText (live));
    return element;
}

void SessionTuning::restore (const juce::XmlElement* element)
{
    // Starts from a default tuning. A scale or mapping that fails to load is ignored, so each
    // attribute is read on its own and a null element restores 12-TET.
    Tuning restored;
    PitchTable retunedPitches {};
    bool retunedTable = false;
    if (element != nullptr)
    {
        if (element->hasAttribute ("scale"))
            restored.loadScale (element->getStringAttribute ("scale").toStdString());
        if (element->hasAttribute ("mapping"))
            restored.loadMapping (element->getStringAttribute ("mapping").toStdString());
        retunedTable =
            element->hasAttribute ("pitches") && readPitches (element->getStringAttribute ("pitches"), retunedPitches);
    }
    tuning = restored;
    publish();
    // publish has already raised the version and sent the loaded table; the saved retuned pitches
    // then replace it and are published again under that same version.
    if (retunedTable)
    {
        live = retunedPitches;
        retunedByMessages = true;
        loaded.publish (live, false, version);
    }
}

void SessionTuning::publish()
{
    // A new version makes takeRetuned drop any retuned table still in flight from the previous
    // load.
    ++version;
    live = tuning.table();
    retunedByMessages = false;
    loaded.publish (live, tuning.isDefault(), version);
}

void SessionTuning::takeRetuned()
{
    // Tables retuned from an older load than the one in force are left behind.
    if (const auto* entry = retuned.take(); entry != nullptr && entry->version == version)
    {
        live = entry->pitches;
        retunedByMessages = true;
    }
}

const int32_t* SessionTuning::tableForBlock() noexcept
{
    if (const auto* entry = loaded.take())
    {
        playing = entry->pitches;
        playingEqual = entry->equalTempered;
        // The version is kept so retunings made in the callback are sent back stamped with the
        // load they came from.
        playingVersion = entry->version;
    }
    return playingTable();
}

const int32_t* SessionTuning::applyMessage (const uint8_t* bytes, int size) noexcept
{
    // applyMtsMessage retunes the playing table in place; only a message it accepts is sent back
    // to the message thread.
    if (bytes != nullptr && size > 0 && applyMtsMessage (bytes, (size_t) size, playing))
    {
        playingEqual = false;
        retuned.publish (playing, false, playingVersion);
    }
    return playingTable();
}
