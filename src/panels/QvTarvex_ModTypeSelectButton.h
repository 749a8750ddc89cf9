#pragma once

#include "QvTarvex_ChoiceSelector.h"

// The modulator kind of one modulator slot, "LFO", "Step LFO", "Step SEQ", "EnvF", "MPEnv" (m1_typ,
// m2_typ); the modulation section builds two and listens to their hidden sliders' Values.
class QvTarvex_ModTypeSelectButton : public QvTarvex_ChoiceSelector
{
public:
    QvTarvex_ModTypeSelectButton() : QvTarvex_ChoiceSelector (Kind::modType) {}

    // Puts the radio buttons back in step with the parameter after a change that did not pass
    // through them: clicks (asynchronously, as the user would) the button of the hidden slider's
    // value when it is not the current one or is off.
    void refreshSelection();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_ModTypeSelectButton)
};
