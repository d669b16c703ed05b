// The JACK MIDI input client: its process callback copies the period's events into the inbox, nothing else.
#include "JackMidiInput.h"

#include <jack/midiport.h>

// Opens the client without starting a server, then registers the port, installs the callbacks and
// activates. On any failure the client is closed and reset to null, so isOpen reports false and
// the destructor closes nothing.
JackMidiInput::JackMidiInput (const char* clientName, MidiInbox& target) : inbox (target)
{
    jack_status_t status {};
    client = jack_client_open (clientName, JackNoStartServer, &status);
    if (client == nullptr)
        return;
    port = jack_port_register (client, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (port == nullptr || jack_set_process_callback (client, process, this) != 0)
    {
        jack_client_close (client);
        client = nullptr;
        return;
    }
    // The shutdown callback is set before activation, so a server that goes away at any later time
    // marks serverGone.
    jack_on_shutdown (client, shutdown, this);
    if (jack_activate (client) != 0)
    {
        jack_client_close (client);
        client = nullptr;
    }
}

JackMidiInput::~JackMidiInput()
{
    // Closing waits for a process callback under way.
    if (client != nullptr)
        jack_client_close (client);
}

const char* JackMidiInput::name() const
{
    return client != nullptr ? jack_get_client_name (client) : "";
}

// Runs on JACK's process thread once per period. It copies each event, with its frame offset
// within the period, into the inbox and skips any event that cannot be read. Returning 0 keeps the
// client running.
int JackMidiInput::process (jack_nframes_t frames, void* self)
{
    auto& input = *static_cast<JackMidiInput*> (self);
    void* buffer = jack_port_get_buffer (input.port, frames);
    const auto count = jack_midi_get_event_count (buffer);
    for (uint32_t i = 0; i < count; ++i)
    {
        jack_midi_event_t event;
        if (jack_midi_event_get (&event, buffer, i) == 0)
            input.inbox.push (event.buffer, (int) event.size, (int) event.time);
    }
    return 0;
}

void JackMidiInput::shutdown (void* self)
{
    // The flag is atomic because JACK's thread sets it while isOpen reads it on another thread.
    static_cast<JackMidiInput*> (self)->serverGone.store (true);
}
