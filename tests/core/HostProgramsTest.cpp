// The factory presets as the host's programs and MIDI Program Change in the processor: a host's program load
// is the browser's load and one undo step; a program change, with the bank Bank Select chose, is recorded by
// the audio callback and loaded on the message thread out of the undo history, unless the settings ignore it.
#include "../presets/TempLibrary.h"
#include "FactoryTable.h"
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

namespace
{
void playMidi (VelmorProcessor& p, const std::vector<juce::MidiMessage>& messages)
{
    juce::MidiBuffer midi;
    int position = 0;
    for (const auto& m : messages)
        midi.addEvent (m, position++);
    juce::AudioBuffer<float> buffer (2, 64);
    p.processBlock (buffer, midi);
}

std::vector<juce::MidiMessage> bankAndProgram (int msb, int lsb, int program)
{
    return { juce::MidiMessage::controllerEvent (1, 0, msb), juce::MidiMessage::controllerEvent (1, 32, lsb),
             juce::MidiMessage::programChange (1, program) };
}

// The whole sound the browser's load of this preset gives a fresh instance.
EditHistory::Sound browserLoad (int index)
{
    VelmorProcessor q;
    q.loadPreset (index);
    return q.captureSound();
}

int nthOfBank (const PresetLibrary& library, const juce::String& bank, int position)
{
    for (int i = 0; i < library.size(); ++i)
        if (library[i].bank == bank && position-- == 0)
            return i;
    return -1;
}

// Counts the processor's reports of a new current program, as the format wrappers hear them.
struct ProgramEar : juce::AudioProcessorListener
{
    int programReports = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        programReports += details.programChanged ? 1 : 0;
    }
};

struct ProcessorPrograms : TempLibraryTest
{
    void SetUp() override
    {
        TempLibraryTest::SetUp();
        p = std::make_unique<VelmorProcessor>();
        p->setRateAndBufferSizeDetails (48000.0, 64);
        p->prepareToPlay (48000.0, 64);
    }
    void TearDown() override
    {
        p.reset();
        TempLibraryTest::TearDown();
    }

    std::unique_ptr<VelmorProcessor> p;
};
} // namespace

TEST_F (ProcessorPrograms, EveryFactoryPresetIsAProgramNamedByBankAndName)
{
    EXPECT_EQ (p->getNumPrograms(), 720);
    EXPECT_EQ (p->getProgramName (0), "Velmor Factory: Dance Bass");
    EXPECT_EQ (p->getCurrentProgram(), 0); // the start sound, Dance Bass
    const int bell = p->library.find ("JX Tones", "BELL 1");
    ASSERT_GE (bell, 0);
    const int bellProgram = p->hostPrograms.programOfPreset (bell);
    EXPECT_EQ (p->getProgramName (bellProgram), "JX Tones: BELL 1");

    // In a VST2 host the name comes first, so the 24 characters the host keeps show it whole.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST);
    VelmorProcessor vst2;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_EQ (vst2.getProgramName (bellProgram), "BELL 1 (JX Tones)");
    EXPECT_EQ (vst2.getProgramName (0), "Dance Bass (Velmor Factory)");
}

TEST_F (ProcessorPrograms, AHostsProgramLoadIsTheBrowsersLoadAndOneUndoStep)
{
    // The first and last program of each bank, and Velmor Factory's first preset from the end of the table.
    for (const int program : { 0, 103, 104, 167, 168, 535, 536, 719 })
    {
        SCOPED_TRACE (program);
        const int index = p->hostPrograms.presetOfProgram (program);
        ASSERT_GE (index, 0);
        const auto before = p->captureSound();

        p->setCurrentProgram (program);
        const auto loaded = p->captureSound();
        EXPECT_TRUE (loaded == browserLoad (index));
        EXPECT_EQ (loaded.preset, index);
        EXPECT_FALSE (loaded.modified);
        EXPECT_EQ (p->getCurrentProgram(), program);

        if (before != loaded)
        {
            ASSERT_TRUE (p->editHistory.canUndo());
            p->editHistory.undo();
            EXPECT_TRUE (p->captureSound() == before);
            p->editHistory.redo();
            EXPECT_TRUE (p->captureSound() == loaded);
        }
    }

    // Choosing the program in place again after an edit brings the preset back.
    const auto preset = p->captureSound();
    setParam (*p, P::vcf_freq, 0.123f);
    ASSERT_TRUE (p->modified.load());
    p->setCurrentProgram (719);
    EXPECT_TRUE (p->captureSound() == preset);

    // A number outside the list changes nothing.
    for (const int outside : { -1, 720 })
    {
        p->setCurrentProgram (outside);
        EXPECT_TRUE (p->captureSound() == preset);
        EXPECT_EQ (p->getCurrentProgram(), 719);
    }
}

TEST_F (ProcessorPrograms, TheCurrentProgramFollowsTheLoadedFactoryPresetOrStaysTheLastChosen)
{
    const int jxPreset = nthOfBank (p->library, "JX Tones", 40);
    p->loadPreset (jxPreset);
    EXPECT_EQ (p->getCurrentProgram(), p->hostPrograms.programOfPreset (jxPreset));

    p->setCurrentProgram (600);
    ASSERT_TRUE (p->library.savePreset ("Mine", "Quiet", "Poly", parameterDefaults().data()).existsAsFile());
    p->loadPreset (p->library.find ("Mine", "Quiet"));
    EXPECT_EQ (p->presetName, "Quiet");
    EXPECT_EQ (p->getCurrentProgram(), 600); // a user preset is no program: the last one chosen stays
}

TEST_F (ProcessorPrograms, AProgramChangeLoadsThePresetOfItsBankOnTheMessageThreadOutOfTheHistory)
{
    struct Case
    {
        int msb, lsb, program;
        const char* bank; // nullptr: no preset has the number
        int position;
    };
    const Case cases[] = {
        { 0, 0, 0, "Velmor Factory", 0 }, { 0, 1, 39, "Velmor Factory", 167 },
        { 0, 2, 5, "JX Tones", 5 },       { 0, 4, 111, "JX Tones", 367 },
        { 0, 6, 55, "Juno Tones", 183 },  { 0, 1, 40, nullptr, 0 },
        { 0, 7, 0, nullptr, 0 },          { 1, 0, 0, nullptr, 0 },
        { 127, 127, 127, nullptr, 0 },
    };
    ProgramEar ear;
    p->addListener (&ear);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.msb) + "/" + juce::String (c.lsb) + " " + juce::String (c.program));
        p->loadPreset (nthOfBank (p->library, "Juno Tones", 9));
        setParam (*p, P::vcf_res, 0.77f); // an edit, as host automation makes it
        p->editHistory.clear();
        const auto before = p->captureSound();
        ear.programReports = 0;

        playMidi (*p, bankAndProgram (c.msb, c.lsb, c.program));
        EXPECT_TRUE (p->captureSound() == before); // the audio callback only records the request
        EXPECT_TRUE (p->programChanges.applyPending());
        EXPECT_FALSE (p->programChanges.applyPending()); // applied once

        if (c.bank == nullptr)
        {
            EXPECT_TRUE (p->captureSound() == before);
            EXPECT_EQ (ear.programReports, 0);
            continue;
        }
        const int index = nthOfBank (p->library, c.bank, c.position);
        ASSERT_GE (index, 0);
        EXPECT_TRUE (p->captureSound() == browserLoad (index)); // the preset, named, not modified
        EXPECT_FALSE (p->modified.load());
        EXPECT_FALSE (p->editHistory.canUndo());
        EXPECT_EQ (p->getCurrentProgram(), p->hostPrograms.programOfPreset (index));
        EXPECT_EQ (ear.programReports, 1); // the host's program display follows
    }
    p->removeListener (&ear);
}

TEST_F (ProcessorPrograms, TheBankStaysForLaterProgramChangesAndTheLastRequestWins)
{
    playMidi (*p, bankAndProgram (0, 5, 3));
    p->programChanges.applyPending();
    EXPECT_EQ (p->currentPreset, nthOfBank (p->library, "Juno Tones", 3));

    // No Bank Select: the bank chosen before. Two program changes before the message thread gets there: the
    // second.
    playMidi (*p, { juce::MidiMessage::programChange (1, 10), juce::MidiMessage::programChange (1, 20) });
    p->programChanges.applyPending();
    EXPECT_EQ (p->currentPreset, nthOfBank (p->library, "Juno Tones", 20));

    // Bank Select alone chooses nothing.
    playMidi (*p, { juce::MidiMessage::controllerEvent (1, 32, 2) });
    EXPECT_FALSE (p->programChanges.applyPending());
    EXPECT_EQ (p->currentPreset, nthOfBank (p->library, "Juno Tones", 20));
    playMidi (*p, { juce::MidiMessage::programChange (1, 1) });
    p->programChanges.applyPending();
    EXPECT_EQ (p->currentPreset, nthOfBank (p->library, "JX Tones", 1));

    // The processor's own timer applies a request when the message thread runs.
    playMidi (*p, bankAndProgram (0, 0, 2));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (p->currentPreset, nthOfBank (p->library, "Velmor Factory", 2));
    EXPECT_FALSE (p->programChanges.applyPending());
}

TEST_F (ProcessorPrograms, UserBanksFollowTheFactoryBanksInMidi)
{
    ASSERT_TRUE (p->library.savePreset ("Mine", "First", "Pad", parameterDefaults().data()).existsAsFile());
    auto values = parameterDefaults();
    values[(size_t) P::vcf_freq] = 0.25f;
    ASSERT_TRUE (p->library.savePreset ("Mine", "Second", "Pad", values.data()).existsAsFile());
    const int program = p->getCurrentProgram();

    playMidi (*p, bankAndProgram (0, 7, 1));
    p->programChanges.applyPending();
    EXPECT_EQ (p->presetBank, "Mine");
    EXPECT_EQ (p->presetName, "Second");
    EXPECT_FLOAT_EQ (p->params.getRawParameterValue ("vcf_freq")->load(), 0.25f);
    EXPECT_FALSE (p->modified.load());
    EXPECT_EQ (p->getCurrentProgram(), program); // no host program
}

TEST_F (ProcessorPrograms, TheSettingToIgnoreProgramChangesLeavesTheSound)
{
    auto settings = p->settings;
    settings.ignoreProgramChanges = true;
    p->applySettings (settings);
    const auto before = p->captureSound();
    playMidi (*p, bankAndProgram (0, 2, 0));
    p->programChanges.applyPending();
    EXPECT_TRUE (p->captureSound() == before);

    settings.ignoreProgramChanges = false;
    p->applySettings (settings);
    playMidi (*p, { juce::MidiMessage::programChange (1, 0) });
    p->programChanges.applyPending();
    EXPECT_EQ (p->currentPreset, nthOfBank (p->library, "JX Tones", 0)); // the bank was still kept
}
