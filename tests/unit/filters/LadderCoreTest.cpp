/*
 * Checks LadderCore against the same ladder written out plainly, run once in float and once in
 * double. Five settings of cutoff, resonance, drive, stereo offset, slope and type each get 40
 * blocks of noise with a slow modulation. The double run is the reference. The core's largest
 * error against it must stay within three times the plain float cascade's own error, plus a small
 * floor scaled to the peak. Resonance and drive go to the core before prepare and the other
 * settings after it, and the reference takes them all in its constructor.
 */
#include "filters/CutoffSmoothing.h"
#include "filters/LadderCore.h"
#include "shared_dsp/ValueCurves.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// The ladder written plainly from its formulas: each channel alone, the four stages one after the
// other, the saturations read from the fast tanh's 512-point table. Its states and signal run in T; the
// coefficients are always worked out in float, as the core does. The core solves the stages for u and
// runs the channels side by side; in float this cascade is the one it reorders, in double it shows how
// far float rounding alone takes the cascade.
template <typename T>
class PlainLadder
{
public:
    // Turns the 0..1 settings into the ladder's gains and builds the saturation table once, so
    // process only reads it.
    PlainLadder (double rate, float cutoff, float resonanceValue, float driveValue, bool fourPole, bool highPass)
        : sampleRate ((float) rate), base (cutoff)
    {
        // 512 points spread evenly over -20..20, about 0.078 apart.
        for (int i = 0; i < 512; ++i)
            points[(size_t) i] = juce::dsp::FastMathApproximations::tanh (
                juce::jlimit (-20.0f, 20.0f, juce::jmap ((float) i, 0.0f, 511.0f, -20.0f, 20.0f)));

        // Input at +20 gives index 511. Interpolation then reads points[512], so it copies the
        // last point to stay in bounds.
        points[512] = points[511];

        // Below 1 this curves upward: 0.5 gives 0.9·0.66 + 0.1, about 0.69, so feedbackAmount is
        // about 2.78. At exactly 1 it jumps to 1.05.
        resonance = resonanceValue < 1.0f ? 0.9f * std::pow (resonanceValue, 0.6f) + 0.1f : 1.05f;
        drive = 5.0f * driveValue + 1.0f;
        // Cuts the gain as the drive rises: factor 1 gives about 1.0006, factor 6 about 0.396.
        inputGain = compensationGain (drive);
        // The feedback path's drive only runs from 1 to 1.2 over the whole drive range.
        feedbackDrive = 0.04f * drive + 0.96f;
        feedbackGain = compensationGain (feedbackDrive);
        // With 0.5 the low-pass adds input back: u = in·(1 + 0.5·k) − k·fb, with k the feedback
        // amount. The high-pass gets no such term.
        compensation = highPass ? 0.0f : 0.5f;

        // The row is (fourPole ? 2 : 0) + (highPass ? 1 : 0). The low-pass rows take y2 or y4. The
        // high-pass rows take binomial differences of u through y2 or y4. All are scaled by 1.2.
        static constexpr float weights[4][5] = { { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f },
                                                 { 1.0f, -2.0f, 1.0f, 0.0f, 0.0f },
                                                 { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f },
                                                 { 1.0f, -4.0f, 6.0f, -4.0f, 1.0f } };

        for (int k = 0; k < 5; ++k)
            mix[k] = weights[(fourPole ? 2 : 0) + (highPass ? 1 : 0)][k] * 1.2f;
    }

    // The oversampled block, with one modulation value per two samples.
    void process (T* left, T* right, const float* modulation, float offsetOctaves, int n)
    {
        // The smoother closes about half its gap in N oversampled samples, with N =
        // 2·rate·cutoffSmoothingSeconds. The jmax keeps the coefficient at most 0.693 when N is
        // below 1.
        const auto coefficient = 0.693147f / juce::jmax (1.0f, 2.0f * sampleRate * cutoffSmoothingSeconds (0.5f, 2.1f));
        const auto offset = octaveFactor (offsetOctaves);
        const auto feedbackAmount = (T) (4.0f * resonance);
        T* channels[2] = { left, right };
        // These are zeroed here and filled at i = 0, since 0 % 32 == 0, so they are never read
        // unset.
        float poles[2] {}, b0[2] {}, b1[2] {};

        for (int i = 0; i < n; ++i)
        {
            // Index i / 2 gives one modulation value per pair of oversampled samples. The sum is
            // clamped to 0..1 before smoothing.
            smoothed += (juce::jlimit (0.0f, 1.0f, base + modulation[i / 2]) - smoothed) * coefficient;

            // Coefficients are worked out every 32 oversampled samples from the smoothed value at
            // that moment, and held in between.
            if (i % 32 == 0)
            {
                const auto hz = curveLogRange (smoothed, LadderCore::minCutoffHz, LadderCore::maxCutoffHz);
                // Only the right channel gets the octave offset, clamped between the minimum
                // cutoff and sampleRate.
                const float channelHz[2] = { hz, juce::jlimit (LadderCore::minCutoffHz, sampleRate, hz * offset) };

                for (int ch = 0; ch < 2; ++ch)
                {
                    // The pole is exp (−2π·hz / sampleRate), taken by a [4/4] Padé approximation
                    // of the exponential.
                    poles[ch] = padeExp (channelHz[ch] * -juce::MathConstants<float>::twoPi / sampleRate);
                    // b0 + b1 = 1 − p, so each stage passes DC at unity gain. The current input
                    // gets 10/13 of that and the previous input 3/13.
                    b0[ch] = (1.0f - poles[ch]) * (10.0f / 13.0f);
                    b1[ch] = (1.0f - poles[ch]) * (3.0f / 13.0f);
                }
            }

            for (int ch = 0; ch < 2; ++ch)
            {
                auto& s = states[ch];
                const auto p = (T) poles[ch];
                const auto c0 = (T) b0[ch], c1 = (T) b1[ch];
                const auto in = tanh ((T) drive * channels[ch][i]) * (T) inputGain;
                const auto fb = tanh ((T) feedbackDrive * s[4]) * (T) feedbackGain;
                // fb reads s[4], the last stage's output from the previous sample, so the feedback
                // is delayed by one sample rather than solved for.
                const auto u = in - feedbackAmount * (fb - (T) compensation * in);
                // Each stage uses the old s values, so the states are written only after all four
                // outputs exist.
                const auto y1 = p * s[1] + c1 * s[0] + c0 * u;
                const auto y2 = p * s[2] + c1 * s[1] + c0 * y1;
                const auto y3 = p * s[3] + c1 * s[2] + c0 * y2;
                const auto y4 = p * s[4] + c1 * s[3] + c0 * y3;
                s[0] = u;
                s[1] = y1;
                s[2] = y2;
                s[3] = y3;
                s[4] = y4;
                channels[ch][i] = (T) mix[0] * u + (T) mix[1] * y1 + (T) mix[2] * y2 + (T) mix[3] * y3 + (T) mix[4] * y4;
            }
        }
    }

private:
    // As the framework's lookup-table transform reads its table.
    T tanh (T x) const
    {
        // x = 0 gives index 255.5, which lands halfway between points 255 and 256.
        const auto index = (T) scaler * juce::jlimit ((T) -20, (T) 20, x) + (T) offset;
        const auto i = (size_t) index;
        const auto f = index - (T) i;
        return (T) points[i] + f * ((T) points[i + 1] - (T) points[i]);
    }

    static float padeExp (float x)
    {
        const auto x2 = x * x;
        const auto x3 = x2 * x;
        const auto x4 = x2 * x2;
        return (1680.0f + 840.0f * x + 180.0f * x2 + 20.0f * x3 + x4) / (1680.0f - 840.0f * x + 180.0f * x2 - 20.0f * x3 + x4);
    }

    static float compensationGain (float driveFactor) { return 0.6103f * std::pow (driveFactor, -2.642f) + 0.3903f; }

    // smoothed starts at 0, so the first samples glide up from the bottom of the cutoff range
    // toward base plus modulation.
    float sampleRate, base, smoothed = 0.0f;
    float resonance, drive, inputGain, feedbackDrive, feedbackGain, compensation;
    float mix[5] {};
    T states[2][5] {};
    std::array<float, 513> points {};
    const float scaler = 511.0f / 40.0f;
    const float offset = 20.0f * scaler;
};

// Cutoff, resonance and drive are 0..1 settings; offsetOctaves shifts the right channel's cutoff.
struct LadderCase
{
    float cutoff, resonance, drive, offsetOctaves;
    bool fourPole, highPass;
};
} // namespace

TEST (LadderCore, StaysWithinFloatRoundingOfThePlainCascade)
{
    // The cases cover each of the four slope and type rows, offsets of both signs, resonance up to
    // 0.95 and full drive.
    const LadderCase cases[] = {
        { 1.0f, 0.0f, 0.0f, 0.0f, false, false },
        { 0.4f, 0.5f, 0.3f, 1.5f, false, false },
        { 0.3f, 0.9f, 0.0f, -2.0f, true, false },
        { 0.6f, 0.8f, 1.0f, 0.7f, true, true },
        { 0.5f, 0.95f, 0.6f, -0.5f, false, true },
    };

    constexpr double rate = 44100.0;
    constexpr int n = 1024;   // oversampled samples per block: 512 at the host rate
    // A fixed seed gives every case the same noise on every run.
    juce::Random random (11);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "cutoff " << c.cutoff << ", resonance " << c.resonance << ", drive " << c.drive
                                         << ", offset " << c.offsetOctaves << ", 4-pole " << c.fourPole << ", HP " << c.highPass);
        // Drive and resonance are set before prepare, which puts their ramps where they stand.
        LadderCore core;
        core.setResonance (c.resonance);
        core.setDrive (c.drive);
        core.prepare (rate);
        core.setBaseCutoff (c.cutoff);
        core.setSlope (c.fourPole ? 1.0f : 0.0f);
        core.setType (c.highPass ? 1.0f : 0.0f);
        // The same 0.5 that PlainLadder passes to cutoffSmoothingSeconds.
        core.setSmoothingTime (0.5f);

        PlainLadder<float> plain (rate, c.cutoff, c.resonance, c.drive, c.fourPole, c.highPass);
        PlainLadder<double> precise (rate, c.cutoff, c.resonance, c.drive, c.fourPole, c.highPass);

        juce::AudioBuffer<float> block (2, n), plainBlock (2, n);
        juce::AudioBuffer<double> preciseBlock (2, n);
        std::vector<float> modulation ((size_t) n / 2);
        double coreError = 0.0, plainError = 0.0, peak = 0.0;

        for (int b = 0; b < 40; ++b)
        {
            // Noise within ±0.3 on both channels, drawn fresh for each block.
            for (int i = 0; i < n; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    block.setSample (ch, i, 0.6f * (random.nextFloat() - 0.5f));

            // The sine's phase runs on across blocks through b·512 + i. One cycle takes about 3142
            // values, a little over six blocks.
            for (int i = 0; i < n / 2; ++i)
                modulation[(size_t) i] = 0.3f * std::sin (0.002f * (float) (b * n / 2 + i));

            // The three ladders each start every block from identical input.
            plainBlock.makeCopyOf (block, true);
            preciseBlock.makeCopyOf (block, true);
            juce::dsp::AudioBlock<float> audio (block);
            core.process (audio, modulation.data(), c.offsetOctaves, n);
            plain.process (plainBlock.getWritePointer (0), plainBlock.getWritePointer (1), modulation.data(), c.offsetOctaves, n);
            precise.process (preciseBlock.getWritePointer (0), preciseBlock.getWritePointer (1), modulation.data(),
                             c.offsetOctaves, n);

            for (int ch = 0; ch < 2; ++ch)
            {
                for (int i = 0; i < n; ++i)
                {
                    // Both errors are measured against the double-precision output.
                    const auto reference = preciseBlock.getSample (ch, i);
                    coreError = std::max (coreError, std::abs (block.getSample (ch, i) - reference));
                    plainError = std::max (plainError, std::abs (plainBlock.getSample (ch, i) - reference));
                    peak = std::max (peak, std::abs (reference));
                }
            }
        }

        // Of the order of the plain float cascade's own rounding error (measured: 1.2 to 2 times it).
        EXPECT_GT (peak, 0.05);
        // The 1e-6·peak floor keeps the bound above zero when the plain float error is tiny. For a
        // peak of 0.3 that floor is 3e-7.
        EXPECT_LT (coreError, 3.0 * plainError + 1.0e-6 * peak) << "plain float cascade's error " << plainError << ", peak " << peak;
    }
}
