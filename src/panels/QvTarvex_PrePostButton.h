#pragma once

#include "QvTarvex_ChoiceSelector.h"

// Where the state-variable filter's drive sits, "Pre" or "Post" the filter (svf_drive_prepost).
class QvTarvex_PrePostButton : public QvTarvex_ChoiceSelector
{
public:
    QvTarvex_PrePostButton() : QvTarvex_ChoiceSelector (Kind::prePost) {}

    // One tooltip for both buttons.
    void setButtonTooltip (const juce::String& tooltip)
    {
        for (auto* button : buttons)
            button->setTooltip (tooltip);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_PrePostButton)
};
