// velmor_state_values: what a host saved of VELMOR, read by the processor itself, for the host checks.
//
//   velmor_state_values state FILE        the first instance state in FILE's bytes (a host may wrap it)
//   velmor_state_values juce-base64 FILE  an instance state in the framework's base64 text (the LV2 state)
//   velmor_state_values preset BANK/NAME  the values of a library preset, as the browser loads it
//   velmor_state_values program-name BANK/NAME [FORMAT]  the name of the host program that loads this preset,
//                                         as the format's wrapper (LV2, VST3 or VST) gives it
//   velmor_state_values peak FILE.wav     the largest absolute sample of a WAV file
//
// Values print one parameter a line: IDENTIFIER, NAME, the host's 0-to-1 value and the real value, tab-separated.
// A state that is not whole, or that the processor does not take, ends with status 1.
#include "VelmorProcessor.h"

#include <cstdio>

namespace
{
int printValues (VelmorProcessor& processor)
{
    for (int i = 0; i < kNumParams; ++i)
    {
        auto* parameter = processor.params.getParameter (kParams[i].id);
        std::printf ("%s\t%s\t%.9g\t%.9g\n", kParams[i].id, kParams[i].name, (double) parameter->getValue(),
                     (double) parameter->convertFrom0to1 (parameter->getValue()));
    }
    return 0;
}

int fail (const juce::String& message)
{
    std::fprintf (stderr, "velmor_state_values: %s\n", message.toRawUTF8());
    return 1;
}

int applyState (const juce::MemoryBlock& bytes)
{
    static const char magic[] = { 'V', 'C', '2', '!' };
    const auto* data = static_cast<const char*> (bytes.getData());
    for (size_t at = 0; at + 8 <= bytes.getSize(); ++at)
    {
        if (std::memcmp (data + at, magic, 4) != 0)
            continue;
        VelmorProcessor processor;
        const int serial = processor.presetSerial.load();
        processor.setStateInformation (data + at, (int) (bytes.getSize() - at));
        if (processor.presetSerial.load() == serial)
            return fail ("the processor did not take the state");
        return printValues (processor);
    }
    return fail ("no instance state in the file");
}

int printPeak (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return fail ("not a WAV file: " + file.getFullPathName());
    juce::Range<float> ranges[2];
    reader->readMaxLevels (0, reader->lengthInSamples, ranges, (int) juce::jmin (2u, reader->numChannels));
    float peak = 0.0f;
    for (unsigned c = 0; c < juce::jmin (2u, reader->numChannels); ++c)
        peak = juce::jmax (peak, std::abs (ranges[c].getStart()), std::abs (ranges[c].getEnd()));
    std::printf ("%.9g\n", (double) peak);
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    if (argc != 3 && ! (argc == 4 && juce::String (argv[1]) == "program-name"))
        return fail ("usage: velmor_state_values state|juce-base64|preset|program-name|peak ARGUMENT");
    const juce::String command (argv[1]), argument (argv[2]);
    if (argc == 4)
    {
        const juce::String format (argv[3]);
        juce::AudioProcessor::setTypeOfNextNewPlugin (format == "VST"        ? juce::AudioProcessor::wrapperType_VST
                                                          : format == "VST3" ? juce::AudioProcessor::wrapperType_VST3
                                                          : format == "LV2"
                                                          ? juce::AudioProcessor::wrapperType_LV2
                                                          : juce::AudioProcessor::wrapperType_Undefined);
    }

    if (command == "preset" || command == "program-name")
    {
        VelmorProcessor processor;
        const auto bank = argument.upToFirstOccurrenceOf ("/", false, false);
        const int index = processor.library.find (bank, argument.fromFirstOccurrenceOf ("/", false, false));
        if (index < 0)
            return fail ("no preset " + argument);
        if (command == "preset")
        {
            processor.loadPreset (index);
            return printValues (processor);
        }
        for (int program = 0; program < processor.getNumPrograms(); ++program)
        {
            processor.setCurrentProgram (program);
            if (processor.currentPreset == index)
            {
                std::printf ("%s\n", processor.getProgramName (program).toRawUTF8());
                return 0;
            }
        }
        return fail ("no host program loads " + argument);
    }

    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argument));
    if (command == "peak")
        return printPeak (file);

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return fail ("cannot read " + file.getFullPathName());
    if (command == "state")
        return applyState (bytes);
    if (command == "juce-base64")
    {
        juce::MemoryBlock decoded;
        if (! decoded.fromBase64Encoding (bytes.toString().trim()))
            return fail ("not the framework's base64 text");
        return applyState (decoded);
    }
    return fail ("unknown command " + command);
}
