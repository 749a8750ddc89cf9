/*
 * Builds the equaliser panel: six knobs and a power switch bound to parameters by attachments, a
 * title, and three band icons stroked in paint. updateLayout computes every area and icon path
 * once per new size and caches them. resized only places the children from that cache, and paint
 * only strokes the cached paths. applyColours reapplies the knob and power colours from the base
 * colour and repaints.
 */
#include "QvTarvex_EqPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

// Each entry gives a knob its label, tooltip and parameter ID, and the ID also becomes the knob's
// componentID.
struct KnobRow
{
    const char* name;
    const char* tooltip;
    const char* parameter;
};

constexpr const char* gainTip = "Gain :  sets the amount of boost or cut";
constexpr const char* freqTip = "Freq  :  sets the center or turnover frequencies";

// In the order of QvTarvex_EqPanel::knobs: knob i sits in column i % 3, the gains in the upper row.
const KnobRow knobRows[] = {
    { "Gain", gainTip, "eq_low_g" }, { "Gain", gainTip, "eq_mid_g" }, { "Gain", gainTip, "eq_hi_g" },
    { "Freq", freqTip, "eq_low_f" }, { "Freq", freqTip, "eq_mid_f" }, { "Freq", freqTip, "eq_hi_f" },
};

// Both constructor loops index this table by knob, so it must match the knobs array in length.
static_assert (std::size (knobRows) == 2 * QvTarvex_EqPanel::numBands, "one row per knob");

// The band shapes, each an open outline in the icon's rectangle: a low shelf, a bell, a high shelf.
juce::Path bandIcon (int band, juce::Rectangle<float> r)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const auto mid = y + h / 2.0f;
    juce::Path p;

    // The bell is a flat line with a hump above it and a dip below it, both between 0.25 w and
    // 0.75 w. A quadratic's midpoint lies halfway between its chord and its control point, so the
    // hump peaks at y + 0.075 h and the dip bottoms at y + 0.925 h.
    if (band == 1)
    {
        p.startNewSubPath (x, mid);
        p.lineTo (x + 0.25f * w, mid);
        p.quadraticTo (x + 0.5f * w, y - 0.35f * h, x + 0.75f * w, mid);
        p.lineTo (x + w, mid);
        p.startNewSubPath (x + 0.25f * w, mid);
        p.quadraticTo (x + 0.5f * w, y + 1.35f * h, x + 0.75f * w, mid);
        return p;
    }

    // The high shelf is the low shelf mirrored: the outer end at the right.
    const auto at = [&] (float share) { return band == 0 ? x + share * w : x + (1.0f - share) * w; };
    // Traced for band 0: the path runs from the right edge at mid height, flat to 0.6 w, then
    // forks. One branch rises and the other falls, reaching 0.1 h and 0.9 h at 0.4 w, and both run
    // flat to the left edge. Any band other than 0 and 1 takes the mirrored form.
    p.startNewSubPath (at (1.0f), mid);
    p.lineTo (at (0.6f), mid);
    p.lineTo (at (0.4f), y + 0.1f * h);
    p.lineTo (at (0.0f), y + 0.1f * h);
    p.startNewSubPath (at (0.6f), mid);
    p.lineTo (at (0.4f), y + 0.9f * h);
    p.lineTo (at (0.0f), y + 0.9f * h);
    return p;
}
} // namespace

QvTarvex_EqPanel::QvTarvex_EqPanel (juce::AudioProcessorValueTreeState& state)
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        addKnob (knobs[i], &knobLook, knobRows[i].name, knobRows[i].tooltip);
        knobs[i].setComponentID (knobRows[i].parameter);
    }

    // The attachments are made only after every knob is set up, and each one gives its knob the
    // parameter's current value.
    for (size_t i = 0; i < knobs.size(); ++i)
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, knobRows[i].parameter, knobs[i]));

    QvPanelSetUp::setupPowerButton (*this, powerButton, powerLook,
                                    "Power Button  :  toggles the on/off state of 3band equalizer");
    QvPanelSetUp::applyPowerButtonColours (powerButton, *this);
    powerButton.setComponentID ("eq_on");
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "eq_on", powerButton);

    QvPanelSetUp::setupSectionLabel (*this, titleLabel, labelLook, "EQ");

    setOpaque (true);
    setBufferedToImage (true);
}

QvTarvex_EqPanel::~QvTarvex_EqPanel()
{
    // The attachments go before the knobs and the button they write; after that, each child drops
    // its look.
    powerAttachment.reset();
    sliderAttachments.clear();

    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);

    powerButton.setLookAndFeel (nullptr);
    titleLabel.setLookAndFeel (nullptr);
}

void QvTarvex_EqPanel::paint (juce::Graphics& g)
{
    g.fillAll (colour2);
    g.setColour (juce::Colour (0xff909090));
    const juce::PathStrokeType stroke (iconStroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    for (const auto& icon : iconPaths)
        g.strokePath (icon, stroke);
}

void QvTarvex_EqPanel::resized()
{
    updateLayout();
    titleLabel.setBounds (titleArea);
    powerButton.setBounds (powerArea);

    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].setBounds (knobAreas[i]);
}

void QvTarvex_EqPanel::updateLayout()
{
    // When the bounds are unchanged, the cached areas and paths are kept, so resized only
    // re-places the children.
    if (localArea == getLocalBounds())
        return;

    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;

    // Example at 200 by 200: tx is 65, ty is 10 and th is 22, so the title is (65, 10, 70, 22),
    // centred across the width.
    const int tx = trunc (0.325f * w), ty = trunc (0.05f * h);
    const int th = juce::jmax (0, trunc (0.16f * h) - ty);
    titleArea = rect (tx, ty, juce::jmax (0, W - 2 * tx), th);

    const int o = trunc (0.015f * w);
    const int p = juce::jmax (0, th - 2 * o);
    // The square switch has side th - 2 o and sits left of the title by a gap plus th. At 200
    // wide, o is 3, which gives a 16-pixel square at (40, 13).
    powerArea = rect (tx - juce::jmax (1, trunc (0.016f * w)) - th, ty + o, p, p);

    const int sy = ty + th + juce::jmax (1, trunc (0.07f * h));
    iconStrip = rect (1, sy, juce::jmax (0, W - 2), trunc (0.1f * h));

    // Two rows of knobs share the height under the icons, each knob centred in its row.
    const int knobsBottom = trunc (0.96f * h);
    // The knob rows start just under the icon strip but never below knobsBottom. At 200 high the
    // strip is (1, 46, 198, 20), so y0 is 68 and rowHeight is 62.
    const int y0 = juce::jmin (iconStrip.getBottom() + juce::jmax (1, trunc (0.01f * h)), knobsBottom);
    const int rowHeight = trunc (0.5f * (float) juce::jmax (0, knobsBottom - y0));
    const int m = trunc (0.05f * w);
    const int A = juce::jmax (0, W - 2 * m);
    const int kw = trunc (0.29f * (float) A);
    const int kh = trunc (1.1f * (float) kw);
    // x1 centres the three columns and their two m gaps inside A. At 200 wide, m is 10, A is 180,
    // kw is 52, kh is 57 and x1 is 12. The columns then start at 12, 74 and 136, and the last ends
    // 12 pixels from the right edge.
    const int x1 = m + trunc (0.5f * (float) (A - 2 * m - 3 * kw));
    // Each knob is centred in its row. At 200 high the rows' knobs start at 71 and 133.
    const int rowY[] = { rowHeight / 2 + y0 - kh / 2, y0 + rowHeight + rowHeight / 2 - kh / 2 };

    const auto iconWidth = (float) trunc (0.18f * (float) iconStrip.getWidth());

    for (int band = 0; band < numBands; ++band)
    {
        const int x = x1 + band * (kw + m);
        knobAreas[(size_t) band] = rect (x, rowY[0], kw, kh);
        knobAreas[(size_t) (band + numBands)] = rect (x, rowY[1], kw, kh);

        // Each icon is centred over its column of knobs and spans the strip's full height.
        iconAreas[(size_t) band] = { (float) (x + kw / 2) - iconWidth / 2.0f, (float) iconStrip.getY(), iconWidth,
                                     (float) iconStrip.getHeight() };
        iconPaths[(size_t) band] = bandIcon (band, iconAreas[(size_t) band]);
    }

    // The stroke width grows with the height and never drops under one pixel.
    iconStroke = juce::jmax (1.0f, 0.007f * h);
}

void QvTarvex_EqPanel::applyColours()
{
    for (auto& knob : knobs)
        QvPanelSetUp::applyMainKnobColours (knob, baseColour);

    QvPanelSetUp::applyPowerButtonColours (powerButton, *this);
    repaint();
}
