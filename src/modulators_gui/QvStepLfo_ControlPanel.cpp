/*
 * Builds the step LFO's control strip. It takes the shared controls, adds a toggle for the
 * step-rate mode, and adds a third pair captioned "Step Rate". The constructor must call
 * buildSharedControls before adding its own button, and finishMenuButton after it. The state tree
 * holds the shared properties plus "stepratemode". layoutChildren lays out one row from left to
 * right and then the pair columns and arrows.
 */
#include "QvStepLfo_ControlPanel.h"
#include "panels/QvPanelSetUp.h"
#include "QvStepColumns.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::trunc;
}

QvStepLfo_ControlPanel::QvStepLfo_ControlPanel()
    : QvStepControlStrip ({ "Step Wave", "Step OnOff", "Step Rate" },
                          { { "spd", 6 }, { "start", 0 }, { "size", 15 }, { "stepratemode", 0 }, { "swing", 0 } })
{
    buildSharedControls();

    addAndMakeVisible (rateModeButton);
    rateModeButton.setLookAndFeel (&rateModeLook);
    rateModeButton.setClickingTogglesState (true);
    rateModeButton.setTooltip ("Step Rate Mode  :  mode1 = absolute speed,  mode2 = relative to the sequencer speed");
    QvPanelSetUp::setButtonColours (rateModeButton, { juce::Colour (0xffdddddd), juce::Colour (0xff505050), colour0,
                                                      juce::Colour (0xff505050) });

    finishMenuButton();
    setOpaque (true);
}

QvStepLfo_ControlPanel::~QvStepLfo_ControlPanel()
{
    // The attachment is released while the button and its look still exist.
    rateModeAttachment.reset();
    rateModeButton.setLookAndFeel (nullptr);
}

void QvStepLfo_ControlPanel::addPageListener (juce::Button::Listener* listener)
{
    QvStepControlStrip::addPageListener (listener);
    // The third pair reports to the same listener under the ID "steprate".
    stepRatePair.setTarget (listener, "steprate");
}

void QvStepLfo_ControlPanel::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& startID,
                                               const juce::String& sizeID, const juce::String& speedID,
                                               const juce::String& modeID, const juce::String& swingID)
{
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, startID, startBox));
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, sizeID, sizeBox));
    speedAttachment.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, speedID, speedMenu));
    rateModeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, modeID, rateModeButton);
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, swingID, swingBox));
}

const juce::ValueTree& QvStepLfo_ControlPanel::getState()
{
    writeSharedState();
    // Written after the shared properties, as a bool.
    numberTree.setProperty ("stepratemode", rateModeButton.getToggleState(), nullptr);
    return numberTree;
}

void QvStepLfo_ControlPanel::loadState (const juce::ValueTree& tree)
{
    // An invalid tree is stored and loads nothing; writeSharedState recreates it later.
    numberTree = tree;

    if (! tree.isValid())
        return;

    loadSharedState (tree);
    // The change is sent as a notification, so the button's attachment hands it on to the
    // parameter.
    rateModeButton.setToggleState (QvStepColumns::boolOf (tree.getProperty ("stepratemode", 0)), juce::sendNotification);
}

void QvStepLfo_ControlPanel::layoutChildren()
{
    storeLayoutBounds();
    const auto W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;
    const auto m = juce::jmax (1, trunc (0.07f * h));
    const auto b = juce::jmax (1, trunc (0.09f * h));
    // For H = 100, m = 7 and b = 9, so rowHeight = 86 - 1 - 18 = 67.
    rowHeight = juce::jmax (juce::jmax (H - 2 * m, 0) - 1 - 2 * b, 0);

    // Every gap is at least 1 px. The gap before the rate-mode text does not have this floor and
    // can be 0.
    auto gap = [w] (float share) { return juce::jmax (1, trunc (share * w)); };
    RowCursor row { 0, m + b, rowHeight };
    menuArea = row.next (gap (0.003f), trunc (0.04f * w));
    speedTextArea = row.next (gap (0.012f), trunc (0.045f * w));
    speedArea = row.next (gap (0.01f), trunc (0.08f * w));
    startArea = row.next (gap (0.014f), trunc (0.104f * w));
    sizeArea = row.next (gap (0.011f), startArea.getWidth());
    swingArea = row.next (gap (0.01f), startArea.getWidth());
    rateModeTextArea = row.next (trunc (0.013f * w), trunc (0.11f * w));
    rateModeArea = row.next (gap (0.01f), trunc (0.07f * w));

    // The pair group starts just after the rate-mode toggle and spans a fifth of the width, with
    // each pair column taking 31 % of it.
    layoutPairsAndArrows (rateModeArea.getRight() + gap (0.008f), trunc (0.2f * w), 0.31f, gap (0.015f));
}

void QvStepLfo_ControlPanel::resized()
{
    QvStepControlStrip::resized();
    rateModeButton.setBounds (rateModeArea);
}

void QvStepLfo_ControlPanel::paintTexts (juce::Graphics& g)
{
    drawStripText (g, "Step Rate Mode", rateModeTextArea, 0.7f, rowHeight, juce::Justification::centred);
}
