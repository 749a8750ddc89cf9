#pragma once

#include "editor/QvTarvex_CommonColor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The white bar above the envelope editor that shows where the loop is playing; the envelope panel
// places and moves it.
class QvMPE_PosBar : public juce::Component,
                     public QvTarvex_CommonColor
{
public:
    QvMPE_PosBar() { setOpaque (true); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xffffffff)); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMPE_PosBar)
};
