#pragma once
// Shared pieces of the editor tests: a processor (and editor) over a private library folder,
// hand-made mouse events, and recorders for hover reports and host gestures.

#include "../presets/TempLibrary.h"
#include "VelmorEditor.h"
#include "VelmorProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                                    juce::Point<float> downPosition, juce::ModifierKeys mods, bool dragged = false,
                                    int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                             downPosition, now, clicks, dragged);
}

inline juce::MouseEvent mouseAt (juce::Component& target, float x, float y,
                                 juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    return mouseEvent (target, { x, y }, { x, y }, mods);
}

// A drag from the mouse-down position to (x, y).
inline juce::MouseEvent dragTo (juce::Component& target, juce::Point<float> down, float x, float y,
                                juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    return mouseEvent (target, { x, y }, down, mods, true);
}

inline void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

inline void setValue (VelmorProcessor& p, int index, float value)
{
    auto* parameter = p.params.getParameter (kParams[index].id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float valueOf (VelmorProcessor& p, int index)
{
    return p.params.getRawParameterValue (kParams[index].id)->load();
}

struct HoverRecorder : ui::ParamHoverListener
{
    std::vector<int> indices;
    void paramHovered (int32_t index) override { indices.push_back (index); }
};

// Counts what a host sees of the parameters: value changes and gesture brackets.
struct GestureRecorder : juce::AudioProcessorListener
{
    int begins = 0, ends = 0, changes = 0;
    std::vector<int> changedIndices;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        ++changes;
        changedIndices.push_back (index);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }
};

// A processor over an empty private library folder.
class ProcessorTest : public TempLibraryTest
{
protected:
    void SetUp() override
    {
        TempLibraryTest::SetUp();
        processor = std::make_unique<VelmorProcessor>();
    }

    void TearDown() override
    {
        processor.reset();
        TempLibraryTest::TearDown();
    }

    // Every parameter to its default.
    void setDefaults()
    {
        for (int i = 0; i < kNumParams; ++i)
            setValue (*processor, i, kParams[i].def);
    }

    std::unique_ptr<VelmorProcessor> processor;
};

// The real editor on such a processor (not on screen; timers tick only when a test asks).
class EditorTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ProcessorTest::SetUp();
        editor = std::make_unique<VelmorEditor> (*processor);
        editor->stopTimer();
        editor->setVisible (true); // as a host shows it (hit tests need a visible window)
    }

    void TearDown() override
    {
        editor.reset();
        ProcessorTest::TearDown();
    }

    template <typename Widget>
    Widget& control (int index)
    {
        auto* widget = dynamic_cast<Widget*> (editor->controlFor (index));
        EXPECT_NE (widget, nullptr) << kParams[index].id;
        return *widget;
    }

    std::unique_ptr<VelmorEditor> editor;
};
