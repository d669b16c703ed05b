// The readers of events files and standard MIDI files for the render command.
#include "TimedEvents.h"

#include <cctype>
#include "Arguments.h"
#include "ParamTable.h"
#include "ToolError.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace
{
// The sample position of MIDI events later than any render can reach.
constexpr double kFarSample = 4.0e18;

// Ends parsing with one message naming the file, the line number, the reason and the line's text,
// e.g. "ev.txt:3: bad note: '0 on 200 100'".
[[noreturn]] void badLine (const std::string& path, int line, const std::string& text, const std::string& why)
{
    throw ToolError (path + ":" + std::to_string (line) + ": " + why + ": '" + text + "'");
}

// Requires the whole field to be an integer with lo ≤ value ≤ hi inclusive. The value is read into
// a long long before the range test, so the cast to int only sees values in range.
int intField (const std::string& field, int lo, int hi, const std::string& path, int line, const std::string& text,
              const char* what)
{
    long long v = 0;
    if (! parseInt (field, v) || v < lo || v > hi)
        badLine (path, line, text, std::string ("bad ") + what);
    return (int) v;
}
} // namespace

// Opens the file as text and leaves all parsing, checking and ordering to readEvents.
std::vector<TimedEvent> readEventsFile (const std::string& path)
{
    std::ifstream in (path);
    if (! in)
        throw ToolError ("cannot read events file '" + path + "'");
    return readEvents (in, path);
}

std::vector<TimedEvent> readEvents (std::istream& in, const std::string& path)
{
    std::vector<TimedEvent> events;
    std::string text;
    int lineNumber = 0;
    // Line numbers count every line read, blank and comment lines included, so error messages
    // point at the right line of the file.
    while (std::getline (in, text))
    {
        ++lineNumber;
        // A trailing carriage return from CRLF files is dropped so that the text quoted in error
        // messages carries no stray character.
        if (! text.empty() && text.back() == '\r')
            text.pop_back();
        std::istringstream fields (text);
        std::vector<std::string> f;
        for (std::string word; fields >> word;)
            f.push_back (word);
        // A '#' opens a comment only as the first word; further along a line it is an ordinary
        // field.
        if (f.empty() || f[0][0] == '#')
            continue;

        TimedEvent e;
        long long sample = 0;
        // Positions are absolute sample numbers counted from zero; negative positions are refused.
        if (! parseInt (f[0], sample) || sample < 0)
            badLine (path, lineNumber, text, "bad sample position");
        e.sample = sample;
        if (f.size() < 2)
            badLine (path, lineNumber, text, "missing event kind");
        const std::string kind = f[1];
        // A channel message may name its channel last ("ch N", 1 … 16); channel 1 otherwise.
        int channel = 1;
        // The suffix needs at least four fields: position, kind, "ch" and N. E.g. "0 on 60 100 ch
        // 2" has six fields, and removing the last two leaves the four that expect(2) wants.
        if (f.size() >= 4 && f[f.size() - 2] == "ch")
        {
            if (kind == "sysex" || kind == "param")
                badLine (path, lineNumber, text, "'" + kind + "' takes no channel");
            channel = intField (f.back(), 1, 16, path, lineNumber, text, "channel");
            f.resize (f.size() - 2);
        }
        // The argument count must match exactly: count arguments plus the position and kind
        // fields.
        const auto expect = [&] (size_t count)
        {
            if (f.size() != count + 2)
                badLine (path, lineNumber, text, "'" + kind + "' takes " + std::to_string (count) + " argument(s)");
        };

        if (kind == "on")
        {
            expect (2);
            const int note = intField (f[2], 0, 127, path, lineNumber, text, "note");
            const int velocity = intField (f[3], 0, 127, path, lineNumber, text, "velocity");
            // A note-on with velocity 0 is stored as a note-off, as MIDI treats such a message.
            e.message = velocity > 0 ? juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity)
                                     : juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0);
        }
        else if (kind == "off")
        {
            expect (1);
            e.message = juce::MidiMessage::noteOff (channel, intField (f[2], 0, 127, path, lineNumber, text, "note"),
                                                    (juce::uint8) 0);
        }
        else if (kind == "cc")
        {
            expect (2);
            const int number = intField (f[2], 0, 127, path, lineNumber, text, "controller number");
            const int value = intField (f[3], 0, 127, path, lineNumber, text, "controller value");
            e.message = juce::MidiMessage::controllerEvent (channel, number, value);
        }
        else if (kind == "program")
        {
            // The bank is what preceding "cc 0" and "cc 32" lines selected.
            expect (1);
            e.message = juce::MidiMessage::programChange (
                channel, intField (f[2], 0, 127, path, lineNumber, text, "program number"));
        }
        else if (kind == "bend")
        {
            expect (1);
            // The 14-bit pitch wheel value, 0 to 16383, with 8192 as the centre.
            e.message = juce::MidiMessage::pitchWheel (
                channel, intField (f[2], 0, 16383, path, lineNumber, text, "pitch wheel value"));
        }
        else if (kind == "pressure")
        {
            expect (1);
            e.message = juce::MidiMessage::channelPressureChange (
                channel, intField (f[2], 0, 127, path, lineNumber, text, "pressure value"));
        }
        else if (kind == "polypressure")
        {
            expect (2);
            const int note = intField (f[2], 0, 127, path, lineNumber, text, "note");
            const int value = intField (f[3], 0, 127, path, lineNumber, text, "pressure value");
            e.message = juce::MidiMessage::aftertouchChange (channel, note, value);
        }
        else if (kind == "sysex")
        {
            // The message's bytes in hex, F0 to F7, with only data bytes between.
            std::vector<juce::uint8> bytes;
            // Every field after the kind must be exactly two hex digits; e.g. "F0 01 02 F7" gives
            // four bytes.
            for (size_t i = 2; i < f.size(); ++i)
            {
                const auto& field = f[i];
                const bool hex = field.size() == 2 && std::isxdigit ((unsigned char) field[0])
                    && std::isxdigit ((unsigned char) field[1]);
                if (! hex)
                    badLine (path, lineNumber, text, "'" + field + "' is not a byte in hex");
                bytes.push_back ((juce::uint8) std::stoi (field, nullptr, 16));
            }
            // Only the framing is required, so "F0 F7" alone is accepted.
            if (bytes.size() < 2 || bytes.front() != 0xf0 || bytes.back() != 0xf7)
                badLine (path, lineNumber, text, "a SysEx message runs from F0 to F7");
            for (size_t i = 1; i + 1 < bytes.size(); ++i)
                if (bytes[i] > 0x7f)
                    badLine (path, lineNumber, text,
                             "a SysEx message holds only data bytes (00 to 7F) between F0 and F7");
            e.message = juce::MidiMessage (bytes.data(), (int) bytes.size());
        }
        else if (kind == "param")
        {
            expect (2);
            e.isParam = true;
            // A param event carries no MIDI message. isParam and the index mark it for the render
            // instead.
            e.paramIndex = findParam (f[2]);
            if (e.paramIndex < 0)
                badLine (path, lineNumber, text, "unknown parameter '" + f[2] + "'");
            double v = 0;
            // A number beyond the float range would become an infinite parameter value.
            if (! parseDouble (f[3], v) || std::abs (v) > (double) std::numeric_limits<float>::max())
                badLine (path, lineNumber, text, "bad parameter value");
            e.paramValue = (float) v;
        }
        else
        {
            badLine (path, lineNumber, text, "unknown event kind '" + kind + "'");
        }
        events.push_back (e);
    }

    // A stable sort keeps events that share a sample in file order. E.g. a param line written
    // before an on line at sample 0 still comes first.
    std::stable_sort (events.begin(), events.end(),
                      [] (const TimedEvent& a, const TimedEvent& b) { return a.sample < b.sample; });
    return events;
}

std::vector<TimedEvent> readMidiFile (const std::string& path, double rate)
{
    // A relative path is resolved against the working directory, since juce::File needs an
    // absolute path.
    juce::FileInputStream stream { juce::File (juce::File::getCurrentWorkingDirectory().getChildFile (path)) };
    if (! stream.openedOk())
        throw ToolError ("cannot read MIDI file '" + path + "'");
    return readMidi (stream, path, rate);
}

std::vector<TimedEvent> readMidi (juce::InputStream& stream, const std::string& path, double rate)
{
    juce::MidiFile file;
    int fileType = 0;
    // Note-offs are matched to their note-ons while reading. The reported file type lets types
    // other than 0 and 1 be refused below.
    if (! file.readFrom (stream, true, &fileType))
        throw ToolError ("'" + path + "' is not a standard MIDI file");
    if (fileType != 0 && fileType != 1)
        throw ToolError ("'" + path + "' is a type " + std::to_string (fileType)
                         + " MIDI file; types 0 and 1 are read");
    // Timestamps become seconds through the file's tempo changes. Multiplying by rate then gives
    // samples, e.g. 0.5 s at 48000 Hz is sample 24000.
    file.convertTimestampTicksToSeconds();

    std::vector<TimedEvent> events;
    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        const auto* track = file.getTrack (t);
        for (const auto* holder : *track)
        {
            const auto& m = holder->message;
            // Meta events and SysEx from the file are not passed on to the render.
            if (m.isMetaEvent() || m.isSysEx())
                continue;
            // A time code division without frames or ticks gives times that are not numbers; times past
            // any render are held at a far sample position instead of overflowing it.
            const double at = m.getTimeStamp() * rate;
            if (! std::isfinite (at) || at < 0.0)
                throw ToolError ("'" + path + "' is not a standard MIDI file");
            TimedEvent e;
            // E.g. 1.5 s at 48000 Hz rounds to sample 72000, while a time of 5e18 samples is
            // clamped to 4e18.
            e.sample = at < kFarSample ? (long long) std::llround (at) : (long long) kFarSample;
            e.message = m;
            events.push_back (e);
        }
    }
    // Events of all tracks are merged here. The stable sort keeps equal samples in track order,
    // and within a track in event order.
    std::stable_sort (events.begin(), events.end(),
                      [] (const TimedEvent& a, const TimedEvent& b) { return a.sample < b.sample; });
    return events;
}
