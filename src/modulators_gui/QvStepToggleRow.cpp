/*
 * Builds a row of step toggle buttons from a style, routes mouse presses and drags to them through
 * the row, and keeps their states in a flat tree. The constructor makes the default tree and the
 * buttons; attachButtons ties each button to a host parameter. showActiveRange dims the area
 * outside the window and rotateSteps shifts the window's states, both clamping start and size
 * first. getState writes the buttons into rowTree before returning it, and loadState writes a tree
 * back through the buttons.
 */
#include "QvStepToggleRow.h"
#include "panels/QvPanelSetUp.h"

namespace
{
using QvStepColumns::numSteps;
}

QvStepToggleRow::QvStepToggleRow (std::unique_ptr<juce::LookAndFeel> look, const Style& rowStyle)
    : buttonLook (std::move (look)), style (rowStyle), stateNames (QvStepColumns::stepNames (rowStyle.statePrefix))
{
    rowTree = buildDefaultState();

    for (int k = 0; k < numSteps; ++k)
    {
        auto* b = stepButtons.add (new juce::TextButton (style.buttonName));
        addAndMakeVisible (b);
        b->setButtonText (style.buttonText);
        b->setLookAndFeel (buttonLook.get());
        // The button ignores the mouse, so the row's handlers see every press;
        // clickingTogglesState lets the row's triggered clicks flip it.
        b->setInterceptsMouseClicks (false, false);
        b->setClickingTogglesState (true);

        if (style.tooltip != nullptr)
            b->setTooltip (style.tooltip);

        b->addListener (this);
    }

    setOpaque (true);
}

QvStepToggleRow::~QvStepToggleRow()
{
    // The buttons drop the shared look before buttonLook is freed, and the attachments go while
    // their buttons still exist.
    for (auto* b : stepButtons)
        b->setLookAndFeel (nullptr);

    buttonAttachments.clear();
}

void QvStepToggleRow::setButtonColours (juce::Colour on, juce::Colour off, juce::Colour textOn, juce::Colour textOff)
{
    for (auto* b : stepButtons)
        QvPanelSetUp::setButtonColours (*b, { on, off, textOn, textOff });

    repaint();
}

void QvStepToggleRow::buttonClicked (juce::Button*)
{
    // The whole row, not button by button (see the step grid).
    repaint();
}

void QvStepToggleRow::paint (juce::Graphics& g)
{
    g.fillAll (colour0);
}

void QvStepToggleRow::layoutChildren()
{
    storeLayoutBounds();
    cellBounds = QvStepColumns::layoutCells (getWidth(), getHeight());
}

void QvStepToggleRow::resized()
{
    layoutChildren();

    for (int k = 0; k < numSteps; ++k)
        stepButtons[k]->setBounds (cellBounds[(size_t) k]);
}

juce::Button* QvStepToggleRow::findButtonAt (juce::Point<int> position) const
{
    for (auto* b : stepButtons)
        if (b->getBounds().contains (position))
            return b;

    return nullptr;
}

void QvStepToggleRow::mouseDown (const juce::MouseEvent& e)
{
    dragButton = findButtonAt (e.getPosition());

    if (dragButton != nullptr)
        dragButton->triggerClick();
}

void QvStepToggleRow::mouseDrag (const juce::MouseEvent& e)
{
    auto* b = findButtonAt (e.getPosition());

    // A drag that stays inside one button keeps dragButton equal to it and toggles nothing more.
    if (b != nullptr && b != dragButton)
        b->triggerClick();

    dragButton = b;
}

void QvStepToggleRow::mouseUp (const juce::MouseEvent&)
{
    dragButton = nullptr;
}

void QvStepToggleRow::attachButtons (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    for (int k = 0; k < numSteps; ++k)
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, prefix + juce::String (k + 1),
                                                                                          *stepButtons[k]));
}

void QvStepToggleRow::showActiveRange (int start, int size)
{
    QvStepColumns::showWindow (QvStepColumns::clampToSteps (start), QvStepColumns::clampToSteps (size),
                               [this] (int k, float alpha) { stepButtons[k]->setAlpha (alpha); });
    repaint();
}

void QvStepToggleRow::rotateSteps (bool toRight, int start, int size)
{
    start = QvStepColumns::clampToSteps (start);
    size = QvStepColumns::clampToSteps (size);

    // The window's states are read into rotateBuffer in window order and shifted there, then
    // written back with notification so that each change reaches the parameters.
    QvStepColumns::forEachWindowStep (start, size, [this] (int j, int step) { rotateBuffer[j] = stepButtons[step]->getToggleState(); });
    QvStepColumns::shiftWindowEntries (rotateBuffer, toRight, size);
    QvStepColumns::forEachWindowStep (start, size, [this] (int j, int step)
                                      { stepButtons[step]->setToggleState (rotateBuffer[j], juce::sendNotification); });
}

juce::ValueTree QvStepToggleRow::buildDefaultState() const
{
    return QvStepColumns::defaultTree (style.treeType, { { style.statePrefix, stateValue (style.stateDefault != 0) } });
}

juce::var QvStepToggleRow::stateValue (bool on) const
{
    return style.stateAsBool ? juce::var (on) : juce::var (on ? 1 : 0);
}

void QvStepToggleRow::writeState()
{
    // After an invalid tree is loaded, rowTree is invalid, so a default tree is rebuilt before
    // writing.
    if (! rowTree.isValid())
        rowTree = buildDefaultState();

    for (int k = 0; k < stepButtons.size(); ++k)
    {
        rowTree.setProperty (stateNames[(size_t) k], stateValue (stepButtons[k]->getToggleState()), nullptr);
    }
}

const juce::ValueTree& QvStepToggleRow::getState()
{
    writeState();
    return rowTree;
}

void QvStepToggleRow::loadState (juce::ValueTree tree)
{
    // A ValueTree copy shares its data, so later getState calls write into the caller's tree.
    rowTree = tree;

    if (! tree.isValid())
        return;

    for (int k = 0; k < numSteps; ++k)
    {
        const bool on = QvStepColumns::boolOf (tree.getProperty (stateNames[(size_t) k], style.stateDefault));
        // Each change is notified, so the attachments pass the loaded states on to the parameters.
        stepButtons[k]->setToggleState (on, juce::sendNotification);
    }
}
