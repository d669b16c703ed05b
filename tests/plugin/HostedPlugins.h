#pragma once
// The built plug-ins as the framework's own VST3 and LV2 hosts load them, and the values the plug-in itself
// holds, to hold the hosts' view against.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace hosting
{
enum class Format
{
    vst3,
    lv2
};
const char* formatName (Format);

// The folder of the built plug-ins, and the LV2 bundle in it.
juce::File artefacts();
juce::File lv2Bundle();

// A new instance of the plug-in in this format, or none (the reason in `error`).
std::unique_ptr<juce::AudioPluginInstance> load (Format format, juce::String& error);

// Prepares the instance as a host starting playback does and runs `blocks` silent blocks, then lets the
// message thread handle what the plug-in posted to it.
void play (juce::AudioPluginInstance& instance, int blocks);

// The instance's parameters in the plug-in's table order, found by name; none for a name it lacks.
std::vector<juce::AudioProcessorParameter*> parametersInTableOrder (juce::AudioPluginInstance& instance);

// The normalised value of a real value of parameter `index` (table order), as every format's host sees it.
float normalised (int index, float real);

// The real values of the sound a new instance plays, as the processor itself holds them (velmor show).
std::vector<float> startSound();
} // namespace hosting
