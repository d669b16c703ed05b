#pragma once
// How hosts and MIDI number the library's presets, decided here for both.
//
// The host's programs are the factory presets (the same on every machine, so a host's list and the LV2
// presets written at build time hold): bank by bank in the browser's order, each bank in library order.
//
// MIDI numbers every bank of the browser, the factory banks first, then the user banks in the browser's
// order. Each bank starts at a new MIDI bank (Bank Select MSB × 128 + LSB) and takes as many MIDI banks of 128
// programs as it needs, at least one, so an empty user bank keeps its place and the banks after it keep
// theirs: Velmor Factory (168 presets) takes MIDI banks 0 and 1, JX Tones (368) 2 to 4, Juno Tones (184) 5
// and 6, the first user bank starts at 7. A number no preset holds chooses nothing.

#include "PresetLibrary.h"

#include <juce_core/juce_core.h>

#include <vector>

class ProgramNumbering
{
public:
    static constexpr int kProgramsPerMidiBank = 128;
    static constexpr int kMidiBanks = 128 * 128; // MSB × 128 + LSB

    // One bank of the library in MIDI's numbering: its name, whether it holds the factory presets of that name
    // or a user bank's, its first MIDI bank and its presets' library indices in order.
    struct MidiBank
    {
        juce::String name;
        bool factory = false;
        int firstMidiBank = 0;
        std::vector<int> presets;

        int midiBankCount() const;
    };

    // The numbering of this library, with these user banks (the browser's order: userBankNames()) after the
    // factory banks in MIDI's numbering. The host's programs do not depend on the user banks. Keeps no
    // reference to the library: indices are those of the library as it is now.
    ProgramNumbering (const PresetLibrary& library, const juce::StringArray& userBanks);

    // The host's programs: their number, the library index of a program (-1 outside the list), the program of
    // a library index (-1 for a preset that is no program), and a program's name.
    int numPrograms() const { return (int) programs.size(); }
    int presetOfProgram (int program) const;
    int programOfPreset (int index) const;
    // "BANK: NAME", e.g. "JX Tones: BELL 1".
    juce::String programName (int program) const;
    // "NAME (BANK)", e.g. "BELL 1 (JX Tones)": the form for hosts that cut names short (VST2 hosts keep 24
    // characters); every factory name fits there whole, the bank as far as room is left.
    juce::String nameFirstProgramName (int program) const;

    // MIDI: the library index of the preset at this bank (0 to 16383) and program (0 to 127), or -1.
    int presetOfMidiProgram (int bank, int program) const;
    const std::vector<MidiBank>& midiBanks() const { return banks; }

private:
    struct Program
    {
        int preset = -1;
        juce::String bank, name;
    };

    std::vector<Program> programs;
    std::vector<int> programOfIndex; // by library index, -1 where there is no program
    std::vector<MidiBank> banks;
};
