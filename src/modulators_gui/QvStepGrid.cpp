/*
 * Builds and drives the sixteen step columns. The constructor makes the visible value columns,
 * which ignore the mouse, the parentless hidden wave sliders, and the running-step highlight. The
 * mouse and wheel handlers turn the event's x into a column with locateStep or findStepAt and pass
 * the event to that column; a right press opens the pop-up instead. sliderValueChanged keeps each
 * column's icon key in line with its wave slider. The two bound values reach the grid through
 * valueChanged and an async update that moves the highlight. getState and loadState convert
 * between the sliders and the "stepwave" tree.
 */
#include "QvStepGrid.h"
#include "QvModulePageSetup.h"
#include "QvStepLfo_StepPanel.h"
#include "QvStepLfo_WaveSelectPanel.h"
#include "QvStepSEQ_StepPanel.h"
#include "editor/QvPopUpBox.h"
#include "panels/QvHandTouch.h"
#include "qvModulator_PopupWaveSelector.h"

#include <cmath>

namespace
{
using QvStepColumns::numSteps;
// Upper bound of the waveform index, used by every clamp of a waveform or icon key below.
constexpr int highestWave = 12;
} // namespace

QvStepGrid::QvStepGrid (bool disablesOutside) : disablesOutsideWindow (disablesOutside)
{
    // The lock keys are the strings "1".."16", the same names the columns are given below, so
    // findStepAt's lookup by slider name finds them.
    for (int k = 1; k <= numSteps; ++k)
        stepLocks.set (juce::String (k), false);

    // Built here so that getState has a valid tree to fill even when loadState is never called.
    stepwaveTree = buildDefaultState();

    for (int k = 1; k <= numSteps; ++k)
    {
        // Built without a text box: each change of look or style would otherwise build one again.
        auto* s = valueSliders.add (new juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox));
        s->setName (juce::String (k));
        addAndMakeVisible (s);
        s->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        // The icon key starts as waveform 0 until attachSteps reads the real value from the
        // parameter.
        s->setTextValueSuffix ("0");
        s->setLookAndFeel (&waveSliderLook);
        s->setSliderStyle (juce::Slider::LinearVertical);
        // The grid takes the mouse and hands each column its events.
        s->setInterceptsMouseClicks (false, false);
        // A column's change finds no index among the wave sliders in sliderValueChanged, so it
        // only repaints the grid.
        s->addListener (this);
    }

    // Same index as the column it serves, but never added as a child; the grid listens to these
    // only from attachSteps on.
    for (int k = 0; k < numSteps; ++k)
        waveSliders.add (new juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox));

    runningStepHighlight.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (runningStepHighlight);
    refreshColours();
    setOpaque (true);
}

QvStepGrid::~QvStepGrid()
{
    // The pending update and running animations are stopped first, so neither touches the
    // highlight or the columns while they are being destroyed.
    cancelPendingUpdate();
    highlightAnimator.cancelAllAnimations (false);
    waveSelectValue.removeListener (this);
    runningStepValue.removeListener (this);

    // A pop-up still open would point at columns about to go.
    if (auto* box = openPopup.getComponent())
        box->close();

    // The attachments go while both slider arrays still exist.
    attachments.clear();

    for (auto* s : valueSliders)
        s->setLookAndFeel (nullptr);
}

// The sequencer grid keeps steps outside the window enabled and caches its drawing in an image.
QvStepSEQ_StepPanel::QvStepSEQ_StepPanel() : QvStepGrid (false)
{
    setBufferedToImage (true);
}

// The LFO grid disables the steps outside the window, so painting and the wheel leave them alone.
QvStepLfo_StepPanel::QvStepLfo_StepPanel() : QvStepGrid (true)
{
}

void QvStepGrid::refreshColours()
{
    for (auto* s : valueSliders)
    {
        // The thumb keeps the base colour's alpha, while the track uses a fixed faint alpha
        // whatever the base colour is.
        s->setColour (juce::Slider::thumbColourId, baseColour.brighter (0.3f).withAlpha (baseColour.getAlpha()));
        s->setColour (juce::Slider::trackColourId, baseColour.brighter (0.3f).withAlpha ((juce::uint8) 0x28));
        s->setColour (juce::Slider::rotarySliderOutlineColourId, baseColour.withAlpha ((juce::uint8) 0x00));
    }

    runningStepHighlight.setColour (juce::Label::backgroundColourId, baseColour.brighter (0.6f).withAlpha ((juce::uint8) 0x33));
    repaint();
}

void QvStepGrid::paint (juce::Graphics& g)
{
    g.fillAll (colour0);
}

void QvStepGrid::layoutChildren()
{
    storeLayoutBounds();
    cellBounds = QvStepColumns::layoutCells (getWidth(), getHeight());
    // For example, an 800 x 200 grid gives a 360 x 60 pop-up.
    popupSize = { 0, 0, (int) ((float) getWidth() * 0.45f), (int) ((float) getHeight() * 0.3f) };
}

void QvStepGrid::resized()
{
    layoutChildren();

    for (int k = 0; k < numSteps; ++k)
        valueSliders[k]->setBounds (cellBounds[(size_t) k]);

    // runningStep only ever holds a checked value from 0 to 15, so this index stays inside
    // cellBounds.
    runningStepHighlight.setBounds (cellBounds[(size_t) runningStep]);
}

void QvStepGrid::setWaveSelectPanel (QvStepLfo_WaveSelectPanel* panel)
{
    // A null panel keeps the previous one, so showStepWaveMenu then switches the wave selection to
    // "Lock" only if a panel was set before.
    if (panel != nullptr)
        waveSelectPanel = panel;
}

void QvStepGrid::bindWaveSelectValue (juce::Value value)
{
    waveSelectValue.referTo (value);
    waveSelectValue.addListener (this);
    // Read at once, so painting uses the current selection without waiting for a change.
    readPaintWave();
}

void QvStepGrid::bindRunningStepValue (juce::Value value)
{
    runningStepValue.referTo (value);
    runningStepValue.addListener (this);
    // Requested at once, so the highlight moves to the current step even if the value never
    // changes.
    triggerAsyncUpdate();
}

void QvStepGrid::attachSteps (juce::AudioProcessorValueTreeState& state, const juce::String& wavePrefix,
                              const juce::String& valuePrefix)
{
    for (int k = 0; k < numSteps; ++k)
    {
        const auto number = juce::String (k + 1);
        // The wave attachment comes first so the hidden slider already holds the parameter's value
        // when setIconKey reads it below.
        attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, wavePrefix + number, *waveSliders[k]));
        waveSliders[k]->removeListener (this);
        // The grid starts listening to the hidden sliders only here; after this, every waveform
        // change reaches sliderValueChanged.
        waveSliders[k]->addListener (this);
        attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, valuePrefix + number, *valueSliders[k]));
        // The value is truncated, so for example 3.0 gives the key "3".
        setIconKey (k, (int) waveSliders[k]->getValue());
    }
}

void QvStepGrid::setIconKey (int index, int wave)
{
    const auto key = juce::String (wave);
    auto* s = valueSliders[index];

    // An unchanged key costs neither a write nor a repaint.
    if (s->getTextValueSuffix() != key)
    {
        s->setTextValueSuffix (key);
        s->repaint();
    }
}

// Returns the first column whose right edge lies past x. With columns at 0..40 and 50..90, x = 45
// gives column 1. The result is -1 only beyond the last column, which clampedX rules out.
int QvStepGrid::locateStep (int x) const
{
    for (int i = 0; i < valueSliders.size(); ++i)
        if (valueSliders[i]->getRight() > x)
            return i;

    return -1;
}

int QvStepGrid::findStepAt (int x, bool applyWave)
{
    const auto i = locateStep (x);

    if (i >= 0)
    {
        auto* s = valueSliders[i];

        // A selection outside 0..12 is skipped as well, so only a real waveform index ever becomes
        // an icon key.
        if (paintWave != QvStepLfo_WaveSelectPanel::lockIndex && ! stepLocks[s->getName()]
            && juce::isPositiveAndNotGreaterThan (paintWave, highestWave))
        {
            setIconKey (i, paintWave);

            if (applyWave)
                QvHandTouch::setSliderValue (*waveSliders[i], paintWave);
        }
    }

    return i;
}

int QvStepGrid::clampedX (const juce::MouseEvent& e) const
{
    // With the first cell starting at 10 and the last ending at 500, x = -20 gives 10 and x = 600
    // gives 499. The jmax keeps the upper limit from dropping below the lower one.
    return juce::jlimit (cellBounds.front().getX(), juce::jmax (cellBounds.front().getX(), cellBounds.back().getRight() - 1), e.x);
}

bool QvStepGrid::isPressed (const juce::MouseEvent& e) const
{
    // A release still carries the released button in its modifiers; the grid's own mouse state
    // already counts it as up.
    return e.mods.isAnyMouseButtonDown() && isMouseButtonDown();
}

void QvStepGrid::releaseAll (const juce::MouseEvent& e)
{
    // Every column gets the release, so none is left in the middle of a drag.
    for (auto* s : valueSliders)
        s->mouseUp (e);
}

void QvStepGrid::handleStepMouse (const juce::MouseEvent& e)
{
    // Right presses belong to showStepWaveMenu.
    if (e.mods.isRightButtonDown())
        return;

    if (! isPressed (e))
    {
        releaseAll (e);
        return;
    }

    if (firstEvent)
    {
        releaseAll (e);
        firstEvent = false;
    }

    const auto i = findStepAt (clampedX (e), true);

    // Every cell starts at the top and spans the full height, so the column reads the pointer's
    // height from the grid's event as its own, and its absolute drag sets the value there.
    if (i >= 0)
        valueSliders[i]->mouseDown (e);

    // The column is released again at once, so each event is a complete press and release of the
    // one column.
    releaseAll (e);
}

void QvStepGrid::handleStepWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // applyWave is true here too, so the wheel also gives the step the painting waveform.
    const auto i = findStepAt (clampedX (e), true);

    // Columns disabled outside the window keep their values.
    if (i >= 0 && valueSliders[i]->isEnabled())
        valueSliders[i]->mouseWheelMove (e, wheel);
}

void QvStepGrid::showStepWaveMenu (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        return;

    // Only locates the step: its icon keeps showing its waveform, which the pop-up starts from.
    const auto i = locateStep (clampedX (e));

    if (i < 0)
        return;

    // The icon key is the waveform as text, so "7" opens the selector on waveform 7.
    const auto current = valueSliders[i]->getTextValueSuffix().getIntValue();

    if (waveSelectPanel != nullptr)
        waveSelectPanel->selectLock();

    auto selector = std::make_unique<qvModulator_PopupWaveSelector>();
    selector->setSize (popupSize.getWidth(), popupSize.getHeight());
    selector->setBaseColour (baseColour);
    selector->selectWaveform (current);
    // The selector gets both sliders of the step and writes to them directly.
    selector->setStepTargets (valueSliders[i], waveSliders[i]);

    const auto area = valueSliders[i]->getScreenBounds();
    // The box owns the selector. openPopup becomes null by itself once the box is gone.
    openPopup = &QvPopUpBox::launch (std::move (selector), area, *this);
}

void QvStepGrid::sliderValueChanged (juce::Slider* slider)
{
    const auto i = waveSliders.indexOf (slider);

    if (i >= 0)
        setIconKey (i, (int) juce::jlimit (0.0, (double) highestWave, std::floor (QvStepColumns::finiteOr (slider->getValue(), 0.0))));

    // The whole grid, not column by column: a region of many separate columns makes every later
    // drawing clip against many edges a line, which the renderer handles badly.
    repaint();
}

void QvStepGrid::readPaintWave()
{
    // JUCE's getIntValue reads text that is not a number as 0.
    paintWave = waveSelectValue.toString().getIntValue();
}

void QvStepGrid::valueChanged (juce::Value&)
{
    // Both bound values arrive here. While the grid is disabled they are skipped, and
    // enablementChanged catches up later.
    if (! isEnabled())
        return;

    readPaintWave();
    // Cancelling first gathers several changes into a single update.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QvStepGrid::enablementChanged()
{
    // Changes were ignored while disabled (a hidden page): catch up with both values.
    if (isEnabled())
    {
        readPaintWave();
        triggerAsyncUpdate();
    }
}

void QvStepGrid::handleAsyncUpdate()
{
    // A NaN fails both comparisons and is rejected. 15.9 passes and is truncated to step 15, while
    // 16 is rejected.
    const auto value = runningStepValue.toString().getDoubleValue();

    // The engine writes 0..15; anything else must not pick a cell.
    if (! (value >= 0.0 && value < (double) numSteps))
        return;

    const auto s = (int) (float) value;

    // The same step again leaves the highlight as it is, so it does not restart.
    if (s == runningStep || ! juce::isPositiveAndBelow (s, numSteps))
        return;

    runningStep = s;
    // An unfinished move is jumped to its end before the new one starts.
    highlightAnimator.cancelAllAnimations (true);

    if (runningStepHighlight.isShowing())
        highlightAnimator.animateComponent (&runningStepHighlight, runningStepHighlight.getBounds(), 0.0f, 10, true, 1.0, 1.0);

    runningStepHighlight.setVisible (false);
    // The second request takes over the first one's task: the fade's proxy goes and the highlight
    // shows again at the new step on the animator's next tick.
    highlightAnimator.animateComponent (&runningStepHighlight, cellBounds[(size_t) s], 1.0f, 0, false, 0.0, 0.0);
}

void QvStepGrid::showActiveRange (int start, int size)
{
    start = QvStepColumns::clampToSteps (start);
    size = QvStepColumns::clampToSteps (size);

    // showWindow passes each step its alpha, which is 1 inside the window. On the LFO grid a step
    // is enabled only at full alpha.
    QvStepColumns::showWindow (start, size, [this] (int k, float alpha)
                               {
                                   valueSliders[k]->setAlpha (alpha);

                                   if (disablesOutsideWindow)
                                       valueSliders[k]->setEnabled (alpha == 1.0f);
                               });
    repaint();
}

void QvStepGrid::rotateSteps (bool toRight, int start, int size)
{
    start = QvStepColumns::clampToSteps (start);
    size = QvStepColumns::clampToSteps (size);

    // The window's steps are copied into the scratch arrays by their position j in the window,
    // shifted there, then written back in that order.
    QvStepColumns::forEachWindowStep (start, size, [this] (int j, int step)
                                      {
                                          rotateValues[j] = (float) valueSliders[step]->getValue();
                                          rotateWaves[j] = (float) waveSliders[step]->getValue();
                                      });

    QvStepColumns::shiftWindowEntries (rotateValues, toRight, size);
    QvStepColumns::shiftWindowEntries (rotateWaves, toRight, size);

    QvStepColumns::forEachWindowStep (start, size, [this] (int j, int step)
                                      {
                                          QvHandTouch::setSliderValue (*waveSliders[step], rotateWaves[j]);
                                          // The key is set here from the shifted waveform,
                                          // floored, without waiting for the hidden slider to
                                          // report.
                                          setIconKey (step, (int) std::floor (rotateWaves[j]));
                                          QvHandTouch::setSliderValue (*valueSliders[step], rotateValues[j]);
                                      });
}

void QvStepGrid::setStep (float value, int wave, int index)
{
    // Indices outside 0..15 are ignored.
    if (! juce::isPositiveAndBelow (index, numSteps))
        return;

    QvHandTouch::setSliderValue (*waveSliders[index], wave);
    QvHandTouch::setSliderValue (*valueSliders[index], value);
    valueSliders[index]->repaint();
}

juce::ValueTree QvStepGrid::buildDefaultState() const
{
    // The waveform as text without decimals.
    return QvStepColumns::defaultTree (treeType, { { stepKey.prefix, (double) stepKey.defaultValue },
                                                   { waveKey.prefix, juce::String ((int) waveKey.defaultValue) } });
}

void QvStepGrid::writeState()
{
    // loadState may have stored an invalid tree, and a fresh default one replaces it here.
    if (! stepwaveTree.isValid())
        stepwaveTree = buildDefaultState();

    for (int k = 0; k < numSteps; ++k)
    {
        // The value is narrowed to float first, so 0.1 is stored as 0.100000001490116.
        stepwaveTree.setProperty (stepKey.name (k), (double) (float) valueSliders[k]->getValue(), nullptr);
        // The waveform is saved from the column's icon key, not from the hidden slider.
        stepwaveTree.setProperty (waveKey.name (k), valueSliders[k]->getTextValueSuffix(), nullptr);
    }
}

const juce::ValueTree& QvStepGrid::getState()
{
    writeState();
    return stepwaveTree;
}

void QvStepGrid::loadState (juce::ValueTree tree)
{
    // Even an invalid tree is stored, and writeState replaces it later.
    stepwaveTree = tree;

    if (! tree.isValid())
        return;

    for (int k = 0; k < numSteps; ++k)
    {
        const auto value = QvStepColumns::finiteOr (QvStepColumns::numberOf (tree.getProperty (stepKey.name (k), (double) stepKey.defaultValue)), 0.0);
        QvModulePageSetup::loadSliderValue (*valueSliders[k], value);

        const auto text = tree.getProperty (waveKey.name (k), juce::String ((int) waveKey.defaultValue)).toString();
        // A text such as "13" is clamped to 12.
        const auto wave = juce::jlimit (0.0, (double) highestWave, QvStepColumns::finiteOr (TextNumbers::toDouble (text), 0.0));
        QvHandTouch::setSliderValue (*waveSliders[k], wave);

        // The slider snaps to its whole numbers; when that leaves its value as it was it reports
        // nothing, so the key is rewritten here.
        sliderValueChanged (waveSliders[k]);
        valueSliders[k]->repaint();
    }
}
