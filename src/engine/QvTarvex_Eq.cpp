/*
 * Holds a three-band equaliser whose targets are written by parameter threads and applied only on
 * the audio thread. Each block, updateCoefficients moves every band's gain and frequency smoother
 * toward its target by the block's ramp steps and records the spans for the block. process then
 * either runs a band on its fixed design or redesigns it at every sample along those spans, and
 * afterwards clears the band's ramping flag. updateCoefficients therefore has to precede process
 * in each block; if it does not, the bands stay on their last designs.
 */
#include "QvTarvex_Eq.h"
#include "shared_dsp/ValueCurves.h"

namespace
{
int rampBlocks (double sampleRate)
{
    // At 44100 Hz this is floor (17.64) = 17 steps; at 48000 Hz it is 19.
    return (int) std::floor (sampleRate * 0.0004);
}
} // namespace

QvTarvex_Eq::Band::Band (Shape s, float bandQ, float lo, float hi)
    : shape (s), q (bandQ), lowest (lo), highest (hi),
      frequencyTarget (curveLogRange (0.5f, lo, hi))
{
}

TptFilterSection::Design QvTarvex_Eq::Band::design (double sampleRate, float hz, float gainFactor) const noexcept
{
    // The upper limit keeps designs below Nyquist: at 32000 Hz the shelf's 20 kHz top is held to
    // 15360 Hz.
    const auto f = juce::jlimit (2.0f, (float) (sampleRate * 0.48), hz);
    // The floor keeps the design's gain factor positive.
    const auto g = juce::jmax (1.0e-4f, gainFactor);

    return shape == Shape::peak ? TptFilterSection::peak (sampleRate, f, q, g)
                                : TptFilterSection::highShelf (sampleRate, f, q, g);
}

QvTarvex_Eq::QvTarvex_Eq()
    : parameterIds ({ "eq_low_g", "eq_low_f", "eq_mid_g", "eq_mid_f", "eq_hi_g", "eq_hi_f" }),
      bands { { Shape::peak, 0.5f, 20.0f, 300.0f },
              { Shape::peak, 0.73f, 160.0f, 10000.0f },
              { Shape::highShelf, 0.71f, 1000.0f, 20000.0f } }
{
    initialise();
}

void QvTarvex_Eq::initialise()
{
    eqSampleRate = 44100.0;

    for (auto& band : bands)
    {
        // Flat at the centre frequency until the first prepare.
        band.gain.reset (rampBlocks (eqSampleRate));
        band.frequency.reset (rampBlocks (eqSampleRate));
        band.gain.setCurrentAndTargetValue (1.0f);
        band.frequency.setCurrentAndTargetValue (band.frequencyTarget.load());
        band.filter.jumpToDesign (band.design (eqSampleRate));
    }

    reset();
}

void QvTarvex_Eq::prepare (double sampleRate)
{
    // A rate of zero or less falls back to 44100 Hz, so the ramp lengths and designs are never
    // built at rate 0.
    eqSampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;

    for (auto& band : bands)
    {
        band.gain.reset (rampBlocks (eqSampleRate));
        band.frequency.reset (rampBlocks (eqSampleRate));
        // Jumping straight to the stored targets means the first block does not ramp from the
        // defaults.
        band.gain.setCurrentAndTargetValue (band.gainTarget.load (std::memory_order_relaxed));
        band.frequency.setCurrentAndTargetValue (band.frequencyTarget.load (std::memory_order_relaxed));
        band.filter.jumpToDesign (band.design (eqSampleRate));
    }

    reset();
}

void QvTarvex_Eq::setParameter (int localIndex, float value) noexcept
{
    if (localIndex < 0 || localIndex >= 2 * numBands)
        return;

    // Indices run gain, frequency per band, so index 3 selects bands[1]'s frequency.
    auto& band = bands[localIndex / 2];

    if (localIndex % 2 == 0)
        band.gainTarget.store (juce::Decibels::decibelsToGain (24.0f * value - 12.0f), std::memory_order_relaxed);
    else
        band.frequencyTarget.store (curveLogRange (value, band.lowest, band.highest), std::memory_order_relaxed);
}

void QvTarvex_Eq::parameterChanged (const juce::String& id, float value)
{
    setParameter (parameterIds.indexOf (id), value);
}

void QvTarvex_Eq::updateCoefficients (int rampSteps) noexcept
{
    for (auto& band : bands)
    {
        band.gain.setTargetValue (band.gainTarget.load (std::memory_order_relaxed));
        band.frequency.setTargetValue (band.frequencyTarget.load (std::memory_order_relaxed));

        // A band captures spans only while either of its smoothers still moves.
        band.ramping = band.gain.isSmoothing() || band.frequency.isSmoothing();

        if (band.ramping)
        {
            band.gainSpan = nextBlockSpan (band.gain, rampSteps);
            band.frequencySpan = nextBlockSpan (band.frequency, rampSteps);
        }
    }
}

void QvTarvex_Eq::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& block = context.getOutputBlock();
    // Channels beyond maxChannels are left untouched; the unused entries of data stay null.
    const auto channels = (int) juce::jmin ((size_t) TptFilterSection::maxChannels, block.getNumChannels());
    float* data[TptFilterSection::maxChannels] {};

    for (int ch = 0; ch < channels; ++ch)
        data[ch] = block.getChannelPointer ((size_t) ch);

    const auto n = (int) block.getNumSamples();

    for (auto& band : bands)
    {
        if (! band.ramping)
        {
            band.filter.process (data, channels, n);
            continue;
        }

        // The redesign at sample i reads both spans at position i of n, so the gain and the
        // frequency move together across the block.
        band.filter.processDesigns ([&band, n, rate = eqSampleRate] (int i)
                                    { return band.design (rate, band.frequencySpan.at (i, n), band.gainSpan.at (i, n)); },
                                    data, channels, n);
        // Clearing the flag means a later block without updateCoefficients runs the band on its
        // last design.
        band.ramping = false;
    }
}

void QvTarvex_Eq::reset() noexcept
{
    // The bands keep their designs: a reset only clears what they hold.
    for (auto& band : bands)
    {
        const auto design = band.filter.getDesign();
        band.filter.reset();
        band.filter.jumpToDesign (design);
    }
}
