#pragma once

// The step pages on the real processor, bound as the modulation-unit panel and the editor bind them,
// in a window on the desktop, so that a test can drive them with the pointer as a user does.
#include "PageRig.h"
#include "support/PeerPointer.h"
#include "modulators_gui/QvStepLfo_Main.h"
#include "modulators_gui/QvStepSEQ_Main.h"
#include "modulators_gui/qvModulator_PopupWaveSelector.h"

namespace qvtest
{
class StepRig : public PageRig
{
public:
    void TearDown() override
    {
        closeAllPopups();
        window.reset();
        PageRig::TearDown();
    }

    // The page of that kind on the slot, with the engine's running step bound.
    template <typename Page>
    Page& makeStepPage (int slot, int width = 1000, int height = 600)
    {
        auto& page = makePage<Page> (slot, width, height);
        page.bindDisplayValue (processor->getModUnitValue (slot, std::is_same_v<Page, QvStepLfo_Main> ? 1 : 2));
        settle();
        return page;
    }

    // Puts the page in a window on the desktop with the keyboard focus, for pointer tests.
    void showOnScreen (juce::Component& page)
    {
        if (window == nullptr)
        {
            window = std::make_unique<juce::Component>();
            window->setOpaque (true);
        }

        window->setSize (page.getWidth(), page.getHeight());
        window->addAndMakeVisible (page);
        page.setTopLeftPosition (0, 0);
        showOnDesktop (*window);
    }

    // Pointer events at a point of a component (in its own coordinates), through the window's peer as
    // the system delivers them.
    void pointerTo (juce::Component& c, juce::Point<int> p, juce::ModifierKeys buttons = {})
    {
        sendPointer (*window, window->getLocalPoint (&c, p).toFloat(), buttons, nextEventTime());
    }

    void press (juce::Component& c, juce::Point<int> p, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        pointerTo (c, p);
        pointerTo (c, p, button);
    }

    void release (juce::Component& c, juce::Point<int> p) { pointerTo (c, p); }

    void click (juce::Component& c, juce::Point<int> p)
    {
        press (c, p);
        release (c, p);
    }

    void rightClick (juce::Component& c, juce::Point<int> p)
    {
        press (c, p, juce::ModifierKeys::rightButtonModifier);
        release (c, p);
    }

    void wheel (juce::Component& c, juce::Point<int> p, float deltaY)
    {
        pointerTo (c, p);
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;

        if (auto* peer = window->getPeer())
            peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, window->getLocalPoint (&c, p).toFloat(),
                                    nextEventTime(), details);
    }

    // Framework sliders skip a second wheel event of the same time stamp.
    juce::int64 nextEventTime() { return lastEventTime = juce::jmax (lastEventTime + 1, juce::Time::currentTimeMillis()); }

    // A parameter's raw value (0..N).
    float raw (const juce::String& id) const
    {
        auto* p = processor->getValueTreeState().getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    void setRaw (const juce::String& id, float value)
    {
        auto* p = processor->getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Every parameter's value, by index.
    std::vector<float> allParameters() const
    {
        std::vector<float> values;

        for (auto* p : processor->getParameters())
            values.push_back (p->getValue());

        return values;
    }

    std::unique_ptr<juce::Component> window;
    juce::int64 lastEventTime = 0;
};

inline juce::String step (int k)
{
    return juce::String (k);
}
} // namespace qvtest
