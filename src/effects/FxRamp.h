#pragma once

#include <juce_dsp/juce_dsp.h>

// The short per-sample ramps of an effect slot: its mix (floor (fs x 0.005) steps) and the two unit gains
// (10 ms). A ramp counts its steps as the framework's linear smoothed value does (a new target restarts
// it from where it stands, an unchanged one changes nothing, none at all jumps), but moves along an
// S-shaped course, start + (target - start) x s (k / steps) with s (t) = t^2 (3 - 2 t): the same length,
// start and end, without the corners a straight line has at both ends. Over 5 or 10 ms those corners
// were clicks wherever the wet and dry signals, or the old and new gains, lay far apart.
//
// Audio thread only (the slot hands its controls over at the start of a block); nothing allocates.
class FxShapedRamp
{
public:
    explicit FxShapedRamp (float initial = 0.0f) noexcept : current (initial), target (initial), start (initial) {}

    // The number of steps of later ramps; the value jumps to the target.
    void reset (int numSteps) noexcept
    {
        steps = juce::jmax (0, numSteps);
        setCurrentAndTargetValue (target);
    }

    void setCurrentAndTargetValue (float value) noexcept
    {
        current = target = start = value;
        done = steps;
    }

    void setTargetValue (float value) noexcept
    {
        if (value == target)
            return;

        if (steps <= 0)
        {
            setCurrentAndTargetValue (value);
            return;
        }

        start = current;
        target = value;
        done = 0;
    }

    forcedinline float getNextValue() noexcept
    {
        if (! isSmoothing())
            return target;

        ++done;

        if (done >= steps)
        {
            current = target;
            return current;
        }

        const auto t = (float) done / (float) steps;
        current = start + (target - start) * t * t * (3.0f - 2.0f * t);
        return current;
    }

    float getCurrentValue() const noexcept { return current; }
    float getTargetValue() const noexcept { return target; }
    bool isSmoothing() const noexcept { return done < steps; }

    // Takes the course of 1 - the other ramp, where it stands on it: a slot's dry mix after a unit that
    // moved only the wet one (the delays mix their dry signal at full level).
    void followComplementOf (const FxShapedRamp& other) noexcept
    {
        current = 1.0f - other.current;
        target = 1.0f - other.target;
        start = 1.0f - other.start;
        steps = other.steps;
        done = other.done;
    }

    // Multiplies the block by the ramp: per sample while it moves, the same value for every channel,
    // otherwise by its target.
    void applyTo (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        const auto n = block.getNumSamples();
        const auto channels = block.getNumChannels();

        if (! isSmoothing())
        {
            block.multiplyBy (target);
            return;
        }

        for (size_t i = 0; i < n; ++i)
        {
            const auto g = getNextValue();

            for (size_t ch = 0; ch < channels; ++ch)
                block.getChannelPointer (ch)[i] *= g;
        }
    }

private:
    float current, target, start;
    int steps = 0, done = 0;
};

// A gain with such a ramp, in the form of the framework's gain processor: a ramp time in seconds turned
// into floor (rate x seconds) steps at prepare.
class FxGain
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        sampleRate = spec.sampleRate;
        setRampDurationSeconds (rampSeconds);
    }

    void setRampDurationSeconds (double seconds) noexcept
    {
        rampSeconds = seconds;

        if (sampleRate > 0.0)
            ramp.reset ((int) std::floor (rampSeconds * sampleRate));
    }

    // Jumps to the target.
    void reset() noexcept { ramp.setCurrentAndTargetValue (ramp.getTargetValue()); }

    void setGainLinear (float gain) noexcept { ramp.setTargetValue (gain); }
    float getGainLinear() const noexcept { return ramp.getTargetValue(); }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept { ramp.applyTo (context.getOutputBlock()); }

private:
    FxShapedRamp ramp { 0.0f };
    double sampleRate = 0.0, rampSeconds = 0.0;
};
