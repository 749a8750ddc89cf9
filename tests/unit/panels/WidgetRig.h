#pragma once

// The section widgets on the real processor's parameter state: a rig that builds the processor, reads
// and writes parameters as raw values, changes them from another thread as a host's automation does,
// and drives sliders with synthetic mouse drags. The message loop is pumped by the tests.
#include "processor/QvtarvexAudioProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <thread>

namespace qvtest
{
// Counts the changes a parameter reports, whatever thread makes them.
struct ParameterWrites : juce::AudioProcessorParameter::Listener
{
    explicit ParameterWrites (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterWrites() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}

    juce::RangedAudioParameter& parameter;
    std::atomic<int> count { 0 };
};

// Counts the clicks buttons report to their listeners.
struct ClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button* b) override { ++count; lastId = b->getComponentID(); }

    int count = 0;
    juce::String lastId;
};

class WidgetRig : public ::testing::Test
{
public:
    void SetUp() override { processor = std::make_unique<QvtarvexAudioProcessor>(); }

    void TearDown() override
    {
        processor.reset();
        pumpMessages (5);
    }

    juce::AudioProcessorValueTreeState& state() { return processor->getValueTreeState(); }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *state().getParameter (id); }

    float raw (const juce::String& id) { return state().getRawParameterValue (id)->load(); }

    // As the editor or undo would: on the message thread.
    void setRaw (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // As a host's automation would: from a thread of its own.
    void setRawFromHost (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        std::thread host ([&p, value] { p.setValueNotifyingHost (p.convertTo0to1 (value)); });
        host.join();
    }

    std::unique_ptr<QvtarvexAudioProcessor> processor;
};

inline juce::MouseEvent mouseEventOn (juce::Component& c, juce::Point<float> position, juce::Point<float> downAt,
                                      juce::ModifierKeys mods, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, downAt, now, 1, dragged);
}

// A left-button drag on the slider by (dx, dy) pixels from its centre; positions are fractional, so
// a rotary knob (250 pixels for its whole range) can be moved by tiny amounts.
inline void dragBy (juce::Slider& slider, float dx, float dy)
{
    const auto start = slider.getLocalBounds().getCentre().toFloat();
    const auto end = start + juce::Point<float> (dx, dy);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

    slider.mouseDown (mouseEventOn (slider, start, start, left, false));
    slider.mouseDrag (mouseEventOn (slider, end, start, left, true));
    slider.mouseUp (mouseEventOn (slider, end, start, juce::ModifierKeys(), true));
}

// The first child (at any depth) of the component with that button text, or null.
inline juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
            return b;

        if (auto* inside = findButton (*child, text))
            return inside;
    }

    return nullptr;
}
} // namespace qvtest
