#pragma once
// MIDI learn: which controller drives which parameter. A learned controller's value v sets its parameter's
// normalised value v / 127 through the host parameter, so the host sees and records the move. The map is
// kept in the instance state and can be kept as the user's default map ("MidiMap.xml" in the library
// folder), which a new instance starts with.
//
// Threads: the map lives in atomics (one parameter index per controller), written by the message thread
// and, while learning, by the audio callback; the audio callback reads it for every controller message.

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>

class MidiLearn
{
public:
    // Starts from the user's default map, when there is one.
    MidiLearn();

    // Controllers the processor uses itself (mod wheel 1, sustain 64, all sound off 120, all notes off 123)
    // and bank select (0 and 32) cannot be learned.
    static bool isLearnable (int controller) noexcept;

    //==============================================================================
    // Any thread. The parameter (table index) a controller drives, or -1.
    int parameterFor (int controller) const noexcept;
    // The controller that drives a parameter, or -1.
    int controllerFor (int parameter) const noexcept;

    // Message thread.
    void assign (int controller, int parameter); // a learnable controller; the parameter's earlier one goes
    void forget (int parameter);
    void clear();
    // Learning: the next learnable controller that moves is assigned to this parameter (-1 stops learning).
    void learn (int parameter) noexcept { learning.store (parameter); }
    int learningParameter() const noexcept { return learning.load(); }
    // Counts the changes of the map, for the editor to notice learned controllers.
    int changeCount() const noexcept { return changes.load(); }
    // Counts the messages of learned controllers that moved their parameters, for the edit history.
    int moveCount() const noexcept { return moves.load(); }

    // The MIDIMAP element, one CC child per learned controller in controller order.
    std::unique_ptr<juce::XmlElement> createXml() const;
    // Reads a MIDIMAP element. Strict: any child that is not a CC with a number 0-127 of a learnable controller
    // and a known parameter identifier is refused, naming it, and the map is left as it was; returns "" when
    // the map was read and is now in force.
    juce::String readXml (const juce::XmlElement& element);
    // Reads a map file's text (root MIDIMAP) the same way; the reason names what is wrong.
    juce::String readText (const juce::String& text);

    // The state: the map, written when it or the default map holds anything, so an instance that never used
    // MIDI learn writes nothing. A state without the element leaves the instance's map (its default) in force.
    std::unique_ptr<juce::XmlElement> createStateXml() const;
    void restoreState (const juce::XmlElement* element);

    // The user's default map in the library folder.
    static juce::File defaultMapFile();
    bool saveAsDefault();

    //==============================================================================
    // Audio callback: a controller message. Returns true when the controller is learned (or was just learned)
    // and its parameter is to be set to value / 127.
    bool takeController (int controller, int& parameter) noexcept;

private:
    std::array<std::atomic<int>, 128> parameterOf {};
    std::atomic<int> learning { -1 };
    std::atomic<int> changes { 0 };
    std::atomic<int> moves { 0 };
    bool defaultHasEntries = false; // message thread

    void set (int controller, int parameter) noexcept;

    JUCE_DECLARE_NON_COPYABLE (MidiLearn)
};
