#pragma once
// Tells the host the value of every parameter where a format's wrapper would otherwise miss it: the wrappers
// pass a value on only when the processor reports it, so values set before a wrapper listened (the start
// sound) and values a state restore left as they were never reach the host's controls.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// A report always carries the values the parameters hold when it is made, on the framework's message thread.
// A wrapper hears a report made on any other thread late (the VST3 wrapper keeps it until its next process
// call and then sends it as the plug-in's own edit): made at a preparation or a restore on the host's thread,
// such a report would overwrite what the host set or restored meanwhile. So a request from another thread
// is posted to the message thread, which reports the values as they are when it gets there.
class HostAnnouncement : private juce::AsyncUpdater
{
public:
    // `report` reports every value (see announceAll); the processor wraps it so that the reports do not
    // count as edits of the sound.
    explicit HostAnnouncement (std::function<void()> report);
    ~HostAnnouncement() override;

    // Reports every parameter's current value to the processor's listeners, the format wrappers among them,
    // without changing any value: nothing that watches for edits sees one.
    static void announceAll (juce::AudioProcessor& processor);

    // Reports now on the message thread, or from the message thread as soon as it gets to it.
    void request();

    // Requests once, at the first preparation after the instance was made: by then every wrapper listens
    // (the LV2 wrapper prepares the processor as it instantiates it, the VST3 and VST2 wrappers when the
    // host activates it). Later preparations request nothing.
    void prepared();

private:
    void handleAsyncUpdate() override;

    const std::function<void()> report;
    std::atomic<bool> announced { false };
};
