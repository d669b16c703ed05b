#pragma once
// The processor the plug-in's entry point made last on the calling thread: a format's own layer around the
// framework's wrapper finds here the instance the wrapper made while it created its own.

namespace juce
{
class AudioProcessor;
}

// The processor createPluginFilter made last on this thread, or none since forgetLastMadeProcessor. The
// pointer says nothing of the processor's life: the wrapper that asked for it owns it.
juce::AudioProcessor* lastMadeProcessor() noexcept;
void forgetLastMadeProcessor() noexcept;
