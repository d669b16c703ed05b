// A small JACK client that plays the Standalone a note and listens to it: its MIDI output goes to the app's
// MIDI input, the app's audio outputs to its two inputs; after a quiet stretch it sends a note-on and reports
// the loudest sample it heard before and after the note.
//
//   velmor_jack_probe MIDI_INPUT_PORT AUDIO_OUTPUT_PORT_LEFT AUDIO_OUTPUT_PORT_RIGHT
//
// Exit status 0 when the app was silent before the note and sounded after it, 1 when not, 2 when the ports
// cannot be connected.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace
{
struct Probe
{
    jack_port_t* midiOut = nullptr;
    jack_port_t* in[2] {};
    jack_nframes_t noteAt = 0; // frames from the start: the note-on goes out then
    jack_nframes_t elapsed = 0;
    std::atomic<float> peakBefore { 0.0f }, peakAfter { 0.0f };
    std::atomic<bool> sent { false };
};

int process (jack_nframes_t frames, void* arg)
{
    auto& probe = *static_cast<Probe*> (arg);
    void* midi = jack_port_get_buffer (probe.midiOut, frames);
    jack_midi_clear_buffer (midi);
    if (! probe.sent.load() && probe.elapsed + frames > probe.noteAt)
    {
        const jack_midi_data_t noteOn[] = { 0x90, 60, 110 };
        const auto at = probe.noteAt > probe.elapsed ? probe.noteAt - probe.elapsed : 0;
        if (jack_midi_event_write (midi, at, noteOn, 3) == 0)
            probe.sent.store (true);
    }
    float peak = 0.0f;
    for (auto* port : probe.in)
    {
        const auto* samples = static_cast<const float*> (jack_port_get_buffer (port, frames));
        for (jack_nframes_t i = 0; i < frames; ++i)
            peak = std::max (peak, std::abs (samples[i]));
    }
    auto& target = probe.sent.load() ? probe.peakAfter : probe.peakBefore;
    target.store (std::max (target.load(), peak));
    probe.elapsed += frames;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: %s MIDI_INPUT_PORT AUDIO_OUTPUT_LEFT AUDIO_OUTPUT_RIGHT\n", argv[0]);
        return 2;
    }
    jack_status_t status {};
    jack_client_t* client = jack_client_open ("velmor-probe", JackNoStartServer, &status);
    if (client == nullptr)
    {
        std::fprintf (stderr, "no JACK server (status 0x%x)\n", (unsigned) status);
        return 2;
    }
    Probe probe;
    probe.noteAt = jack_get_sample_rate (client) / 2; // half a second of listening to silence first
    probe.midiOut = jack_port_register (client, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    probe.in[0] = jack_port_register (client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    probe.in[1] = jack_port_register (client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback (client, process, &probe);
    if (probe.midiOut == nullptr || probe.in[0] == nullptr || probe.in[1] == nullptr || jack_activate (client) != 0)
    {
        std::fprintf (stderr, "could not make the probe's ports\n");
        return 2;
    }

    const std::pair<const char*, const char*> connections[] = { { jack_port_name (probe.midiOut), argv[1] },
                                                                { argv[2], jack_port_name (probe.in[0]) },
                                                                { argv[3], jack_port_name (probe.in[1]) } };
    for (const auto& [from, to] : connections)
        if (jack_connect (client, from, to) != 0)
        {
            std::fprintf (stderr, "could not connect %s to %s\n", from, to);
            jack_client_close (client);
            return 2;
        }

    // The dummy driver runs in real time: a second and a half is the quiet stretch, the note and its sound.
    std::this_thread::sleep_for (std::chrono::milliseconds (1500));
    jack_client_close (client);

    const float before = probe.peakBefore.load(), after = probe.peakAfter.load();
    std::printf ("note sent: %s, peak before the note %.6f, after it %.6f\n", probe.sent.load() ? "yes" : "no",
                 (double) before, (double) after);
    return probe.sent.load() && before < 1.0e-4f && after > 1.0e-3f ? 0 : 1;
}
