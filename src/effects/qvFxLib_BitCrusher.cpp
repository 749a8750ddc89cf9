#include "qvFxLib_BitCrusher.h"
#include "shared_dsp/SineDrive.h"

namespace
{
float signOf (float x) noexcept
{
    return (float) ((x > 0.0f) - (x < 0.0f));
}

// Exact roundf and floor through a conversion to int, without branches: the compiler keeps them
// inline where the library calls would not, and the random dither would defeat a predicted branch. From 2^23 on every float is whole.
constexpr float wholeFrom = 8388608.0f;

float roundHalfAway (float v) noexcept
{
    if (! (std::abs (v) < wholeFrom))
        return v;

    // The largest float below one half: v + 0.5 would round 0.49999997 up to 1.
    return (float) (int) (v + std::copysign (0.49999997f, v));
}

float roundHalfUp (float v) noexcept
{
    const auto x = v + 0.5f;

    if (! (std::abs (x) < wholeFrom))
        return x;

    const auto t = (float) (int) x;
    return t - (float) (t > x);
}

// Low-pass mode: high-pass fixed at 20 Hz, the knob moves the low-pass over 100..18000 Hz; high-pass
// mode: the knob moves the high-pass over 20..5000 Hz, low-pass fixed at 18 kHz.
constexpr qvFx_FxUnitBase::ToneRanges toneRanges { 20.0f, 20.0f, 5000.0f, 18000.0f, 100.0f, 18000.0f };
} // namespace

qvFxLib_BitCrusher::qvFxLib_BitCrusher()
{
    drive.reset (stepsFor (44100.0, 0.0004));
    noise.setSize (1, (int) maximumBlockSize);
}

void qvFxLib_BitCrusher::setParameter (int localIndex, float v) noexcept
{
    switch (localIndex)
    {
        case param1:
            modeChanged = true;
            mode = juce::jlimit (0, 3, (int) (3.99f * v));
            break;

        case param2:
            bits = juce::jlimit (2, 14, (int) (12.0f * v + 2.0f));
            levels = (float) ((1 << bits) - 1);
            noiseAmplitude = juce::jmin (1.0f / levels, 0.00001f);
            break;

        case param3: drive.setTargetValue (1.0f + 29.0f * v * v); break;
        case param4: cutoff.set (v); break;
        case button4: highPassMode = v > 0.0f; break;
        default: break;
    }
}

void qvFxLib_BitCrusher::prepare (const juce::dsp::ProcessSpec& spec)
{
    cutoff.prepare (rateOf (spec));
    sampleRate = rateOf (spec);
    maximumBlockSize = spec.maximumBlockSize;
    numChannels = spec.numChannels;
    decimation = juce::jmax (1, (int) (sampleRate / 44100.0));
    drive.reset (stepsFor (sampleRate, 0.0004));

    if (noise.getNumSamples() != (int) maximumBlockSize)
        noise.setSize (1, (int) juce::jmax (maximumBlockSize, (juce::uint32) 1));

    reset();
}

void qvFxLib_BitCrusher::reset() noexcept
{
    accumulators = {};
    lastOutputs = {};
}

void qvFxLib_BitCrusher::drawDither (int n, float scale) noexcept
{
    auto* u = noise.getWritePointer (0);

    for (int j = 0; j < n; ++j)
        u[j] = scale * (2.0f * random.nextFloat() - 1.0f);
}

void qvFxLib_BitCrusher::quantisePlain (float* data, int n) const noexcept
{
    const auto m = juce::jmax (levels, 2.0f);

    for (int i = 0; i < n; ++i)
    {
        const auto x = std::abs (data[i]) < 0.01f ? 0.0f : data[i];
        data[i] = signOf (x) * roundHalfAway (std::abs (x) * m) / levels;
    }
}

void qvFxLib_BitCrusher::quantiseMagnitude (float* data, int n) const noexcept
{
    const auto m = juce::jmax (levels, 2.0f);
    const auto inverse = 1.0f / levels;
    const auto* u = noise.getReadPointer (0);

    for (int i = 0; i < n; ++i)
        data[i] = roundHalfUp (std::abs (data[i]) * m + u[i]) * inverse;
}

template <bool variant>
void qvFxLib_BitCrusher::quantiseWithFeedback (float* const* data, int channels, int n) noexcept
{
    const auto m = juce::jmax (levels, 2.0f);
    const auto l = levels;
    const auto* u = noise.getReadPointer (0);
    auto acc = accumulators;
    auto last = lastOutputs;

    // One computed sample of a channel: the rounding error carries into the next one.
    const auto step = [&] (size_t c, float x, float dither) noexcept
    {
        if (variant && x == 0.0f)
        {
            acc[c] = 0.0f;
            last[c] = 0.0f;
            return 0.0f;
        }

        const auto e = x - last[c] + acc[c];
        acc[c] = (variant ? std::abs (e) * m : std::abs (e)) < 0.0001f ? 0.95f * e : e;

        const auto scaled = std::abs (e) * m + dither;
        last[c] = signOf (e) * (variant ? roundHalfUp (scaled) : roundHalfAway (scaled)) / l;
        return last[c];
    };

    // Both channels in one pass, so that their two feedback chains overlap.
    for (int i = 0; i < n; i += decimation)
    {
        const auto hold = juce::jmin (n, i + decimation);

        for (int c = 0; c < channels; ++c)
        {
            // Sample-and-hold: the computed sample stands for the next decimation - 1 as well.
            const auto y = step ((size_t) c, data[c][i], u[i]);

            for (int k = i; k < hold; ++k)
                data[c][k] = y;
        }
    }

    accumulators = acc;
    lastOutputs = last;
}

void qvFxLib_BitCrusher::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    const auto n = juce::jmin ((int) block.getNumSamples(), noise.getNumSamples());
    const auto channels = juce::jmin ((int) block.getNumChannels(), 2);

    if (n <= 0 || channels <= 0)
        return;

    if (modeChanged)
    {
        modeChanged = false;
        reset();
    }

    if (mode != 0)
        drawDither (n, mode == 2 ? 2.0f * noiseAmplitude : noiseAmplitude);

    float* data[2] { block.getChannelPointer (0), channels > 1 ? block.getChannelPointer (1) : nullptr };

    switch (mode)
    {
        case 1:  quantiseWithFeedback<false> (data, channels, n); break;
        case 3:  quantiseWithFeedback<true> (data, channels, n); break;

        default:
            for (int ch = 0; ch < channels; ++ch)
                mode == 0 ? quantisePlain (data[ch], n) : quantiseMagnitude (data[ch], n);

            break;
    }

    flushToZero (accumulators);
    flushToZero (lastOutputs);

    applySineDrive (context, nextRampSpan (drive));

    setTonePair (slot.toneFilterPair, sampleRate, cutoff.next (blockRampSteps), highPassMode, toneRanges);
    FxIirFilter::processCascade (slot.toneFilterPair, block, n);

    mixDryWet (block, slot.wetMix, slot.dryMix, slot.dryBlock);
}
