/*
 * Lays out the filter output's amp and pan units, built from the two-row table. They are stacked
 * with equal heights and a small gap, centred vertically and inset from both sides by 17% of the
 * width.
 */
#include "QvTarvex_LevelPanPanel.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

const QvTarvex_KnobUnitWithModPanel::Row unitRows[] = {
    { "Amp", "AMP  :   sets the amp level of filter output", false, "filt_amp", nullptr },
    { "Pan", "Pan  :   sets the pan position of filter output", true, "filt_pan", nullptr },
};
} // namespace

QvTarvex_LevelPanPanel::QvTarvex_LevelPanPanel (juce::AudioProcessorValueTreeState& state)
{
    // With the empty prefix, the rows' IDs are the full parameter IDs, which idsFor maps to their
    // "_m1" and "_m2" depths. No knob listener is given.
    QvTarvex_KnobUnitWithModPanel::addUnits (*this, knobUnits, state, {}, unitRows);
    setOpaque (true);
    setBufferedToImage (true);
}

QvTarvex_LevelPanPanel::~QvTarvex_LevelPanPanel() = default;

void QvTarvex_LevelPanPanel::paint (juce::Graphics& g)
{
    g.fillAll (colour2);
}

void QvTarvex_LevelPanPanel::resized()
{
    updateLayout();

    for (int i = 0; i < knobUnits.size(); ++i)
        knobUnits[i]->setBounds (unitAreas[(size_t) i]);
}

void QvTarvex_LevelPanPanel::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth(), H = juce::jmax (0, getHeight());
    // Each unit is 45.2% of the height and the gap 4%, and y0 centres the pair. For H = 200, u is
    // 90, g is 8 and y0 is (200 - 180 - 8) / 2 = 6.
    const int u = trunc (0.452f * (float) H);
    const int g = trunc (0.04f * (float) getHeight());
    const int x = trunc (0.17f * (float) W);
    const int y0 = trunc (0.5f * (float) (H - 2 * u - g));

    unitAreas[0] = rect (x, y0, juce::jmax (0, W - 2 * x), u);
    unitAreas[1] = rect (x, y0 + u + g, juce::jmax (0, W - 2 * x), u);
}

void QvTarvex_LevelPanPanel::applyColours()
{
    for (auto* unit : knobUnits)
        unit->setBaseColour (baseColour);

    repaint();
}
