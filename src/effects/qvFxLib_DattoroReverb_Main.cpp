/*
 * A plate reverb: the input is summed to mono, pre-delayed, low-passed and diffused, copied to
 * both sides and run through a tank whose two halves feed each other sample by sample through
 * crossL and crossR. prepare sizes every ring from the rate and then resets. reset clears the
 * rings and cross values but cannot reach the slot's filter bank, so it sets bankStatesStale and
 * the next process resets the bank. Decay, damping and pre-delay each ramp, stepping once per
 * block.
 */
#include "qvFxLib_DattoroReverb_Main.h"
#include "shared_dsp/ValueCurves.h"

namespace
{
// Input diffusers: sample counts (kept at every rate) and coefficients.
constexpr float inputDiffuserSamples[] { 142.0f, 107.0f, 379.0f, 277.0f };
constexpr float inputDiffuserGains[] { 0.75f, 0.75f, 0.625f, 0.625f };

// Tank lengths at 44.1 kHz, scaled with the rate.
constexpr float modulatedAllpassLength[] { 688.0f, 908.0f };
constexpr float tankDiffuserLength[] { 1800.0f, 2656.0f };
constexpr float tankDelayLength[] { 353.0f, 1066.0f, 266.0f, 121.0f };   // L0, L1, L2, L3

constexpr float tankDiffuserGain = 0.51f;
constexpr float modulatedAllpassGain = 0.7f;
constexpr int modulationPeriod = 16;

// A reference length in samples at 44.1 kHz as a time at the given rate.
float tankSeconds (float reference, double sampleRate) noexcept
{
    const auto fs = (float) sampleRate;
    // The rate cancels, leaving reference / 44100 seconds, which resize turns back into samples:
    // 688 gives 688 samples at 44.1 kHz and 1497 at 96 kHz.
    return (reference * (fs / 44100.0f)) / fs;
}

// The framework's fast exponential (a Pade form), which the damping curve is built on.
float fastExp (float x) noexcept
{
    return juce::dsp::FastMathApproximations::exp (x);
}

void flush (float& s) noexcept
{
    if (std::abs (s) <= 1.0e-8f)
        s = 0.0f;
}

bool isFinite (float x) noexcept
{
    return std::isfinite (x);
}
} // namespace

void qvFxLib_DattoroReverb_Main::Diffuser::resize (double sampleRate, float seconds)
{
    n = juce::jmax (1, (int) ((double) seconds * sampleRate));
    // position cycles through 0..n − 1, so each read returns what was written n calls earlier;
    // clear parks position at n, so the first read after it takes the spare element n before
    // wrapping to 0.
    ring.assign ((size_t) n + 1, 0.0f);
    clear();
}

void qvFxLib_DattoroReverb_Main::Diffuser::clear() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    position = n;
}

void qvFxLib_DattoroReverb_Main::Delay::resize (double sampleRate, float seconds)
{
    n = juce::jmax (1, (int) ((double) seconds * sampleRate));
    ring.assign ((size_t) n + 1, 0.0f);
    clear();
}

void qvFxLib_DattoroReverb_Main::Delay::clear() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    position = n;
}

void qvFxLib_DattoroReverb_Main::ModulatedAllpass::resize (double sampleRate, float seconds)
{
    // excursion is 16 samples expressed in seconds and base is the full length minus that, so the
    // delay sweeps L − 16..L samples. countdown 0 makes the first process call updateDelay at
    // once, and increment gives 0.1 cycle per second.
    rate = juce::jmax ((float) sampleRate, 1000.0f);
    excursion = 16.0f / rate;
    base = seconds - excursion;
    length = juce::jmax (2, (int) (rate * seconds));
    increment = 0.1f / rate;
    ring.assign ((size_t) length, 0.0f);
    write = 0;
    s = 0.0f;
    countdown = 0;
}

void qvFxLib_DattoroReverb_Main::ModulatedAllpass::clear() noexcept
{
    // The interpolation state goes too: left alone it rings at close to half the rate and feeds the
    // cleared tank again.
    std::fill (ring.begin(), ring.end(), 0.0f);
    s = 0.0f;
}

void qvFxLib_DattoroReverb_Main::ModulatedAllpass::updateDelay() noexcept
{
    countdown = modulationPeriod;
    const auto m = wave->lookup (phase);
    // The wave runs 0..1, so at 44.1 kHz with L = 688, t runs 672..688: m = 0.53 gives t = 680.48,
    // delay 680 and c = 0.52, and the interpolation then reads between 680 and 681 samples back.
    const auto t = (double) (m * excursion + base) * (double) rate;
    const auto whole = std::floor (t);
    delay = juce::jlimit (1, length, (int) whole);
    c = (float) (1.0 - (t - whole));
}

qvFxLib_DattoroReverb_Main::qvFxLib_DattoroReverb_Main()
{
    const auto twoPi = juce::MathConstants<float>::twoPi;
    // 0.46 − 0.5 cos + 0.04 cos(2·) is 0 at x = 0 and 1 at x = 0.5, which gives the 0..1 range
    // that updateDelay relies on.
    modulationWave.fill ([twoPi] (float x) { return 0.46f - 0.5f * std::cos (twoPi * x) + 0.04f * std::cos (2.0f * twoPi * x); });
    allpassL.wave = allpassR.wave = &modulationWave;

    // These are sized for a 1 kHz rate until prepare resizes them.
    preDelayControl.reset (stepsFor (1000.0, 0.0005));
    decay.reset (stepsFor (1000.0, 0.0005));
    damping.reset (stepsFor (1000.0, 0.0004));

    // The input low-pass is designed once, for 8 kHz at 44.1 kHz, and keeps these coefficients at
    // every rate.
    const auto t = std::tan (juce::MathConstants<float>::pi * 8000.0f / 44100.0f);
    // A bilinear one-pole with unity gain at DC and zero at Nyquist; because the coefficients stay
    // fixed, at 96 kHz the corner sits near 17.4 kHz.
    lowPassB = t / (t + 1.0f);
    lowPassA1 = (t - 1.0f) / (t + 1.0f);
}

void qvFxLib_DattoroReverb_Main::setParameter (int localIndex, float v) noexcept
{
    switch (localIndex)
    {
        case param1: preDelayControl.setTargetValue (v); break;
        // The range is 0.28..0.995: v = 0.25 gives 0.28 + 0.715·0.5 ≈ 0.64.
        case param2: decay.setTargetValue (0.28f + 0.715f * std::sqrt (juce::jmax (0.0f, v))); break;
        // (8^(1 − v) − 1) / 7 falls from 1 at v = 0 to 0 at v = 1; process maps it to a damping
        // cutoff of 5800..400 Hz, so a higher knob means a darker tail.
        case param3: damping.setTargetValue ((fastExp (std::log (8.0f) * (1.0f - v)) - 1.0f) / 7.0f); break;
        case param4: gain = juce::Decibels::decibelsToGain (12.0f * v, -100.0f); break;
        default: break;
    }
}

void qvFxLib_DattoroReverb_Main::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto fs = rateOf (spec);
    spec.sampleRate = fs;
    const auto maxBlock = (int) juce::jmax (spec.maximumBlockSize, (juce::uint32) 1);

    workBlock.setSize (2, maxBlock);
    preDelayScratch.setSize (1, maxBlock);

    for (size_t i = 0; i < inputDiffusers.size(); ++i)
    {
        inputDiffusers[i].g = inputDiffuserGains[i];
        // The count is divided by the rate here and multiplied back in resize, so 142 stays 142
        // samples at every rate.
        inputDiffusers[i].resize (fs, inputDiffuserSamples[i] / (float) fs);
    }

    preDelayControl.reset (stepsFor (fs, 0.0005));
    preDelay.prepare ((int) fs, 1, 0);

    allpassL.resize (fs, tankSeconds (modulatedAllpassLength[0], fs));
    allpassR.resize (fs, tankSeconds (modulatedAllpassLength[1], fs));
    allpassL.g = allpassR.g = modulatedAllpassGain;

    tankDiffuserL.resize (fs, tankSeconds (tankDiffuserLength[0], fs));
    tankDiffuserR.resize (fs, tankSeconds (tankDiffuserLength[1], fs));
    tankDiffuserL.g = tankDiffuserR.g = tankDiffuserGain;

    for (size_t i = 0; i < tankDelays.size(); ++i)
        tankDelays[i].resize (fs, tankSeconds (tankDelayLength[i], fs));

    decay.reset (stepsFor (fs, 0.0005));
    const auto dampingTarget = damping.getTargetValue();
    // The target survives the resize, but the current value starts at 0 (the 400 Hz cutoff) and
    // glides up to the target after each prepare.
    damping.reset (stepsFor (fs, 0.0004));
    damping.setCurrentAndTargetValue (0.0f);
    damping.setTargetValue (dampingTarget);

    reset();
}

void qvFxLib_DattoroReverb_Main::reset() noexcept
{
    for (auto& d : inputDiffusers)
        d.clear();

    lowPassState = 0.0f;
    preDelay.clear();
    workBlock.clear();

    tankDiffuserL.clear();
    tankDiffuserR.clear();
    allpassL.clear();
    allpassR.clear();

    for (auto& d : tankDelays)
        d.clear();

    crossL = crossR = 0.0f;
    bankStatesStale = true;
}

void qvFxLib_DattoroReverb_Main::runInputStage (float* data, int n) noexcept
{
    const auto fs = spec.sampleRate;
    const auto p = nextRampValue (preDelayControl);
    const auto before = preDelay.delaySamples;
    preDelay.delaySamples = juce::jlimit (0, preDelay.getCapacity() - 1, (int) (0.5f * curveExp20 (p) * (float) fs));

    // A pre-delay that moves crosses from the old tap to the new one over the block, instead of jumping.
    float* channels[] { data };
    juce::dsp::AudioBlock<float> mono (channels, 1, (size_t) n);
    preDelay.processChanging (juce::dsp::ProcessContextReplacing<float> (mono), n, before, preDelayScratch);

    auto s = lowPassState;

    for (int i = 0; i < n; ++i)
    {
        const auto x = data[i];
        const auto y = lowPassB * x + s;
        s = lowPassB * x - lowPassA1 * y;
        data[i] = y;
    }

    lowPassState = s;
    flush (lowPassState);

    for (auto& diffuser : inputDiffusers)
        for (int i = 0; i < n; ++i)
            data[i] = diffuser.process (data[i]);
}

void qvFxLib_DattoroReverb_Main::runTank (float* left, float* right, int n, BlockRampSpan decaySpan, FxFilterBank& bank) noexcept
{
    auto sL = crossL, sR = crossR;
    auto& delayL0 = tankDelays[0];
    auto& delayL1 = tankDelays[1];
    auto& delayL2 = tankDelays[2];
    auto& delayL3 = tankDelays[3];

    // The decay steps once per block and moves sample by sample within it.
    for (int i = 0; i < n; ++i)
    {
        const auto k = decaySpan.at (i, n);
        // Each half's modulated all-pass takes the other half's last output from the previous
        // sample, which closes the figure of eight.
        const auto uL = allpassL.process (left[i], sR);
        const auto uR = allpassR.process (right[i], sL);

        const auto fL = bank[2].processSample (delayL0.process (uL), 0);
        const auto fR = bank[3].processSample (delayL2.process (uR), 0);

        // The decay gain k enters twice per half: here, and again before the second delay.
        const auto yL = tankDiffuserL.process (fL * k);
        const auto yR = tankDiffuserR.process (fR * k);

        sL = saturate (k * delayL1.process (yL + 1.0e-25f));
        sR = saturate (k * delayL3.process (yR + 1.0e-25f));

        const auto outL = bank[0].processSample (yL, 0);
        const auto outR = bank[1].processSample (yR, 0);
        // A non-finite sample is written out as 0 instead of reaching the output.
        left[i] = isFinite (outL) ? outL : 0.0f;
        right[i] = isFinite (outR) ? outR : 0.0f;
    }

    crossL = sL;
    crossR = sR;
    flush (crossL);
    flush (crossR);

    for (auto* allpass : { &allpassL, &allpassR })
        if (! isFinite (allpass->s))
            allpass->s = 0.0f;

    for (auto& filter : bank)
        filter.flushDenormals();
}

void qvFxLib_DattoroReverb_Main::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    // n is capped at the work block's size so that its second channel can stand in as the right
    // side of a mono block.
    const auto n = juce::jmin ((int) block.getNumSamples(), workBlock.getNumSamples());
    const auto channels = (int) block.getNumChannels();

    if (n <= 0 || channels <= 0)
        return;

    const auto fs = spec.sampleRate;
    auto* left = block.getChannelPointer (0);
    auto* right = channels > 1 ? block.getChannelPointer (1) : workBlock.getWritePointer (1);

    // Half of each channel, summed; a mono block counts as its channel on both sides.
    if (channels > 1)
        for (int i = 0; i < n; ++i)
            left[i] = (0.5f * left[i] + 0.5f * right[i]) * 0.707f;
    else
        for (int i = 0; i < n; ++i)
            left[i] = (0.5f * left[i] + 0.5f * left[i]) * 0.707f;

    runInputStage (left, n);
    // Both tank halves get the same mono input; for a mono block, right is the work buffer.
    juce::FloatVectorOperations::copy (right, left, n);

    // The slot's filters hold the old tail too.
    if (bankStatesStale)
    {
        bankStatesStale = false;

        for (auto& filter : slot.filterBank)
            filter.reset();
    }

    const auto k = nextRampSpan (decay);
    // These are set every block because the bank belongs to the slot and may still hold another
    // type's coefficients.
    slot.filterBank[0].setFirstOrderHighPass (fs, 50.0f);
    slot.filterBank[1].setFirstOrderHighPass (fs, 50.0f);

    const auto r = nextRampValue (damping);
    slot.filterBank[2].setFirstOrderLowPass (fs, r * 5400.0f + 400.0f);
    slot.filterBank[3].setFirstOrderLowPass (fs, r * 5400.0f + 400.0f);

    runTank (left, right, n, k, slot.filterBank);

    if (channels == 1)
        for (int i = 0; i < n; ++i)
            left[i] = 0.5f * (left[i] + right[i]);

    auto wet = block.getSubBlock (0, (size_t) n);
    // Only the first n samples get the fixed 2.1 make-up; the level gain follows.
    wet.multiplyBy (2.1f);

    slot.unitGainB.setGainLinear (gain);
    slot.unitGainB.process (context);

    mixDryWet (block, slot.wetMix, slot.dryMix, slot.dryBlock);
}
