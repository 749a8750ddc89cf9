#pragma once

#include "FxIirFilter.h"
#include "shared_dsp/BlockRamp.h"

// The high-pass and low-pass knobs of the saturation units, ramped once per block over
// floor (0.0004 fs) blocks, and the slot's tone pair they tune: first filter a first-order high-pass at
// 30..3000 Hz, second a first-order low-pass at 60..16000 Hz, both on a logarithmic scale.
//
// The tone pair belongs to the slot and other types retune it, so after prepare or reset (a switch to
// the unit's type) the next block sets both filters from the knobs whether or not a ramp runs; after
// that only a running ramp retunes its filter.
class FxToneControl
{
public:
    FxToneControl (float highPassStart, float lowPassStart);

    void prepare (double sampleRate) noexcept;
    void reset() noexcept { needsBothFilters = true; }

    void setHighPass (float knob) noexcept { highPass.setTargetValue (knob); }
    void setLowPass (float knob) noexcept { lowPass.setTargetValue (knob); }

    // Steps the running ramps by a block's steps (BlockRamp.h) and retunes the filters that need it;
    // once per block.
    void update (FxFilterPair& tone, int steps) noexcept;

    static float highPassHz (float knob) noexcept;
    static float lowPassHz (float knob) noexcept;

private:
    double rate = 44100.0;
    juce::SmoothedValue<float> lowPass, highPass;
    bool needsBothFilters = true;
};
