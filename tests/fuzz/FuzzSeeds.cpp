// Writes the seed inputs of the fuzz targets, one folder per target: real files as the plug-in and the
// velmor tool write or read them.
#include "../presets/SyxDumps.h"
#include "FactoryTable.h"
#include "Favourites.h"
#include "FuzzLibrary.h"
#include "LibraryFolder.h"
#include "PresetFile.h"
#include "UserSettings.h"
#include "VelmorProcessor.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
// The folder the seeds go to, set once by main from its argument.
juce::File root;

void writeSeed (const char* target, const char* name, const void* data, size_t size)
{
    const auto folder = root.getChildFile (target);
    folder.createDirectory();
    // Any seed that cannot be written ends the run with status 1, so no target is left with a
    // partial set.
    if (! folder.getChildFile (name).replaceWithData (data, size))
    {
        std::fprintf (stderr, "cannot write seed %s/%s\n", target, name);
        std::exit (1);
    }
}

void writeSeed (const char* target, const char* name, const juce::String& text)
{
    writeSeed (target, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void writeSeed (const char* target, const char* name, const juce::MemoryBlock& block)
{
    writeSeed (target, name, block.getData(), block.getSize());
}

// The first tone messages of the factory's own JX dump, then a tone of individual-parameter messages.
void syxSeeds()
{
    juce::MemoryBlock dump;
    if (! juce::File (VELMOR_SOURCE_DIR "/resources/factory/jx_tones.syx").loadFileAsData (dump))
        std::exit (1);
    const auto* bytes = static_cast<const uint8_t*> (dump.getData());
    // At most three tones' worth, cut to the dump's size if the file is shorter.
    const size_t threeTones = juce::jmin ((size_t) 3 * 67, dump.getSize());
    writeSeed ("syx", "three-tones.syx", bytes, threeTones);

    const auto mixed = concat (
        { fullToneMessage (toneBytes ("BRASS ONE", 0x40), 0x24), individualMessage ({ 11, 0x20, 34, 100, 47, 12 }) });
    writeSeed ("syx", "tone-and-individual.syx", mixed.data(), mixed.size());
}

void presetSeeds()
{
    FactoryPreset preset;
    // The first line of the factory table, parsed and written as the plug-in saves a preset.
    parseFactoryLine (factoryPresetTable[0], preset);
    const auto document = makePresetXml (preset.name, preset.category, preset.values.data());
    writeSeed ("preset_file", "factory-first.velmor", document->toString());

    // A second preset from the parameter defaults alone.
    const auto defaults = parameterDefaults();
    writeSeed ("preset_file", "init.velmor", makePresetXml ("Init", "Poly", defaults.data())->toString());
}

void libraryFileSeeds()
{
    UserSettings settings;
    settings.uiScale = 125;
    settings.oversampling = 2;
    settings.velocityCurve = 0;
    settings.chorusNoise = true;
    settings.ignoreProgramChanges = true;
    saveSettings (settings);
    // The settings are saved to the temporary library folder and read back, so the seed is exactly
    // the file the plug-in writes.
    writeSeed ("settings", "Settings.xml", libraryFolder().getChildFile ("Settings.xml").loadFileAsString());

    const juce::StringArray keys { "Velmor Factory/Dance Bass", "JX Tones/BRASS ONE", "My Bank/Warm Pad" };
    writeSeed ("favourites", "Favourites.txt", favouritesText (keys));
    // An older bank spelling, CRLF line ends and a blank line, for the reader's renaming and line
    // handling.
    writeSeed ("favourites", "older-names.txt", "Extra Bank 1/Spacesynth Lead\r\n\r\nVELMOR Factory/Laser Bass\n");
}

void stateSeeds()
{
    VelmorProcessor processor;
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    writeSeed ("instance_state", "fresh.state", state);

    // With a tuning: a scale, a mapping with an unmapped key, and a key retuned by a tuning message.
    processor.tuning.loadScale ("Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2\n");
    // Loaded after the scale; the seed keeps the state both leave.
    processor.tuning.loadMapping ("7\n0\n127\n60\n69\n432.0\n7\n0\n1\n2\nx\n4\n5\n6\n");
    const uint8_t retune[] = { 0xf0, 0x7f, 0x7f, 0x08, 0x02, 0x00, 0x01, 69, 70, 0x00, 0x00, 0xf7 };
    processor.tuning.tableForBlock();
    processor.tuning.applyMessage (retune, (int) sizeof (retune));
    processor.getStateInformation (state);
    writeSeed ("instance_state", "tuned.state", state);
}

void factorySeeds()
{
    // Every 240th line, stopping early at the table's null end if it is shorter.
    for (int i = 0; i < 720 && factoryPresetTable[i] != nullptr; i += 240)
        writeSeed ("factory_line", ("line-" + std::to_string (i) + ".txt").c_str(), factoryPresetTable[i],
                   std::strlen (factoryPresetTable[i]));
}

void toolSeeds()
{
    writeSeed ("events_file", "demo-phrase.events",
               juce::File (VELMOR_SOURCE_DIR "/scripts/demo-phrase.events").loadFileAsString());
    // A comment line, a CRLF ending and each kind of event line once.
    writeSeed ("events_file", "every-kind.events",
               "# one of each\n0 on 60 100\r\n10 cc 1 64\n20 bend 9000\n30 param vcf_freq 0.4\n40 off 60\n"
               "50 cc 0 0\n50 cc 32 2\n60 program 5\n");

    // A type 1 file: a tempo track and a note track.
    juce::MidiMessageSequence tempo, notes;
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (400000), 960);
    notes.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 90), 480);
    notes.addEvent (juce::MidiMessage::controllerEvent (1, 1, 70), 600);
    notes.addEvent (juce::MidiMessage::noteOff (1, 57), 1440);
    juce::MidiFile file;
    // At 480 ticks per quarter the note starts one beat in and ends after the tempo change at tick
    // 960.
    file.setTicksPerQuarterNote (480);
    file.addTrack (tempo);
    file.addTrack (notes);
    juce::MemoryOutputStream out;
    // Written as a type 1 file, one track each for tempo and notes.
    file.writeTo (out, 1);
    writeSeed ("midi_file", "phrase.mid", out.getData(), out.getDataSize());
}
} // namespace

int main (int argc, char** argv)
{
    // Exactly one argument: the seed folder, taken relative to the working directory.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: velmor_fuzz_seeds FOLDER\n");
        return 2;
    }
    root = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // Points the library folder at a temporary one before anything reads or writes it, so the
    // settings seeds never touch the user's files.
    useTemporaryLibraryFolder();
    // Kept for the whole run, since the processor and the JUCE files used by the seeds need the
    // framework set up.
    juce::ScopedJuceInitialiser_GUI framework;

    syxSeeds();
    presetSeeds();
    libraryFileSeeds();
    stateSeeds();
    factorySeeds();
    toolSeeds();
    return 0;
}
