// The preset identity, preset application and the instance state blob the host stores with a project.
#include "DocumentVersion.h"
#include "UntrustedXml.h"
#include "VelmorProcessor.h"

namespace
{
constexpr uint32_t kStateMagic = 0x21324356; // the bytes "VC2!"

void appendLittleEndian (juce::MemoryBlock& block, uint32_t v)
{
    const uint8_t bytes[4] = { (uint8_t) v, (uint8_t) (v >> 8), (uint8_t) (v >> 16), (uint8_t) (v >> 24) };
    block.append (bytes, 4);
}

uint32_t readLittleEndian (const uint8_t* p)
{
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}
} // namespace

void VelmorProcessor::parameterChanged (const juce::String&, float)
{
    if (! applyingPreset)
        modified.exchange (true);
}

bool VelmorProcessor::presetSound (int index, EditHistory::Sound& sound) const
{
    if ((unsigned) index >= (unsigned) library.size())
        return false;
    const PresetRecord& record = library[index];
    if (! library.loadValues (record, sound.values.data()))
        return false;
    sound.name = record.name;
    sound.bank = record.bank;
    sound.category = record.category;
    sound.preset = index;
    sound.modified = false;
    return true;
}

void VelmorProcessor::loadPreset (int index)
{
    EditHistory::Sound sound;
    if (! presetSound (index, sound))
        return;
    const auto before = captureSound();
    applySound (sound);
    editHistory.record (before, captureSound());
}

EditHistory::Sound VelmorProcessor::captureSound() const
{
    EditHistory::Sound sound;
    captureValues (sound.values.data());
    sound.name = presetName;
    sound.bank = presetBank;
    sound.category = presetCategory;
    sound.preset = currentPreset;
    sound.modified = modified.load();
    return sound;
}

void VelmorProcessor::applySound (const EditHistory::Sound& sound)
{
    presetName = sound.name;
    presetBank = sound.bank;
    presetCategory = sound.category;
    currentPreset = sound.preset;

    applyingPreset = true;
    for (int i = 0; i < kNumParams; ++i)
        if (auto* parameter = parameters[(size_t) i])
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (sound.values[(size_t) i]));
    applyingPreset = false;

    modified.exchange (sound.modified);
    ++presetSerial;
}

void VelmorProcessor::captureValues (float* values) const
{
    for (int i = 0; i < kNumParams; ++i)
        values[i] = rawValues[(size_t) i]->load();
}

void VelmorProcessor::getStateInformation (juce::MemoryBlock& block)
{
    const auto state = params.copyState();
    std::unique_ptr<juce::XmlElement> xml (state.createXml());
    if (xml == nullptr)
        return;

    xml->setAttribute ("presetName", presetName);
    xml->setAttribute ("presetBank", presetBank);
    xml->setAttribute ("presetCategory", presetCategory);
    xml->setAttribute ("modified", modified.load() ? "1" : "0");
    xml->setAttribute ("version", versionText (kDocumentVersion));
    if (auto element = tuning.createXml())
        xml->addChildElement (element.release());
    if (auto element = midiLearn.createStateXml())
        xml->addChildElement (element.release());

    const juce::String text = xml->toString (juce::XmlElement::TextFormat().singleLine());
    const size_t length = text.getNumBytesAsUTF8();

    block.reset();
    appendLittleEndian (block, kStateMagic);
    appendLittleEndian (block, (uint32_t) length);
    block.append (text.toRawUTF8(), length);
    const char zero = 0;
    block.append (&zero, 1);
}

void VelmorProcessor::setStateInformation (const void* data, int size)
{
    if (data == nullptr || size <= 8)
        return;
    const auto* bytes = static_cast<const uint8_t*> (data);
    if (readLittleEndian (bytes) != kStateMagic)
        return;

    // A text shorter than its stored length was cut off: it is not applied, even where what arrived parses.
    const uint32_t length = readLittleEndian (bytes + 4);
    if (length == 0 || (size_t) size - 8 < (size_t) length)
        return;

    // Text that is not whole UTF-8, or of a form the framework's parser cannot be trusted with, is not XML either.
    const auto* utf8 = reinterpret_cast<const char*> (bytes + 8);
    if (! juce::CharPointer_UTF8::isValidString (utf8, (int) length))
        return;
    const auto text = juce::String::fromUTF8 (utf8, (int) length);
    if (! hasSafeXmlForm (text))
        return;
    juce::XmlDocument document (text);
    const auto xml = document.getDocumentElement();
    if (xml == nullptr || document.getLastParseError().isNotEmpty() || xml->getTagName() != "VELMOR")
        return;
    // A state of an older version is given what the versions since changed; a newer one is read as far as it
    // is understood.
    bringStateForward (*xml);

    // The state written from now on holds what was applied, in the form a new instance writes: one child
    // per parameter, in the order the state had, with the value the parameter took; nothing else of the
    // blob is kept.
    const auto previous = params.copyState();

    applyingPreset = true;
    params.replaceState (juce::ValueTree::fromXml (*xml));
    juce::ValueTree applied (previous.getType());
    for (const auto& child : previous)
    {
        const auto id = child.getProperty ("id").toString();
        if (const auto* value = params.getRawParameterValue (id))
            applied.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", value->load() } }), nullptr);
    }
    params.replaceState (applied);
    applyingPreset = false;
    // The host's controls learn the restored values, those it left as they were too.
    hostAnnouncement.request();

    presetName = xml->getStringAttribute ("presetName", "Init");
    presetBank = xml->getStringAttribute ("presetBank", {});
    presetCategory = xml->getStringAttribute ("presetCategory", {});
    currentPreset = library.find (presetBank, presetName);
    modified.exchange (xml->getBoolAttribute ("modified", false));
    ++presetSerial;

    // The session's tuning: a state without one plays 12-TET.
    tuning.restore (xml->getChildByName ("TUNING"));
    // A restored session starts a new history.
    editHistory.clear();
    // The learned controllers: a state without a map leaves the instance's own (its default map).
    midiLearn.restoreState (xml->getChildByName ("MIDIMAP"));
}
