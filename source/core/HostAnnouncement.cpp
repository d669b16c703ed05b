// Tells the host the value of every parameter where a format's wrapper would otherwise miss it.
#include "HostAnnouncement.h"

HostAnnouncement::HostAnnouncement (std::function<void()> reportEveryValue) : report (std::move (reportEveryValue))
{
}

HostAnnouncement::~HostAnnouncement()
{
    cancelPendingUpdate();
}

void HostAnnouncement::announceAll (juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

void HostAnnouncement::request()
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
    {
        cancelPendingUpdate(); // this report carries what a pending one would
        report();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void HostAnnouncement::prepared()
{
    if (! announced.exchange (true))
        request();
}

void HostAnnouncement::handleAsyncUpdate()
{
    report();
}
