#include "LadderCore.h"
#include "CutoffSmoothing.h"
#include "shared_dsp/ValueCurves.h"

#include <array>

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

// The fast tanh sampled at 512 points over -20..20 with one guard point, built and read exactly as the
// framework's lookup-table transform does; the feedback path reads it by index.
struct TanhTable
{
    static constexpr int numPoints = 512;
    static constexpr float range = 20.0f;

    TanhTable()
    {
        for (int i = 0; i < numPoints; ++i)
            points[(size_t) i] = juce::dsp::FastMathApproximations::tanh (
                juce::jlimit (-range, range, juce::jmap ((float) i, 0.0f, (float) (numPoints - 1), -range, range)));

        points[(size_t) numPoints] = points[(size_t) numPoints - 1];
    }

    float atIndex (float index) const noexcept
    {
        const auto i = (unsigned int) index;
        const auto f = index - (float) i;
        const auto x0 = points[i];
        return x0 + f * (points[i + 1] - x0);
    }

    float operator() (float x) const noexcept
    {
        return atIndex (scaler * juce::jlimit (-range, range, x) + offset);
    }

    const float scaler = (float) (numPoints - 1) / (range + range);
    const float offset = range * scaler;
    std::array<float, (size_t) numPoints + 1> points {};
};

const TanhTable& tanhTable()
{
    static const TanhTable table;
    return table;
}

// Left and right in lanes 0 and 1 of one vector register (2 and 3 idle). Each lane computes what the
// same scalar expression computes.
using Lanes = float __attribute__ ((vector_size (16)));
using IntLanes = int __attribute__ ((vector_size (16)));

Lanes lanes (float value) noexcept
{
    return Lanes { value, value, value, value };
}

Lanes lanes (const float (&pair)[2]) noexcept
{
    return Lanes { pair[0], pair[1], 0.0f, 0.0f };
}

void store (float (&pair)[2], Lanes v) noexcept
{
    pair[0] = v[0];
    pair[1] = v[1];
}

// Weights of u, y1, y2, y3, y4 for 2-pole LP, 2-pole HP, 4-pole LP, 4-pole HP, with the output gain.
constexpr float responseWeights[4][5] = { { 0.0f, 0.0f, 1.2f * 1.0f, 0.0f, 0.0f },
                                          { 1.2f * 1.0f, 1.2f * -2.0f, 1.2f * 1.0f, 0.0f, 0.0f },
                                          { 0.0f, 0.0f, 0.0f, 0.0f, 1.2f * 1.0f },
                                          { 1.2f * 1.0f, 1.2f * -4.0f, 1.2f * 6.0f, 1.2f * -4.0f, 1.2f * 1.0f } };

// The response's mix of the stage input and outputs; the terms whose weight is 0 are left out.
template <int response>
Lanes mixResponse (Lanes u, Lanes y1, Lanes y2, Lanes y3, Lanes y4) noexcept
{
    constexpr const float* w = responseWeights[response];
    Lanes out {};

    if constexpr (w[0] != 0.0f) out += lanes (w[0]) * u;
    if constexpr (w[1] != 0.0f) out += lanes (w[1]) * y1;
    if constexpr (w[2] != 0.0f) out += lanes (w[2]) * y2;
    if constexpr (w[3] != 0.0f) out += lanes (w[3]) * y3;
    if constexpr (w[4] != 0.0f) out += lanes (w[4]) * y4;

    return out;
}
} // namespace

LadderCore::LadderCore()
{
    tanhTable();
    selectResponse();
    prepare (44100.0);
}

void LadderCore::prepare (double hostRate) noexcept
{
    sampleRate = juce::jmax (1000.0f, (float) hostRate);
    radiansPerHz = -juce::MathConstants<float>::twoPi / sampleRate;
    maxCutoff = sampleRate;

    // The ramps start where the knobs stand, so a prepare never glides in from an old setting.
    for (auto [ramp, value] : { std::pair { &driveRamp, driveValue.load() }, std::pair { &resonanceRamp, resonance.load() } })
    {
        ramp->reset ((int) std::floor (sampleRate * 0.0004f));
        ramp->setCurrentAndTargetValue (value);
    }

    reset();
}

void LadderCore::reset() noexcept
{
    for (auto& stage : stageStates)
        for (auto& state : stage)
            state = 0.0f;

    feedbackIndexScale = -1.0f;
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

LadderCore::Scales LadderCore::scalesFor (float driveSetting, float resonanceSetting) const noexcept
{
    // u = in - k (fb - c in) with fb the feedback table's value, as in (1 + k c) - (k g) table.
    const auto drive = 5.0f * driveSetting + 1.0f;
    const auto inputGain = compensationGain (drive);
    const auto feedbackDrive = 0.04f * drive + 0.96f;
    const auto feedbackGain = compensationGain (feedbackDrive);
    const auto feedbackAmount = 4.0f * resonanceSetting;
    return { drive, inputGain * (1.0f + feedbackAmount * compensation), feedbackAmount * feedbackGain,
             feedbackDrive * tanhTable().scaler };
}

void LadderCore::selectResponse() noexcept
{
    const auto highPass = typeHighPass.load();
    responseIndex = (slopeFour.load() ? 2 : 0) + (highPass ? 1 : 0);
    compensation = highPass ? 0.0f : 0.5f;
}

void LadderCore::updatePoles (float offset) noexcept
{
    const auto hz = curveLogRange (smoothedCutoff, minCutoffHz, maxCutoffHz);
    const auto rightHz = juce::jlimit (minCutoffHz, maxCutoff, hz * offset);
    poles[0] = padeExp (hz * radiansPerHz);
    poles[1] = padeExp (rightHz * radiansPerHz);
}

void LadderCore::process (const juce::dsp::AudioBlock<float>& block, const float* cutoffModulation,
                          float offsetOctaves, int numSamples, int rampSteps) noexcept
{
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples());

    if (block.getNumChannels() < 2 || numSamples <= 0)
        return;

    driveRamp.setTargetValue (driveValue.load());
    resonanceRamp.setTargetValue (resonance.load());
    const auto driveSpan = nextBlockSpan (driveRamp, rampSteps);
    const auto resonanceSpan = nextBlockSpan (resonanceRamp, rampSteps);

    // Counted at the oversampled rate: the distance to the target halves every smoothing time.
    smoothingCoefficient = 0.693147f / juce::jmax (1.0f, rateFactor * sampleRate * smoothingTime.load());

    if (responseChanged.exchange (false))
    {
        selectResponse();

        for (auto& stage : stageStates)
            for (auto& state : stage)
                state = 0.0f;

        feedbackIndexScale = -1.0f;
    }

    const auto to = scalesFor (driveSpan.end, resonanceSpan.end);
    const auto moving = ! driveSpan.isFlat() || ! resonanceSpan.isFlat();
    const auto from = moving ? scalesFor (driveSpan.start, resonanceSpan.start) : to;

    // Both move over the longer of their shares of the block (the same but in blocks beyond 512).
    movingSamples = juce::jmax (driveSpan.isFlat() ? 1 : driveSpan.movingSamples (numSamples),
                                resonanceSpan.isFlat() ? 1 : resonanceSpan.movingSamples (numSamples));

    // The response picks the loop once per block; the mix is then a few constants. A moving drive or
    // resonance takes the loop that follows them per sample.
    const auto run = [&] (auto responseTag)
    {
        constexpr int response = decltype (responseTag)::value;

        if (moving)
            processSamples<response, true> (block, cutoffModulation, offsetOctaves, numSamples, from, to);
        else
            processSamples<response, false> (block, cutoffModulation, offsetOctaves, numSamples, from, to);
    };

    switch (responseIndex)
    {
        case 0:  run (std::integral_constant<int, 0>()); break;
        case 1:  run (std::integral_constant<int, 1>()); break;
        case 2:  run (std::integral_constant<int, 2>()); break;
        default: run (std::integral_constant<int, 3>()); break;
    }

    for (auto& stage : stageStates)
        for (auto& state : stage)
            flush (state);
}

template <int response, bool moving>
void LadderCore::processSamples (const juce::dsp::AudioBlock<float>& block, const float* cutoffModulation,
                                 float offsetOctaves, int numSamples, const Scales& from, const Scales& to) noexcept
{
    const auto& table = tanhTable();
    const auto base = baseCutoff.load();
    const auto offset = octaveFactor (offsetOctaves);
    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);

    auto drive = to.drive;
    auto inScale = lanes (to.inScale);
    auto fbScale = lanes (to.fbScale);
    auto indexScale = from.indexScale;
    const auto firstIndex = lanes (0.0f);
    const auto lastIndex = lanes ((float) (TanhTable::numPoints - 1));

    auto s0 = lanes (stageStates[0]);
    auto s1 = lanes (stageStates[1]);
    auto s2 = lanes (stageStates[2]);
    auto s3 = lanes (stageStates[3]);
    auto s4 = lanes (stageStates[4]);

    // The index carries over from the last block, so that the block size changes nothing; a new feedback
    // drive needs it anew.
    if (indexScale != feedbackIndexScale)
    {
        feedbackIndexScale = indexScale;
        store (feedbackIndex, lanes (indexScale) * s4 + lanes (table.offset));
    }

    auto index = lanes (feedbackIndex);

    // Per pole update: the pole p, the zero's parts b0 and b1, the powers of b0 that carry u through the
    // stages, and the index's slope in u.
    Lanes p {}, b0 {}, b1 {}, b0Squared {}, b0Cubed {}, b0Fourth {}, indexSlope {};
    auto modulation = 0.0f;
    coefficientCountdown = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        if ((i & 1) == 0 && cutoffModulation != nullptr)
            modulation = cutoffModulation[i / 2];

        const auto target = juce::jlimit (0.0f, 1.0f, base + modulation);
        smoothedCutoff += (target - smoothedCutoff) * smoothingCoefficient;

        if constexpr (moving)
        {
            const auto now = from.towards (to, i >= movingSamples - 1 ? 1.0f : (float) (i + 1) / (float) movingSamples);
            drive = now.drive;
            inScale = lanes (now.inScale);
            fbScale = lanes (now.fbScale);
            indexScale = now.indexScale;
        }

        if (--coefficientCountdown <= 0)
        {
            coefficientCountdown = 32;
            updatePoles (offset);
            p = lanes (poles);
            const auto zero = lanes (1.0f) - p;
            b0 = zero * lanes (10.0f / 13.0f);
            b1 = zero * lanes (3.0f / 13.0f);
            b0Squared = b0 * b0;
            b0Cubed = b0Squared * b0;
            b0Fourth = b0Cubed * b0;
            indexSlope = lanes (indexScale) * b0Fourth;
        }
        else if constexpr (moving)
        {
            indexSlope = lanes (indexScale) * b0Fourth;
        }

        const Lanes in = Lanes { table (drive * left[i]), table (drive * right[i]), 0.0f, 0.0f } * inScale;

        // Stage k's output is a_k + b0 y_(k-1); unrolled, y_k = c_k + b0^k u.
        const auto a1 = p * s1 + b1 * s0;
        const auto a2 = p * s2 + b1 * s1;
        const auto a3 = p * s3 + b1 * s2;
        const auto a4 = p * s4 + b1 * s3;
        const auto c2 = a2 + b0 * a1;
        const auto c3 = a3 + b0 * c2;
        const auto c4 = a4 + b0 * c3;

        // A non-finite index reads the first point rather than outside the table.
        auto clamped = index >= firstIndex ? index : firstIndex;
        clamped = clamped <= lastIndex ? clamped : lastIndex;
        const auto whole = __builtin_convertvector (clamped, IntLanes);
        const auto fraction = clamped - __builtin_convertvector (whole, Lanes);
        const Lanes x0 { table.points[(size_t) whole[0]], table.points[(size_t) whole[1]], 0.0f, 0.0f };
        const Lanes x1 { table.points[(size_t) whole[0] + 1], table.points[(size_t) whole[1] + 1], 0.0f, 0.0f };
        const auto fb = x0 + fraction * (x1 - x0);

        const auto u = in - fbScale * fb;
        const auto y1 = a1 + b0 * u;
        const auto y2 = c2 + b0Squared * u;
        const auto y3 = c3 + b0Cubed * u;
        const auto y4 = c4 + b0Fourth * u;
        index = (lanes (indexScale) * c4 + lanes (table.offset)) + indexSlope * u;

        s0 = u;
        s1 = y1;
        s2 = y2;
        s3 = y3;
        s4 = y4;

        const auto out = mixResponse<response> (u, y1, y2, y3, y4);
        left[i] = out[0];
        right[i] = out[1];
    }

    store (stageStates[0], s0);
    store (stageStates[1], s1);
    store (stageStates[2], s2);
    store (stageStates[3], s3);
    store (stageStates[4], s4);
    store (feedbackIndex, index);
    feedbackIndexScale = to.indexScale;
}
