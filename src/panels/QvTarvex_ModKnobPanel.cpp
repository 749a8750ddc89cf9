/*
 * Two rotary depth knobs share one look and sit as a centred pair of squares on a black rounded
 * plate. The layout is recomputed on each resize. attach binds them to two parameters and replaces
 * any earlier binding. A colour change restyles both knobs and repaints the cached image.
 */
#include "QvTarvex_ModKnobPanel.h"
#include "editor/QvLayoutMath.h"

namespace
{
// Fill, track and thumb get the same slightly brighter base, and the text-box outline a
// translucent one; the constructor and applyColours both call this, so the knobs look the same
// either way.
void applyDepthColours (juce::Slider& knob, juce::Colour base)
{
    knob.setColour (juce::Slider::textBoxOutlineColourId, base.withAlpha ((juce::uint8) 0x4c));
    // The depth look draws its filled segment in the track colour.
    knob.setColour (juce::Slider::rotarySliderFillColourId, base.brighter (0.1f));
    knob.setColour (juce::Slider::trackColourId, base.brighter (0.1f));
    knob.setColour (juce::Slider::thumbColourId, base.brighter (0.1f));
}
} // namespace

QvTarvex_ModKnobPanel::QvTarvex_ModKnobPanel (bool sideBySideKnobs)
    : sideBySide (sideBySideKnobs)
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        addAndMakeVisible (knob);
        knob.setName (juce::String ((int) i + 1));
        knob.setTooltip ("modulation depth");
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        knob.setLookAndFeel (&look);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // A wider sweep than the main knobs: the gap at the bottom is a tenth of a turn.
        knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.05f, juce::MathConstants<float>::pi * 2.95f, true);
        knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        knob.setVelocityModeParameters (1.0, 1, 0.028, true);
        applyDepthColours (knob, baseColour);
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xffffffff));
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff969696));
    }

    setOpaque (true);
    // The panel is drawn from a cached image, which is why applyColours ends with a repaint.
    setBufferedToImage (true);
}

QvTarvex_ModKnobPanel::~QvTarvex_ModKnobPanel()
{
    // The attachments go first, so no parameter update reaches a knob whose look is being reset;
    // each knob drops the shared look before the look is destroyed.
    attachments.clear();

    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
}

void QvTarvex_ModKnobPanel::attach (juce::AudioProcessorValueTreeState& state, const juce::String& depth1Id,
                                    const juce::String& depth2Id)
{
    // Clearing first makes a second call rebind rather than add attachments; knobs[0] follows
    // depth1Id and knobs[1] follows depth2Id.
    attachments.clear();
    attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, depth1Id, knobs[0]));
    attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, depth2Id, knobs[1]));
}

void QvTarvex_ModKnobPanel::paint (juce::Graphics& g)
{
    // The panel colour fills the corners the rounded plate leaves, as the opaque flag set in the
    // constructor requires.
    g.fillAll (colour2);
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (localAreaF, 4.0f);
}

void QvTarvex_ModKnobPanel::resized()
{
    updateLayout();

    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].setBounds (knobAreas[i]);
}

void QvTarvex_ModKnobPanel::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int w = getWidth(), h = getHeight();
    // For 100 by 40: side 38, gap 13, innerW 98, x = 1 + (98 - 76 - 13) / 2 = 5, so the knobs
    // start at x 5 and 56, end at 94, and sit 1 px below the top.
    const int side = juce::jmax (0, h - 2);
    const int gap = QvLayoutMath::trunc (0.13f * (float) w);
    const int innerW = juce::jmax (0, w - 2);
    const int x = 1 + (innerW - 2 * side - gap) / 2;

    knobAreas[0] = QvLayoutMath::rect (x, 1, side, side);
    knobAreas[1] = QvLayoutMath::rect (x + side + gap, 1, side, side);
}

void QvTarvex_ModKnobPanel::applyColours()
{
    for (auto& knob : knobs)
    {
        applyDepthColours (knob, baseColour);
        knob.setColour (juce::Slider::textBoxHighlightColourId, baseColour.withAlpha ((juce::uint8) 0x4c));
    }

    repaint();
}
