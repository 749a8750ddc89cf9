/*
 * Builds one modulatable knob unit. The constructor picks the look and slider kind from the detent
 * flag. addUnits makes units from a row table, and attach binds each to its parameter and the two
 * depth IDs from idsFor. The layout puts the knob at the top, 1.1 times as tall as it is wide, and
 * the depth panel under it.
 */
#include "QvTarvex_KnobUnitWithModPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

QvTarvex_KnobUnitWithModPanel::QvTarvex_KnobUnitWithModPanel (const juce::String& name, const juce::String& tooltip,
                                                              bool centreSnapping)
{
    // The detent choice fixes both the slider class and the look for the unit's whole life; attach
    // never changes either.
    if (centreSnapping)
    {
        knobLook = std::make_unique<QvTarvex_CLAF_BipolarKnob>();
        knob = std::make_unique<QvTarvex_GuiCommon::SnapSlider_Center>();
    }
    else
    {
        knobLook = std::make_unique<QvTarvex_CLAF_NormalKnob>();
        knob = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    }

    addKnob (*knob, knobLook.get(), name, tooltip);

    depthPanel = std::make_unique<QvTarvex_ModKnobPanel> (true);
    addAndMakeVisible (*depthPanel);

    setOpaque (true);
}

QvTarvex_KnobUnitWithModPanel::~QvTarvex_KnobUnitWithModPanel()
{
    // Dropping the binding first stops the attachment driving the knob; clearing the look then
    // detaches the knob from it before the members are destroyed.
    knobAttachment.reset();
    knob->setLookAndFeel (nullptr);
}

QvTarvex_KnobUnitWithModPanel::Ids QvTarvex_KnobUnitWithModPanel::idsFor (const juce::String& parameterId)
{
    // Only these two IDs take the short suffixes, so "filt_pan" gives "filt_pan_m1" and
    // "filt_pan_m2".
    if (parameterId == "filt_amp" || parameterId == "filt_pan")
        return { parameterId, parameterId + "_m1", parameterId + "_m2" };

    auto stem = parameterId;

    // dropLastCharacters (4) removes "_dep", and "dep" goes back without the underscore, so the
    // depth suffixes attach to "lfodep".
    if (stem.endsWith ("_dep"))
        stem = stem.dropLastCharacters (4) + "dep";

    return { parameterId, stem + "_mod1", stem + "_mod2" };
}

void QvTarvex_KnobUnitWithModPanel::addUnits (QvTarvex_GuiCommon& parent,
                                              juce::OwnedArray<QvTarvex_KnobUnitWithModPanel>& units,
                                              juce::AudioProcessorValueTreeState& state, const juce::String& prefix,
                                              const Row* rows, int numRows, juce::Slider::Listener* knobListener)
{
    for (int i = 0; i < numRows; ++i)
    {
        const auto& row = rows[i];
        auto* unit = units.add (new QvTarvex_KnobUnitWithModPanel (row.name, row.tooltip, row.centreSnapping));
        parent.addAndMakeVisible (*unit);

        if (row.knobId != nullptr)
            unit->addKnobListener (knobListener, row.knobId);

        // An empty prefix, as the level/pan panel passes, makes the row's parameter the full ID.
        unit->attach (state, idsFor (prefix + row.parameter));
    }
}

void QvTarvex_KnobUnitWithModPanel::attach (juce::AudioProcessorValueTreeState& state, const Ids& ids)
{
    setComponentID (ids.parameter);
    // The old binding is dropped before the new one is made, so two attachments never drive the
    // knob at once.
    knobAttachment.reset();
    knobAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, ids.parameter, *knob);
    depthPanel->attach (state, ids.depth1, ids.depth2);
}

void QvTarvex_KnobUnitWithModPanel::addKnobListener (juce::Slider::Listener* listener, const juce::String& knobId)
{
    if (listener != nullptr)
        knob->addListener (listener);

    knob->setComponentID (knobId);
}

void QvTarvex_KnobUnitWithModPanel::paint (juce::Graphics& g)
{
    g.fillAll (colour2);
}

void QvTarvex_KnobUnitWithModPanel::resized()
{
    updateLayout();
    knob->setBounds (knobArea);
    depthPanel->setBounds (depthArea);
}

void QvTarvex_KnobUnitWithModPanel::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int w = getWidth(), h = getHeight();
    const int k = juce::jmax (0, w - 4);
    // The knob is 4 pixels narrower than the unit, with a 2-pixel margin. For a unit 60 wide, k is
    // 56 and the knob's height is 1.1 × 56 = 61.6 before trunc.
    const int knobHeight = QvLayoutMath::trunc (1.1f * (float) k);
    knobArea = QvLayoutMath::rect (2, 2, k, knobHeight);

    // The depth panel starts below the knob after a gap of 5% of the height, at least 1 pixel.
    // Capping y at h - 1 keeps its height h - 1 - y at 0 or more when the unit is short.
    const int y = juce::jmin (2 + knobHeight + juce::jmax (1, QvLayoutMath::trunc (0.05f * (float) h)), h - 1);
    depthArea = QvLayoutMath::rect (0, y, w, h - 1 - y);
}

void QvTarvex_KnobUnitWithModPanel::applyColours()
{
    // The depth knobs get the base colour through their own panel; the repaint redraws this unit's
    // background.
    QvPanelSetUp::applyMainKnobColours (*knob, baseColour);
    depthPanel->setBaseColour (baseColour);
    repaint();
}
