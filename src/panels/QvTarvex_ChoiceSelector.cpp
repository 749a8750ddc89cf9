/*
 * Keeps a row of radio buttons and a hidden slider in step. A click reaches the slider through an
 * async update, and a slider change turns its button on through showIndex. currentIndex tracks the
 * index shown, and clickedIndex holds a click still to be written.
 */
#include "QvTarvex_ChoiceSelector.h"
#include "QvHandTouch.h"

QvTarvex_ChoiceSelector::QvTarvex_ChoiceSelector (Kind k)
    : QvTarvex_SelectorRow (k)
{
    // buttonClicked matches clicks against the texts copied here.
    for (int i = 0; i < style.numButtons; ++i)
        choiceTexts.add (style.texts[(size_t) i]);

    hiddenSlider.setName (style.sliderName);
    hiddenSlider.addListener (this);

    // A non-negative preAttachMax gives the slider a range before any binding. A negative one
    // leaves the slider's own range.
    if (style.preAttachMax >= 0.0)
        hiddenSlider.setRange (0.0, style.preAttachMax);

    if (style.selectAtConstruction)
        showIndex (indexOfValue());
}

QvTarvex_ChoiceSelector::~QvTarvex_ChoiceSelector()
{
    // The binding goes before the slider it writes.
    attachment.reset();
    hiddenSlider.removeListener (this);
}

void QvTarvex_ChoiceSelector::attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    bindHiddenSlider (state, parameterId);
    showIndex (indexOfValue());
}

void QvTarvex_ChoiceSelector::bindHiddenSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // The old binding is released before the new one is made, so two attachments never drive the
    // slider at once.
    attachment.reset();
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, hiddenSlider);
}

int QvTarvex_ChoiceSelector::indexOfValue() const
{
    // The cast drops the fraction, so a value of 1.9 reads as index 1.
    return (int) hiddenSlider.getValue();
}

bool QvTarvex_ChoiceSelector::showIndex (int index)
{
    if (! juce::isPositiveAndBelow (index, buttons.size()))
        return false;

    buttons[index]->setToggleState (true, juce::dontSendNotification);
    currentIndex = index;
    return true;
}

void QvTarvex_ChoiceSelector::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &hiddenSlider)
        return;

    const auto index = indexOfValue();

    if (index != currentIndex)
        showIndex (index);
}

void QvTarvex_ChoiceSelector::buttonClicked (juce::Button* button)
{
    // Buttons are matched by their text, so with duplicate texts a click maps to the first of
    // them.
    const auto index = choiceTexts.indexOf (button->getButtonText());

    if (index >= 0 && index != currentIndex)
    {
        currentIndex = index;
        clickedIndex = index;
        // Several clicks before the update runs collapse into one write of the last clicked index.
        triggerAsyncUpdate();
    }
}

void QvTarvex_ChoiceSelector::handleAsyncUpdate()
{
    // clickedIndex is reset to -1 before the write. The slider change that follows finds
    // currentIndex already equal, so it turns no button.
    if (clickedIndex >= 0)
        QvHandTouch::setSliderValue (hiddenSlider, (double) std::exchange (clickedIndex, -1));
}
