#pragma once

#include "shared_dsp/ValueCurves.h"

// The free-running LFO phase of the chorus, flanger, comb and phaser: a rate control 0..1 mapped on a
// log curve between the owner's slowest and fastest rate. Never tempo-synced.
class qvFxLib_PhasorNoSync
{
public:
    virtual ~qvFxLib_PhasorNoSync() = default;

    // increment = rate in Hz / fs; a rate of 0 or less counts as 44.1 kHz.
    void updateIncrement (double sampleRate) noexcept
    {
        const auto fs = sampleRate > 0.0 ? (float) sampleRate : 44100.0f;
        increment = curveLogRange (rateValue, minimumRate, maximumRate) / fs;
    }

    float getRateHz() const noexcept { return curveLogRange (rateValue, minimumRate, maximumRate); }

    float rateValue = 0.5f;
    float minimumRate = 0.01f;
    float maximumRate = 20.0f;
    float phase = 0.0f;
    float increment = 0.0f;
};
