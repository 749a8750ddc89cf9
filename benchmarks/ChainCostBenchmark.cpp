// What the plug-in costs in the ways it is used, in nanoseconds per stereo frame at 44.1 kHz on noise:
//   chainBlocks       the default chain in blocks of 1 to 4096 after one prepare of 4096;
//   preparedSize      blocks of 1, 16 and 64 after a prepare of 4096 beside the same blocks after a
//                     prepare of their own size, through the engine and through the processor (ratios
//                     "big_over_own": what a big prepare costs);
//   chainMode         each filter mode in the chain (the dual mode with both units in series);
//   automation        the default chain while 50 parameters change every block, beside the same chain
//                     without changes, through the engine and through the processor's parameters (the
//                     path of a host's automation);
//   versusFramework   the state-variable mode and the whole default chain beside the bare framework
//                     pieces they are built from: the 2x oversampler up and down alone, and that
//                     oversampler around a plain stereo state-variable filter ("pair").
// The side-by-side figures are timed in alternating batches (PairedTiming.h) and printed as counters
// with their ratios, so that the distance to the framework's pieces is read off one run.
#include "PairedTiming.h"
#include "engine/QvTarvex_MainEngine.h"
#include "filters/QvTarvex_FilterModeEngine_SVF.h"
#include "processor/QvParamTable.h"
#include "processor/QvtarvexAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <thread>

namespace
{
constexpr double rate = 44100.0;

const QvParamTable& table()
{
    static const QvParamTable t;
    return t;
}

int indexOf (const char* id)
{
    return table().paramIds.indexOf (id);
}

void setEngineParameter (QvTarvex_MainEngine& engine, int index, float rawValue)
{
    engine.setParameter (index, rawValue);
}

using Settings = std::vector<std::pair<const char*, float>>;

std::unique_ptr<QvTarvex_MainEngine> makeEngine (int preparedSize, const Settings& settings = {})
{
    auto engine = std::make_unique<QvTarvex_MainEngine>();

    for (int i = 0; i < QvParamTable::numParams; ++i)
        setEngineParameter (*engine, i, table().getDefault (i));

    for (auto& [id, value] : settings)
        setEngineParameter (*engine, indexOf (id), value);

    engine->prepare ({ rate, (juce::uint32) preparedSize, 2 });
    return engine;
}

// Noise at -6 dBFS, long enough that no two blocks in a row are alike.
const juce::AudioBuffer<float>& noise()
{
    static const juce::AudioBuffer<float> source = []
    {
        juce::AudioBuffer<float> b (2, 16384);
        juce::Random random (7);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, random.nextFloat() - 0.5f);

        return b;
    }();

    return source;
}

// Hands out blocks of fresh noise; the copy (two floats per frame) is part of every figure.
class NoiseFeed
{
public:
    explicit NoiseFeed (int blockSize) : block (blockSize), audio (2, juce::jmax (1, blockSize)) {}

    juce::AudioBuffer<float>& next()
    {
        const auto& source = noise();

        if (position + block > source.getNumSamples())
            position = 0;

        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::copy (audio.getWritePointer (ch), source.getReadPointer (ch, position), block);

        position += block;
        return audio;
    }

    const int block;

private:
    juce::AudioBuffer<float> audio;
    int position = 0;
};

// One engine fed with noise in blocks of one size.
struct EngineRun
{
    EngineRun (int preparedSize, int blockSize, const Settings& settings = {})
        : engine (makeEngine (preparedSize, settings)), feed (blockSize), capture (4, preparedSize)
    {
    }

    void processBlock()
    {
        auto& audio = feed.next();
        juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) feed.block);
        engine->process (juce::dsp::ProcessContextReplacing<float> (block), capture);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    }

    std::unique_ptr<QvTarvex_MainEngine> engine;
    NoiseFeed feed;
    juce::AudioBuffer<float> capture;
};

// The processor as a host's wrapper drives it, fed with noise in blocks of one size.
struct ProcessorRun
{
    ProcessorRun (int preparedSize, int blockSize) : feed (blockSize)
    {
        processor.prepareToPlay (rate, preparedSize);
    }

    void processBlock()
    {
        auto& audio = feed.next();
        processor.processBlock (audio, midi);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    }

    QvtarvexAudioProcessor processor;
    NoiseFeed feed;
    juce::MidiBuffer midi;
};

void perStereoFrame (benchmark::State& state, int blockSize)
{
    state.counters["per_stereo_frame"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void chainBlocks (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    EngineRun run (4096, blockSize);
    const juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
        run.processBlock();

    perStereoFrame (state, blockSize);
}

void preparedSize (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    EngineRun big (4096, blockSize), own (blockSize, blockSize);
    ProcessorRun bigProcessor (4096, blockSize), ownProcessor (blockSize, blockSize);
    const juce::ScopedNoDenormals noDenormals;

    PairedTiming timing;
    timing.add ("after_4096", blockSize, [&] { big.processBlock(); });
    timing.add ("after_own", blockSize, [&] { own.processBlock(); });
    timing.add ("processor_after_4096", blockSize, [&] { bigProcessor.processBlock(); });
    timing.add ("processor_after_own", blockSize, [&] { ownProcessor.processBlock(); });
    timing.run (state, juce::jmax (1, 8192 / blockSize));
    timing.addRatio (state, "big_over_own", "after_4096", "after_own");
    timing.addRatio (state, "processor_big_over_own", "processor_after_4096", "processor_after_own");
}

const Settings& modeSettings (int mode)
{
    static const Settings settings[] = {
        { { "filt_mode", 0.0f } },
        { { "filt_mode", 1.0f } },
        { { "filt_mode", 2.0f } },
        { { "filt_mode", 3.0f }, { "dual_route", 0.0f }, { "dual_f2_onoff", 1.0f } },
        { { "filt_mode", 4.0f } },
    };

    return settings[juce::jlimit (0, 4, mode)];
}

void chainMode (benchmark::State& state)
{
    static const char* const names[] = { "SVF", "Reso", "Xover", "Dual serial F1+F2", "Vowel" };
    const auto mode = (int) state.range (0);
    const auto blockSize = (int) state.range (1);
    state.SetLabel (names[mode]);

    EngineRun run (blockSize, blockSize, modeSettings (mode));
    const juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
        run.processBlock();

    perStereoFrame (state, blockSize);
}

// Fifty continuous parameters spread over the whole table (every section), each moving between two
// values a little apart, so that every block changes all of them.
std::vector<int> automatedParameters()
{
    std::vector<int> rows;

    for (int i = 0; i < QvParamTable::numParams && rows.size() < 50; i += 5)
        if (! table().isStepped (i) && table().isAutomatable (i))
            rows.push_back (i);

    return rows;
}

float automatedValue (int row, int blockCount)
{
    const auto d = table().getDefault (row);
    return juce::jlimit (0.0f, 1.0f, d + ((blockCount & 1) != 0 ? 0.01f : -0.01f) + (d < 0.02f ? 0.02f : 0.0f));
}

void automation (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const auto rows = automatedParameters();
    const juce::ScopedNoDenormals noDenormals;

    EngineRun automated (blockSize, blockSize), still (blockSize, blockSize);
    int engineBlocks = 0, processorBlocks = 0;

    // The processor: a host's automation reaches it through the parameter objects, as the wrappers do.
    QvtarvexAudioProcessor processor, stillProcessor;
    processor.prepareToPlay (rate, blockSize);
    stillProcessor.prepareToPlay (rate, blockSize);
    NoiseFeed processorFeed (blockSize), stillFeed (blockSize);
    juce::MidiBuffer midi;
    auto& parameters = processor.getParameters();

    PairedTiming timing;
    timing.add ("engine_automated", blockSize, [&]
    {
        ++engineBlocks;

        for (auto row : rows)
            setEngineParameter (*automated.engine, row, automatedValue (row, engineBlocks));

        automated.processBlock();
    });
    timing.add ("engine_still", blockSize, [&] { still.processBlock(); });
    timing.add ("processor_automated", blockSize, [&]
    {
        ++processorBlocks;

        for (auto row : rows)
        {
            auto* p = parameters[row];
            const auto normalised = automatedValue (row, processorBlocks) / table().getRangeEnd (row);
            p->setValue (normalised);
            p->sendValueChangedMessageToListeners (normalised);
        }

        processor.processBlock (processorFeed.next(), midi);
    });
    timing.add ("processor_still", blockSize, [&] { stillProcessor.processBlock (stillFeed.next(), midi); });

    // Run off the message thread, as a host's audio thread would: the processor treats changes from
    // the message thread differently (it restarts its undo-grouping timers at once).
    std::thread audioThread ([&] { timing.run (state, juce::jmax (1, 8192 / blockSize)); });
    audioThread.join();
    timing.addRatio (state, "engine_ratio", "engine_automated", "engine_still");
    timing.addRatio (state, "processor_ratio", "processor_automated", "processor_still");
    state.SetLabel (std::to_string (rows.size()) + " parameters per block");
}

// The framework's 2x half-band polyphase IIR oversampler (the one the modes use), stereo.
std::unique_ptr<juce::dsp::Oversampling<float>> makeOversampler (int blockSize)
{
    auto o = std::make_unique<juce::dsp::Oversampling<float>> (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                                               false, false);
    o->initProcessing ((size_t) blockSize);
    return o;
}

void versusFramework (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const juce::ScopedNoDenormals noDenormals;

    auto oversamplerAlone = makeOversampler (blockSize);
    NoiseFeed oversamplerFeed (blockSize);

    auto pairOversampler = makeOversampler (blockSize);
    juce::dsp::StateVariableTPTFilter<float> filter;
    filter.prepare ({ 2.0 * rate, (juce::uint32) (2 * blockSize), 2 });
    filter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    filter.setCutoffFrequency (1000.0f);
    NoiseFeed pairFeed (blockSize);

    QvTarvex_FilterModeEngine_SVF svf;
    juce::AudioBuffer<float> targets (10, blockSize), modSource (2, blockSize);
    targets.clear();
    modSource.clear();

    for (int i = 0; i < QvParamTable::numParams; ++i)
        if (table().paramIds[i].startsWith ("svf_"))
            svf.parameterChanged (table().paramIds[i], table().getDefault (i));

    svf.setModulationBuffers (targets.getArrayOfWritePointers(), blockSize, 10);
    svf.prepare ({ rate, (juce::uint32) blockSize, 2 });
    NoiseFeed svfFeed (blockSize);

    EngineRun chain (blockSize, blockSize);

    const auto upAndDown = [] (juce::dsp::Oversampling<float>& o, juce::AudioBuffer<float>& audio, int n,
                               juce::dsp::StateVariableTPTFilter<float>* f)
    {
        juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) n);
        auto up = o.processSamplesUp (block);

        if (f != nullptr)
            f->process (juce::dsp::ProcessContextReplacing<float> (up));

        o.processSamplesDown (block);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    };

    PairedTiming timing;
    timing.add ("oversampler", blockSize, [&] { upAndDown (*oversamplerAlone, oversamplerFeed.next(), blockSize, nullptr); });
    timing.add ("pair", blockSize, [&] { upAndDown (*pairOversampler, pairFeed.next(), blockSize, &filter); });
    timing.add ("svf_mode", blockSize, [&]
    {
        auto& audio = svfFeed.next();
        juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) blockSize);
        svf.process (juce::dsp::ProcessContextReplacing<float> (block), modSource, 0.0f, false, blockSize);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    });
    timing.add ("chain", blockSize, [&] { chain.processBlock(); });

    timing.run (state, juce::jmax (1, 8192 / blockSize));
    timing.addRatio (state, "svf_mode_over_pair", "svf_mode", "pair");
    timing.addRatio (state, "chain_over_pair", "chain", "pair");
    timing.addRatio (state, "pair_over_oversampler", "pair", "oversampler");
}
} // namespace

BENCHMARK (chainBlocks)->ArgName ("block")->Arg (1)->Arg (16)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (preparedSize)->ArgName ("block")->Arg (1)->Arg (16)->Arg (64)->Iterations (60);
BENCHMARK (chainMode)->ArgNames ({ "mode", "block" })->ArgsProduct ({ { 0, 1, 2, 3, 4 }, { 64, 512 } });
BENCHMARK (automation)->ArgName ("block")->Arg (64)->Arg (512)->Iterations (40);
BENCHMARK (versusFramework)->ArgName ("block")->Arg (64)->Arg (512)->Iterations (60);
