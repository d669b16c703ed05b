// The Standalone app: the framework's plug-in window around the processor, started on JACK when a JACK server
// runs and the player has saved no device, with a JACK MIDI input beside JACK audio, Ctrl+Q to quit, and the
// panel told whether an audio output plays.
#include "AudioOutputReport.h"
#include "DefaultAudioSetup.h"
#include "JackMidiInput.h"
#include "VelmorProcessor.h"

// The framework's plug-in window, after the modules it is written against.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
// The key of the framework's saved audio device in the app's settings file.
constexpr const char* kAudioSetupKey = "audioSetup";

class StandaloneApp : public juce::JUCEApplication, private juce::KeyListener, private juce::Timer
{
public:
    StandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = JucePlugin_Name;
        options.filenameSuffix = ".settings";
        options.folderName = "~/.config";
        options.osxLibrarySubFolder = "Application Support";
        properties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        auto* settings = properties.getUserSettings();
        // A saved device wins; without one, a running JACK server is the player's output.
        if (! settings->containsKey (kAudioSetupKey))
            if (const auto setup = standalone::defaultAudioSetup())
                settings->setValue (kAudioSetupKey, setup.get());

        window = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId), settings,
            false);

        auto& devices = window->getDeviceManager();
        ui::audioOutputReport().isPlaying = [&devices]
        {
            auto* device = devices.getCurrentAudioDevice();
            return device != nullptr && device->isPlaying() && ! device->getActiveOutputChannels().isZero();
        };
        ui::audioOutputReport().showSettings = [this]
        {
            if (window != nullptr)
                window->pluginHolder->showAudioSettingsDialog();
        };

        window->addKeyListener (this);
        followAudioDevice();
        startTimer (250);
        window->setVisible (true);
    }

    void shutdown() override
    {
        stopTimer();
        ui::audioOutputReport() = {};
        if (window != nullptr)
            window->removeKeyListener (this);
        window = nullptr; // the processor goes with it, before the MIDI input it reads
        jackMidi = nullptr;
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();
        // An open dialog is closed first; the quit comes back once it has gone.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay (100,
                                         []
                                         {
                                             if (auto* app = juce::JUCEApplicationBase::getInstance())
                                                 app->systemRequestedQuit();
                                         });
        else
            quit();
    }

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        if (key == juce::KeyPress ('q', juce::ModifierKeys::commandModifier, 0))
        {
            systemRequestedQuit();
            return true;
        }
        return false;
    }

    void timerCallback() override { followAudioDevice(); }

    // The JACK MIDI input lives while JACK plays the audio, and feeds the processor the window runs now (the
    // window makes a new one when the player resets it).
    void followAudioDevice()
    {
        auto* device = window->getDeviceManager().getCurrentAudioDevice();
        const bool onJack = device != nullptr && device->getTypeName() == "JACK" && device->isOpen();
        if (! onJack || (jackMidi != nullptr && ! jackMidi->isOpen()))
            jackMidi = nullptr;
        if (onJack && jackMidi == nullptr)
        {
            jackMidi = std::make_unique<JackMidiInput> (JucePlugin_Name " MIDI", inbox);
            if (! jackMidi->isOpen())
                jackMidi = nullptr;
        }

        auto* processor = dynamic_cast<VelmorProcessor*> (window->getAudioProcessor());
        if (processor != nullptr && processor->externalMidi.load() != &inbox)
            processor->externalMidi.store (&inbox, std::memory_order_release);
    }

    juce::ApplicationProperties properties;
    MidiInbox inbox;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    std::unique_ptr<JackMidiInput> jackMidi;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new StandaloneApp();
}
