// How hosts and MIDI number the library's presets: the factory programs and the MIDI banks.
#include "ProgramNumbering.h"

int ProgramNumbering::MidiBank::midiBankCount() const
{
    // Rounds up to whole MIDI banks with one as the minimum: 0 presets take 1, 128 take 1, 129
    // take 2, and 368 take 3.
    return juce::jmax (1, ((int) presets.size() + kProgramsPerMidiBank - 1) / kProgramsPerMidiBank);
}

ProgramNumbering::ProgramNumbering (const PresetLibrary& library, const juce::StringArray& userBanks)
{
    // The factory banks in the browser's order; a factory bank it does not name follows, in library order.
    auto factoryBanks = PresetLibrary::factoryBankNames();
    // A factory bank missing from factoryBankNames is appended in the order its first preset
    // appears in the library.
    for (int i = 0; i < library.size(); ++i)
        if (library[i].isFactory)
            factoryBanks.addIfNotAlreadyThere (library[i].bank);

    const auto addBank = [&] (const juce::String& name, bool factory)
    {
        MidiBank bank;
        bank.name = name;
        bank.factory = factory;
        // Each bank starts right after the previous bank's MIDI banks. An empty factory bank
        // returns before being pushed, so it takes no MIDI numbers, while an empty user bank still
        // takes one.
        bank.firstMidiBank = banks.empty() ? 0 : banks.back().firstMidiBank + banks.back().midiBankCount();
        for (int i = 0; i < library.size(); ++i)
            if (library[i].isFactory == factory && library[i].bank == name)
                bank.presets.push_back (i);
        if (factory && bank.presets.empty())
            return; // a factory bank holds presets or is none
        banks.push_back (std::move (bank));
    };
    for (const auto& name : factoryBanks)
        addBank (name, true);
    for (const auto& name : userBanks)
        addBank (name, false);

    // Only factory banks become host programs, numbered consecutively across those banks; every
    // other library index stays -1.
    programOfIndex.assign ((size_t) library.size(), -1);
    for (const auto& bank : banks)
    {
        if (! bank.factory)
            continue;
        for (const int index : bank.presets)
        {
            programOfIndex[(size_t) index] = (int) programs.size();
            programs.push_back ({ index, library[index].bank, library[index].name });
        }
    }
}

int ProgramNumbering::presetOfProgram (int program) const
{
    return juce::isPositiveAndBelow (program, numPrograms()) ? programs[(size_t) program].preset : -1;
}

int ProgramNumbering::programOfPreset (int index) const
{
    return juce::isPositiveAndBelow (index, (int) programOfIndex.size()) ? programOfIndex[(size_t) index] : -1;
}

juce::String ProgramNumbering::programName (int program) const
{
    if (! juce::isPositiveAndBelow (program, numPrograms()))
        return {};
    const auto& p = programs[(size_t) program];
    return p.bank + ": " + p.name;
}

juce::String ProgramNumbering::nameFirstProgramName (int program) const
{
    if (! juce::isPositiveAndBelow (program, numPrograms()))
        return {};
    const auto& p = programs[(size_t) program];
    return p.name + " (" + p.bank + ")";
}

int ProgramNumbering::presetOfMidiProgram (int bank, int program) const
{
    if (! juce::isPositiveAndBelow (bank, kMidiBanks) || ! juce::isPositiveAndBelow (program, kProgramsPerMidiBank))
        return -1;
    for (const auto& b : banks)
    {
        // firstMidiBank rises with each bank and every bank takes at least one MIDI bank, so the
        // ranges do not overlap and the first match is the only one.
        if (bank < b.firstMidiBank || bank >= b.firstMidiBank + b.midiBankCount())
            continue;
        // Example: for a bank starting at MIDI bank 0 with 168 presets, bank 1 program 39 gives
        // position 167, its last preset, while bank 1 program 40 gives 168, past the end, so -1.
        const auto position = (size_t) ((bank - b.firstMidiBank) * kProgramsPerMidiBank + program);
        return position < b.presets.size() ? b.presets[position] : -1;
    }
    return -1;
}
