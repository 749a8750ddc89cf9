#pragma once

#include "qvModulator_GuiCommon.h"

// A row of radio text buttons over a hidden slider, the part that the step pages' choice rows share
// (the wave selection, the pop-up wave selector and the sequence direction). Button i stands for the
// value i; the buttons never touch a parameter: the slider carries the value, and a parameter is
// attached to the slider (never a child, never shown).
//
// Click to value: a click that turns button i on, where i differs from the current index, makes i
// current and sets the slider to i at once, so that its attachment writes the parameter inside a touch
// of the host's; a click on the button already on writes nothing. Value to buttons: a change of the
// slider (host automation, a preset, undo) is shown one turn of the message loop later, without any
// click and without writing back. Values outside the buttons are ignored both ways.
//
// Layout: each button is trunc(width x buttonWidthShare) wide and the whole height high, the row
// centred with the smaller half of the remainder on the left. Message thread only.
class QvModuleRadioRow : public qvModulator_GuiCommon
{
public:
    QvModuleRadioRow (std::unique_ptr<juce::LookAndFeel> look, const juce::StringArray& texts,
                      const juce::String& sliderName, float buttonWidthShare);
    ~QvModuleRadioRow() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void layoutChildren() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void handleAsyncUpdate() override;

    int getCurrentIndex() const noexcept { return currentIndex; }

    // Turns the button of that index on with notification, so that the click writes its value; an
    // index outside the buttons is clamped to them.
    void chooseIndex (int index);

    const juce::StringArray choiceTexts;
    std::unique_ptr<juce::LookAndFeel> buttonLook;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Slider hiddenSlider;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    std::vector<juce::Rectangle<int>> buttonAreas;

    void setButtonColours (juce::Colour on, juce::Colour off, juce::Colour textOn, juce::Colour textOff);

protected:
    // Binds the parameter to the hidden slider and shows its value (truncated, clamped to the
    // buttons) as the current button, without notification: nothing is written.
    void attachHiddenSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    void setButtonTooltips (const juce::String& tooltip);

    // A click made index current and wrote it into the hidden slider.
    virtual void indexChosen (int /*index*/) {}

    // The hidden slider moved to index, a button other than the current one: by default it becomes
    // current and its button turns on without notification.
    virtual void showValue (int index);

    int currentIndex = 0;

private:
    int indexOfValue (double value) const;

    const float widthShare;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModuleRadioRow)
};
