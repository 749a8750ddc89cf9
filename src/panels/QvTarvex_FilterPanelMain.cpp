/*
 * Builds the filter section: the mode selector, the dry/wet number box, the amp/pan and EQ panels,
 * and one panel per filter mode, each built only when first needed. modePanel creates a mode panel
 * on first request and hides it. If a layout and a colouring have already happened, it also gives
 * the new panel the cached modeArea and the base colour, so a panel built late matches the earlier
 * ones. Every 300 ms the timer compares the selector's index with shownMode. On a difference it
 * stores the new index and posts an async update, whose handler, showShownMode, builds that panel
 * if needed and leaves only it visible and enabled. updateLayout caches every area and returns
 * early when the size has not changed.
 */
#include "QvTarvex_FilterPanelMain.h"
#include "QvPanelSetUp.h"
#include "QvTarvex_FilterMode_Dual.h"
#include "QvTarvex_FilterMode_Reso.h"
#include "QvTarvex_FilterMode_SVF.h"
#include "QvTarvex_FilterMode_Vowel.h"
#include "QvTarvex_FilterMode_Xover.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

// Each call starts its own subpath, so the lines stored in one path are never joined.
void addLine (juce::Path& path, float x1, float y1, float x2, float y2)
{
    path.startNewSubPath (x1, y1);
    path.lineTo (x2, y2);
}
} // namespace

QvTarvex_FilterPanelMain::QvTarvex_FilterPanelMain (juce::AudioProcessorValueTreeState& state)
    : parameterState (state)
{
    addAndMakeVisible (selector);
    selector.setComponentID ("filt_mode");
    // The selector is bound before shownMode is read from it, so the first panel built is the one
    // the stored parameter selects.
    selector.attach (state);

    // These two panels are always built, unlike the mode panels; resized and applyColours use them
    // without a null check.
    levelPanPanel = std::make_unique<QvTarvex_LevelPanPanel> (state);
    addAndMakeVisible (*levelPanPanel);
    eqPanel = std::make_unique<QvTarvex_EqPanel> (state);
    addAndMakeVisible (*eqPanel);

    shownMode = selector.getSelectedIndex();
    showShownMode();

    QvPanelSetUp::setupNumberBoxSlider (*this, dryWetBox, numberBoxLook, "Percent",
                                        "Dry /  Wet  :  sets the balance between input signal and filter output signal");
    dryWetBox.setComponentID ("filt_dw");
    // The attachment lives in sliderAttachments, which the destructor clears before it resets the
    // box's look-and-feel.
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, "filt_dw", dryWetBox));

    setOpaque (true);
    setBufferedToImage (true);
    // Polling starts only after the first mode panel is built and shown.
    startTimer (300);
}

QvTarvex_FilterPanelMain::~QvTarvex_FilterPanelMain()
{
    // The timer and any pending async update are stopped before the members go, so showShownMode
    // cannot run during destruction.
    stopTimer();
    cancelPendingUpdate();
    sliderAttachments.clear();
    dryWetBox.setLookAndFeel (nullptr);
}

QvTarvex_GuiCommon* QvTarvex_FilterPanelMain::builtModePanel (int mode) const
{
    // This never builds anything. It gives null for a mode outside 0..4 or for a panel not yet
    // built.
    return juce::isPositiveAndBelow (mode, numModes) ? modePanels[(size_t) mode].get() : nullptr;
}

QvTarvex_GuiCommon& QvTarvex_FilterPanelMain::modePanel (int mode)
{
    jassert (juce::isPositiveAndBelow (mode, numModes));
    // Debug builds assert on an out-of-range mode. The index is still clamped, so the array is
    // never read outside its five slots.
    auto& panel = modePanels[(size_t) juce::jlimit (0, numModes - 1, mode)];

    if (panel != nullptr)
        return *panel;

    // Mode 0 and any other unlisted value fall to the default case, which builds the SVF panel.
    switch (mode)
    {
        case 1:  panel = std::make_unique<QvTarvex_FilterMode_Reso> (parameterState); break;
        case 2:  panel = std::make_unique<QvTarvex_FilterMode_Xover> (parameterState); break;
        case 3:  panel = std::make_unique<QvTarvex_FilterMode_Dual> (parameterState); break;
        case 4:  panel = std::make_unique<QvTarvex_FilterMode_Vowel> (parameterState); break;
        default: panel = std::make_unique<QvTarvex_FilterMode_SVF> (parameterState); break;
    }

    // Hidden until showShownMode shows it; placed and coloured as the ones built before it.
    panel->setVisible (false);
    panel->setEnabled (false);
    addChildComponent (*panel);

    // localArea is still empty before the first layout. A panel built then gets its bounds from
    // resized instead.
    if (! localArea.isEmpty())
        panel->setBounds (modeArea);

    // Until applyColours has run once, a new panel keeps its own colours; from then on it takes
    // the section's base colour here.
    if (coloursApplied)
        panel->setBaseColour (baseColour);

    return *panel;
}

void QvTarvex_FilterPanelMain::showShownMode()
{
    // An out-of-range shownMode builds nothing, and the loop below then hides every built panel.
    if (juce::isPositiveAndBelow (shownMode, numModes))
        modePanel (shownMode);

    // Only panels that already exist are touched; modes never shown stay unbuilt.
    for (int i = 0; i < numModes; ++i)
    {
        if (auto* panel = builtModePanel (i))
        {
            panel->setVisible (i == shownMode);
            panel->setEnabled (i == shownMode);
        }
    }
}

void QvTarvex_FilterPanelMain::timerCallback()
{
    // An update still pending from an earlier tick is dropped before the comparison.
    cancelPendingUpdate();
    const auto index = selector.getSelectedIndex();

    if (index != shownMode)
    {
        shownMode = index;
        // The panel switch itself waits for the next turn of the message loop, in
        // handleAsyncUpdate.
        triggerAsyncUpdate();
    }
}

void QvTarvex_FilterPanelMain::handleAsyncUpdate()
{
    showShownMode();
}

void QvTarvex_FilterPanelMain::paint (juce::Graphics& g)
{
    // The section fills with colour0 and then draws the body in colour2 with 1 px corners, leaving
    // colour0 only at the corners.
    g.fillAll (colour0);
    g.setColour (colour2);
    g.fillRoundedRectangle (localAreaF, 1.0f);

    g.setColour (colour0);
    // The column separators are drawn 1 px wide; the bottom line is 2 px.
    g.strokePath (separators, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.strokePath (bottomLine, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The "Filter Dry/Wet" caption is drawn by the shared helper into the area updateLayout
    // reserved above the box.
    const QvPanelSetUp::Caption caption[] = { { "Filter Dry/Wet", dryWetCaptionArea } };
    QvPanelSetUp::drawCaptions (g, *this, caption, 0.68f);
}

void QvTarvex_FilterPanelMain::resized()
{
    updateLayout();
    selector.setBounds (selectorArea);
    dryWetBox.setBounds (dryWetArea);

    // Unbuilt panels are skipped. modePanel gives each one modeArea when it is built.
    for (auto& panel : modePanels)
        if (panel != nullptr)
            panel->setBounds (modeArea);

    levelPanPanel->setBounds (levelPanArea);
    eqPanel->setBounds (eqArea);
}

void QvTarvex_FilterPanelMain::updateLayout()
{
    // An unchanged size keeps every cached area and path, so a repeated resized only places the
    // children again.
    if (localArea == getLocalBounds())
        return;

    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;

    const int sx = trunc (0.018f * w), sy = trunc (0.065f * h);
    // The selector column's width is what remains after both side margins, minus 88.8% of the
    // width, so roughly 7.6% of the width. jmax stops the margin subtraction going below zero.
    const int sw = juce::jmax (0, W - 2 * sx) - trunc (0.888f * w);
    const int sh = juce::jmax (0, H - 2 * trunc (0.178f * h));
    selectorArea = rect (sx, sy, sw, sh);

    // The caption sits under the selector with a gap of at least 1 px, and the dry/wet box sits
    // under the caption with another gap of at least 1 px.
    const int cy = sy + sh + juce::jmax (1, trunc (0.05f * h));
    dryWetCaptionArea = rect (sx, cy, sw, trunc (0.07f * h));
    dryWetArea = rect (sx, dryWetCaptionArea.getBottom() + juce::jmax (1, trunc (0.04f * h)), sw, trunc (0.085f * h));

    // The amp/pan and equaliser columns, then the mode panels between the selector column and them.
    const int ampX = trunc (0.692f * w), ampW = trunc (0.108f * w);
    // The amp/pan column starts at 69.2% of the width and is 10.8% wide. The EQ takes the rest.
    // Both are inset 2 px inside their column lines.
    levelPanArea = rect (ampX + 2, 2, ampW - 4, H - 4);
    eqArea = rect (ampX + ampW + 2, 2, W - ampX - ampW - 4, H - 4);

    const int k = 2 * sx + sw + 1;
    // For example, sx = 16 and sw = 69 give k = 102. The mode panel then starts at x = 104 and
    // ends 4 px left of the amp/pan column.
    modeArea = rect (k + 2, 4, ampX - k - 2 - 4, H - 8);

    separators.clear();
    addLine (separators, 0.692f * w, 0.0f, 0.692f * w, h);
    addLine (separators, 0.692f * w + 0.108f * w, 0.0f, 0.692f * w + 0.108f * w, h);
    // The third separator sits at k: the selector's right edge plus one more side margin plus 1
    // px.
    addLine (separators, (float) k, 0.0f, (float) k, h);

    bottomLine.clear();
    addLine (bottomLine, 0.0f, h - 0.5f, w, h - 0.5f);
}

void QvTarvex_FilterPanelMain::applyColours()
{
    selector.setBaseColour (baseColour);

    // From this point modePanel colours each newly built panel itself. The loop below colours the
    // panels already built.
    coloursApplied = true;

    for (auto& panel : modePanels)
        if (panel != nullptr)
            panel->setBaseColour (baseColour);

    levelPanPanel->setBaseColour (baseColour);
    eqPanel->setBaseColour (baseColour);
    QvPanelSetUp::applyNumberBoxColours (dryWetBox, baseColour);
    repaint();
}
