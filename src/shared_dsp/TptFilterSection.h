#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// A first- or second-order filter section of up to two channels on the trapezoidal state-variable
// structure (the topology-preserving transform of an analogue integrator pair), used by the equaliser
// and by the effect slots' tone and shelf filters.
//
// Its designs are the framework's IIR designs (bilinear first-order low-pass and high-pass, the audio EQ
// cookbook's peak and shelves) with exactly their responses: a design is a gain g = tan (pi f / rate)
// (scaled for the shelves as the cookbook's pole frequency moves with the gain), a damping k, and the
// weights of the input, band-pass and low-pass outputs that the section adds up. Unlike a direct form,
// whose states mean something else once its coefficients change, the integrator states keep their
// meaning when the design moves, so a knob may retune the section without a transient: a block
// processed after a new design glides from the design in use to the new one across its samples.
//
// Audio thread only; nothing allocates.
class TptFilterSection
{
public:
    static constexpr int maxChannels = 2;

    struct Design
    {
        float g = 0.0f;       // tan (pi f / rate), scaled by the shelves
        float k = 2.0f;       // damping 1 / Q (second order only)
        float input = 1.0f;   // weights of the input, band-pass and low-pass outputs
        float band = 0.0f;
        float low = 0.0f;
        bool firstOrder = true;

        bool operator== (const Design& other) const noexcept
        {
            return g == other.g && k == other.k && input == other.input && band == other.band && low == other.low
                && firstOrder == other.firstOrder;
        }

        bool operator!= (const Design& other) const noexcept { return ! (*this == other); }
    };

    // Corner frequencies are kept between 1 Hz and 0.45 of the rate, where the bilinear designs stay
    // well away from Nyquist (a 14 kHz corner at 22.05 kHz); the peak and shelves, as the framework's,
    // start at 2 Hz.
    static float clampCorner (double sampleRate, float hz) noexcept;

    static Design firstOrderLowPass (double sampleRate, float hz) noexcept;
    static Design firstOrderHighPass (double sampleRate, float hz) noexcept;
    static Design peak (double sampleRate, float hz, float q, float gainFactor) noexcept;
    static Design lowShelf (double sampleRate, float hz, float q, float gainFactor) noexcept;
    static Design highShelf (double sampleRate, float hz, float q, float gainFactor) noexcept;

    // The next block glides from the design in use to this one; a section that has not run since it was
    // built or reset takes it at once (it holds nothing to glide through).
    void setDesign (const Design& design) noexcept;

    // Takes the design at once, without a glide.
    void jumpToDesign (const Design& design) noexcept;

    const Design& getDesign() const noexcept { return target; }
    bool isFirstOrder() const noexcept { return target.firstOrder; }

    // One sample of one channel with the newest design (a pending glide is dropped: sample by sample the
    // section cannot know the block's length).
    forcedinline float processSample (float x, int channel) noexcept
    {
        takeNextAtOnce = false;

        if (gliding)
            finishGlide();

        return tick (coefficients, x, state[(size_t) channel]);
    }

    // numSamples samples of up to two channels in place, gliding if a new design waits. Channels run side
    // by side so that their recursions overlap.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    // numSamples samples of up to two channels whose design follows designAt (i), for an owner that ramps
    // the inputs of the design per sample: the design is made every 16 samples and at the last, and the
    // coefficients move linearly between them; the last design stays in use.
    template <typename DesignAt>
    void processDesigns (DesignAt&& designAt, float* const* channels, int numChannels, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;

        constexpr int piece = 16;
        takeNextAtOnce = false;
        auto from = coefficients;
        Design last = current;

        for (int start = 0; start < numSamples; start += piece)
        {
            const auto length = juce::jmin (piece, numSamples - start);
            last = designAt (start + length - 1);
            const auto to = coefficientsOf (last);
            Coefficients c = to;

            float* part[maxChannels] {};

            for (int ch = 0; ch < juce::jmin (numChannels, maxChannels); ++ch)
                part[ch] = channels[ch] + start;

            run ([&] (int i) -> const Coefficients& { c = towards (from, to, (float) (i + 1) / (float) length); return c; },
                 state, part, numChannels, length);
            from = to;
        }

        jumpToDesign (last);
        flushDenormals();
    }

    // Two sections one after the other over up to two channels, in one loop.
    static void processCascade (TptFilterSection& first, TptFilterSection& second, float* const* channels,
                                int numChannels, int numSamples) noexcept;

    // Clears the states; the next design is taken at once.
    void reset() noexcept;

    // States within 1e-8 of zero become exactly 0.
    void flushDenormals() noexcept;

private:
    // The per-sample coefficients of a design.
    struct Coefficients
    {
        float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;   // second order; a1 = G for the first order
        float input = 1.0f, band = 0.0f, low = 0.0f;
        bool firstOrder = true;
    };

    using State = std::array<float, 2>;

    static Coefficients coefficientsOf (const Design& d) noexcept;
    static Coefficients between (const Design& from, const Design& to, float t) noexcept;

    // Coefficients part of the way from one set to another.
    static Coefficients towards (const Coefficients& from, const Coefficients& to, float t) noexcept
    {
        const auto lerp = [t] (float a, float b) { return a + (b - a) * t; };
        Coefficients c;
        c.firstOrder = to.firstOrder;
        c.a1 = lerp (from.a1, to.a1);
        c.a2 = lerp (from.a2, to.a2);
        c.a3 = lerp (from.a3, to.a3);
        c.input = lerp (from.input, to.input);
        c.band = lerp (from.band, to.band);
        c.low = lerp (from.low, to.low);
        return c;
    }

    forcedinline static float tick (const Coefficients& c, float x, State& s) noexcept
    {
        if (c.firstOrder)
        {
            const auto v = (x - s[0]) * c.a1;
            const auto lp = v + s[0];
            s[0] = lp + v;
            return c.input * x + c.low * lp;
        }

        const auto v3 = x - s[1];
        const auto v1 = c.a1 * s[0] + c.a2 * v3;
        const auto v2 = s[1] + c.a2 * s[0] + c.a3 * v3;
        s[0] = 2.0f * v1 - s[0];
        s[1] = 2.0f * v2 - s[1];
        return c.input * x + c.band * v1 + c.low * v2;
    }

    // One section step of a known order on states held in locals (s1 unused for the first order); order 3
    // is a second-order section that adds only its band-pass output to the input (a peak).
    template <int Order>
    struct Step
    {
        float a1, a2, a3, input, band, low;

        explicit Step (const Coefficients& c) noexcept
            : a1 (c.a1), a2 (c.a2), a3 (c.a3), input (c.input), band (c.band), low (c.low) {}

        float operator() (float x, float& s0, float& s1) const noexcept
        {
            if constexpr (Order == 1)
            {
                const auto v = (x - s0) * a1;
                const auto lp = v + s0;
                s0 = lp + v;
                return input * x + low * lp;
            }
            else
            {
                const auto v3 = x - s1;
                const auto v1 = a1 * s0 + a2 * v3;
                const auto v2 = s1 + a2 * s0 + a3 * v3;
                s0 = 2.0f * v1 - s0;
                s1 = 2.0f * v2 - s1;

                if constexpr (Order == 3)
                    return x + band * v1;
                else
                    return input * x + band * v1 + low * v2;
            }
        }
    };

    // The sections at rest, channel by channel with their states in locals.
    template <int Order1, int Order2>
    static void runSteady (const Coefficients& first, std::array<State, maxChannels>& firstStates,
                           const Coefficients* second, std::array<State, maxChannels>* secondStates,
                           float* const* channels, int numChannels, int numSamples) noexcept
    {
        const Step<Order1> f (first);

        for (int ch = 0; ch < juce::jmin (numChannels, maxChannels); ++ch)
        {
            auto* x = channels[ch];
            auto s0 = firstStates[(size_t) ch][0], s1 = firstStates[(size_t) ch][1];

            if (second == nullptr)
            {
                for (int i = 0; i < numSamples; ++i)
                    x[i] = f (x[i], s0, s1);
            }
            else
            {
                const Step<Order2> g (*second);
                auto t0 = (*secondStates)[(size_t) ch][0], t1 = (*secondStates)[(size_t) ch][1];

                for (int i = 0; i < numSamples; ++i)
                    x[i] = g (f (x[i], s0, s1), t0, t1);

                (*secondStates)[(size_t) ch] = { t0, t1 };
            }

            firstStates[(size_t) ch] = { s0, s1 };
        }
    }

    void finishGlide() noexcept
    {
        current = target;
        coefficients = coefficientsOf (target);
        gliding = false;
    }

    // Runs the channels side by side, next (i) giving the coefficients of sample i.
    template <typename Next>
    static void run (Next&& next, std::array<State, maxChannels>& states, float* const* channels, int numChannels,
                     int numSamples) noexcept
    {
        numChannels = juce::jmin (numChannels, maxChannels);

        if (numChannels == 2)
        {
            auto* left = channels[0];
            auto* right = channels[1];

            for (int i = 0; i < numSamples; ++i)
            {
                const auto& c = next (i);
                left[i] = tick (c, left[i], states[0]);
                right[i] = tick (c, right[i], states[1]);
            }
        }
        else if (numChannels == 1)
        {
            auto* x = channels[0];

            for (int i = 0; i < numSamples; ++i)
                x[i] = tick (next (i), x[i], states[0]);
        }
    }

    Design current, target;
    Coefficients coefficients;
    bool gliding = false;
    bool takeNextAtOnce = true;
    std::array<State, maxChannels> state {};
};
