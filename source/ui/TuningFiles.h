#pragma once
// Tuning files the player loads on the panel (the options' choosers, a file dropped on the panel): into the
// session's tuning, their folder kept in the settings for the next chooser, and what the panel says of it.

#include <juce_core/juce_core.h>

class VelmorProcessor;

namespace ui
{
struct TuningLoad
{
    juce::String error;   // why the file was refused; empty when it plays now
    juce::String inForce; // the tuning that plays after the load

    // The options' tuning row: the tuning in force, after a refusal the reason too.
    juce::String text() const { return error.isEmpty() ? inForce : error + "  -  still playing: " + inForce; }
};

// Loads a .scl or .kbm file into the session's tuning and keeps its folder for the file chooser, whether the
// file was read or refused (the player looks beside it for the next one).
TuningLoad loadTuningFile (VelmorProcessor& processor, const juce::File& file);

// Where the scale and mapping chooser starts: the folder of the last file loaded, while it exists; else none
// (the chooser's own start).
juce::File tuningChooserFolder (const VelmorProcessor& processor);
} // namespace ui
