#pragma once

#include "QvTarvex_CommonColor.h"
#include <juce_gui_basics/juce_gui_basics.h>

// Base of the main panel and of every section, mode and unit panel.
//
// A panel receives the user's base colour through setBaseColour, which stores it and runs the panel's
// applyColours; an applyColours override derives the panel's shades from baseColour, sets them on its
// controls and looks, hands baseColour on to its child panels and repaints, so the whole tree is
// recoloured top-down in one pass. updateLayout overrides cache (0, 0, width, height) in localArea and
// place the children from it; resized calls it. The listener and timer callbacks of the bases are
// empty here, so a panel overrides only those it uses. Message thread only.
class QvTarvex_GuiCommon : public juce::Component,
                           public juce::AsyncUpdater,
                           public juce::Timer,
                           public juce::Slider::Listener,
                           public juce::Button::Listener,
                           public juce::ComboBox::Listener,
                           public juce::Value::Listener,
                           public QvTarvex_CommonColor
{
public:
    // A knob with a detent at its centre: a drag that ends strictly inside the band snaps to 0.5; a
    // wheel step (or typed text, which the framework reports alike) is taken as it comes.
    class SnapSlider_Center : public juce::Slider
    {
    public:
        SnapSlider_Center() : juce::Slider (RotaryHorizontalVerticalDrag, NoTextBox) {}

        double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapSlider_Center)
    };

    QvTarvex_GuiCommon();
    ~QvTarvex_GuiCommon() override;

    // One body for every panel: the same colour again still re-applies the shades.
    virtual void setBaseColour (const juce::Colour& colour) final;
    virtual void applyColours() {}
    virtual void updateLayout() {}
    // Sets up a rotary knob the way every panel shows one; the caller binds the parameter afterwards.
    virtual void addKnob (juce::Slider& knob, juce::LookAndFeel* look, juce::String name, juce::String tooltip);

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}
    void handleAsyncUpdate() override {}
    void timerCallback() override {}

    juce::Rectangle<int> localArea;
    juce::Rectangle<float> localAreaF;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_GuiCommon)
};
