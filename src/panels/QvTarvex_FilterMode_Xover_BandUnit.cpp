/*
 * Builds one crossover band unit. The band number is clamped to 0..2 and picks both the parameter
 * prefix and the title; the five modulatable knob units come from unitRows, and one button group
 * is bound to the band's mute, solo and bypass parameters. updateLayout puts the drive unit in the
 * centre column, the other four at its corners, and the button group below it; resized then
 * applies those areas, and knob unit i takes unitArea[i].
 */
#include "QvTarvex_FilterMode_Xover_BandUnit.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

// In unit order: drive, pan, dry/wet, level, width.
const QvTarvex_KnobUnitWithModPanel::Row unitRows[] = {
    { "Drive", "Drive :  adjusts the drive level ", false, "drive", nullptr },
    { "Pan", "Pan :  sets the panning position", true, "pan", nullptr },
    { "Dry/Wet", "Dry/Wet  :  controls the proportion of mix between input signals and processed signals", true, "mix", nullptr },
    { "Level", "Level  :  controls the output level of this frequency band", true, "level", nullptr },
    { "Width", "Stereo Width  :  controls the stereo width ( 0 to 200% : center = 100% )", true, "width", nullptr },
};

const char* const bandWords[] = { "low", "mid", "high" };
const char* const titles[] = { "LOW", "MID", "HIGH" };
} // namespace

QvTarvex_FilterMode_Xover_BandUnit::QvTarvex_FilterMode_Xover_BandUnit (juce::AudioProcessorValueTreeState& state, int band)
    : bandIndex (juce::jlimit (0, 2, band))
{
    // Band 1 gives "xover_mid_", so the button group binds "xover_mid_mute", "xover_mid_solo" and
    // "xover_mid_byp".
    const auto prefix = juce::String ("xover_") + bandWords[bandIndex] + "_";
    QvTarvex_KnobUnitWithModPanel::addUnits (*this, knobUnits, state, prefix, unitRows);

    QvPanelSetUp::setupSectionLabel (*this, titleLabel, labelLook, titles[bandIndex]);

    addAndMakeVisible (msbButton);
    msbButton.attach (state, prefix + "mute", prefix + "solo", prefix + "byp");

    setOpaque (true);
}

QvTarvex_FilterMode_Xover_BandUnit::~QvTarvex_FilterMode_Xover_BandUnit()
{
    // Clears the title label's look-and-feel pointer while the unit is still whole.
    titleLabel.setLookAndFeel (nullptr);
}

void QvTarvex_FilterMode_Xover_BandUnit::paint (juce::Graphics& g)
{
    g.fillAll (colour2);
}

void QvTarvex_FilterMode_Xover_BandUnit::resized()
{
    updateLayout();
    titleLabel.setBounds (titleArea);

    for (int i = 0; i < knobUnits.size(); ++i)
        knobUnits[i]->setBounds (unitArea[(size_t) i]);

    msbButton.setBounds (msbArea);
}

void QvTarvex_FilterMode_Xover_BandUnit::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth();
    const auto w = localAreaF.getWidth(), h = localAreaF.getHeight();

    // The title's side inset is a share of the height: a tall band unit has no room for it.
    const int side = trunc (h * 0.39f);
    titleArea = rect (side, trunc (h * 0.04f), W - 2 * side, trunc (h * 0.16f));

    // The centre column lies between margins of 34.5% each; the drive unit is 1.55 times as tall
    // as wide: w = 200 gives m 69, d 62, u 96.
    const int m = trunc (w * 0.345f);
    const int d = juce::jmax (W - 2 * m, 0);
    const int u = trunc ((float) d * 1.55f);
    const int driveTop = trunc (h * 0.26f);
    unitArea[0] = rect (m, driveTop, d, u);

    // Corner units are 83% by 85% of the drive unit, one gap of 6% of the width away from it: with
    // the numbers above, s 51, k 81, gap 12, rightX 143, leftX 6.
    const int s = trunc ((float) d * 0.83f), k = trunc ((float) u * 0.85f);
    const int gap = trunc (w * 0.06f);
    const int rightX = m + d + gap, leftX = m - s - gap;
    const int upper = trunc (h * 0.03f), lower = trunc (h * 0.531f);
    // Pan at top right, dry/wet at bottom left, level at bottom right, width at top left.
    unitArea[1] = rect (rightX, upper, s, k);
    unitArea[2] = rect (leftX, lower, s, k);
    unitArea[3] = rect (rightX, lower, s, k);
    unitArea[4] = rect (leftX, upper, s, k);

    const int q = driveTop + u + trunc ((float) u * 0.07f);
    const int limit = trunc (h * 0.945f);
    // The button group starts 7% of the drive unit's height below it and ends at 94.5% of the
    // panel's height; its top is held at or above that end, so the height is never negative.
    msbArea = rect (m, juce::jmin (limit, q), d, limit - q);
}

void QvTarvex_FilterMode_Xover_BandUnit::applyColours()
{
    for (auto* unit : knobUnits)
        unit->setBaseColour (baseColour);

    msbButton.setBaseColour (baseColour);
    repaint();
}
