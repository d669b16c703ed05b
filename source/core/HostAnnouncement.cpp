// Tells the host the value of every parameter where a format's wrapper would otherwise miss it.
#include "HostAnnouncement.h"

void HostAnnouncement::announceAll (juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

void HostAnnouncement::prepared (juce::AudioProcessor& processor)
{
    if (announced)
        return;
    announced = true;
    announceAll (processor);
}
