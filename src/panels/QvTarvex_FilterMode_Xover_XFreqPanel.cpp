/*
 * Builds the crossover strip: two rotary knobs bound through attach to the two crossover
 * parameters, a frequency readout beside each, and a band diagram drawn from a cached path and
 * gradient. The constructor makes the panel each knob's listener and gives the knobs the IDs
 * "xfreq1" and "xfreq2". sliderValueChanged matches those IDs to pick which readout
 * updateFreqLabel rewrites, so a drag and a move made through an attachment both update the text.
 * updateLayout sizes every shape and rectangle in proportion to the component; resized places the
 * children from them, and paint draws from them. applyColours reruns the layout because the
 * gradient is built there.
 */
#include "QvTarvex_FilterMode_Xover_XFreqPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvCLAF_Base.h"
#include "editor/QvLayoutMath.h"
#include "shared_dsp/ValueCurves.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

// Indexed like the knobs: entry 0 goes to the low/mid knob, entry 1 to the mid/high knob.
constexpr const char* tooltips[] = { "Cross Freq ( Low / Mid )  :  sets the crossover frequency",
                                     "Cross Freq ( Mid / High )  :  sets the crossover frequency" };

// The crossover engine's frequency ranges, in Hz.
constexpr float lowestHz[] = { 50.0f, 1400.0f };
constexpr float highestHz[] = { 1300.0f, 14000.0f };
} // namespace

QvTarvex_FilterMode_Xover_XFreqPanel::QvTarvex_FilterMode_Xover_XFreqPanel()
{
    for (size_t i = 0; i < xfreqKnobs.size(); ++i)
    {
        auto& knob = xfreqKnobs[i];
        // Knob 0 gets "xfreq1" and knob 1 gets "xfreq2"; sliderValueChanged rebuilds the same
        // strings to find the readout, so both spellings must change together.
        const auto id = "xfreq" + juce::String ((int) i + 1);
        addKnob (knob, &knobLook, id, tooltips[i]);
        // A quarter turn either side of twelve o'clock.
        knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.5f, juce::MathConstants<float>::pi * 2.5f, true);
        // This listener is the only route by which the readouts follow the knobs; the destructor
        // removes it again.
        knob.addListener (this);
        knob.setComponentID (id);
    }

    // Each readout shows "---" until updateFreqLabel first writes it.
    for (auto& label : freqLabels)
        QvPanelSetUp::setupFreqLabel (*this, label, labelLook, "---");

    // Fills both readouts from the knobs' current values before any attach. A later move made by
    // an attachment arrives through sliderValueChanged.
    updateFreqLabel (0, (float) xfreqKnobs[0].getValue());
    updateFreqLabel (1, (float) xfreqKnobs[1].getValue());
    setOpaque (true);
}

QvTarvex_FilterMode_Xover_XFreqPanel::~QvTarvex_FilterMode_Xover_XFreqPanel()
{
    // The attachments are dropped before the listeners and look-and-feels are taken off the knobs
    // they point to.
    attachments.clear();

    for (auto& knob : xfreqKnobs)
    {
        knob.removeListener (this);
        knob.setLookAndFeel (nullptr);
    }

    for (auto& label : freqLabels)
        label.setLookAndFeel (nullptr);
}

void QvTarvex_FilterMode_Xover_XFreqPanel::attach (juce::AudioProcessorValueTreeState& state, const juce::String& lowMidId,
                                                   const juce::String& midHighId)
{
    // Clearing first means a second call replaces the two bindings instead of adding more.
    attachments.clear();
    attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, lowMidId, xfreqKnobs[0]));
    attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, midHighId, xfreqKnobs[1]));
}

void QvTarvex_FilterMode_Xover_XFreqPanel::updateFreqLabel (int index, float value)
{
    // An index other than 0 or 1 returns here, before lowestHz and highestHz are indexed.
    if (! juce::isPositiveAndBelow (index, (int) freqLabels.size()))
        return;

    // Hundredths of a hertz, written with at most six significant digits.
    const auto hz = curveLogRange (value, lowestHz[index], highestHz[index]);
    // For example, 1234.567 Hz gives round(123456.7) = 123457, and times 0.01 that is 1234.57,
    // shown as "1234.57Hz".
    const auto rounded = (double) std::round (hz * 100.0f) * 0.01;
    freqLabels[(size_t) index].setText (juce::String (rounded) + "Hz", juce::dontSendNotification);
}

void QvTarvex_FilterMode_Xover_XFreqPanel::sliderValueChanged (juce::Slider* slider)
{
    // Finds the readout by component ID. A slider that is neither knob matches no index and
    // changes nothing.
    for (size_t i = 0; i < xfreqKnobs.size(); ++i)
        if (slider->getComponentID() == "xfreq" + juce::String ((int) i + 1))
            updateFreqLabel ((int) i, (float) slider->getValue());
}

void QvTarvex_FilterMode_Xover_XFreqPanel::paint (juce::Graphics& g)
{
    // The whole area is filled first, which the setOpaque call in the constructor depends on.
    g.fillAll (colour2);

    g.setGradientFill (bandGradient);
    // The stroke is 4% of the height with a floor of 1 px. A 50 px strip gets about 2 px; below 25
    // px the floor applies.
    g.strokePath (bandPath, juce::PathStrokeType (juce::jmax (localAreaF.getHeight() * 0.04f, 1.0f),
                                                  juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The two caption boxes are filled in a lighter, translucent form of the base colour.
    g.setColour (baseColour.brighter (0.1f).withAlpha ((juce::uint8) 0x66));

    for (const auto& area : textArea)
        g.fillRect (area);

    // The font's point height is 55% of the caption box height, passed through trunc.
    g.setFont (QvCLAF_Base::pointHeightFont ("Bold", (float) trunc (0.55f * (float) textArea[0].getHeight())));
    g.setColour (colour2.darker (0.2f));
    // A single line with a minimum scale of 0.3 lets a long caption shrink to fit its box.
    g.drawFittedText ("LOW/MID", textArea[0], juce::Justification::centred, 1, 0.3f);
    g.drawFittedText ("MID/HIGH", textArea[1], juce::Justification::centred, 1, 0.3f);
}

void QvTarvex_FilterMode_Xover_XFreqPanel::resized()
{
    // The layout runs first because the bounds set below come from the areas it fills.
    updateLayout();

    for (size_t i = 0; i < xfreqKnobs.size(); ++i)
    {
        xfreqKnobs[i].setBounds (knobArea[i]);
        freqLabels[i].setBounds (labelArea[i]);
    }
}

void QvTarvex_FilterMode_Xover_XFreqPanel::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth(), H = getHeight();
    const auto w = localAreaF.getWidth(), h = localAreaF.getHeight();

    // The three band outlines cross at f and w - f, sloping over 2g.
    const auto e = h * 0.15f, f = w * 0.332f, g = w * 0.03f;
    // The path has three subpaths. The low band's top edge sits at height e and falls across f ±
    // g. The mid band rises there, runs along e and falls across w - f ± g. The high band rises
    // there and runs on to w. For example, with w = 300, f = 99.6 and g = 9, the low band falls
    // from (90.6, e) to (108.6, h).
    bandPath.clear();
    bandPath.startNewSubPath (0.0f, e);
    bandPath.lineTo (f - g, e);
    bandPath.lineTo (f + g, h);
    bandPath.startNewSubPath (f - g, h);
    bandPath.lineTo (f + g, e);
    bandPath.lineTo (w - f - g, e);
    bandPath.lineTo (w - f + g, h);
    bandPath.startNewSubPath (w - f - g, h);
    bandPath.lineTo (w - f + g, e);
    bandPath.lineTo (w, e);

    // Each knob is a square of side l (10% of the width), set r (4%) outside the crossovers. With
    // l = 30, r = 12 and trunc(f) = 99, knob 0 starts at x = 99 - 30 - 12 = 57.
    const int l = trunc (w * 0.1f), r = trunc (w * 0.04f);
    const int knobTop = trunc ((float) trunc ((float) H * 0.25f) + e);
    knobArea[0] = rect (trunc (f) - l - r, knobTop, l, l);
    knobArea[1] = rect (trunc (w - f) + r, knobTop, l, l);

    const int left = trunc ((float) trunc ((float) W * 0.05f) + f);
    const int right = trunc ((w - f) - (float) trunc ((float) W * 0.05f));
    const int top = trunc (e) + trunc ((float) H * 0.25f);
    const int bottom = H - trunc ((float) H * 0.14f);
    // The two captions share the span between the crossovers, inset 5% of the width on each side,
    // and run from a quarter of the height below e down to 14% above the bottom.
    const auto total = rect (juce::jmin (left, right), juce::jmin (top, bottom), right - left, bottom - top);
    const int gap = trunc ((float) W * 0.02f);
    // The span is split into two equal halves with a 2%-wide gap between them.
    const int half = trunc ((float) (total.getWidth() - gap) * 0.5f);
    textArea[0] = rect (total.getX(), total.getY(), half, total.getHeight());
    textArea[1] = rect (total.getX() + half + gap, total.getY(), half, total.getHeight());

    // Readout 0 runs from s (2.3% of the width) to 2.5% of the width left of knob 0. Readout 1 has
    // the same size and starts 2.5% right of knob 1.
    const int t = knobArea[0].getX() - trunc ((float) W * 0.025f);
    const int s = trunc ((float) W * 0.023f);
    const int labelTop = trunc ((float) trunc ((float) H * 0.205f) + e);
    const int labelBottom = trunc (h - (float) trunc ((float) H * 0.05f));
    labelArea[0] = rect (juce::jmin (t, s), juce::jmin (labelTop, labelBottom), t - s, labelBottom - labelTop);
    labelArea[1] = rect (knobArea[1].getRight() + trunc ((float) W * 0.025f), labelArea[0].getY(),
                         labelArea[0].getWidth(), labelArea[0].getHeight());

    const auto edge = baseColour.darker (0.12f).withAlpha ((juce::uint8) 0x21);
    // The gradient runs horizontally across the full width and is faint at both ends. It is
    // brightest at 0.3 and 0.7 and translucent at the middle. ColourGradient orders its stops by
    // position, so adding 0.5 last still places it between the other two.
    bandGradient = juce::ColourGradient (edge, 0.0f, h / 2.0f, edge, w, h / 2.0f, false);
    bandGradient.addColour (0.3, baseColour.brighter (0.5f));
    bandGradient.addColour (0.7, baseColour.brighter (0.5f));
    bandGradient.addColour (0.5, baseColour.withAlpha ((juce::uint8) 0x33));
}

void QvTarvex_FilterMode_Xover_XFreqPanel::applyColours()
{
    for (auto& knob : xfreqKnobs)
        knob.setColour (juce::Slider::thumbColourId, baseColour.brighter (0.3f));

    // The diagram's gradient follows the new colour.
    resized();
    repaint();
}
