#include "QvDual_UnitProcess.h"

QvDual_UnitProcess::QvDual_UnitProcess (int factorLog2, int index) : unitIndex (index)
{
    oversamplingFactorLog2 = factorLog2;
    initialise();
}

void QvDual_UnitProcess::initialise()
{
    setupOversampling (2, oversamplingFactorLog2, false, 512);
    reset();
}

void QvDual_UnitProcess::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    setupOversampling ((int) spec.numChannels, oversamplingFactorLog2, false, (int) spec.maximumBlockSize);
    reset();
}

void QvDual_UnitProcess::reset() noexcept
{
    if (oversampling != nullptr)
        oversampling->reset();
}

void QvDual_UnitProcess::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                  const juce::AudioBuffer<float>&, float, bool, int numSamples) noexcept
{
    passThroughOversampling (context, numSamples);
}
