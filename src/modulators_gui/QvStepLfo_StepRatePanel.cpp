/*
 * Keeps two sets of per-step rate controls in the same cells, menus and rotary number boxes, and
 * shows only the set of the current mode. Each set is attached to its own parameters. Rotate, dim,
 * randomize and clear act on both sets, and getState and loadState carry both through the tree
 * "steprate". The constructor fills the menus and builds a default tree, so the menus have their
 * items before attachRates and getState works before any preset is loaded.
 */
#include "QvStepLfo_StepRatePanel.h"
#include "QvModulePageSetup.h"
#include "panels/QvHandTouch.h"

namespace
{
using QvStepColumns::numSteps;
}

// Item IDs are index + 1: "Slave" is 1, "1/4" is 14 and "4/1" is 26.
const juce::StringArray QvStepLfo_StepRatePanel::stepRateNames {
    "Slave", "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D", "1/8", "1/4T", "1/8D",
    "1/4", "1/2T", "1/4D", "1/2", "1/1T", "1/2D", "1/1", "2/1T", "1/1D", "2/1", "4/1T", "2/1D", "4/1"
};

QvStepLfo_StepRatePanel::QvStepLfo_StepRatePanel()
{
    // A default tree exists from the start, so writeState always has one to overwrite.
    rateTree = buildDefaultState();

    for (auto& menu : rateMenus)
    {
        QvModulePageSetup::setUpFlatMenu (*this, menu, menuLook, "Step Rate Menu");
        menu.addListener (this);
        // Items start at ID 1, so ID 0 names no item.
        menu.addItemList (stepRateNames, 1);
    }

    for (auto& slider : rateSliders)
    {
        addAndMakeVisible (slider);
        slider.setName ("stepratemode2");
        slider.setLookAndFeel (&sliderLook);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        // The knob turns from 1.3 pi to 2.7 pi, an arc of 1.4 pi, and stops at its ends.
        slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
        slider.setMouseCursor (juce::MouseCursor::NoCursor);
        slider.setVelocityBasedMode (true);
        slider.setVelocityModeParameters (1.0, 1, 0.015, true);
        slider.addListener (this);
    }

    refreshColours();
    // rateMode is still 0 here, so the menus show and the boxes are hidden.
    showRateMode();
    setOpaque (true);
    setBufferedToImage (true);
}

QvStepLfo_StepRatePanel::~QvStepLfo_StepRatePanel()
{
    // Looks and attachments are all let go in this body, before any member destructor runs.
    for (auto& menu : rateMenus)
        menu.setLookAndFeel (nullptr);

    menuAttachments.clear();
    sliderAttachments.clear();

    for (auto& slider : rateSliders)
        slider.setLookAndFeel (nullptr);
}

void QvStepLfo_StepRatePanel::refreshColours()
{
    for (auto& menu : rateMenus)
        menu.setColours ({ { juce::ComboBox::backgroundColourId, colour0 },
                           { juce::ComboBox::textColourId, baseColour.brighter (0.5f).withAlpha (baseColour.getAlpha()) },
                           { juce::ComboBox::outlineColourId, baseColour.withAlpha ((juce::uint8) 0x59) } });

    for (auto& slider : rateSliders)
    {
        slider.setColour (juce::Slider::backgroundColourId, colour0);
        slider.setColour (juce::Slider::textBoxOutlineColourId, baseColour.withAlpha ((juce::uint8) 0x59));
        slider.setColour (juce::Slider::textBoxTextColourId, baseColour.brighter (0.5f));
    }

    menuLook.setColour (juce::PopupMenu::backgroundColourId, baseColour.darker (0.5f).withAlpha (baseColour.getAlpha()));
    menuLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0xff080808));
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, baseColour.brighter (0.15f).withAlpha (baseColour.getAlpha()));
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff080808));
    repaint();
}

void QvStepLfo_StepRatePanel::comboBoxChanged (juce::ComboBox*)
{
    // The whole row, not cell by cell (see the step grid).
    repaint();
}

void QvStepLfo_StepRatePanel::sliderValueChanged (juce::Slider*)
{
    repaint();
}

void QvStepLfo_StepRatePanel::paint (juce::Graphics& g)
{
    g.fillAll (colour0);
}

void QvStepLfo_StepRatePanel::layoutChildren()
{
    storeLayoutBounds();
    cellBounds = QvStepColumns::layoutCells (getWidth(), getHeight());
}

void QvStepLfo_StepRatePanel::resized()
{
    layoutChildren();

    for (int k = 0; k < numSteps; ++k)
    {
        rateMenus[(size_t) k].setBounds (cellBounds[(size_t) k]);
        rateSliders[(size_t) k].setBounds (cellBounds[(size_t) k]);
    }
}

void QvStepLfo_StepRatePanel::attachRates (juce::AudioProcessorValueTreeState& state, const juce::String& menuPrefix,
                                           const juce::String& sliderPrefix)
{
    for (int k = 0; k < numSteps; ++k)
    {
        const auto number = juce::String (k + 1);
        // Step k uses prefix + (k + 1), e.g. "m1_slfo_m1_r1" for the first menu. Each attachment
        // sets its control from the parameter as it is made.
        menuAttachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, menuPrefix + number, rateMenus[(size_t) k]));
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, sliderPrefix + number, rateSliders[(size_t) k]));
    }
}

void QvStepLfo_StepRatePanel::setRateMode (int mode)
{
    // Only a real change swaps the shown set, so the page's 350 ms polling costs no repaint while
    // the mode stays.
    if (mode != rateMode)
    {
        rateMode = mode;
        showRateMode();
    }
}

void QvStepLfo_StepRatePanel::showRateMode()
{
    for (auto& menu : rateMenus)
        menu.setVisible (rateMode == 0);

    for (auto& slider : rateSliders)
        slider.setVisible (rateMode == 1);

    repaint();
}

void QvStepLfo_StepRatePanel::showActiveRange (int start, int size)
{
    // Start and size are clamped to the step count, and each step's alpha is applied to both its
    // menu and its box, shown or not.
    QvStepColumns::showWindow (QvStepColumns::clampToSteps (start), QvStepColumns::clampToSteps (size), [this] (int k, float alpha)
                               {
                                   rateMenus[(size_t) k].setAlpha (alpha);
                                   rateSliders[(size_t) k].setAlpha (alpha);
                               });
    repaint();
}

void QvStepLfo_StepRatePanel::rotateSteps (bool toRight, int start, int size)
{
    // Each window step's box value and menu ID are copied into the scratch arrays by window
    // position j, shifted there, and written back to the same steps.
    start = QvStepColumns::clampToSteps (start);
    size = QvStepColumns::clampToSteps (size);

    QvStepColumns::forEachWindowStep (start, size, [this] (int j, int step)
                                      {
                                          rotateValues[j] = (float) rateSliders[(size_t) step].getValue();
                                          rotateIds[j] = rateMenus[(size_t) step].getSelectedId();
                                      });

    QvStepColumns::shiftWindowEntries (rotateValues, toRight, size);
    QvStepColumns::shiftWindowEntries (rotateIds, toRight, size);

    QvStepColumns::forEachWindowStep (start, size, [this] (int j, int step)
                                      {
                                          QvHandTouch::setSliderValue (rateSliders[(size_t) step], rotateValues[j]);
                                          // Synchronous notification lets the listeners, the
                                          // attachment among them, see each new ID before the next
                                          // step is written.
                                          rateMenus[(size_t) step].setSelectedId (rotateIds[j], juce::sendNotificationSync);
                                      });
}

int QvStepLfo_StepRatePanel::menuItemForDraw (float x)
{
    // In single precision: a draw of 0.96 gives item 25, where double arithmetic would give 24.
    const float scaled = x * 25.0f + 1.0f;
    // The draw maps to 1 + x x 25, truncated. A draw of 0 gives "Slave" (1), and 0.5 gives 13.5
    // and so item 13, "1/8D". jlimit keeps any result within 1..26.
    return juce::jlimit (1, stepRateNames.size(), (int) scaled);
}

void QvStepLfo_StepRatePanel::setStepRate (float x, bool randomize, int index)
{
    // An index outside 0..numSteps-1 changes nothing.
    if (! juce::isPositiveAndBelow (index, numSteps))
        return;

    auto& slider = rateSliders[(size_t) index];
    auto& menu = rateMenus[(size_t) index];

    if (randomize)
    {
        QvHandTouch::setSliderValue (slider, x);
        // One draw sets both modes, so switching modes after a randomize still shows a randomized
        // rate.
        menu.setSelectedId (menuItemForDraw (x), juce::sendNotificationAsync);
    }
    else
    {
        // Clearing sets 0.5 and "Slave", the same values as the two state keys' defaults.
        QvHandTouch::setSliderValue (slider, 0.5);
        menu.setSelectedId (1, juce::sendNotificationAsync);
    }
}

juce::ValueTree QvStepLfo_StepRatePanel::buildDefaultState() const
{
    // Doubles in both families; a written tree holds the menus' item IDs as ints.
    return QvStepColumns::defaultTree (treeType, { { mode1Key.prefix, (double) mode1Key.defaultValue },
                                                   { mode2Key.prefix, (double) mode2Key.defaultValue } });
}

void QvStepLfo_StepRatePanel::writeState()
{
    // After an invalid tree has been loaded, rateTree is invalid, so a default tree is built
    // before the controls are written into it.
    if (! rateTree.isValid())
        rateTree = buildDefaultState();

    for (int k = 0; k < numSteps; ++k)
    {
        // The menu's item ID is stored as an int and the box's value as a double.
        rateTree.setProperty (mode1Key.name (k), rateMenus[(size_t) k].getSelectedId(), nullptr);
        rateTree.setProperty (mode2Key.name (k), rateSliders[(size_t) k].getValue(), nullptr);
    }
}

const juce::ValueTree& QvStepLfo_StepRatePanel::getState()
{
    writeState();
    return rateTree;
}

void QvStepLfo_StepRatePanel::loadState (juce::ValueTree tree)
{
    // The tree is kept even when it is invalid. The controls then keep their values, and the next
    // getState rebuilds a default tree from them.
    rateTree = tree;

    if (! tree.isValid())
        return;

    for (int k = 0; k < numSteps; ++k)
    {
        // A missing property falls back to the key's default, ID 1 ("Slave") or 0.5, and a
        // non-finite box value is replaced by 0.5.
        const int id = QvStepColumns::intOf (tree.getProperty (mode1Key.name (k), (int) mode1Key.defaultValue));
        rateMenus[(size_t) k].setSelectedId (id, juce::sendNotificationSync);
        const auto value = QvStepColumns::finiteOr (QvStepColumns::numberOf (tree.getProperty (mode2Key.name (k), (double) mode2Key.defaultValue)),
                                                    (double) mode2Key.defaultValue);
        QvModulePageSetup::loadSliderValue (rateSliders[(size_t) k], value);
    }
}
