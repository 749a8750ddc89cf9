/*
 * Keeps the resonator panel's caption in step with this mode selector: after binding, after each
 * click and after each change of the hidden slider, the current index is pushed to the nearest
 * caption holder above it.
 */
#include "QvTarvex_FilterMode_Reso_ModeButton.h"

void QvTarvex_FilterMode_Reso_ModeButton::attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    QvTarvex_ChoiceSelector::attach (state, parameterId);
    notifyParent();
}

void QvTarvex_FilterMode_Reso_ModeButton::sliderValueChanged (juce::Slider* slider)
{
    // Changes from any other slider this selector listens to are ignored.
    if (slider != &hiddenSlider)
        return;

    // Unlike the other selectors, every value in range is shown again, also the current one.
    showIndex (indexOfValue());
    notifyParent();
}

void QvTarvex_FilterMode_Reso_ModeButton::buttonClicked (juce::Button* button)
{
    QvTarvex_ChoiceSelector::buttonClicked (button);
    notifyParent();
}

void QvTarvex_FilterMode_Reso_ModeButton::notifyParent()
{
    auto* caption = findParentComponentOfClass<QvTarvex_ResoModeCaption>();

    // Without a caption holder above, or with the same mode already shown, nothing is written or
    // repainted.
    if (caption == nullptr || caption->shownMode == currentIndex)
        return;

    caption->shownMode = currentIndex;

    // The caption holder is not a Component itself, so the cross-cast reaches the panel deriving
    // from both; when it fails, no repaint happens.
    if (auto* panel = dynamic_cast<juce::Component*> (caption))
        panel->repaint();
}
