// The library's presets as the host's programs and as MIDI's program numbers, as ProgramNumbering numbers them.
#include "LibraryFolder.h"
#include "VelmorProcessor.h"

int VelmorProcessor::getNumPrograms()
{
    return juce::jmax (1, hostPrograms.numPrograms());
}

int VelmorProcessor::getCurrentProgram()
{
    const int program = hostPrograms.programOfPreset (currentPreset);
    return program >= 0 ? program : programIndex;
}

void VelmorProcessor::setCurrentProgram (int program)
{
    const int index = hostPrograms.presetOfProgram (program);
    if (index < 0)
        return;
    programIndex = program;
    loadPreset (index);
}

const juce::String VelmorProcessor::getProgramName (int program)
{
    // The VST2 wrapper passes a host 24 characters of a name: there the preset's name comes first.
    return wrapperType == wrapperType_VST ? hostPrograms.nameFirstProgramName (program)
                                          : hostPrograms.programName (program);
}

void VelmorProcessor::applyMidiProgram (int bank, int program)
{
    if (settings.ignoreProgramChanges)
        return;
    const int index = ProgramNumbering (library, userBankNames()).presetOfMidiProgram (bank, program);
    if (index < 0)
        return;

    EditHistory::Sound sound;
    if (! presetSound (index, sound))
        return;
    applySound (sound);

    if (const int hostProgram = hostPrograms.programOfPreset (index); hostProgram >= 0)
    {
        programIndex = hostProgram;
        updateHostDisplay (ChangeDetails().withProgramChanged (true));
    }
}
