#pragma once

#include "QvProcBase.h"

// The DSP core. The processor owns exactly one engine, forwards every parameter change to it, prepares
// it and hands it every block. The engine receives parameters as raw values by ID; receivers only store
// them (atomically where the audio thread reads them), so nothing on the parameter path locks.
// The audio chain is built up stage by stage; until then a block passes through unchanged.
class QvTarvex_MainEngine : public QvProcBase
{
public:
    QvTarvex_MainEngine();
    ~QvTarvex_MainEngine() override;

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() override;

    // Processes the block in place and writes the input (channels 0-1) and output (2-3) into capture.
    void process (const juce::dsp::ProcessContextReplacing<float>& context, juce::AudioBuffer<float>& capture) override;
    void parameterChanged (const juce::String& id, float value) override;

    void setModDepExp (bool on) { modDepExp.store (on); }
    void startStateLoadFade() { stateLoadRequest.store (true); }

    // The multi-point envelope tables in their text form, for the plug-in state.
    juce::String getMpEnvTableString (int slot) const;
    void setMpEnvTableString (int slot, const juce::String& text);

    juce::Value getModUnitValue (int slot, int unit);
    juce::Value getModSlotDisplayValue (int slot);

    bool holdTransportStart = false;

private:
    bool prepared = false;
    std::atomic<bool> stateLoadRequest { false };
    std::atomic<bool> modDepExp { false };
    juce::Value fallbackValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_MainEngine)
};
