/*
 * Drives the three crossover sections through one block. split cuts the channel and sample counts
 * to what every block holds, advances each section's frequency ramp by the same step count, and
 * runs a per-sample loop built for one or two channels. It then flushes every section. prepare and
 * reset pass straight through to all three sections.
 */
#include "CrossoverSplitter.h"

void CrossoverSplitter::prepare (double sampleRate) noexcept
{
    for (auto* section : { &sectionLow, &sectionMidHigh, &sectionCompensate })
        section->prepare (sampleRate);
}

void CrossoverSplitter::reset() noexcept
{
    for (auto* section : { &sectionLow, &sectionMidHigh, &sectionCompensate })
        section->reset();
}

void CrossoverSplitter::split (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& low,
                               const juce::dsp::AudioBlock<float>& mid, const juce::dsp::AudioBlock<float>& high,
                               float f1, float f2, int numSamples) noexcept
{
    // Two is the cap even for wider blocks. A six-channel input with stereo band blocks gives 2,
    // and any mono block among the four gives 1.
    const auto channels = juce::jmin ((size_t) 2, input.getNumChannels(), low.getNumChannels(),
                                      juce::jmin (mid.getNumChannels(), high.getNumChannels()));
    // Every block is read or written up to numSamples, so the count is cut to the shortest of the
    // caller's count and the four block lengths.
    numSamples = juce::jmin (numSamples, (int) input.getNumSamples(), (int) low.getNumSamples(),
                             juce::jmin ((int) mid.getNumSamples(), (int) high.getNumSamples()));

    // An empty call returns before the ramps advance, so it leaves every glide where it was.
    if (channels == 0 || numSamples <= 0)
        return;

    // The compensating section follows the same ramp as the mid/high section.
    const auto rampSteps = rampClock.stepsFor (numSamples);
    // Each section takes its target and the block's step count before the loop, which then asks
    // isGliding whether to step it per sample.
    sectionLow.advance (f1, rampSteps);
    sectionMidHigh.advance (f2, rampSteps);
    sectionCompensate.advance (f2, rampSteps);

    // The channel count becomes a template argument, so the inner channel loop has a fixed length
    // of one or two.
    if (channels == 2)
        splitChannels<2> (input, low, mid, high, numSamples);
    else
        splitChannels<1> (input, low, mid, high, numSamples);

    // Runs once per block after the loop, on all three sections, including the compensating one of
    // which only the allpass ran.
    for (auto* section : { &sectionLow, &sectionMidHigh, &sectionCompensate })
        section->flush();
}

template <size_t numChannels>
void CrossoverSplitter::splitChannels (const juce::dsp::AudioBlock<const float>& input,
                                       const juce::dsp::AudioBlock<float>& low, const juce::dsp::AudioBlock<float>& mid,
                                       const juce::dsp::AudioBlock<float>& high, int numSamples) noexcept
{
    // The channel pointers are fetched once, so the sample loop only indexes arrays.
    const float* x[numChannels];
    float* lowOut[numChannels];
    float* midOut[numChannels];
    float* highOut[numChannels];

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        x[ch] = input.getChannelPointer (ch);
        lowOut[ch] = low.getChannelPointer (ch);
        midOut[ch] = mid.getChannelPointer (ch);
        highOut[ch] = high.getChannelPointer (ch);
    }

    // This is read once per block, so a block in which no section glides skips the per-sample
    // glide checks entirely.
    const auto gliding = sectionLow.isGliding() || sectionMidHigh.isGliding() || sectionCompensate.isGliding();

    for (int i = 0; i < numSamples; ++i)
    {
        // Each gliding section is stepped before the sample is filtered and is given i and
        // numSamples, so sample i uses the state at that point of the block.
        if (gliding)
            for (auto* section : { &sectionLow, &sectionMidHigh, &sectionCompensate })
                if (section->isGliding())
                    section->glide (i, numSamples);

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            float low1, high1, low2, high2;
            sectionLow.tick ((int) ch, x[ch][i], low1, high1);
            // The high output of the f1 section feeds the f2 section, so both upper bands carry
            // HP1.
            sectionMidHigh.tick ((int) ch, high1, low2, high2);
            // low1 goes only through the allpass of the f2 section. Its phase then matches the
            // upper bands' pass through sectionMidHigh.
            lowOut[ch][i] = sectionCompensate.allpass ((int) ch, low1);
            midOut[ch][i] = low2;
            highOut[ch][i] = high2;
        }
    }
}
