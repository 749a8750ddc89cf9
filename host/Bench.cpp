// Side-by-side cost of plug-ins as a host sees them: all loaded in this process, fed the same noise in
// blocks of one size, timed in alternating repeats so that whatever the machine does meanwhile (clock
// changes, other load) reaches each alike. Prints nanoseconds per stereo frame and each one's ratio to
// the first. Usually two (PLUGIN --vs OTHER); more --vs add more, each with its own --set options.
#include "Bench.h"
#include "Render.h"
#include "processor/QvParamTable.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace qvhost
{
namespace
{
struct Contender
{
    juce::File file;
    juce::StringArray sets;   // "ID=VALUE": our parameter ID, a parameter name of the plug-in, or an index
    int preparedSize = 0;     // the block size announced at prepare; never below the block size
    std::unique_ptr<HostedPlugin> plugin;
    std::vector<double> nsPerFrame;
};

bool load (Contender& c, double rate, int block)
{
    juce::String error;
    c.plugin = loadPlugin (c.file, rate, block, error);

    if (c.plugin == nullptr)
    {
        std::cerr << "qvhost bench: " << c.file.getFullPathName() << ": " << error << "\n";
        return false;
    }

    c.plugin->prepare (rate, block);

    if (! applySettings (*c.plugin, c.sets, error))
    {
        std::cerr << "qvhost bench: " << error << "\n";
        return false;
    }

    return true;
}

class Runner
{
public:
    Runner (HostedPlugin& p, const juce::AudioBuffer<float>& source, int blockSize)
        : plugin (p), input (source), block (blockSize),
          ins (juce::jmax (1, p.getNumInputs()), blockSize), outs (juce::jmax (1, p.getNumOutputs()), blockSize)
    {
        ins.clear();
    }

    // Processes `frames` frames of the looping input; returns the seconds it took.
    double run (int frames)
    {
        double seconds = 0.0;

        for (int done = 0; done < frames; done += block)
        {
            // The input copy stays outside the timed call: only the plug-in's own work is counted.
            for (int ch = 0; ch < plugin.getNumInputs(); ++ch)
                ins.copyFrom (ch, 0, input, ch % input.getNumChannels(), position, block);

            position = (position + block) % (input.getNumSamples() - block + 1);

            const auto start = std::chrono::steady_clock::now();
            plugin.process (ins.getArrayOfReadPointers(), outs.getArrayOfWritePointers(), block, nullptr);
            seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        }

        return seconds;
    }

    bool outputIsFinite() const
    {
        for (int ch = 0; ch < outs.getNumChannels(); ++ch)
            for (int i = 0; i < block; ++i)
                if (! std::isfinite (outs.getSample (ch, i)))
                    return false;

        return true;
    }

private:
    HostedPlugin& plugin;
    const juce::AudioBuffer<float>& input;
    const int block;
    juce::AudioBuffer<float> ins, outs;
    int position = 0;
};

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

char letter (size_t k)
{
    return (char) ('A' + k);
}

juce::String describe (const Contender& c)
{
    return c.plugin->getName() + " (" + c.plugin->getFormatName() + ", " + c.file.getFileName() + ")";
}
} // namespace

int resolveParameter (HostedPlugin& p, const juce::String& key)
{
    if (key.isNotEmpty() && key.containsOnly ("0123456789"))
        return key.getIntValue() < p.getNumParameters() ? key.getIntValue() : -1;

    if (p.getNumParameters() == QvParamTable::numParams && p.getName() == "QV-Tarvex")
    {
        static const QvParamTable table;

        if (const auto index = table.paramIds.indexOf (key); index >= 0)
            return index;
    }

    for (int i = 0; i < p.getNumParameters(); ++i)
        if (p.getParameterInfo (i).name.equalsIgnoreCase (key))
            return i;

    return -1;
}

bool applySettings (HostedPlugin& p, const juce::StringArray& assignments, juce::String& error)
{
    for (auto& kv : assignments)
    {
        const auto key = kv.upToFirstOccurrenceOf ("=", false, false);
        const auto index = resolveParameter (p, key);

        if (index < 0)
        {
            error = p.getName() + " has no parameter " + key;
            return false;
        }

        p.setParameter (index, juce::jlimit (0.0f, 1.0f, kv.fromFirstOccurrenceOf ("=", false, false).getFloatValue()));
    }

    return true;
}

int runBench (const juce::File& file, const juce::StringArray& args, double rate, int block)
{
    std::vector<Contender> contenders (1);
    contenders[0].file = file;
    double seconds = 2.0;
    int repeats = 9;
    bool showAll = false;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        const auto hasNext = i + 1 < args.size();

        if (a == "--vs" && hasNext && contenders.size() < 26)
        {
            contenders.emplace_back();
            contenders.back().file = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        }
        else if (a == "--set" && hasNext)  contenders.back().sets.add (args[++i]);
        else if (a == "--seconds" && hasNext) seconds = juce::jmax (0.05, args[++i].getDoubleValue());
        else if (a == "--repeats" && hasNext) repeats = juce::jmax (1, args[++i].getIntValue());
        else if (a == "--prepare" && hasNext) contenders.back().preparedSize = args[++i].getIntValue();
        else if (a == "--show") showAll = true;
        else if ((a == "--rate" || a == "--block" || a == "--vst2-entry") && hasNext) ++i;
    }

    block = juce::jmax (1, block);

    for (auto& c : contenders)
    {
        c.preparedSize = juce::jmax (block, c.preparedSize);

        if (! load (c, rate, c.preparedSize))
            return 1;
    }

    // Noise at -6 dBFS peak, longer than a block so that no two blocks in a row are alike.
    const auto source = makeSignal ("noise", rate, juce::jmax (4 * block, (int) rate));
    std::vector<std::unique_ptr<Runner>> runners;

    for (auto& c : contenders)
        runners.push_back (std::make_unique<Runner> (*c.plugin, source, block));

    const auto frames = juce::jmax (block, (int) (seconds * rate));

    // Warm-up: caches, lazily built tables, fades after prepare.
    for (auto& r : runners)
        r->run (frames / 2);

    for (int repeat = 0; repeat < repeats; ++repeat)
        for (size_t k = 0; k < runners.size(); ++k)
            contenders[k].nsPerFrame.push_back (runners[k]->run (frames) * 1.0e9 / frames);

    std::cout << juce::String::formatted ("%.0f Hz, blocks of %d, %d repeats of %.2f s of noise each\n", rate, block, repeats, seconds);

    for (size_t k = 0; k < contenders.size(); ++k)
    {
        const auto& c = contenders[k];
        const auto& v = c.nsPerFrame;
        std::cout << letter (k) << ": " << describe (c)
                  << (c.preparedSize != block ? ", prepared for blocks of " + juce::String (c.preparedSize) : juce::String())
                  << "\n";

        // The settings as the plug-in shows them, so that a reader can see how alike the two were set.
        const auto show = [&c] (int index)
        {
            std::cout << "   " << c.plugin->getParameterInfo (index).name << " = " << c.plugin->getParameterText (index)
                      << juce::String::formatted ("  (%.4f)\n", c.plugin->getParameter (index));
        };

        if (showAll)
            for (int index = 0; index < c.plugin->getNumParameters(); ++index)
                show (index);
        else
            for (auto& kv : c.sets)
                show (resolveParameter (*c.plugin, kv.upToFirstOccurrenceOf ("=", false, false)));

        std::cout
                  << juce::String::formatted ("   %.2f ns per stereo frame (median; min %.2f, max %.2f)%s\n",
                                              median (v), *std::min_element (v.begin(), v.end()), *std::max_element (v.begin(), v.end()),
                                              runners[k]->outputIsFinite() ? "" : "  NON-FINITE OUTPUT");
    }

    for (size_t k = 1; k < contenders.size(); ++k)
    {
        const auto a = median (contenders[0].nsPerFrame), other = median (contenders[k].nsPerFrame);
        std::cout << juce::String::formatted ("ratio A/%c: %.3f\ndifference A-%c: %.2f ns per stereo frame\n",
                                              letter (k), a / other, letter (k), a - other);
    }

    for (auto& r : runners)
        if (! r->outputIsFinite())
            return 2;

    return 0;
}
} // namespace qvhost
