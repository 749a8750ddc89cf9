#pragma once

#include "QvCLAF_Base.h"

// Look of the randomizer's parameter labels: a filled box with a centred bold caption.
class QvTarvex_CLAF_RndParamLabel : public QvCLAF_Base
{
public:
    QvTarvex_CLAF_RndParamLabel() = default;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    static juce::Font textFont (const juce::Label& label);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_CLAF_RndParamLabel)
};
