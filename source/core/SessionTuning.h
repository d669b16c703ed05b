#pragma once
// The session's tuning: the Scala scale and keyboard mapping the player loaded, the MIDI Tuning Standard
// messages that retuned it since, and the pitch table the audio callback plays. It belongs to the instance
// state, not to the sound: a preset load leaves it as it is.
//
// Threads: the message thread owns the loaded tuning (loads, resets, the state element); the audio callback
// owns the table it plays and applies tuning messages to it where they fall in the block, so a retuned key
// sounds retuned from the very next note. Each side hands its new tables to the other through a lock-free
// exchange; a version number keeps a table retuned from an older load from coming back.

#include "PitchTableExchange.h"
#include "Tuning.h"

#include <juce_core/juce_core.h>

#include <memory>

class SessionTuning
{
public:
    SessionTuning();

    //==============================================================================
    // Message thread. Each load returns an empty string when the text was read and now plays, or the reason it
    // was not ("line 4: ..."); a text that is not read changes nothing.
    juce::String loadScale (const juce::String& sclText);
    juce::String loadMapping (const juce::String& kbmText);
    // A .scl or .kbm file, by its extension; the reason names the file.
    juce::String loadFile (const juce::File& file);
    static bool isTuningFile (const juce::File& file);
    // Back to 12-TET through the default mapping.
    void reset();

    // The scale's description, or "12-TET"; " (retuned by MIDI)" is added once tuning messages changed it.
    juce::String description();
    bool isEqualTempered();
    // The pitch table in force, with the tuning messages the audio callback applied so far.
    const PitchTable& pitches();

    // The state's TUNING element, or nullptr in 12-TET (a state without the element restores 12-TET).
    std::unique_ptr<juce::XmlElement> createXml();
    // Restores a TUNING element; nullptr, or an element that reads as no usable tuning, restores 12-TET.
    void restore (const juce::XmlElement* element);

    //==============================================================================
    // Audio callback. The table to play from the start of a block (nullptr for 12-TET), taking the message
    // thread's latest load.
    const int32_t* tableForBlock() noexcept;
    // A system-exclusive message (F0 to F7) at its place in the block: a MIDI Tuning Standard message retunes
    // the table; anything else changes nothing. Returns the table to play from here on (nullptr for 12-TET).
    const int32_t* applyMessage (const uint8_t* bytes, int size) noexcept;

private:
    // Message thread.
    void takeRetuned();
    void publish();
    Tuning tuning;
    PitchTable live = equalTemperament(); // the tuning's table, with the tuning messages applied
    bool retunedByMessages = false;
    uint32_t version = 0; // counts the loads, resets and restores

    // Audio callback.
    const int32_t* playingTable() const noexcept { return playingEqual ? nullptr : playing.data(); }
    PitchTable playing = equalTemperament();
    bool playingEqual = true;
    uint32_t playingVersion = 0;

    PitchTableExchange loaded;  // message thread to audio callback
    PitchTableExchange retuned; // audio callback to message thread

    JUCE_DECLARE_NON_COPYABLE (SessionTuning)
};
