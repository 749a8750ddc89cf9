/*
 * Builds one dual-mode filter unit, whose parameters are named by the prefix "dual_f1_" or
 * "dual_f2_". The four knob units come from unitRows through addUnits. numberBoxRows drives the
 * setup, attachment and colouring of the three number boxes through member pointers, so one table
 * serves three separately named sliders. The power switch, the slope selector and the type
 * selector are bound to their parameters next. resized() has updateLayout() compute every area
 * from the panel size, then places each child.
 */
#include "QvTarvex_FilterMode_Dual_UnitPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

// In unit order: cutoff, pan, level, offset.
const QvTarvex_KnobUnitWithModPanel::Row unitRows[] = {
    { "Cutoff", "Cutoff :  sets the cutoff frequency of the filter", false, "cf", nullptr },
    { "Pan", "Pan :  sets the panning position of the filter output", true, "pan", nullptr },
    { "Level", "Level  :  sets the output level", true, "level", nullptr },
    { "Offset", "Offset  :  sets the frequency offset between left and right", true, "offset", nullptr },
};

// The number boxes: member, name (the number-box look writes its text by it), tooltip, parameter.
struct NumberBoxRow
{
    // A pointer to member, so `this->*box` reaches resoKnob, driveBox or smoothBox from one row.
    juce::Slider QvTarvex_FilterMode_Dual_UnitPanel::*box;
    const char* name;
    const char* tooltip;
    const char* parameter;
};

// Each parameter here is a suffix joined to the unit prefix, for example "dual_f2_drive" for unit
// 1.
const NumberBoxRow numberBoxRows[] = {
    { &QvTarvex_FilterMode_Dual_UnitPanel::resoKnob, "Reso", "Reso  :  sets the resonance at the cutoff frequency", "reso" },
    { &QvTarvex_FilterMode_Dual_UnitPanel::driveBox, "Drive", "Drive  :  sets the drive level", "drive" },
    { &QvTarvex_FilterMode_Dual_UnitPanel::smoothBox, "Dual Smth", "Smooth  :  sets the smoothess of the cutoff changes", "smth" },
};
} // namespace

// The index is clamped to 0..1, so an out-of-range value such as 5 becomes 1 and uses the
// "dual_f2_" parameters.
QvTarvex_FilterMode_Dual_UnitPanel::QvTarvex_FilterMode_Dual_UnitPanel (juce::AudioProcessorValueTreeState& state, int unit)
    : unitIndex (juce::jlimit (0, 1, unit))
{
    const auto n = juce::String (unitIndex + 1);
    // Unit 0 gives "dual_f1_", and every parameter ID below is built from this prefix.
    const auto prefix = "dual_f" + n + "_";

    QvTarvex_KnobUnitWithModPanel::addUnits (*this, knobUnits, state, prefix, unitRows);

    for (const auto& row : numberBoxRows)
        QvPanelSetUp::setupNumberBoxSlider (*this, this->*row.box, numberBoxLook, row.name, row.tooltip);

    // The attachments are made in table order, once all three boxes are set up.
    for (const auto& row : numberBoxRows)
        attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, prefix + row.parameter, this->*row.box));

    QvPanelSetUp::setupSectionLabel (*this, titleLabel, labelLook, "Filter " + n);

    QvPanelSetUp::setupPowerButton (*this, powerButton, powerLook, "Filter ON/OFF  :  toggles the filter on / off states");
    // The power colours are set here and again in each applyColours call.
    QvPanelSetUp::applyPowerButtonColours (powerButton, *this);
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, prefix + "onoff", powerButton);

    addAndMakeVisible (slopeButton);
    slopeButton.attach (state, prefix + "slope");
    addAndMakeVisible (typeButton);
    typeButton.attach (state, prefix + "type");

    setOpaque (true);
}

QvTarvex_FilterMode_Dual_UnitPanel::~QvTarvex_FilterMode_Dual_UnitPanel()
{
    // The attachments go before the controls they drive. The look pointers are then cleared on the
    // components that use the member looks.
    powerAttachment.reset();
    attachments.clear();

    for (juce::Component* c : { (juce::Component*) &resoKnob, (juce::Component*) &driveBox, (juce::Component*) &smoothBox,
                                (juce::Component*) &powerButton, (juce::Component*) &titleLabel })
        c->setLookAndFeel (nullptr);
}

void QvTarvex_FilterMode_Dual_UnitPanel::paint (juce::Graphics& g)
{
    // Filling the whole area is what setOpaque(true) in the constructor relies on.
    g.fillAll (colour2);
}

void QvTarvex_FilterMode_Dual_UnitPanel::resized()
{
    updateLayout();
    titleLabel.setBounds (titleArea);
    powerButton.setBounds (powerArea);

    // unitArea holds four areas, as many as unitRows has rows.
    for (int i = 0; i < knobUnits.size(); ++i)
        knobUnits[i]->setBounds (unitArea[(size_t) i]);

    slopeButton.setBounds (slopeArea);
    typeButton.setBounds (typeArea);
    resoKnob.setBounds (resoArea);
    driveBox.setBounds (driveArea);
    smoothBox.setBounds (smoothArea);
}

void QvTarvex_FilterMode_Dual_UnitPanel::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;

    // Title row: the power switch, a square centred in the row's height, then the title.
    const int r = trunc (w * 0.022f);
    // Example with W = 800 and H = 500: r = 17, m = 17, L = 800 - 540 = 260, and f = trunc(56.5) =
    // 56.
    const int m = trunc (h * 0.035f);
    const int L = juce::jmax (W - 2 * trunc (h * 0.54f), 0);
    const int f = trunc (h * 0.113f);
    // The switch side is f - 2 (54 here), or 0 when f < 3, so the size never goes negative.
    const int N = f >= 3 ? f - 2 : 0;
    // The top is m + f/2 - N/2 = 17 + 28 - 27 = 18, which centres the square in the row.
    powerArea = rect (r, m + f / 2 - N / 2, N, N);
    // The jmin keeps titleX at or before r + L, so the title width r + L - titleX is never
    // negative. In the example the title is at 91 with width 186.
    const int titleX = juce::jmin (r + juce::jmax (trunc (w * 0.025f), 1) + N, r + L);
    titleArea = rect (titleX, m, r + L - titleX, f);

    // The cutoff unit in the middle, the two selectors under it.
    const int t = trunc (w * 0.37f);
    const int B = trunc (h * 0.095f);
    const int U = juce::jmax (W - 2 * t, 0);
    // The cutoff unit is 1.51 times as tall as it is wide. With W = 800, t = 296 and U = 208,
    // giving A = 314 and B = 47.
    const int A = trunc ((float) U * 1.51f);
    unitArea[0] = rect (t, B, U, A);
    const int D = B + A + trunc (h * 0.04f);
    const int C = trunc (h * 0.115f);
    // The slope selector starts 4% of H below the unit: 47 + 314 + 20 = 381, with height C = 57.
    // The type selector follows a 2% gap lower, at 448.
    slopeArea = rect (t, D, U, C);
    typeArea = rect (t, D + C + trunc (h * 0.02f), U, C);

    // Pan at the bottom left, level at the bottom right, offset at the top right.
    const int G = trunc (w * 0.06f);
    // The side units are three quarters of the cutoff unit's width and 0.76 of its height: S = 156
    // and T = 238. Pan is at (48, 267), level at x 596, and offset at y 12.
    const int S = trunc ((float) U * 0.75f), T = trunc ((float) A * 0.76f);
    const int lower = trunc (h * 0.535f);
    unitArea[1] = rect (G, lower, S, T);
    unitArea[2] = rect (W - S - G, lower, S, T);
    unitArea[3] = rect (W - S - G, trunc (h * 0.025f), S, T);

    // The number boxes in a column under the title row.
    const int I = trunc (h * 0.087f), J = trunc (h * 0.045f);
    // Each box sits I + J lower than the one before. With I = 43 and J = 22 the tops are at 95,
    // 160 and 225, and each is L wide.
    resoArea = rect (r, f + m + J, L, I);
    driveArea = rect (r, f + m + I + 2 * J, L, I);
    smoothArea = rect (r, f + m + 2 * I + 3 * J, L, I);
}

void QvTarvex_FilterMode_Dual_UnitPanel::applyColours()
{
    const auto b = baseColour;

    for (auto* unit : knobUnits)
        unit->setBaseColour (b);

    // The number boxes are coloured through the same table used to build them.
    for (const auto& row : numberBoxRows)
        QvPanelSetUp::applyNumberBoxColours (this->*row.box, b);

    QvPanelSetUp::applyPowerButtonColours (powerButton, *this);
    slopeButton.setBaseColour (b);
    typeButton.setBaseColour (b);
    repaint();
}
