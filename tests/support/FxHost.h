#pragma once

// The built plug-in set up to hear its effect slots alone: the filter mode mixed fully dry (the dry path
// is an exact delay), no equaliser, no limiter, amp/pan at its centre. Before the slots the chain is a
// plain gain, centreGain(); the slots' own sound is measured against it.
#include "ChainHelpers.h"
#include "shared_dsp/ValueCurves.h"

#include <complex>

namespace qvtest
{
class FxHost
{
public:
    explicit FxHost (double sampleRate = 44100.0, int maxBlock = 512)
        : rate (sampleRate), blockSize (maxBlock)
    {
        plugin = loadPlugin (Format::vst3, rate, blockSize);

        if (plugin == nullptr)
            return;

        for (const auto& [id, raw] : { std::pair<const char*, float> { "filt_mode", 2.0f }, { "filt_dw", 0.0f },
                                       { "out_lim", 0.0f }, { "eq_on", 0.0f }, { "fx2_on", 0.0f }, { "fx_rout", 0.0f } })
            set (id, raw);

        silence (1.5);
    }

    bool loaded() const { return plugin != nullptr; }
    qvhost::HostedPlugin& get() { return *plugin; }

    void set (const juce::String& id, float raw) { setRaw (*plugin, id, raw); }

    // Sets an effect slot's controls by suffix ("typ", "k1", ...).
    void setSlot (int slot, std::initializer_list<std::pair<const char*, float>> values)
    {
        for (const auto& [suffix, raw] : values)
            set ((slot == 0 ? "fx1_" : "fx2_") + juce::String (suffix), raw);
    }

    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int block = 0)
    {
        qvhost::RenderSettings settings;
        settings.blockSize = block > 0 ? block : blockSize;
        settings.withTransport = true;
        settings.transport.bpm = bpm;
        settings.transport.playing = false;
        return qvhost::render (*plugin, input, rate, settings);
    }

    juce::AudioBuffer<float> silence (double seconds, int block = 0)
    {
        juce::AudioBuffer<float> quiet (2, (int) (seconds * rate));
        quiet.clear();
        return render (quiet, block);
    }

    // An impulse of the given height on the chosen channels at a sample of an otherwise silent buffer.
    juce::AudioBuffer<float> impulse (double seconds, int at, float height = 0.5f, bool left = true, bool right = true) const
    {
        juce::AudioBuffer<float> b (2, (int) (seconds * rate));
        b.clear();

        if (left)
            b.setSample (0, at, height);

        if (right)
            b.setSample (1, at, height);

        return b;
    }

    // A sine of the given frequency and amplitude on both channels.
    juce::AudioBuffer<float> tone (double seconds, double hz, float amplitude) const
    {
        return sine (rate, hz, amplitude, (int) (seconds * rate));
    }

    const double rate;
    const int blockSize;
    double bpm = 120.0;
    std::unique_ptr<qvhost::HostedPlugin> plugin;
};

// The position of the largest magnitude of a channel in [from, to).
inline int peakPosition (const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    int best = from;
    to = juce::jmin (to, b.getNumSamples());

    for (int i = from; i < to; ++i)
        if (std::abs (b.getSample (channel, i)) > std::abs (b.getSample (channel, best)))
            best = i;

    return best;
}

// The root of the energy of a channel in the samples around a centre.
inline double energyAround (const juce::AudioBuffer<float>& b, int channel, int centre, int halfWidth = 6)
{
    double sum = 0.0;

    for (int i = juce::jmax (0, centre - halfWidth); i <= juce::jmin (b.getNumSamples() - 1, centre + halfWidth); ++i)
        sum += (double) b.getSample (channel, i) * b.getSample (channel, i);

    return std::sqrt (sum);
}

// Complex demodulation of a steady carrier of `period` samples: frame k is the carrier's complex
// amplitude over the period that ends at sample (k + 1) x period - 1, relative to a sine of phase 0 at
// sample 0. Its magnitude is the carrier's amplitude and its argument the carrier's phase shift.
inline std::vector<std::complex<double>> demodulate (const juce::AudioBuffer<float>& b, int channel, int period)
{
    std::vector<std::complex<double>> frames;

    for (int start = 0; start + period <= b.getNumSamples(); start += period)
    {
        std::complex<double> sum;

        for (int i = start; i < start + period; ++i)
            sum += (double) b.getSample (channel, i)
                   * std::polar (1.0, -juce::MathConstants<double>::twoPi * (i % period) / period + juce::MathConstants<double>::halfPi);

        frames.push_back (sum * (2.0 / period));
    }

    return frames;
}

// The unwrapped phase of a sequence of complex frames.
inline std::vector<double> unwrappedPhase (const std::vector<std::complex<double>>& frames)
{
    std::vector<double> phase;
    double previous = 0.0, offset = 0.0;

    for (size_t k = 0; k < frames.size(); ++k)
    {
        const auto p = std::arg (frames[k]);

        if (k > 0)
        {
            if (p - previous > juce::MathConstants<double>::pi)
                offset -= juce::MathConstants<double>::twoPi;
            else if (p - previous < -juce::MathConstants<double>::pi)
                offset += juce::MathConstants<double>::twoPi;
        }

        previous = p;
        phase.push_back (p + offset);
    }

    return phase;
}

// The frequency in [lo, hi] at which a sequence sampled at frameRate has its strongest component
// (mean removed, Hann window): a scan in steps of 1 % of lo, refined in steps of 0.05 %.
inline double strongestFrequency (const std::vector<double>& x, double frameRate, double lo, double hi)
{
    double mean = 0.0;

    for (auto v : x)
        mean += v;

    mean /= (double) x.size();

    const auto power = [&] (double f)
    {
        std::complex<double> sum;

        for (size_t k = 0; k < x.size(); ++k)
        {
            const auto window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * ((double) k + 0.5) / (double) x.size());
            sum += window * (x[k] - mean) * std::polar (1.0, -juce::MathConstants<double>::twoPi * f * (double) k / frameRate);
        }

        return std::norm (sum);
    };

    const auto scan = [&] (double from, double to, double step)
    {
        double best = from, bestPower = -1.0;

        for (double f = from; f <= to; f += step)
            if (const auto p = power (f); p > bestPower)
            {
                bestPower = p;
                best = f;
            }

        return best;
    };

    const auto coarse = scan (lo, hi, lo * 0.01);
    return scan (coarse - lo * 0.01, coarse + lo * 0.01, lo * 0.0005);
}
} // namespace qvtest
