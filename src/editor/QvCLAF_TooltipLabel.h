#pragma once

#include "QvCLAF_Base.h"

// Look of the editor's tooltip strip: one line of bold text fitted into the strip, squeezed as far as
// needed rather than cut.
class QvCLAF_TooltipLabel : public QvCLAF_Base
{
public:
    QvCLAF_TooltipLabel() = default;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;

    // The font the text is drawn in (the label's own font is left for editing).
    static juce::Font textFont (const juce::Label& label);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_TooltipLabel)
};
