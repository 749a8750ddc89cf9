#pragma once

#include "QvModule_CLAF_LfoButton.h"
#include "qvModulator_GuiCommon.h"

// The LFO's row of eight waveform buttons ("Sin", "Tri", "Up", "Down", "UpC1", "DownC1", "RectDown",
// "Rnd"), each drawn as its waveform's icon, over a hidden slider bound to the waveform parameter.
// A click writes the parameter through the slider; a change of the parameter (by the user or the
// host) lights its button one turn of the message loop later.
class QvLfo_WaveformButton : public qvModulator_GuiCommon
{
public:
    QvLfo_WaveformButton();
    ~QvLfo_WaveformButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void refreshColours() override;
    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    // Binds the hidden slider to the parameter; the buttons take its ID as their component IDs.
    void attachWave (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    int getSelectedIndex() const noexcept { return currentIndex; }

    static constexpr int numWaves = 8;
    const juce::String waveNames[numWaves] { "Sin", "Tri", "Up", "Down", "UpC1", "DownC1", "RectDown", "Rnd" };

    QvModule_CLAF_LfoButton lfoButtonLook;
    juce::TextButton buttons[numWaves];
    juce::Slider waveSlider;

private:
    void setButtonColours();
    int sliderIndex() const;

    int currentIndex = 0;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> waveAttachment;
    juce::Rectangle<int> buttonAreas[numWaves];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvLfo_WaveformButton)
};
