#pragma once

#include "shared_dsp/QvUnhostedProcessor.h"

// A framework audio processor that is never hosted: the effect slots use its play-head field and are
// driven directly by the main engine through the operations below.
class QvFxLib_FxProcBase : public QvUnhostedProcessor
{
public:
    QvFxLib_FxProcBase() = default;

    virtual void initialise() {}
    virtual void prepare (const juce::dsp::ProcessSpec&) {}
    virtual void process (const juce::dsp::ProcessContextReplacing<float>&) noexcept {}
    virtual void parameterChanged (const juce::String&, float) {}

protected:
    float tempo = 120.0f;
};
