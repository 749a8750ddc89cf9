#pragma once

// Measures a loaded plug-in's stereo response with stepped sines: one render holds a warm-up and then
// one segment per frequency; each segment settles and is then read with a Hann-windowed single-bin DFT
// of input and output. The gains are complex (the phase includes the delay).
#include "FilterLaws.h"
#include "ChainHelpers.h"
#include "MessagePump.h"
#include "PluginFixture.h"
#include "processor/QvParamTable.h"

#include <complex>
#include <vector>

namespace qvtest
{
using Complex = std::complex<double>;

struct StereoGain
{
    double hz = 0.0;
    Complex left, right;
};

inline double toDb (double gain) { return 20.0 * std::log10 (std::max (gain, 1.0e-12)); }
inline double toDb (Complex gain) { return toDb (std::abs (gain)); }

enum class Channel { left, right };

// One channel's magnitudes in dB.
inline std::vector<double> dbOf (const std::vector<StereoGain>& gains, Channel channel)
{
    std::vector<double> db;

    for (auto& g : gains)
        db.push_back (toDb (channel == Channel::left ? g.left : g.right));

    return db;
}

// The Hann-windowed DFT of x at one frequency.
inline Complex toneAt (const float* x, int numSamples, double hz, double rate)
{
    Complex sum;
    const auto w = juce::MathConstants<double>::twoPi * hz / rate;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * (i + 0.5) / numSamples);
        sum += window * (double) x[i] * std::polar (1.0, -w * i);
    }

    return sum;
}

// Frequencies from lo to hi, pointsPerOctave to the octave.
inline std::vector<double> logGrid (double lo, double hi, int pointsPerOctave)
{
    std::vector<double> hz;

    for (double f = lo; f <= hi * 1.0001; f *= std::pow (2.0, 1.0 / pointsPerOctave))
        hz.push_back (f);

    return hz;
}

// A loaded VST3 build at a rate with the limiter off, and parameters set by ID in their raw range.
class FilterHost
{
public:
    FilterHost (double sampleRate, int maxBlock = 512, Format format = Format::vst3)
        : rate (sampleRate), blockSize (maxBlock)
    {
        plugin = loadPlugin (format, rate, blockSize);

        if (plugin != nullptr)
            set ("out_lim", 0.0f);
    }

    bool loaded() const { return plugin != nullptr; }

    // The latency the host sees once the plug-in's change notice has come through the message loop.
    int latency()
    {
        deliverPendingMessages (*plugin);
        return plugin->getLatencySamples();
    }
    qvhost::HostedPlugin& get() { return *plugin; }

    int index (const juce::String& id) const
    {
        const auto i = table.paramIds.indexOf (id);
        EXPECT_GE (i, 0) << id;
        return i;
    }

    void set (const juce::String& id, float raw)
    {
        const auto i = index (id);
        plugin->setParameter (i, raw / table.getRangeEnd (i));
    }

    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int block = 0)
    {
        qvhost::RenderSettings settings;
        settings.blockSize = block > 0 ? block : renderBlockSize > 0 ? renderBlockSize : blockSize;
        return qvhost::render (*plugin, input, rate, settings);
    }

    // Lets ramps, glides and fades settle with a quiet sine (the fade-in after prepare alone takes
    // 66 blocks of 512 samples at 44.1 kHz).
    void settle (double seconds = 1.0)
    {
        render (sine (997.0, (int) (seconds * rate), 0.01f));
    }

    juce::AudioBuffer<float> sine (double hz, int numSamples, float amplitude) const
    {
        juce::AudioBuffer<float> b (2, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate);
            b.setSample (0, i, x);
            b.setSample (1, i, x);
        }

        return b;
    }

    // The response at each frequency, both channels fed the same sine.
    std::vector<StereoGain> measure (const std::vector<double>& frequencies, float amplitude = 0.05f)
    {
        const auto warmUp = (int) (0.3 * rate);
        const auto settleLength = (int) (0.06 * rate);
        const auto measureLength = (int) (0.1 * rate);
        const auto segment = settleLength + measureLength;
        const auto total = warmUp + segment * (int) frequencies.size();

        juce::AudioBuffer<float> input (2, total);
        double phase = 0.0;

        for (int i = 0; i < total; ++i)
        {
            const auto k = juce::jlimit (0, (int) frequencies.size() - 1, (i - warmUp) / segment);
            phase += juce::MathConstants<double>::twoPi * frequencies[(size_t) k] / rate;
            const auto x = amplitude * (float) std::sin (phase);
            input.setSample (0, i, x);
            input.setSample (1, i, x);
        }

        const auto output = render (input);
        std::vector<StereoGain> gains;

        for (size_t k = 0; k < frequencies.size(); ++k)
        {
            const auto start = warmUp + (int) k * segment + settleLength;
            const auto hz = frequencies[k];
            const auto in = toneAt (input.getReadPointer (0, start), measureLength, hz, rate);
            gains.push_back ({ hz, toneAt (output.getReadPointer (0, start), measureLength, hz, rate) / in,
                               toneAt (output.getReadPointer (1, start), measureLength, hz, rate) / in });
        }

        return gains;
    }

    const double rate;
    const int blockSize;
    int renderBlockSize = 0;   // the block size of renders, settling and measurements; 0: blockSize
    const QvParamTable table;

private:
    std::unique_ptr<qvhost::HostedPlugin> plugin;
};

// The amp/pan stage after every filter mode at its defaults: 0 dB, centre pan (256-point table), x1.2.
inline double ampStageGain() { return tabulatedSqrt (0.5, 256) * 1.2; }

// Where a measured magnitude curve (in dB, ascending frequencies) first crosses levelDb, interpolated
// on the log-frequency axis; 0 if it never does.
inline double crossingHz (const std::vector<double>& hz, const std::vector<double>& db, double levelDb)
{
    for (size_t k = 1; k < hz.size(); ++k)
        if ((db[k - 1] - levelDb) * (db[k] - levelDb) <= 0.0 && db[k] != db[k - 1])
        {
            const auto t = (levelDb - db[k - 1]) / (db[k] - db[k - 1]);
            return hz[k - 1] * std::pow (hz[k] / hz[k - 1], t);
        }

    return 0.0;
}
// The frequencies of hzList that lie below 0.4 x rate, where a measurement stays clear of Nyquist.
inline std::vector<double> gridBelowNyquist (std::initializer_list<double> hzList, double rate)
{
    std::vector<double> grid;

    for (auto hz : hzList)
        if (hz < 0.4 * rate)
            grid.push_back (hz);

    return grid;
}

// A host that went through random automation and was then set like a fresh one answers like it: the
// cutoff glides stop within a few float steps of their target, which moves a steep skirt by a few
// hundredths of a decibel, hence the tolerance.
inline void expectSameResponse (FilterHost& recovered, FilterHost& fresh, const std::vector<double>& grid)
{
    const auto after = recovered.measure (grid);
    const auto reference = fresh.measure (grid);

    for (size_t k = 0; k < grid.size(); ++k)
    {
        EXPECT_GT (std::abs (reference[k].left), 1.0e-3) << grid[k];
        EXPECT_NEAR (toDb (after[k].left), toDb (reference[k].left), 0.15) << grid[k] << " Hz";
        EXPECT_NEAR (toDb (after[k].right), toDb (reference[k].right), 0.15) << grid[k] << " Hz";
    }
}
} // namespace qvtest
