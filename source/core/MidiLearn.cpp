/*
 * Keeps the controller-to-parameter map as 128 atomics, one parameter index per controller. The
 * message thread assigns, forgets and clears entries, and reads or writes the map as MIDIMAP XML.
 * The audio callback asks takeController for each controller message, which can also finish a
 * pending learn. Every change of the map bumps a change counter, and every message of a learned
 * controller bumps a move counter that the edit history polls. The default map file is read once
 * at construction; defaultHasEntries records whether it held anything, which decides whether an
 * empty map still goes into the state.
 */
#include "MidiLearn.h"

#include "LibraryFolder.h"
#include "ParamTable.h"
#include "UntrustedXml.h"

MidiLearn::MidiLearn()
{
    for (auto& entry : parameterOf)
        entry.store (-1, std::memory_order_relaxed);

    const auto file = defaultMapFile();
    // readXml returns an empty reason on success. A default file that fails to read leaves every
    // controller unlearned and defaultHasEntries false.
    if (file.existsAsFile())
        if (const auto xml = parseUntrustedXmlFile (file); xml != nullptr && readXml (*xml).isEmpty())
            defaultHasEntries = createXml()->getNumChildElements() > 0;
}

bool MidiLearn::isLearnable (int controller) noexcept
{
    switch (controller)
    {
        case 0:
        case 1:
        case 32:
        case 64:
        case 120:
        case 123: return false;
        // The default case also refuses anything outside 0 to 127.
        default: return controller >= 0 && controller < 128;
    }
}

int MidiLearn::parameterFor (int controller) const noexcept
{
    // A controller out of range reads as -1 instead of indexing past the array.
    return controller >= 0 && controller < 128 ? parameterOf[(size_t) controller].load() : -1;
}

int MidiLearn::controllerFor (int parameter) const noexcept
{
    for (int controller = 0; controller < 128; ++controller)
        if (parameter >= 0 && parameterOf[(size_t) controller].load() == parameter)
            return controller;
    return -1;
}

void MidiLearn::set (int controller, int parameter) noexcept
{
    // One controller per parameter: the parameter's earlier controller lets go of it.
    for (auto& entry : parameterOf)
        if (entry.load() == parameter)
            entry.store (-1);
    parameterOf[(size_t) controller].store (parameter);
    // Assigning the same pair again still counts as a change.
    changes.fetch_add (1);
}

void MidiLearn::assign (int controller, int parameter)
{
    if (isLearnable (controller) && parameter >= 0 && parameter < kNumParams)
        set (controller, parameter);
}

void MidiLearn::forget (int parameter)
{
    for (auto& entry : parameterOf)
        if (entry.load() == parameter)
            entry.store (-1);
    // The count rises even when the parameter had no controller.
    changes.fetch_add (1);
}

void MidiLearn::clear()
{
    for (auto& entry : parameterOf)
        entry.store (-1);
    changes.fetch_add (1);
}

std::unique_ptr<juce::XmlElement> MidiLearn::createXml() const
{
    auto map = std::make_unique<juce::XmlElement> ("MIDIMAP");
    for (int controller = 0; controller < 128; ++controller)
    {
        const int parameter = parameterFor (controller);
        if (parameter < 0)
            continue;
        auto* cc = map->createNewChildElement ("CC");
        cc->setAttribute ("number", controller);
        cc->setAttribute ("param", juce::String (kParams[parameter].id));
    }
    return map;
}

juce::String MidiLearn::readXml (const juce::XmlElement& element)
{
    if (element.getTagName() != "MIDIMAP")
        return "the map's root is <" + element.getTagName() + ">, not <MIDIMAP>";

    // Entries are gathered locally and stored only after every child passed, so a refused map
    // leaves the live map untouched.
    std::array<int, 128> read;
    read.fill (-1);
    for (const auto* child : element.getChildIterator())
    {
        if (child->getTagName() != "CC")
            return "<" + child->getTagName() + "> is not a <CC> entry";
        const auto number = child->getStringAttribute ("number");
        const auto id = child->getStringAttribute ("param");
        // Digits and length are checked before getIntValue. So "-5" and "0128" are refused, and
        // "999" passes the length check but fails the 127 limit.
        if (number.isEmpty() || ! number.containsOnly ("0123456789") || number.length() > 3
            || number.getIntValue() > 127)
            return "controller number '" + number + "' is not 0 to 127";
        const int controller = number.getIntValue();
        if (! isLearnable (controller))
            return "controller " + number
                + " cannot be learned (bank select, mod wheel, sustain and the all-off "
                  "controllers are the synth's own)";
        const int parameter = findParam (id.toStdString());
        if (parameter < 0)
            return "unknown parameter '" + id + "'";
        // A later entry for the same parameter or controller takes its place, as learning would.
        for (auto& entry : read)
            if (entry == parameter)
                entry = -1;
        read[(size_t) controller] = parameter;
    }

    for (int controller = 0; controller < 128; ++controller)
        parameterOf[(size_t) controller].store (read[(size_t) controller]);
    changes.fetch_add (1);
    return {};
}

juce::String MidiLearn::readText (const juce::String& text)
{
    const auto xml = parseUntrustedXml (text);
    if (xml == nullptr)
        return "not a MIDI map (XML with root MIDIMAP)";
    return readXml (*xml);
}

std::unique_ptr<juce::XmlElement> MidiLearn::createStateXml() const
{
    auto map = createXml();
    // An empty map is still written when the default has entries. Restoring the session then
    // clears the map instead of leaving the default a new instance starts with in force.
    if (map->getNumChildElements() == 0 && ! defaultHasEntries)
        return nullptr;
    return map;
}

void MidiLearn::restoreState (const juce::XmlElement* element)
{
    // A refused map's reason is dropped, and the map stays as it was.
    if (element != nullptr)
        readXml (*element);
}

juce::File MidiLearn::defaultMapFile()
{
    return libraryFolder().getChildFile ("MidiMap.xml");
}

bool MidiLearn::saveAsDefault()
{
    const auto map = createXml();
    if (! libraryFolder().createDirectory().wasOk() || ! map->writeTo (defaultMapFile()))
        return false;
    // defaultHasEntries changes only after the folder exists and the file was written.
    defaultHasEntries = map->getNumChildElements() > 0;
    return true;
}

bool MidiLearn::takeController (int controller, int& parameter) noexcept
{
    if (controller < 0 || controller >= 128)
        return false;
    const int learningFor = learning.load();
    // While learning, the first learnable controller takes the parameter and learning stops. An
    // unlearnable controller falls through to its own mapping.
    if (learningFor >= 0 && isLearnable (controller))
    {
        set (controller, learningFor);
        learning.store (-1);
    }
    parameter = parameterOf[(size_t) controller].load();
    if (parameter < 0)
        return false;
    // Only messages of learned controllers count. The edit history looks only at whether the count
    // changed.
    moves.fetch_add (1, std::memory_order_relaxed);
    return true;
}
