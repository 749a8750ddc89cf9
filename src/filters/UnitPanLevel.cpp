/*
 * Pan and level gains for one unit, applied in place per block. Unmodulated calls multiply
 * directly from the owner's ramps. Modulated calls first build per-sample gains in scratch buffers
 * sized by prepare, run them through a smoother, then multiply. The constructor prepares for 44.1
 * kHz and 512-sample blocks, so the unit runs before the owner's own prepare.
 */
#include "UnitPanLevel.h"

UnitPanLevel::UnitPanLevel()
    : panLaw ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128)
{
    prepare (44100.0, 512);
}

float UnitPanLevel::levelGainFor (float value) noexcept
{
    if (value <= 0.0f)
        return 0.0f;

    // Neither branch gives 0 dB at 0.5: the lower one gives about -2 dB and the upper one +1.5 dB,
    // so unity is returned here.
    if (value == 0.5f)
        return 1.0f;

    // Example: 0.25 gives 24 x 0.841 - 24, about -3.8 dB or a gain of 0.64; 1 gives +24 dB, about
    // 15.85.
    const auto db = value < 0.5f ? 24.0f * std::pow (value, 0.125f) - 24.0f
                                 : 24.0f * std::pow (value, 4.0f);
    return std::pow (10.0f, db / 20.0f);
}

void UnitPanLevel::prepare (double sampleRate, int maxBlockSize)
{
    // Two rows hold the left and right pan gains; one row holds the level gains.
    panBuffer.setSize (2, maxBlockSize);
    levelBuffer.setSize (1, maxBlockSize);
    levelSmoothing.design (sampleRate, 20.0);
    panModSmoother.setup (sampleRate);
    reset();
}

void UnitPanLevel::reset() noexcept
{
    // A unit that is off is reset every block, so only the states are cleared: the scratch buffers are
    // written before they are read.
    levelSmoothing.reset();
    panModSmoother.reset();
}

void UnitPanLevel::applyPan (float* left, float* right, BlockRampSpan position, int numSamples) const noexcept
{
    // The clamp keeps each side audible: at p = 0.999 the left side still gets sqrt (0.001), about
    // 0.032.
    const auto p = position.mapped ([] (float x) { return juce::jlimit (0.001f, 0.999f, x); });

    // A ramp that does not move needs only one gain per side for the whole block.
    if (p.isFlat())
    {
        juce::FloatVectorOperations::multiply (left, panLaw (1.0f - p.end), numSamples);
        juce::FloatVectorOperations::multiply (right, panLaw (p.end), numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = p.at (i, numSamples);
        left[i] *= panLaw (1.0f - x);
        right[i] *= panLaw (x);
    }
}

void UnitPanLevel::applyModulatedPan (float* left, float* right, float position, int numSamples) noexcept
{
    numSamples = juce::jmin (numSamples, panBuffer.getNumSamples());
    auto* leftGains = panBuffer.getWritePointer (0);
    auto* rightGains = panBuffer.getWritePointer (1);
    // The right row first holds the clamped position itself and is smoothed as a position, then
    // both rows are turned into gains.
    juce::FloatVectorOperations::fill (rightGains, juce::jlimit (0.0001f, 0.9999f, position), numSamples);
    panModSmoother.process (rightGains, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        // The left gain must be read from the smoothed position before the right row is
        // overwritten with its own gain.
        leftGains[i] = panLaw (1.0f - rightGains[i]);
        rightGains[i] = panLaw (rightGains[i]);
    }

    juce::FloatVectorOperations::multiply (left, leftGains, numSamples);
    juce::FloatVectorOperations::multiply (right, rightGains, numSamples);
}

void UnitPanLevel::applyLevel (float* const* channels, int numChannels, BlockRampSpan gain, const float* modulation,
                               int numSamples) noexcept
{
    if (modulation == nullptr)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            gain.multiply (channels[ch], numSamples);

        return;
    }

    numSamples = juce::jmin (numSamples, levelBuffer.getNumSamples());
    auto* gains = levelBuffer.getWritePointer (0);
    // The ramp gain plus the modulation is clipped to 0..15, about +23.5 dB at most, before
    // smoothing, so the smoother never sees a negative gain.
    gain.fill (gains, numSamples);
    juce::FloatVectorOperations::add (gains, modulation, numSamples);
    juce::FloatVectorOperations::clip (gains, gains, 0.0f, 15.0f, numSamples);
    levelSmoothing.process (gains, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::multiply (channels[ch], gains, numSamples);
}
