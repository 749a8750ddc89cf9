/*
 * A step-sequencer control strip built on the shared strip base: the constructor hands the base
 * the two randomize/clear targets and the state tree's defaults, adds the direction row and lets
 * the base build the rest. attachParameters binds every control to a host parameter. getState and
 * loadState carry the direction index next to the shared entries. layoutChildren turns the strip's
 * size into fixed-ratio areas, which resized then places.
 */
#include "QvStepSEQ_ControlPanel.h"
#include "QvStepColumns.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::trunc;
}

QvStepSEQ_ControlPanel::QvStepSEQ_ControlPanel()
    : QvStepControlStrip ({ "Step Wave", "Step OnOff" }, { { "dir", 0 }, { "spd", 6 }, { "start", 0 }, { "size", 15 }, { "swing", 0 } })
{
    addAndMakeVisible (dirButtons);
    buildSharedControls();
    finishMenuButton();
    setOpaque (true);
}

void QvStepSEQ_ControlPanel::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& dirID,
                                               const juce::String& speedID, const juce::String& startID,
                                               const juce::String& sizeID, const juce::String& swingID)
{
    dirButtons.attachDirection (state, dirID);
    speedAttachment.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, speedID, speedMenu));
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, startID, startBox));
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, sizeID, sizeBox));
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, swingID, swingBox));
}

const juce::ValueTree& QvStepSEQ_ControlPanel::getState()
{
    writeSharedState();
    numberTree.setProperty ("dir", dirButtons.getCurrentIndex(), nullptr);
    return numberTree;
}

void QvStepSEQ_ControlPanel::loadState (const juce::ValueTree& tree)
{
    // The caller's tree is kept even when it is invalid; an invalid one changes no control.
    numberTree = tree;

    if (! tree.isValid())
        return;

    // A missing "dir" reads as 0; a stored 3.7 selects button 3, "><2".
    dirButtons.selectDirection ((float) QvStepColumns::finiteOr (QvStepColumns::numberOf (tree.getProperty ("dir", 0)), 0.0));
    loadSharedState (tree);
}

void QvStepSEQ_ControlPanel::layoutChildren()
{
    storeLayoutBounds();
    const auto W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;
    // For a height of 100, m is 7, b is 9 and the row height is 100 − 14 − 18 = 68; m and b are at
    // least one pixel each, and the row height is never negative.
    const auto m = juce::jmax (1, trunc (0.07f * h));
    const auto b = juce::jmax (1, trunc (0.09f * h));
    rowHeight = juce::jmax (juce::jmax (H - 2 * m, 0) - 2 * b, 0);

    auto gap = [w] (float share) { return juce::jmax (1, trunc (share * w)); };
    RowCursor row { 0, m + b, rowHeight };
    menuArea = row.next (gap (0.003f), trunc (0.039f * w));
    dirArea = row.next (gap (0.014f), trunc (0.24f * w));
    speedTextArea = row.next (gap (0.01f), trunc (0.045f * w));
    speedArea = row.next (gap (0.01f), trunc (0.082f * w));
    startArea = row.next (gap (0.013f), trunc (0.098f * w));
    // Size and swing take start's width, so the three boxes match.
    sizeArea = row.next (gap (0.01f), startArea.getWidth());
    swingArea = row.next (gap (0.01f), startArea.getWidth());

    layoutPairsAndArrows (swingArea.getRight() + gap (0.008f), trunc (0.17f * w), 0.48f, gap (0.014f));
}

void QvStepSEQ_ControlPanel::resized()
{
    // The base places its own children; the direction row belongs only to this strip, so it is
    // placed here.
    QvStepControlStrip::resized();
    dirButtons.setBounds (dirArea);
}
