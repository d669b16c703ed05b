// The Standalone's first choice of audio device: a running JACK server.
#include "DefaultAudioSetup.h"

#include <jack/jack.h>
#include <juce_audio_devices/juce_audio_devices.h>

namespace standalone
{
bool jackServerRuns()
{
    // libjack reports a missing server on standard error; here that is an answer, not an error.
    jack_set_error_function ([] (const char*) {});
    jack_status_t status {};
    auto* probe = jack_client_open ("VELMOR probe", JackNoStartServer, &status);
    jack_set_error_function (nullptr);
    if (probe == nullptr)
        return false;
    jack_client_close (probe);
    return true;
}

std::unique_ptr<juce::XmlElement> defaultAudioSetup()
{
    if (! jackServerRuns())
        return nullptr;
    // The framework's JACK type names its default output: the client whose inputs it connects to, the
    // server's playback ports where there are such.
    const std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
    if (jack == nullptr)
        return nullptr;
    jack->scanForDevices();
    const auto outputs = jack->getDeviceNames (false);
    if (outputs.isEmpty())
        return nullptr;
    auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    setup->setAttribute ("deviceType", jack->getTypeName());
    setup->setAttribute ("audioOutputDeviceName", outputs[juce::jmax (0, jack->getDefaultDeviceIndex (false))]);
    return setup;
}
} // namespace standalone
