#pragma once

#include "QvTarvex_KnobUnitWithModPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvCLAF_PowerButton.h"
#include "editor/QvCLAF_Tarvex_FlatMenu.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"
#include "editor/QvTarvex_CLAF_SectionLabel.h"

// One formant unit of the vowel mode (0..2, "vowel_v1_..." to "vowel_v3_..."): a header with the
// character menu and the smoothing box, the power switch and title, the vowel, pan and level knobs,
// the resonance knob, and a field showing the chosen vowel large as its phonetic symbol. The vowel
// knob carries the raw vowel number 0..9; the panel keeps the symbol's one-letter stand-in and draws
// the IPA vowel it stands for in the embedded phonetic face.
class QvTarvex_FilterMode_Vowel_UnitPanel : public QvTarvex_GuiCommon
{
public:
    QvTarvex_FilterMode_Vowel_UnitPanel (juce::AudioProcessorValueTreeState& state, int unitIndex);
    ~QvTarvex_FilterMode_Vowel_UnitPanel() override;

    void sliderValueChanged (juce::Slider* slider) override;
    // Shows vowel index (limited to the ten vowels); repaints the symbol field only.
    void showVowelName (int index);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

private:
    QvCLAF_Tarvex_FlatMenu menuLook;
    QvTarvex_CLAF_SectionLabel labelLook;
    QvTarvex_CLAF_NumbBoxSlider numberBoxLook;
    QvCLAF_PowerButton powerLook;
    QvTarvex_CLAF_NormalKnob knobLook;

public:
    const int unitIndex;
    juce::Slider resoKnob;
    juce::Slider smoothBox;
    juce::OwnedArray<QvTarvex_KnobUnitWithModPanel> knobUnits;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;
    juce::TextButton powerButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    QvPanelSetUp::FixedLookMenu characterMenu;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> characterAttachment;
    juce::Label titleLabel;

    // As last computed by updateLayout.
    juce::Rectangle<int> headerArea, bodyArea, resoArea, titleArea, powerArea, menuArea, smoothArea, symbolArea;
    std::array<juce::Rectangle<int>, 3> unitArea;
    std::array<juce::Rectangle<int>, 2> captionArea;
    juce::Path headerLine;

    // The vowels' stand-ins, by vowel number.
    static constexpr const char* vowelSymbols[10] = { "i", "Y", "U", "A", "a", "o", "H", "u", "V", "C" };
    juce::String shownSymbol { "i" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterMode_Vowel_UnitPanel)
};
