#pragma once
// The Standalone's MIDI input on a JACK server: a client of its own with one MIDI input port, whose events go
// to a MIDI inbox at their place in the JACK period, for the audio callback to play.

#include "MidiInbox.h"

#include <jack/jack.h>

#include <atomic>

class JackMidiInput
{
public:
    // Opens the client and its port "midi_in" on the running server, none started; isOpen() says whether that
    // worked.
    JackMidiInput (const char* clientName, MidiInbox& inbox);
    ~JackMidiInput();

    bool isOpen() const { return client != nullptr && ! serverGone.load(); }
    // The client's name as the server gave it (it appends a number when the name is taken).
    const char* name() const;

private:
    static int process (jack_nframes_t frames, void* self);
    static void shutdown (void* self);

    MidiInbox& inbox;
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    std::atomic<bool> serverGone { false };

    JackMidiInput (const JackMidiInput&) = delete;
    JackMidiInput& operator= (const JackMidiInput&) = delete;
};
