/*
 * Turns the player's edits into undoable steps of whole sounds. Editor gestures arrive through the
 * parameter listeners. Learned-controller movements are found by a 100 ms timer that watches the
 * learn map's move count. Preset loads come in through record and A/B switches through compareAB.
 * Every step ends in push, which keeps a capped list and a position that splits done steps from
 * undone ones. Undo and redo hand a step's stored sound back to the processor to apply.
 */
#include "EditHistory.h"

#include "VelmorProcessor.h"

bool EditHistory::Sound::operator== (const Sound& other) const
{
    return values == other.values && name == other.name && bank == other.bank && category == other.category
        && preset == other.preset && modified == other.modified;
}

EditHistory::EditHistory (VelmorProcessor& p) : processor (p)
{
    // Every parameter is listened to only for its gesture callbacks; value changes are ignored, so
    // host automation never makes a step.
    for (auto* parameter : processor.getParameters())
        parameter->addListener (this);
    startTimer (100);
}

EditHistory::~EditHistory()
{
    stopTimer();
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
}

void EditHistory::parameterGestureChanged (int, bool gestureIsStarting)
{
    // Gestures come from the editor on the message thread; overlapping ones make one step.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;
    if (gestureIsStarting)
    {
        // Only the first of overlapping gestures captures the sound. For example, start A, start
        // B, end A, end B gives one step, from before A to after B.
        if (openGestures++ == 0)
            beforeGesture = processor.captureSound();
        return;
    }
    // An end with no open gesture, for example one started off the message thread or before clear,
    // is ignored and the count never drops below zero.
    if (openGestures == 0 || --openGestures > 0)
        return;
    // The editor's controls set their last value before they end their gesture.
    record (beforeGesture, processor.captureSound());
}

void EditHistory::pollLearnedControllers()
{
    const int moves = processor.midiLearn.moveCount();
    if (moves != seenMoves)
    {
        seenMoves = moves;
        quietPolls = 0;
        if (! controllerMoving)
        {
            controllerMoving = true;
            // The movement starts from the last quiet sound, captured before the controller's
            // first message changed anything.
            beforeMovement = quietSound;
        }
        return;
    }
    if (controllerMoving)
    {
        // At 100 ms per poll, a movement ends after three polls with no new message, about 300 ms
        // of rest.
        if (++quietPolls < 3)
            return;
        controllerMoving = false;
        quietSound = processor.captureSound();
        record (beforeMovement, quietSound);
        return;
    }
    // While a gesture is open the quiet sound is kept, so a controller movement during a drag does
    // not start from a half-dragged sound.
    if (openGestures == 0)
        quietSound = processor.captureSound();
}

void EditHistory::record (const Sound& before, const Sound& after)
{
    if (before != after)
        push ({ before, after });
}

void EditHistory::push (const Step& step)
{
    // A new step drops every undone step after the position, so nothing is left to redo.
    steps.erase (steps.begin() + position, steps.end());
    steps.push_back (step);
    if ((int) steps.size() > kMaxSteps)
        steps.pop_front();
    position = (int) steps.size();
}

void EditHistory::undo()
{
    if (! canUndo())
        return;
    const auto& step = steps[(size_t) --position];
    if (step.switchesAB)
    {
        otherSlot = step.after;
        showingB = ! showingB;
    }
    processor.applySound (step.before);
}

void EditHistory::redo()
{
    if (! canRedo())
        return;
    const auto& step = steps[(size_t) position++];
    if (step.switchesAB)
    {
        otherSlot = step.before;
        showingB = ! showingB;
    }
    processor.applySound (step.after);
}

void EditHistory::clear()
{
    steps.clear();
    position = 0;
    openGestures = 0;
    // The quiet sound and the seen move count restart from now, so the next poll does not turn an
    // earlier movement into a step.
    quietSound = processor.captureSound();
    seenMoves = processor.midiLearn.moveCount();
    quietPolls = 0;
    controllerMoving = false;
}

void EditHistory::copyToB()
{
    if (showingB)
        return; // B is the sound playing
    otherSlot = processor.captureSound();
    bFilled = true;
}

void EditHistory::compareAB()
{
    // With B still empty, B starts as a copy of A.
    const auto current = processor.captureSound();
    // On the first compare B is empty, so the target is the current sound: both slots hold it and
    // the step changes only which one plays.
    const auto target = bFilled ? otherSlot : current;
    otherSlot = current;
    bFilled = true;
    showingB = ! showingB;
    processor.applySound (target);
    push ({ current, target, true });
}
