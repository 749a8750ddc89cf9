/*
 * Shows the LFO waveform choice as a radio row of eight toggle buttons over a slider that is bound
 * to the waveform parameter but never added as a child. A click writes the chosen index into the
 * slider, and through it into the parameter. Any slider change, whether from a click or from the
 * host, queues one async pass that lights the matching button and updates currentIndex, which the
 * LFO page polls.
 */
#include "QvLfo_WaveformButton.h"
#include "editor/QvLayoutMath.h"
#include "panels/QvHandTouch.h"

QvLfo_WaveformButton::QvLfo_WaveformButton()
{
    for (int i = 0; i < numWaves; ++i)
    {
        auto& b = buttons[i];
        b.setButtonText (waveNames[i]);
        // A shared radio group means switching one button on switches the others off.
        b.setRadioGroupId (1000);
        b.setLookAndFeel (&lfoButtonLook);
        b.addListener (this);
        b.setClickingTogglesState (true);
        b.setToggleState (false, juce::dontSendNotification);
        b.setTooltip ("Waveform  :   selects the lfo waveform");
        b.setOpaque (true);
        b.setBufferedToImage (true);
        addAndMakeVisible (b);
    }

    setButtonColours();

    // Never shown: the parameter's place in the component tree is the row of buttons.
    waveSlider.setName ("Waveform");
    waveSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    waveSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    waveSlider.addListener (this);

    // The first lit button follows the slider's value as it stands before any attachment.
    currentIndex = sliderIndex();
    buttons[currentIndex].setToggleState (true, juce::dontSendNotification);
    setOpaque (true);
    setBufferedToImage (true);
}

QvLfo_WaveformButton::~QvLfo_WaveformButton()
{
    waveAttachment.reset();

    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

int QvLfo_WaveformButton::sliderIndex() const
{
    // The value is truncated and limited to the row, so 2.9 gives 2, 9 gives 7 and −1 gives 0.
    return juce::jlimit (0, numWaves - 1, (int) waveSlider.getValue());
}

void QvLfo_WaveformButton::setButtonColours()
{
    for (auto& b : buttons)
    {
        b.setColour (juce::TextButton::buttonOnColourId, baseColour.brighter (0.15f));
        b.setColour (juce::TextButton::buttonColourId, baseColour.withAlpha ((juce::uint8) 0x1e));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
        b.setColour (juce::TextButton::textColourOffId, baseColour.withAlpha ((juce::uint8) 0xb3));
    }
}

void QvLfo_WaveformButton::refreshColours()
{
    setButtonColours();
    repaint();
}

void QvLfo_WaveformButton::attachWave (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    // The old attachment is released before the new one binds the same slider.
    waveAttachment.reset();
    waveAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterID, waveSlider);

    for (auto& b : buttons)
        b.setComponentID (parameterID);
}

void QvLfo_WaveformButton::buttonClicked (juce::Button*)
{
    // The first button that is on decides the index; if none is on, nothing is written.
    for (int i = 0; i < numWaves; ++i)
    {
        if (buttons[i].getToggleState())
        {
            QvHandTouch::setSliderValue (waveSlider, i);
            currentIndex = i;
            return;
        }
    }
}

void QvLfo_WaveformButton::sliderValueChanged (juce::Slider*)
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QvLfo_WaveformButton::handleAsyncUpdate()
{
    const auto selected = sliderIndex();

    for (int i = 0; i < numWaves; ++i)
        buttons[i].setToggleState (i == selected, juce::dontSendNotification);

    currentIndex = selected;
}

void QvLfo_WaveformButton::resized()
{
    const auto W = getWidth(), H = getHeight();
    // Each button is 12.2% of the width and the row is centred: for W = 300, c = 36, and 8 × 36 =
    // 288 leaves x0 = 6.
    const auto c = QvLayoutMath::trunc (0.122f * (float) W);
    const auto x0 = QvLayoutMath::trunc ((float) (W - numWaves * c) * 0.5f);

    for (int i = 0; i < numWaves; ++i)
    {
        buttonAreas[i] = { x0 + i * c, 1, c, juce::jmax (0, H - 2) };
        buttons[i].setBounds (buttonAreas[i]);
    }
}

void QvLfo_WaveformButton::paint (juce::Graphics& g)
{
    g.fillAll (colour0);
}
