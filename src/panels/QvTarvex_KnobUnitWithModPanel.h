#pragma once

#include "QvTarvex_ModKnobPanel.h"
#include "editor/QvTarvex_CLAF_BipolarKnob.h"
#include "editor/QvTarvex_CLAF_NormalKnob.h"

// A modulatable parameter as one unit: a large knob for the parameter and, under it, the pair of
// depth knobs for its MOD1 and MOD2 depths. A centre-snapping unit's knob has a detent at 0.5 and the
// bipolar look; the others the normal look. The unit takes the parameter's ID as its componentID.
//
// Panels build their units from a row table (addUnits): name, tooltip, detent and the parameter's ID
// after the panel's prefix; idsFor gives each parameter's two depth IDs.
class QvTarvex_KnobUnitWithModPanel : public QvTarvex_GuiCommon
{
public:
    struct Ids
    {
        juce::String parameter, depth1, depth2;
    };

    struct Row
    {
        const char* name;
        const char* tooltip;
        bool centreSnapping;
        const char* parameter;   // after the panel's ID prefix
        const char* knobId;      // when set, the knob's componentID, and the builder's listener hears it
    };

    QvTarvex_KnobUnitWithModPanel (const juce::String& name, const juce::String& tooltip, bool centreSnapping);
    ~QvTarvex_KnobUnitWithModPanel() override;

    // The parameter's ID with its two depth IDs: "_mod1" and "_mod2" appended, "_m1" and "_m2" for the
    // amp and pan of the filter output; a trailing "_dep" loses its underscore first
    // ("reso_lfo_dep" -> "reso_lfodep_mod1").
    static Ids idsFor (const juce::String& parameterId);

    // Builds a unit per row as a visible child of the parent, appended to units, and binds it to
    // prefix + the row's parameter and its depths. A row with a knobId gets the listener (when given)
    // on its knob before the binding, so that the listener hears the parameter's first value too.
    static void addUnits (QvTarvex_GuiCommon& parent, juce::OwnedArray<QvTarvex_KnobUnitWithModPanel>& units,
                          juce::AudioProcessorValueTreeState& state, const juce::String& prefix,
                          const Row* rows, int numRows, juce::Slider::Listener* knobListener);

    template <size_t N>
    static void addUnits (QvTarvex_GuiCommon& parent, juce::OwnedArray<QvTarvex_KnobUnitWithModPanel>& units,
                          juce::AudioProcessorValueTreeState& state, const juce::String& prefix, const Row (&rows)[N],
                          juce::Slider::Listener* knobListener = nullptr)
    {
        addUnits (parent, units, state, prefix, rows, (int) N, knobListener);
    }

    // Binds the knob (replacing an earlier binding) and the two depth knobs.
    void attach (juce::AudioProcessorValueTreeState& state, const Ids& ids);

    // Adds the listener (when given) to the knob and gives the knob that componentID.
    void addKnobListener (juce::Slider::Listener* listener, const juce::String& knobId);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

private:
    // The one look the knob uses (normal or bipolar): a look costs a good part of a unit's making.
    std::unique_ptr<juce::LookAndFeel> knobLook;

public:
    std::unique_ptr<juce::Slider> knob;
    std::unique_ptr<QvTarvex_ModKnobPanel> depthPanel;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> knobAttachment;

    // As last computed by updateLayout.
    juce::Rectangle<int> knobArea, depthArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_KnobUnitWithModPanel)
};
