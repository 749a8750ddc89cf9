#include "QvTarvex_FilterModeEngine_Vowel.h"

QvTarvex_FilterModeEngine_Vowel::QvTarvex_FilterModeEngine_Vowel()
{
    initialise();
}

void QvTarvex_FilterModeEngine_Vowel::setModulationBuffers (float* const* channels, int numSamples, int numChannels)
{
    modTargetBlock = juce::dsp::AudioBlock<float> (channels, (size_t) numChannels, (size_t) numSamples);
}
