/*
 * Builds the dual filter panel: a top strip with the routing selector, the balance slider and the
 * offset range menu, above two unit panels, each control bound to its parameter through an
 * attachment. resized() first has updateLayout() turn the panel size into rectangles, then places
 * the children in them. The balance is enabled only while the routing selector's second option is
 * selected. That rule runs at construction, after each button click and whenever the selector's
 * hidden slider value changes. applyColours() passes baseColour to every child and repaints.
 */
#include "QvTarvex_FilterMode_Dual.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;
} // namespace

QvTarvex_FilterMode_Dual::QvTarvex_FilterMode_Dual (juce::AudioProcessorValueTreeState& state)
{
    // The units are 0 and 1. OwnedArray::add returns the pointer it now owns, so the new panel can
    // be made visible in the same step.
    for (int unit = 0; unit < 2; ++unit)
        addAndMakeVisible (unitPanels.add (new QvTarvex_FilterMode_Dual_UnitPanel (state, unit)));

    addAndMakeVisible (routingSelector);
    routingSelector.setComponentID ("dual_route");
    routingSelector.attach (state, "dual_route");
    // Clicks on the selector's buttons come to buttonClicked, which re-applies the balance rule.
    routingSelector.addButtonListener (this);
    // A routing set from the parameter side turns the selector's button on without a click; the hidden
    // slider's value tells of it once the selector has shown it.
    routingSelector.hiddenSlider.getValueObject().addListener (this);

    // The items are added before the attachment is made, because the attachment maps the parameter
    // value to an item by position. Item IDs start at 1.
    QvPanelSetUp::setupUnitMenu (*this, offsetRangeBox, menuLook);
    offsetRangeBox.addItemList ({ "1 Oct", "2 Oct", "3 Oct" }, 1);
    offsetRangeBox.setComponentID ("dual_offset_range");
    offsetRangeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "dual_offset_range",
                                                                                                     offsetRangeBox);

    addAndMakeVisible (balanceSlider);
    balanceSlider.setName ("Balance");
    balanceSlider.setComponentID ("dual_route_mixbal");
    balanceSlider.setTooltip ("mix balance of filter1/filter2");
    balanceSlider.setLookAndFeel (&balanceLook);
    balanceSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    balanceSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // A double-click sets the slider back to 0.5.
    balanceSlider.setDoubleClickReturnValue (true, 0.5);
    applyBalanceColours();
    // The attachment is made after style and colours are set, and from then on it drives the
    // slider's value from "dual_route_mixbal".
    balanceAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "dual_route_mixbal",
                                                                                               balanceSlider);

    // Run once here so the balance's state matches the routing the selector starts with, before
    // any click or value change has come in.
    applyBalanceRule();
    setOpaque (true);
}

QvTarvex_FilterMode_Dual::~QvTarvex_FilterMode_Dual()
{
    // The value listener is removed and the attachments released while the controls still exist.
    // The look pointers are then cleared so no component is left referring to a look object.
    routingSelector.hiddenSlider.getValueObject().removeListener (this);
    balanceAttachment.reset();
    offsetRangeAttachment.reset();
    balanceSlider.setLookAndFeel (nullptr);
    offsetRangeBox.setLookAndFeel (nullptr);
}

void QvTarvex_FilterMode_Dual::applyBalanceRule()
{
    const auto parallel = routingSelector.isSecondSelected();
    balanceSlider.setEnabled (parallel);
    // Outside the second routing the slider is both disabled and drawn at a quarter opacity.
    balanceSlider.setAlpha (parallel ? 1.0f : 0.25f);
}

// No button is checked here, so any click on the selector re-evaluates the rule.
void QvTarvex_FilterMode_Dual::buttonClicked (juce::Button*)
{
    // The clicked button has already toggled.
    applyBalanceRule();
}

// This path catches changes that come from the parameter. applyBalanceRule only reads the current
// selection, so running it after a click as well gives the same result.
void QvTarvex_FilterMode_Dual::valueChanged (juce::Value&)
{
    applyBalanceRule();
}

void QvTarvex_FilterMode_Dual::applyBalanceColours()
{
    // The background and track share colour0, and the thumb, outline and highlight take the base
    // colour.
    const auto base = baseColour;
    balanceSlider.setColour (juce::Slider::backgroundColourId, colour0);
    balanceSlider.setColour (juce::Slider::textBoxOutlineColourId, base);
    balanceSlider.setColour (juce::Slider::trackColourId, colour0);
    balanceSlider.setColour (juce::Slider::thumbColourId, base);
    balanceSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcfcfcf));
    balanceSlider.setColour (juce::Slider::textBoxHighlightColourId, base);
}

void QvTarvex_FilterMode_Dual::paint (juce::Graphics& g)
{
    QvPanelSetUp::paintPanelFrame (g, *this, separatorPath);

    const QvPanelSetUp::Caption captions[] = { { "Routing", routingCaptionArea }, { "Offset Range", offsetCaptionArea } };
    QvPanelSetUp::drawCaptions (g, *this, captions, 0.72f);
}

void QvTarvex_FilterMode_Dual::resized()
{
    // The areas are recomputed first so the setBounds calls below use the current size.
    updateLayout();
    routingSelector.setBounds (routingArea);
    balanceSlider.setBounds (balanceArea);
    offsetRangeBox.setBounds (offsetRangeArea);

    for (int i = 0; i < unitPanels.size(); ++i)
        unitPanels[i]->setBounds (unitAreas[(size_t) i]);
}

void QvTarvex_FilterMode_Dual::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth(), H = getHeight();
    const auto w = (float) W;
    // The strip is H minus 85% of H, truncated. With H = 400 that gives ht = 400 - 340 = 60.
    const int ht = H - trunc (0.85f * (float) H);
    const auto t = (float) ht;
    // The gap is never under 1 px. With W = 800 it is trunc(12) = 12.
    const int gap = juce::jmax (1, trunc (0.015f * w));

    const int captionY = trunc (0.09f * t);
    // With W = 800 and t = 60, the caption is at x 7 and y 5, with width 96 and height trunc(33) -
    // 5 = 28.
    routingCaptionArea = rect (trunc (0.009f * w), captionY, trunc (0.12f * w), trunc (0.55f * t) - captionY);

    const int selectorY = trunc (0.19f * t);
    // Continuing the example, the selector starts at 103 + 12 = 115, with y 11, width 144 and
    // height 48 - 11 = 37.
    routingArea = rect (routingCaptionArea.getRight() + gap, selectorY, trunc (0.18f * w), trunc (0.8f * t) - selectorY);

    const int balanceY = trunc (0.1f * t);
    // The balance follows at 259 + 12 = 271. It is taller than the selector: y 6, height 54 - 6 =
    // 48.
    balanceArea = rect (routingArea.getRight() + gap, balanceY, trunc (0.18f * w), trunc (0.9f * t) - balanceY);

    // Here the gap is 5% of the width instead of gap (40 px at W = 800). The caption reuses the
    // routing caption's y and height.
    offsetCaptionArea = rect (balanceArea.getRight() + trunc (0.05f * w), routingCaptionArea.getY(), trunc (0.14f * w),
                              routingCaptionArea.getHeight());
    offsetRangeArea = rect (offsetCaptionArea.getRight() + gap, routingArea.getY(), trunc (0.1f * w), routingArea.getHeight());

    // With W = 800, uw = 402, so unit 0 spans 0..402 and unit 1 starts at 402 before the 3 px
    // inset. Unit 1 is then widened by 2 px.
    const int uw = 2 + trunc (0.5f * w);
    unitAreas[0] = QvLayoutMath::inset (rect (0, ht, uw, H - ht), 3);
    unitAreas[1] = QvLayoutMath::inset (rect (uw, ht, uw, H - ht), 3);
    unitAreas[1].setWidth (unitAreas[1].getWidth() + 2);

    // updateLayout runs on every resize, so the path is cleared first to keep the lines from
    // piling up.
    separatorPath.clear();
    separatorPath.startNewSubPath (0.0f, t);
    separatorPath.lineTo (w, t);
    // The vertical line at x = uw, starting 3 px below the strip, divides the two unit panels.
    separatorPath.startNewSubPath ((float) uw, (float) (ht + 3));
    separatorPath.lineTo ((float) uw, (float) H);
}

void QvTarvex_FilterMode_Dual::applyColours()
{
    routingSelector.setBaseColour (baseColour);
    QvPanelSetUp::applyUnitMenuColours (offsetRangeBox, baseColour);
    QvPanelSetUp::setPopupMenuColours (menuLook, baseColour);
    applyBalanceColours();

    for (auto* unit : unitPanels)
        unit->setBaseColour (baseColour);

    repaint();
}
