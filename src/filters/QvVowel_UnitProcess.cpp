/*
 * Implements one formant voice. The four band filters read the same block into their own scratch
 * buffers, their gain stages scale them, and the weighted sum replaces the block before pan, level
 * and the final gain. setParameter only stores atomics and depth records. process loads them once
 * per block, renders the three targets into targetBuffer first, then derives the vowel, pan and
 * level from those channels. prepare sizes every scratch buffer to the maximum block size; the
 * constructor already prepares at 44.1 kHz and 512 samples.
 */
#include "QvVowel_UnitProcess.h"

namespace
{
// The enum order is the order of parameterSuffixes and so of parameterIds; setParameter relies on
// each mod2 directly following its mod1.
enum Parameter { resoParam, charParam, smoothParam, vowelParam, vowelMod1, vowelMod2, panParam, panMod1, panMod2,
                 levelParam, levelMod1, levelMod2, numParams };

constexpr const char* parameterSuffixes[numParams] = { "_reso", "_char", "_smth", "_vowel", "_vowel_mod1", "_vowel_mod2",
                                                       "_pan", "_pan_mod1", "_pan_mod2", "_lev", "_lev_mod1", "_lev_mod2" };

// Band 0 sits below the formants at a fixed -28 dB.
const float supportBandGain = std::pow (10.0f, -1.4f);
} // namespace

QvVowel_UnitProcess::QvVowel_UnitProcess (int unitIndex)
{
    useTargetDepths (depths);
    // Units count from 1 in their IDs: unitIndex 0 gives "vowel_v1_reso" and so on.
    const auto prefix = "vowel_v" + juce::String (unitIndex + 1);

    for (auto* suffix : parameterSuffixes)
        parameterIds.add (prefix + suffix);

    initialise();
}

void QvVowel_UnitProcess::initialise()
{
    for (auto& gain : bandGains)
    {
        // Gains start at zero; each later setFormantTargets moves them toward the table level over
        // 0.05 s.
        gain.setRampDurationSeconds (0.05);
        gain.setGainLinear (0.0f);
    }

    // Ramp length before prepare: 26 is floor (44100 x 0.0006) = floor (26.46).
    setRampLengths (26);
    prepare ({ 44100.0, 512, 2 });
}

void QvVowel_UnitProcess::setRampLengths (int steps) noexcept
{
    restartRamp (dampingSmoother, steps, damping.load());
    restartRamp (levelSmoother, steps, levelGain.load());
    restartRamp (panSmoother, steps, panValue.load());
}

void QvVowel_UnitProcess::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    const auto maxBlock = (int) spec.maximumBlockSize;

    for (auto& filter : bandFilters)
        filter.prepare (spec.sampleRate);

    for (auto& gain : bandGains)
        gain.prepare (spec);

    targetBuffer.setSize (numTargets, maxBlock);

    for (auto& buffer : bandBuffers)
        buffer.setSize (2, maxBlock);

    // At 48 kHz this gives floor (28.8) = 28 blocks per glide.
    setRampLengths ((int) std::floor (spec.sampleRate * 0.0006));
    panLevel.prepare (spec.sampleRate, maxBlock);
    // Filter and pan states are cleared after every resize, so a new rate starts from silence.
    reset();
}

void QvVowel_UnitProcess::reset() noexcept
{
    // Every block of a voice that is off runs this, so it touches only states: the scratch buffers are
    // always written before they are read.
    for (auto& filter : bandFilters)
        filter.reset();

    panLevel.reset();
}

int QvVowel_UnitProcess::modulatedVowel (int vowel, float modulation) noexcept
{
    // With ten vowels: vowel 8 and m = 0.25 give 8 + trunc (2.25) = 10, wrapped to 0; vowel 1 and
    // m = -0.4 give 1 - 3 = -2, reflected to 2.
    return std::abs (vowel + (int) (9.0f * modulation)) % FormantTable::numVowels;
}

void QvVowel_UnitProcess::setFormantTargets (int vowel, int character) noexcept
{
    for (int b = 0; b < FormantTable::numBands; ++b)
        bandFrequency[b] = FormantTable::getFrequency (vowel, character, b);

    // Band 0 takes the fixed support gain whatever the vowel; only bands 1 to 3 take the table's
    // levels.
    bandGains[0].setGainLinear (supportBandGain);

    for (int b = 1; b < FormantTable::numBands; ++b)
    {
        const auto db = FormantTable::getLevelDb (vowel, b);
        // A table level at or below -100 dB silences the band; -20 dB gives 10^-1 = 0.1.
        bandGains[b].setGainLinear (db > -100.0f ? std::pow (10.0f, db / 20.0f) : 0.0f);
    }
}

void QvVowel_UnitProcess::setParameter (int localIndex, float value) noexcept
{
    switch (localIndex)
    {
        // Raw 0 gives 0.5 and raw 1 gives 0.091; raw 0.5 gives 0.091 + 0.409 x 0.330, about 0.226.
        case resoParam:   damping.store (0.091f + 0.409f * std::pow (1.0f - value, 1.6f)); break;
        // The raw value is truncated and then clamped, so 1.7 selects character 1 and any negative
        // value character 0.
        case charParam:   characterIndex.store (juce::jlimit (0, FormantTable::numCharacters - 1, (int) value)); break;
        case vowelParam:  vowelIndex.store (juce::jlimit (0, FormantTable::numVowels - 1, (int) value)); break;
        case panParam:    panValue.store (value); break;
        case levelParam:  levelGain.store (UnitPanLevel::levelGainFor (value)); break;
        // Smoothing is handed to the filters directly on the calling thread, with no atomic in
        // between.
        case smoothParam:
            for (auto& filter : bandFilters)
                filter.setSmoothing (value);
            break;
        case vowelMod1:
        // Subtracting the mod1 index gives slot 0 for mod1 and slot 1 for mod2.
        case vowelMod2:   depths[vowelTarget].setFromParameter (localIndex - vowelMod1, value); break;
        case panMod1:
        case panMod2:     depths[panTarget].setFromParameter (localIndex - panMod1, value); break;
        case levelMod1:
        case levelMod2:   depths[levelTarget].setFromParameter (localIndex - levelMod1, value); break;
        default:          break;
    }
}

void QvVowel_UnitProcess::renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept
{
    renderTargets (juce::dsp::AudioBlock<float> (targetBuffer), modSource, numSamples);
}

void QvVowel_UnitProcess::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                   const juce::AudioBuffer<float>& modSource, float, bool, int numSamples) noexcept
{
    const auto& hostBlock = context.getOutputBlock();
    const auto channels = juce::jmin ((size_t) 2, hostBlock.getNumChannels());
    // targetBuffer holds at most the prepared block size, so a longer block has only its first n
    // samples processed.
    const auto n = juce::jmin (numSamples, (int) hostBlock.getNumSamples(), targetBuffer.getNumSamples());

    if (channels == 0 || n <= 0)
        return;

    auto block = hostBlock.getSubsetChannelBlock (0, channels).getSubBlock (0, (size_t) n);
    // Targets are rendered before anything reads them: modulationOf and the level path both read
    // targetBuffer.
    renderModulation (modSource, n);
    const auto rampSteps = rampClock.stepsFor (n);
    const auto modulationOf = [this, n] (Target t) { return blockModulation (targetBuffer.getReadPointer (t), n); };

    dampingSmoother.setTargetValue (damping.load());
    // The damping is one value for the whole block, taken from the ramp's next step.
    const auto k = nextBlockValue (dampingSmoother, rampSteps);

    auto vowel = vowelIndex.load();

    if (depths[vowelTarget].isActive())
        vowel = modulatedVowel (vowel, modulationOf (vowelTarget));

    // This runs every block; a gain glides only when the vowel or character changes its target.
    setFormantTargets (vowel, characterIndex.load());

    // Every band filters the same input into its own buffer.
    const juce::dsp::AudioBlock<const float> input (block);
    juce::dsp::AudioBlock<float> bands[FormantTable::numBands];

    for (int b = 0; b < FormantTable::numBands; ++b)
    {
        bands[b] = juce::dsp::AudioBlock<float> (bandBuffers[b]).getSubsetChannelBlock (0, channels)
                                                                 .getSubBlock (0, (size_t) n);
        // Every filter reads the untouched input, so the block itself can be overwritten only
        // after all four bands are done.
        bandFilters[b].process (input, bands[b], bandFrequency[b], k, n);
        bandGains[b].process (juce::dsp::ProcessContextReplacing<float> (bands[b]));
    }

    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* out = block.getChannelPointer (ch);
        const auto* b0 = bands[0].getChannelPointer (ch);
        const auto* b1 = bands[1].getChannelPointer (ch);
        const auto* b2 = bands[2].getChannelPointer (ch);
        // The sum reads four bands, so FormantTable::numBands must be at least four.
        const auto* b3 = bands[3].getChannelPointer (ch);

        // Band 0 filters the input at half level: twice its half is its whole.
        for (int i = 0; i < n; ++i)
            out[i] = b0[i] + 2.0f * (b1[i] + b2[i] + b3[i]);
    }

    if (channels == 2)
    {
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);

        if (depths[panTarget].isActive())
        {
            // panSmoother gets no new target on this branch, so it holds its last value and glides
            // on from there once the pan depth is cleared.
            panLevel.applyModulatedPan (left, right, panValue.load() + modulationOf (panTarget), n);
        }
        else
        {
            panSmoother.setTargetValue (panValue.load());
            panLevel.applyPan (left, right, nextBlockSpan (panSmoother, rampSteps), n);
        }
    }

    levelSmoother.setTargetValue (levelGain.load());
    const auto g = nextBlockSpan (levelSmoother, rampSteps);
    // A mono block passes a null second channel, and applyLevel is told only one channel.
    float* channelPointers[2] = { block.getChannelPointer (0), channels == 2 ? block.getChannelPointer (1) : nullptr };
    panLevel.applyLevel (channelPointers, (int) channels, g,
                         depths[levelTarget].isActive() ? targetBuffer.getReadPointer (levelTarget) : nullptr, n);
    // The 1.3 gain comes after the level, so it is applied at every level setting.
    block.multiplyBy (1.3f);
}
