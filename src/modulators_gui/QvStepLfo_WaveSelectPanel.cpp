/*
 * Builds the wave-selection row: fourteen radio buttons named after waveTexts, a shared tooltip,
 * colours taken from the base colour, and a hidden slider whose value is the chosen button's
 * index. attachWaveSelect hands the parameter to that hidden slider, and selectLock picks the last
 * button, index 13.
 */
#include "QvStepLfo_WaveSelectPanel.h"
#include "QvModule_CLAF_LfoButton.h"

const juce::StringArray QvStepLfo_WaveSelectPanel::waveTexts { "Sin", "SinRev", "Tri", "TriRev", "Up", "Down", "UpC1",
                                                                "DownC1", "UpC2", "DownC2", "RectUp", "RectDown",
                                                                "Bias", "Lock" };

QvStepLfo_WaveSelectPanel::QvStepLfo_WaveSelectPanel()
    : QvModuleRadioRow (std::make_unique<QvModule_CLAF_LfoButton>(), waveTexts, "waveselect", 0.0714285746f)
{
    setButtonTooltips ("Waveform  :  selects the waveform here and change the value of each step,  step waveform will be "
                       "changed,  also you can change it with right-click on each step slider");
    refreshColours();
    // The range 0..13 covers the fourteen indices, 13 being "Lock".
    hiddenSlider.setRange (0.0, 13.0);
}

void QvStepLfo_WaveSelectPanel::setWaveButtonColours (QvModuleRadioRow& row, juce::Colour baseColour)
{
    // Being static, it lets another row, such as the pop-up, take the same four colours from any
    // base colour.
    row.setButtonColours (baseColour.brighter (0.15f), baseColour.withAlpha ((juce::uint8) 0x1e), juce::Colour (0xff121212),
                          baseColour.brighter (0.3f).withAlpha ((juce::uint8) 0xbf));
    row.repaint();
}

void QvStepLfo_WaveSelectPanel::refreshColours()
{
    setWaveButtonColours (*this, baseColour);
}

void QvStepLfo_WaveSelectPanel::attachWaveSelect (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    attachHiddenSlider (state, parameterID);
}

void QvStepLfo_WaveSelectPanel::selectLock()
{
    chooseIndex (lockIndex);
}
