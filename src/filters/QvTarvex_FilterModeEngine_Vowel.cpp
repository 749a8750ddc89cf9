#include "QvTarvex_FilterModeEngine_Vowel.h"

namespace
{
constexpr int paramsPerUnit = 13;   // "_onoff" and the voice's twelve
} // namespace

QvTarvex_FilterModeEngine_Vowel::QvTarvex_FilterModeEngine_Vowel()
{
    initialise();
}

void QvTarvex_FilterModeEngine_Vowel::initialise()
{
    parameterIds.clearQuick();

    for (int u = 0; u < numUnits; ++u)
    {
        units[u] = std::make_unique<QvVowel_UnitProcess> (u);
        parameterIds.add ("vowel_v" + juce::String (u + 1) + "_onoff");
        parameterIds.addArray (units[u]->getParameterIds());
    }

    setOnOffRamps (26);
    prepare ({ 44100.0, 512, 2 });
}

void QvTarvex_FilterModeEngine_Vowel::setOnOffRamps (int steps) noexcept
{
    for (int u = 0; u < numUnits; ++u)
    {
        restartRamp (unitOnOff[u], steps, unitOn[(size_t) u].load() ? 1.0f : 0.0f);
    }
}

void QvTarvex_FilterModeEngine_Vowel::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;

    for (auto& unit : units)
        unit->prepare (spec);

    for (auto* buffer : { &inputBuffer, &sumBuffer, &unitBuffer })
        buffer->setSize (2, (int) spec.maximumBlockSize);

    setOnOffRamps ((int) std::floor (spec.sampleRate * 0.0006));
    reset();
}

void QvTarvex_FilterModeEngine_Vowel::reset() noexcept
{
    for (auto& unit : units)
        unit->reset();
}

void QvTarvex_FilterModeEngine_Vowel::setParameter (int localIndex, float value) noexcept
{
    if (localIndex < 0 || localIndex >= numUnits * paramsPerUnit)
        return;

    const auto unit = localIndex / paramsPerUnit;

    if (const auto index = localIndex % paramsPerUnit; index == 0)
        unitOn[(size_t) unit].store (value > 0.0f);
    else
        units[unit]->setParameter (index - 1, value);
}

void QvTarvex_FilterModeEngine_Vowel::setModulationBuffers (float* const* channels, int numSamples, int numChannels)
{
    modTargetBlock = juce::dsp::AudioBlock<float> (channels, (size_t) numChannels, (size_t) numSamples);
}

void QvTarvex_FilterModeEngine_Vowel::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                              const juce::AudioBuffer<float>& modSource,
                                              float ppqPosition, bool isPlaying, int numSamples) noexcept
{
    const auto& hostBlock = context.getOutputBlock();
    const auto channels = juce::jmin ((size_t) 2, hostBlock.getNumChannels());
    const auto n = juce::jmin (numSamples, (int) hostBlock.getNumSamples(), inputBuffer.getNumSamples());

    if (channels == 0 || n <= 0)
        return;

    auto block = hostBlock.getSubsetChannelBlock (0, channels).getSubBlock (0, (size_t) n);
    const auto rampSteps = rampClock.stepsFor (n);
    const auto subBlock = [channels, n] (juce::AudioBuffer<float>& buffer) { return workBlock (buffer, channels, n); };

    auto input = subBlock (inputBuffer);
    auto sum = subBlock (sumBuffer);
    auto work = subBlock (unitBuffer);
    input.copyFrom (block);
    sum.clear();

    // A voice runs when its ramp's first step of the block is above 0, and is weighted by the second;
    // voices 2 and 3 are added only if a third step is above 0 too. Voice 1 thus fades over half its
    // steps in blocks, voices 2 and 3 over a third. A block longer than 512 samples first takes the steps
    // of the 512-sample blocks before its last (BlockRamp.h). Within a block the weight moves sample by
    // sample from the one the voice was last added with, so a voice that stops being added (or whose
    // ramp ran out within a long block) runs one more block, fading to silence across it; a voice that
    // does not run adds nothing.
    for (int u = 0; u < numUnits; ++u)
    {
        auto& onOff = unitOnOff[u];
        onOff.setTargetValue (unitOn[(size_t) u].load() ? 1.0f : 0.0f);

        if (rampSteps > 1)
            onOff.skip ((rampSteps - 1) * (u == 0 ? 2 : 3));

        const auto running = onOff.getNextValue() > 0.0f;
        const auto gain = onOff.getNextValue();
        const auto added = running && (u == 0 || onOff.getNextValue() > 0.0f);

        if (! running && u > 0)
            onOff.getNextValue();

        const BlockRampSpan weight { addedGain[u], added ? gain : 0.0f };

        if (running || weight.start != 0.0f)
        {
            work.copyFrom (input);
            units[u]->process (juce::dsp::ProcessContextReplacing<float> (work), modSource, ppqPosition, isPlaying, n);

            if (weight.start != 0.0f || weight.end != 0.0f)
            {
                weight.multiply (work);
                sum.add (work);
            }
        }
        else
        {
            units[u]->reset();
        }

        addedGain[u] = weight.end;
    }

    block.copyFrom (sum);
}
