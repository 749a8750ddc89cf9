#pragma once

#include "qvFx_FxUnitBase.h"

// The place of an effect type whose unit does not exist yet: the block passes unchanged.
class qvFxLib_PassThroughUnit : public qvFx_FxUnitBase
{
public:
    void reset() noexcept override {}
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&, FxSlotResources&) noexcept override {}
    void setParameter (int, float) noexcept override {}
};
