#pragma once

#include "QvCLAF_Base.h"

// Look of the section title labels: an outline in the label's background colour around a centred
// "Medium" title; the longer "Randomizer" title gets a smaller size.
class QvTarvex_CLAF_SectionLabel : public QvCLAF_Base
{
public:
    QvTarvex_CLAF_SectionLabel() = default;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;

    static juce::Font textFont (const juce::Label& label);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_CLAF_SectionLabel)
};
