/*
 * Keeps a row of radio text buttons and a hidden slider in step: button i stands for value i, and
 * a parameter is bound to the slider, never to the buttons. A click that turns on a new button
 * goes through buttonClicked, which updates currentIndex, sets the slider and then calls
 * indexChosen. A slider change goes through sliderValueChanged and the async update to showValue,
 * which turns the button on without notification. currentIndex is the shared state that keeps each
 * path from echoing the other, and attachHiddenSlider is what makes the buttons show the
 * parameter's value.
 */
#include "QvModuleRadioRow.h"
#include "editor/QvLayoutMath.h"
#include "panels/QvHandTouch.h"
#include "panels/QvPanelSetUp.h"

#include <cmath>

QvModuleRadioRow::QvModuleRadioRow (std::unique_ptr<juce::LookAndFeel> look, const juce::StringArray& texts,
                                    const juce::String& sliderName, float buttonWidthShare)
    : choiceTexts (texts), buttonLook (std::move (look)), widthShare (buttonWidthShare)
{
    const auto n = choiceTexts.size();
    // layoutChildren and resized index this by button, so its size is fixed here to the number of
    // choices.
    buttonAreas.resize ((size_t) n);

    for (int i = 0; i < n; ++i)
    {
        auto* b = buttons.add (new juce::TextButton());
        addAndMakeVisible (b);
        b->setRadioGroupId (1000);
        b->setLookAndFeel (buttonLook.get());
        b->setClickingTogglesState (true);
        b->setButtonText (choiceTexts[i]);
        b->addListener (this);
        // The first button joins on its right, the last on its left and the middle ones on both;
        // with a single choice the first test wins and it gets ConnectedOnRight.
        b->setConnectedEdges (i == 0       ? juce::Button::ConnectedOnRight
                              : i == n - 1 ? juce::Button::ConnectedOnLeft
                                           : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    }

    // The selection is shown without a click, so building a page never writes its parameter.
    if (n > 0)
        buttons[0]->setToggleState (true, juce::dontSendNotification);

    hiddenSlider.setName (sliderName);
    hiddenSlider.addListener (this);
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    setOpaque (true);
}

QvModuleRadioRow::~QvModuleRadioRow()
{
    // The attachments go before the buttons' looks are reset, so no parameter callback reaches the
    // slider during teardown.
    sliderAttachments.clear();

    // Each button drops its pointer to the shared look before the members are destroyed.
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void QvModuleRadioRow::setButtonColours (juce::Colour on, juce::Colour off, juce::Colour textOn, juce::Colour textOff)
{
    for (auto* b : buttons)
        QvPanelSetUp::setButtonColours (*b, { on, off, textOn, textOff });
}

void QvModuleRadioRow::setButtonTooltips (const juce::String& tooltip)
{
    for (auto* b : buttons)
        b->setTooltip (tooltip);
}

int QvModuleRadioRow::indexOfValue (double value) const
{
    // The value is truncated after clamping: with three buttons 1.7 gives 1, 5.0 gives 2 and a NaN
    // gives 0.
    return std::isfinite (value) ? (int) juce::jlimit (0.0, (double) (buttons.size() - 1), value) : 0;
}

void QvModuleRadioRow::attachHiddenSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, parameterID, hiddenSlider));
    currentIndex = indexOfValue (hiddenSlider.getValue());
    // Without notification the toggle does not reach buttonClicked, so attaching writes nothing
    // back.
    buttons[currentIndex]->setToggleState (true, juce::dontSendNotification);
}

void QvModuleRadioRow::chooseIndex (int index)
{
    buttons[juce::jlimit (0, buttons.size() - 1, index)]->setToggleState (true, juce::sendNotification);
}

void QvModuleRadioRow::buttonClicked (juce::Button* button)
{
    // A radio group also reports the button that was turned off; only the one turned on is
    // handled.
    if (! button->getToggleState())
        return;

    // The index is found by text, so if two choices share a text the first one's index is used.
    const auto index = choiceTexts.indexOf (button->getButtonText());

    if (index < 0 || index == currentIndex)
        return;

    currentIndex = index;
    QvHandTouch::setSliderValue (hiddenSlider, index);
    indexChosen (index);
}

void QvModuleRadioRow::sliderValueChanged (juce::Slider*)
{
    // Several changes within one loop turn collapse into a single update that reads the latest
    // value; after a click currentIndex already matches the slider, so that update does nothing.
    triggerAsyncUpdate();
}

void QvModuleRadioRow::handleAsyncUpdate()
{
    const auto value = hiddenSlider.getValue();

    if (! std::isfinite (value))
        return;

    // Here the value is truncated but not clamped: 1.9 shows button 1, while a value past the last
    // button is ignored.
    const auto index = (int) value;

    if (juce::isPositiveAndBelow (index, buttons.size()) && index != currentIndex)
        showValue (index);
}

void QvModuleRadioRow::showValue (int index)
{
    currentIndex = index;
    buttons[index]->setToggleState (true, juce::dontSendNotification);
}

void QvModuleRadioRow::layoutChildren()
{
    storeLayoutBounds();
    const auto W = getWidth(), H = getHeight();
    const auto n = buttons.size();
    const auto c = QvLayoutMath::trunc ((float) W * widthShare);
    // With W 300, share 0.3 and three buttons, c is 90 and x0 is 15, so the buttons start at 15,
    // 105 and 195.
    const auto x0 = QvLayoutMath::trunc ((float) (W - n * c) / 2.0f);

    for (int i = 0; i < n; ++i)
        buttonAreas[(size_t) i] = QvLayoutMath::rect (x0 + i * c, 0, c, H);
}

void QvModuleRadioRow::resized()
{
    layoutChildren();

    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (buttonAreas[(size_t) i]);
}

void QvModuleRadioRow::paint (juce::Graphics& g)
{
    g.fillAll (colour0);
}
