#pragma once
// Undo and redo of the player's edits, and the A/B comparison of two sounds. A step is a change the player
// made: a gesture on a control in the editor (a drag, a typed value, a reset), one movement of a learned
// controller (its messages until it rests for a moment), a preset load, or an A/B switch; each step holds the
// whole sound (the values and the preset's identity) before and after it. Host automation moves parameters
// without the editor's gestures and is not a step. Message thread.

#include "ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <deque>

class VelmorProcessor;

class EditHistory : private juce::AudioProcessorParameter::Listener, private juce::Timer
{
public:
    // The whole sound: the 90 values and the preset's identity.
    struct Sound
    {
        std::array<float, kNumParams> values {};
        juce::String name, bank, category;
        int preset = -1;
        bool modified = false;

        bool operator== (const Sound& other) const;
        bool operator!= (const Sound& other) const { return ! (*this == other); }
    };

    static constexpr int kMaxSteps = 200;

    explicit EditHistory (VelmorProcessor& processor);
    ~EditHistory() override;

    bool canUndo() const { return position > 0; }
    bool canRedo() const { return position < (int) steps.size(); }
    void undo();
    void redo();
    // Records a change of the whole sound made outside a control's gesture (a preset load) as one step.
    void record (const Sound& before, const Sound& after);
    void clear();

    // A/B: the sound now playing is A or B; the other waits in its slot. "Copy to B" puts the sound now
    // playing into B; "Compare A/B" switches to the other slot's sound, in one undoable step.
    void copyToB();
    void compareAB();
    bool isShowingB() const { return showingB; }
    bool hasB() const { return bFilled; }

    // Watches the learned controllers (its own timer calls this every 100 ms): a movement becomes a step once
    // its controller has rested for three calls.
    void pollLearnedControllers();

private:
    struct Step
    {
        Sound before, after;
        bool switchesAB = false; // an A/B switch: undoing or redoing it switches the slots back or again
    };

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool gestureIsStarting) override;
    void push (const Step& step);
    void timerCallback() override { pollLearnedControllers(); }

    VelmorProcessor& processor;
    std::deque<Step> steps;
    int position = 0; // steps before it are done, from it on undone
    int openGestures = 0;
    Sound beforeGesture;

    // Learned controllers: the sound at the last quiet poll, and the movement under way.
    Sound quietSound;
    Sound beforeMovement;
    int seenMoves = 0, quietPolls = 0;
    bool controllerMoving = false;

    Sound otherSlot; // the slot not playing
    bool showingB = false, bFilled = false;

    JUCE_DECLARE_NON_COPYABLE (EditHistory)
};
