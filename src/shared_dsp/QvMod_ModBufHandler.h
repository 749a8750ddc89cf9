#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// The depths of one modulated target: how much MOD1 and MOD2 move it, each -1..1 (a depth parameter's
// raw 0..1 stored as 2v - 1, so 0.5 is no modulation). The parameter thread writes the depths while
// the audio thread mixes, so they are atomics; the audio thread takes one snapshot per block.
struct ModTargetDepth
{
    struct Snapshot
    {
        float depth1 = 0.0f;
        float depth2 = 0.0f;
        bool active = false;
    };

    // slot 0 is MOD1, slot 1 MOD2; value is the depth parameter's raw value 0..1.
    void setFromParameter (int slot, float value) noexcept
    {
        (slot == 0 ? depth1 : depth2).store (2.0f * value - 1.0f, std::memory_order_relaxed);
    }

    Snapshot load() const noexcept
    {
        Snapshot s { depth1.load (std::memory_order_relaxed), depth2.load (std::memory_order_relaxed), false };
        s.active = s.depth1 != 0.0f || s.depth2 != 0.0f;
        return s;
    }

    bool isActive() const noexcept { return load().active; }

    std::atomic<float> depth1 { 0.0f };
    std::atomic<float> depth2 { 0.0f };
};

// Base of every class that turns the two modulation sources into per-target modulation signals: the
// filter-mode engines, the units inside the dual, vowel and crossover modes, and the amp/pan stage.
// A target's signal is clip (MOD1 x depth1 + MOD2 x depth2, -1, 1); with the exponential option each
// depth first passes through the shared curve |d|^2.1 (sign kept), which gives finer control of small
// depths. The curve table is shared by all handlers and lives while at least one handler exists.
class QvMod_ModBufHandler
{
public:
    QvMod_ModBufHandler();
    virtual ~QvMod_ModBufHandler();

    // Message thread; takes effect at the next mix.
    virtual void setModDepExp (bool on) { expDepth.store (on, std::memory_order_relaxed); }
    bool getModDepExp() const noexcept { return expDepth.load (std::memory_order_relaxed); }

    // dest[i] = clip (mod1[i] x depth1 + mod2[i] x depth2, -1, 1) for numSamples samples.
    void mixModulation (const float* mod1, const float* mod2, float* dest,
                        float depth1, float depth2, int numSamples) const noexcept;

    // Maps a depth through the curve when the exponential option is on.
    float shapeDepth (float depth) const noexcept;

protected:
    // Every destructor of the family runs it, so the shared table goes with its last user.
    void releaseDepthCurve();

private:
    std::atomic<bool> expDepth { false };
    const juce::dsp::LookupTableTransform<float>* modDepthCurve = nullptr;

    JUCE_DECLARE_NON_COPYABLE (QvMod_ModBufHandler)
};
