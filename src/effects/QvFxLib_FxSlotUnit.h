#pragma once

#include "QvFxLib_FxProcBase.h"

// One effect slot (index 0 FX1, 1 FX2), as the main engine drives it: built with its slot index, given
// the play head, prepared, reset, handed its own eleven parameters and run in place on every block.
// Until the effect types exist the slot stores its settings and passes audio through unchanged.
//
// Threads: parameterChanged on whichever thread changed the parameter (stores only); everything else on
// the audio thread or in the host's prepare call.
class QvFxLib_FxSlotUnit : public QvFxLib_FxProcBase
{
public:
    explicit QvFxLib_FxSlotUnit (int slotIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept override;
    void reset() override;
    void parameterChanged (const juce::String& id, float value) override;
    void clearDelayBuffers() noexcept;

    int getSlotIndex() const noexcept { return slotIndex; }
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }

private:
    enum Control { on, type, mix, k1, k2, k3, k4, b1, b2, b3, b4, numControls };

    const int slotIndex;
    juce::StringArray parameterIds;   // in Control order
    std::atomic<float> controls[numControls] {};
    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    bool prepared = false;
};
