#include "QvTarvex_FilterModeEngine_Xover.h"

QvTarvex_FilterModeEngine_Xover::QvTarvex_FilterModeEngine_Xover()
{
    initialise();
}

void QvTarvex_FilterModeEngine_Xover::setModulationBuffers (float* const* channels, int numSamples, int numChannels)
{
    modTargetBlock = juce::dsp::AudioBlock<float> (channels, (size_t) numChannels, (size_t) numSamples);
}
