#pragma once

#include "editor/QvTarvex_CommonColor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class QvMod_MPEnv;

// Base of every component of the modulator pages: the five pages of a modulator slot (LFO, step LFO,
// step sequencer, envelope follower, multi-point envelope), their sub-panels and their displays.
//
// The modulation-unit panel and the editor drive a page only through the operations declared here:
// the base colour, the binding to one modulator slot's parameters, the engine's display values, the
// envelope unit, the state tree, the envelope commands and the module preset folders. Every one of
// them does nothing harmful by default, so any operation may be called on any panel and a panel
// overrides only what it needs.
//
// Colours. setBaseColour stores the user's colour and runs refreshColours, which re-derives the
// panel's shades from baseColour and hands it on to the child panels. The five pages defer that work
// to their asynchronous update; smaller panels do it at once.
//
// Layout. resized first calls layoutChildren, which stores (0, 0, width, height) in layoutBounds and
// computes the children's rectangles as fractions of it; resized then places the children.
//
// The base draws nothing, lays out nothing, listens to nothing and starts no timer: a panel registers
// itself with its own controls and values and starts its own timer. Message thread only.
class qvModulator_GuiCommon : public juce::Component,
                              public juce::AsyncUpdater,
                              public juce::Timer,
                              public juce::Slider::Listener,
                              public juce::Button::Listener,
                              public juce::ComboBox::Listener,
                              public juce::Value::Listener,
                              public QvTarvex_CommonColor
{
public:
    // A knob with a centre detent: a drag that ends strictly inside the band snaps to 0.5; a wheel step
    // (or typed text, which the framework reports alike) is taken as it comes.
    class CenterSnapSlider : public juce::Slider
    {
    public:
        CenterSnapSlider() = default;

        double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CenterSnapSlider)
    };

    qvModulator_GuiCommon();
    ~qvModulator_GuiCommon() override;

    // One body for every panel: the same colour again still refreshes the colours.
    virtual void setBaseColour (const juce::Colour& colour) final;

    // Pages build each parameter ID as "m" + (slot + 1) + suffix and attach their controls.
    virtual void attachToModulator (juce::AudioProcessorValueTreeState&, int /*modSlot*/) {}

    // The engine's display value (phase, running step, follower level) and the LFO's held level.
    virtual void bindDisplayValue (juce::Value) {}
    virtual void bindOutputValue (juce::Value) {}

    // The slot's multi-point envelope unit, owned by the engine; never owned here.
    virtual void setEngineUnit (QvMod_MPEnv*) {}

    virtual const juce::ValueTree& getState() { return stateTree; }
    virtual void setState (const juce::ValueTree&) {}

    // 0 randomize, 1 initialise.
    virtual void runEnvelopeCommand (int) {}

    virtual void setPresetFolder (juce::String) {}
    virtual juce::String getPresetFolder() { return {}; }

    virtual void refreshColours() {}
    virtual void layoutChildren() {}

    void handleAsyncUpdate() override {}
    void timerCallback() override {}
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

    juce::Rectangle<int> layoutBounds;
    juce::Rectangle<float> layoutBoundsF;

    // Module preset menus: minimum width and standard item height as fractions of the width and
    // height of the page's top-level window.
    float presetMenuWidthRatio = 0.13f;
    float presetMenuItemHeightRatio = 0.05f;

protected:
    // Stores (0, 0, width, height) in layoutBounds and layoutBoundsF; layoutChildren overrides start here.
    void storeLayoutBounds();

    juce::ValueTree stateTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qvModulator_GuiCommon)
};
