#include "LadderCore.h"
#include "CutoffSmoothing.h"
#include "../processor/ValueCurves.h"

namespace
{
// The [4/4] Pade approximation of e^x; for the arguments used here (-2 pi .. 0) it stays in (0, 1].
float padeExp (float x) noexcept
{
    const auto x2 = x * x;
    const auto x3 = x2 * x;
    const auto x4 = x2 * x2;
    return (1680.0f + 840.0f * x + 180.0f * x2 + 20.0f * x3 + x4)
         / (1680.0f - 840.0f * x + 180.0f * x2 - 20.0f * x3 + x4);
}

// Saturation gains that keep the small-signal level about constant as the drive grows.
float compensationGain (float driveFactor) noexcept
{
    return 0.6103f * std::pow (driveFactor, -2.642f) + 0.3903f;
}

void flush (float& state) noexcept
{
    if (std::abs (state) <= 1.0e-8f)
        state = 0.0f;
}
} // namespace

LadderCore::LadderCore()
    : tanhTable ([] (float x) { return juce::dsp::FastMathApproximations::tanh (x); }, -20.0f, 20.0f, 512)
{
    selectResponse();
    applyDrive (driveValue.load());
}

void LadderCore::prepare (double hostRate) noexcept
{
    sampleRate = juce::jmax (1000.0f, (float) hostRate);
    radiansPerHz = -juce::MathConstants<float>::twoPi / sampleRate;
    maxCutoff = sampleRate;
    reset();
}

void LadderCore::reset() noexcept
{
    for (auto& channel : stageStates)
        for (auto& state : channel)
            state = 0.0f;

    smoothedCutoff = 0.0f;
}

void LadderCore::setSmoothingTime (float value) noexcept
{
    smoothingTime.store (cutoffSmoothingSeconds (value, 2.1f));
}

void LadderCore::setResonance (float value) noexcept
{
    resonance.store (value < 1.0f ? 0.9f * std::pow (value, 0.6f) + 0.1f : 1.05f);
}

void LadderCore::setSlope (float value) noexcept
{
    slopeFour.store (value > 0.0f);
    responseChanged.store (true);
}

void LadderCore::setType (float value) noexcept
{
    typeHighPass.store (value > 0.0f);
    responseChanged.store (true);
}

void LadderCore::applyDrive (float value) noexcept
{
    appliedDriveValue = value;
    drive = 5.0f * value + 1.0f;
    inputGain = compensationGain (drive);
    feedbackDrive = 0.04f * drive + 0.96f;
    feedbackGain = compensationGain (feedbackDrive);
}

void LadderCore::selectResponse() noexcept
{
    // Weights of u, y1, y2, y3, y4 for 2-pole LP, 2-pole HP, 4-pole LP, 4-pole HP.
    static constexpr float weights[4][5] = { { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f },
                                             { 1.0f, -2.0f, 1.0f, 0.0f, 0.0f },
                                             { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f },
                                             { 1.0f, -4.0f, 6.0f, -4.0f, 1.0f } };

    const auto highPass = typeHighPass.load();
    const auto responseIndex = (slopeFour.load() ? 2 : 0) + (highPass ? 1 : 0);
    compensation = highPass ? 0.0f : 0.5f;

    for (int k = 0; k < 5; ++k)
        mix[k] = weights[responseIndex][k] * 1.2f;
}

void LadderCore::updatePoles (float offset) noexcept
{
    const auto hz = curveLogRange (smoothedCutoff, minCutoffHz, maxCutoffHz);
    const auto rightHz = juce::jlimit (minCutoffHz, maxCutoff, hz * offset);
    poles[0] = padeExp (hz * radiansPerHz);
    poles[1] = padeExp (rightHz * radiansPerHz);
}

void LadderCore::process (const juce::dsp::AudioBlock<float>& block, const float* cutoffModulation,
                          float offsetOctaves, int numSamples) noexcept
{
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples());

    if (block.getNumChannels() < 2 || numSamples <= 0)
        return;

    const auto res = resonance.load();
    const auto feedbackAmount = 4.0f * res;

    if (const auto value = driveValue.load(); value != appliedDriveValue)
        applyDrive (value);

    // Counted at the oversampled rate: the distance to the target halves every smoothing time.
    smoothingCoefficient = 0.693147f / juce::jmax (1.0f, rateFactor * sampleRate * smoothingTime.load());

    if (responseChanged.exchange (false))
    {
        selectResponse();

        for (auto& channel : stageStates)
            for (auto& state : channel)
                state = 0.0f;
    }

    const auto base = baseCutoff.load();
    const auto offset = octaveFactor (offsetOctaves);
    float* channels[2] = { block.getChannelPointer (0), block.getChannelPointer (1) };
    float b0[2] {}, b1[2] {};
    auto modulation = 0.0f;
    coefficientCountdown = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        if ((i & 1) == 0 && cutoffModulation != nullptr)
            modulation = cutoffModulation[i / 2];

        const auto target = juce::jlimit (0.0f, 1.0f, base + modulation);
        smoothedCutoff += (target - smoothedCutoff) * smoothingCoefficient;

        if (--coefficientCountdown <= 0)
        {
            coefficientCountdown = 32;
            updatePoles (offset);

            for (int ch = 0; ch < 2; ++ch)
            {
                b0[ch] = (1.0f - poles[ch]) * (10.0f / 13.0f);
                b1[ch] = (1.0f - poles[ch]) * (3.0f / 13.0f);
            }
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            auto& s = stageStates[ch];
            const auto p = poles[ch];
            const auto x = channels[ch][i];
            const auto in = tanhTable (drive * x) * inputGain;
            const auto fb = tanhTable (feedbackDrive * s[4]) * feedbackGain;
            const auto u = in - feedbackAmount * (fb - compensation * in);
            const auto y1 = p * s[1] + b1[ch] * s[0] + b0[ch] * u;
            const auto y2 = p * s[2] + b1[ch] * s[1] + b0[ch] * y1;
            const auto y3 = p * s[3] + b1[ch] * s[2] + b0[ch] * y2;
            const auto y4 = p * s[4] + b1[ch] * s[3] + b0[ch] * y3;
            s[0] = u;
            s[1] = y1;
            s[2] = y2;
            s[3] = y3;
            s[4] = y4;
            channels[ch][i] = mix[0] * u + mix[1] * y1 + mix[2] * y2 + mix[3] * y3 + mix[4] * y4;
        }
    }

    for (auto& channel : stageStates)
        for (auto& state : channel)
            flush (state);
}
