#pragma once

#include "QvModule_CLAF_PushButton.h"

// The envelope page's preset strip: the push button with a fainter outline and larger chevrons.
class QvModule_CLAF_MPE_PresetButton : public QvModule_CLAF_PushButton
{
public:
    QvModule_CLAF_MPE_PresetButton() : QvModule_CLAF_PushButton (0x3f, 0.15f) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_MPE_PresetButton)
};
