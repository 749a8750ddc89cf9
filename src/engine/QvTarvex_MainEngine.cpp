#include "QvTarvex_MainEngine.h"
#include "../processor/QvParamTable.h"
#include "../filters/QvTarvex_FilterModeEngine_Dual.h"
#include "../filters/QvTarvex_FilterModeEngine_Reso.h"
#include "../filters/QvTarvex_FilterModeEngine_SVF.h"
#include "../filters/QvTarvex_FilterModeEngine_Vowel.h"
#include "../filters/QvTarvex_FilterModeEngine_Xover.h"

namespace
{
// The dry path holds at most this many samples; a longer mode latency is delayed by this much.
constexpr int dryDelayCapacity = 1024;

// Switching the limiter on or off crosses its delayed output and the undelayed signal over this time.
constexpr double limiterCrossfadeSeconds = 0.005;

// A filter-mode change crosses from the old mode to the new one over this time. Two modes differ in
// phase and spectrum, not only in level, and the new one starts from rest: over 25 ms even an 80 Hz
// note changes over two periods rather than within one, while the change still follows the click at
// once (a switch lagging by much more is heard to lag).
constexpr double modeFadeSeconds = 0.025;

// The local order of the engine's own controls, mainIds.
enum MainParameter { filterModeParam, dryWetParam, eqOnParam, inputLevelParam, outputLevelParam, limiterParam,
                     bypassParam };

const juce::StringArray noIds;

int stepsFor (double sampleRate, double seconds)
{
    return (int) std::floor (sampleRate * seconds);
}

void copyBlock (juce::AudioBuffer<float>& dest, const juce::dsp::AudioBlock<float>& source, int numSamples) noexcept
{
    const auto channels = juce::jmin (dest.getNumChannels(), (int) source.getNumChannels());
    numSamples = juce::jmin (numSamples, dest.getNumSamples());

    for (int ch = 0; ch < channels; ++ch)
        dest.copyFrom (ch, 0, source.getChannelPointer ((size_t) ch), numSamples);
}

void capturePair (juce::AudioBuffer<float>& capture, int firstChannel,
                  const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    if (capture.getNumChannels() < firstChannel + 2)
        return;

    numSamples = juce::jmin (numSamples, capture.getNumSamples());
    const auto second = block.getNumChannels() == 2 ? 1 : 0;
    capture.copyFrom (firstChannel, 0, block.getChannelPointer (0), numSamples);
    capture.copyFrom (firstChannel + 1, 0, block.getChannelPointer ((size_t) second), numSamples);
}
} // namespace

QvTarvex_MainEngine::QvTarvex_MainEngine()
{
    initialise();
    buildParameterRoutes();
}

QvTarvex_MainEngine::~QvTarvex_MainEngine() = default;

void QvTarvex_MainEngine::initialise()
{
    processSpec = { 1000.0, 10, 2 };
    dryDelay.prepare (dryDelayCapacity, 2, 16);
    bypassDelay.prepare (dryDelayCapacity, 2, 0);

    for (auto* gain : { &inputGain, &outputGain })
    {
        gain->setRampDurationSeconds (0.1);
        gain->setGainLinear (0.0f);
    }

    for (int i = 0; i < 2; ++i)
        fxSlots[(size_t) i] = std::make_unique<QvFxLib_FxSlotUnit> (i);

    eq = std::make_unique<QvTarvex_Eq>();
    amp = std::make_unique<QvTarvex_Amp>();

    filterModes[0] = std::make_unique<QvTarvex_FilterModeEngine_SVF>();
    filterModes[1] = std::make_unique<QvTarvex_FilterModeEngine_Reso>();
    filterModes[2] = std::make_unique<QvTarvex_FilterModeEngine_Xover>();
    filterModes[3] = std::make_unique<QvTarvex_FilterModeEngine_Dual>();
    filterModes[4] = std::make_unique<QvTarvex_FilterModeEngine_Vowel>();

    modEngine = std::make_unique<QvModEngine>();

    bypassSmoother.reset (stepsFor (processSpec.sampleRate, 0.0004));
    stateLoadFade.reset (stepsFor (processSpec.sampleRate, 0.0015));

    bypassDryBuffer.setSize (2, 512);
    limiterInput.setSize (2, 512);
    dryBlock.setSize (2, 512);
    oldModeBlock.setSize (2, 512);
    latencyShiftBlock.setSize (2, 512);
    earlierDryBlock.setSize (2, 512);
    dryWetSmoother.reset (stepsFor (44100.0, 0.0005));

    modSourceBuffer.setSize (2, (int) processSpec.maximumBlockSize);
    modTargetBuffer.setSize (numModTargetChannels, (int) processSpec.maximumBlockSize);

    for (auto& mode : filterModes)
        mode->setModulationBuffers (modTargetBuffer.getArrayOfWritePointers(), modTargetBuffer.getNumSamples(),
                                    numModTargetChannels);

    limiter.setAttack (0.001f);
    limiter.setRelease (0.01f);
    limiter.setCeiling (-0.1f);

    reset();
}

void QvTarvex_MainEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto changed = ! prepared
                      || spec.sampleRate != processSpec.sampleRate
                      || spec.maximumBlockSize > processSpec.maximumBlockSize
                      || spec.numChannels != processSpec.numChannels;

    if (changed)
    {
        processSpec.numChannels = spec.numChannels;
        processSpec.sampleRate = spec.sampleRate;
        processSpec.maximumBlockSize = juce::jmax (processSpec.maximumBlockSize, spec.maximumBlockSize);

        const auto rate = processSpec.sampleRate;
        const auto channels = (int) processSpec.numChannels;
        const auto maxBlock = (int) processSpec.maximumBlockSize;

        limiter.prepare (processSpec);
        limiter.setAttack (0.003f);
        limiter.setRelease (0.05f);
        limiter.setCeiling (-0.3f);

        for (auto& mode : filterModes)
            mode->prepare (processSpec);

        for (auto& slot : fxSlots)
            slot->prepare (processSpec);

        dryDelay.prepare (dryDelayCapacity, channels, 16);

        // The bypass copy waits for the whole reported latency: the dry path's plus the look-ahead.
        bypassDelay.prepare (dryDelayCapacity + limiter.getLookahead(), channels, 0);

        modSourceBuffer.setSize (2, maxBlock + 1);

        bypassSmoother.setTargetValue (bypassTarget.load());
        bypassSmoother.reset (stepsFor (rate, 0.0004));

        bypassDryBuffer.setSize (channels, maxBlock);
        limiterInput.setSize (channels, maxBlock);
        limiterBlendStep = 1.0f / (float) juce::jmax (1, stepsFor (rate, limiterCrossfadeSeconds));

        for (auto* gain : { &inputGain, &outputGain })
            gain->prepare (processSpec);

        dryBlock.setSize (channels, maxBlock);
        oldModeBlock.setSize (2, maxBlock);
        latencyShiftBlock.setSize (2, maxBlock);
        earlierDryBlock.setSize (channels, maxBlock);
        modeFadeLength = juce::jmax (1, stepsFor (rate, modeFadeSeconds));

        dryWetSmoother.setTargetValue (dryWetTarget.load());
        dryWetSmoother.reset (stepsFor (rate, 0.0005));

        modTargetBuffer.setSize (numModTargetChannels, maxBlock);

        for (auto& mode : filterModes)
            mode->setModulationBuffers (modTargetBuffer.getArrayOfWritePointers(), maxBlock, numModTargetChannels);

        modEngine->prepare (processSpec);
        amp->prepare (processSpec);
        eq->prepare (rate);

        stateLoadFade.reset (stepsFor (rate, 0.0015));
        stateLoadFade.setCurrentAndTargetValue (0.0f);
        stateLoadFade.setTargetValue (1.0f);

        // The mode selected so far runs from the first block, without a crossfade from another.
        activeMode = selectedModeForBlock();
        reset();
        prepared = true;
    }

    // The host reads the latency right after prepare, before any block.
    const auto mode = selectedModeForBlock();
    updateLatency (filterModes[(size_t) mode]->getLatencySamples() + (limiterOn.load() ? limiter.getLookahead() : 0));
}

void QvTarvex_MainEngine::reset()
{
    for (auto& mode : filterModes)
        mode->reset();

    for (auto& slot : fxSlots)
        slot->reset();

    eq->reset();
    amp->reset();
    modEngine->reset();

    modTargetBuffer.clear();
    modSourceBuffer.clear();
    bypassDryBuffer.clear();
    dryBlock.clear();
    dryDelay.clear();
    dryAligner.reset();
    bypassDelay.clear();

    for (auto* gain : { &inputGain, &outputGain })
        gain->reset();

    limiter.reset();
    limiterBlend = limiterOn.load() ? 1.0f : 0.0f;

    // Every mode starts again from rest: a crossfade under way has nothing left to cross from.
    fadingMode = -1;
}

int QvTarvex_MainEngine::selectedModeForBlock() const noexcept
{
    return juce::jlimit (0, numFilterModes - 1, selectedMode.load());
}

void QvTarvex_MainEngine::takeSelectedMode() noexcept
{
    const auto selected = selectedModeForBlock();
    const auto sentAgain = modeChanged.exchange (false);

    if (fadingMode >= 0)
        return;

    if (selected == activeMode)
    {
        if (sentAgain)
            filterModes[(size_t) activeMode]->reset();

        return;
    }

    fadingMode = activeMode;
    activeMode = selected;
    filterModes[(size_t) activeMode]->reset();
    modeFadeDone = 0;

    const auto passesOf = [this] (int mode)
    {
        return juce::jlimit (0, DryPathAligner::maxPasses, filterModes[(size_t) mode]->getWetPath().oversamplerPasses);
    };

    const auto oldPasses = passesOf (fadingMode), newPasses = passesOf (activeMode);
    oldModeIsLater = oldPasses > newPasses;
    fadeLowPasses = juce::jmin (oldPasses, newPasses);
    fadeHighPasses = juce::jmax (oldPasses, newPasses);

    // The dry path runs the later mode's passes throughout; those it did not run so far start from rest,
    // as does the copy of the earlier mode's section that crossfadeModes lines up.
    if (! oldModeIsLater)
        dryAligner.resetPasses (fadeLowPasses, fadeHighPasses);

    shiftAligner.reset();
}

void QvTarvex_MainEngine::updateLatency (int total) noexcept
{
    // The engine is never hosted, so no listener hears this and nothing is locked.
    if (total != getLatencySamples())
        setLatencySamples (total);
}

TransportFollower::Block QvTarvex_MainEngine::handlePlayHead (int numSamples) noexcept
{
    auto* head = getPlayHead();

    // The slots follow the engine's play head, also when the host hands over a new one.
    if (! playHeadShared || head != sharedPlayHead)
    {
        playHeadShared = true;
        sharedPlayHead = head;

        for (auto& slot : fxSlots)
            slot->setPlayHead (head);
    }

    const auto position = head != nullptr ? head->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();

    if (position.hasValue())
    {
        if (const auto hostBpm = position->getBpm(); hostBpm.hasValue())
        {
            const auto tempo = (float) *hostBpm;

            if (tempo != bpm && tempo > 0.0f)
            {
                bpm = tempo;

                for (auto& mode : filterModes)
                    mode->setBpm (tempo);

                modEngine->setBpm (tempo);
            }
        }
    }

    const auto block = transport.update (position, numSamples, holdTransportStart);

    if (block.started)
    {
        modEngine->retrigger();

        for (auto& slot : fxSlots)
            slot->clearDelayBuffers();
    }

    return block;
}

void QvTarvex_MainEngine::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                   juce::AudioBuffer<float>& capture) noexcept
{
    if (! prepared)
        return;

    auto& hostBlock = context.getOutputBlock();
    const auto n = juce::jmin ((int) hostBlock.getNumSamples(), (int) processSpec.maximumBlockSize);

    if (n <= 0 || hostBlock.getNumChannels() < 2)
        return;

    // Every stage sees exactly the block's two channels and n samples.
    auto block = hostBlock.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);
    const juce::dsp::ProcessContextReplacing<float> chain (block);

    // A non-finite input sample would poison every recursive state downstream (filters, oversamplers,
    // the limiter's detector) until the next reset, silencing the plug-in for good: it enters as 0.
    for (size_t ch = 0; ch < 2; ++ch)
    {
        auto* x = block.getChannelPointer (ch);

        for (int i = 0; i < n; ++i)
            if (! std::isfinite (x[i]))
                x[i] = 0.0f;
    }

    // Everything the parameter thread may have changed is read once, here.
    takeSelectedMode();
    const auto mode = activeMode;
    const auto crossfading = fadingMode >= 0;
    const auto modeLatency = filterModes[(size_t) mode]->getLatencySamples();
    const auto wetPath = filterModes[(size_t) mode]->getWetPath();
    const auto alignedPasses = juce::jlimit (0, DryPathAligner::maxPasses, wetPath.oversamplerPasses);
    dryDelay.delaySamples = juce::jlimit (0, dryDelayCapacity - 1, modeLatency - alignedPasses * wetPath.latencyPerPass);
    const auto limiterOnNow = limiterOn.load();
    const auto eqOnNow = eqOn.load();
    const auto totalLatency = modeLatency + (limiterOnNow ? limiter.getLookahead() : 0);
    const auto stateLoadNow = stateLoadRequest.exchange (false);

    if (stateLoadNow)
    {
        stateLoadFade.setCurrentAndTargetValue (0.0f);
        stateLoadFade.setTargetValue (1.0f);
    }

    const auto host = handlePlayHead (n);
    const auto rampSteps = rampClock.stepsFor (n);
    const auto ppq = host.ppq;
    const auto isPlaying = host.isPlaying;

    // The raw input, before the input gain, delayed by the plug-in's latency so that the bypass
    // crossfade lines up with the processed signal. It runs in every block, so that a crossfade finds
    // the recent past in the delay line whenever it starts.
    bypassSmoother.setTargetValue (bypassTarget.load());
    const auto bypassAmount = nextBlockSpan (bypassSmoother, rampSteps);
    juce::dsp::AudioBlock<float> bypassBlock (bypassDryBuffer);
    bypassBlock = bypassBlock.getSubBlock (0, (size_t) n);
    copyBlock (bypassDryBuffer, block, n);
    // A latency that changes (the limiter switched, another mode) crosses from the old tap to the new one
    // over the block rather than jumping through time.
    const auto previousBypassDelay = bypassDelay.delaySamples;
    bypassDelay.delaySamples = juce::jmin (totalLatency, bypassDelay.getCapacity());
    bypassDelay.processChanging (juce::dsp::ProcessContextReplacing<float> (bypassBlock), n, previousBypassDelay, limiterInput);

    modEngine->process (modSourceBuffer, chain, ppq, isPlaying, n);

    inputGain.setGainDecibels (inputGainDb.load());
    inputGain.process (chain);

    capturePair (capture, 0, block, n);

    dryWetSmoother.setTargetValue (dryWetTarget.load());
    const auto wet = nextBlockSpan (dryWetSmoother, rampSteps);
    const auto mixesDry = wet.start != 1.0f || wet.end != 1.0f;
    juce::dsp::AudioBlock<float> dry (dryBlock);
    dry = dry.getSubBlock (0, (size_t) n);

    if (mixesDry)
    {
        copyBlock (dryBlock, block, n);
        wet.mapped ([] (float d) { return 1.0f - d; }).multiply (dry);

        if (crossfading)
        {
            // Lined up with the later of the two modes, and on the way with the earlier one.
            dryAligner.process (dry, 0, fadeLowPasses, n);
            copyBlock (earlierDryBlock, dry, n);
            dryAligner.process (dry, fadeLowPasses, fadeHighPasses, n);
        }
        else
        {
            dryAligner.process (dry, alignedPasses, n);
        }

        dryDelay.process (juce::dsp::ProcessContextReplacing<float> (dry), n);
    }

    updateLatency (totalLatency);

    if (crossfading)
    {
        copyBlock (oldModeBlock, block, n);
        auto oldBlock = juce::dsp::AudioBlock<float> (oldModeBlock).getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);
        filterModes[(size_t) fadingMode]->process (juce::dsp::ProcessContextReplacing<float> (oldBlock), modSourceBuffer, ppq, isPlaying, n);
    }

    filterModes[(size_t) mode]->process (chain, modSourceBuffer, ppq, isPlaying, n);

    if (crossfading)
    {
        crossfadeModes (block, dry, wet, mixesDry, n);
    }
    else if (mixesDry)
    {
        wet.multiply (block);
        block.getSubsetChannelBlock (0, juce::jmin (block.getNumChannels(), dry.getNumChannels())).add (dry);
    }

    if (eqOnNow)
    {
        eq->updateCoefficients (rampSteps);
        eq->process (chain);
    }
    else if (eqResetRequest.exchange (false))
    {
        eq->reset();
    }

    amp->process (chain, modSourceBuffer, n);

    if (stateLoadNow)
    {
        for (auto& slot : fxSlots)
            slot->reset();

        limiter.reset();
    }

    if (fxRouting.load() == 0)
    {
        fxSlots[0]->process (chain);
        fxSlots[1]->process (chain);
    }
    else
    {
        fxSlots[1]->process (chain);
        fxSlots[0]->process (chain);
    }

    outputGain.setGainDecibels (outputGainDb.load());
    outputGain.process (chain);

    runLimiter (chain, limiterOnNow, n);

    if (bypassAmount.start > 0.0f || bypassAmount.end > 0.0f)
    {
        bypassAmount.mapped ([] (float e) { return 1.0f - e; }).multiply (block);

        for (size_t ch = 0; ch < juce::jmin (block.getNumChannels(), bypassBlock.getNumChannels()); ++ch)
            bypassAmount.addProduct (block.getChannelPointer (ch), bypassBlock.getChannelPointer (ch), n);
    }

    if (stateLoadFade.isSmoothing())
        nextBlockSpan (stateLoadFade, rampSteps).multiply (block);

    capturePair (capture, 2, block, n);
}

void QvTarvex_MainEngine::crossfadeModes (const juce::dsp::AudioBlock<float>& block, const juce::dsp::AudioBlock<float>& dry,
                                          const BlockRampSpan& wet, bool mixesDry, int n) noexcept
{
    // g is the new mode's share on an S-shaped course, W the dry/wet mix. Each mode's section is its wet
    // part times W plus the dry part (already times 1 - W) lined up with it: S_old and S_new, one at the
    // earlier latency, one at the later. E, the aligner passes between the two latencies, lines the
    // earlier section up with the later one. With the old mode the earlier one the output is
    //     (1 - g)^2 S_old + (1 - g) g E (S_old) + g S_new,
    // and with the new mode the earlier one
    //     (1 - g) S_old + g (1 - g) E (S_new) + g^2 S_new:
    // the two modes always meet lined up, since the section at the later latency weighs in only with
    // E's copy of the other, and the output moves from the old latency to the new one over the same
    // course. The dry part keeps its level ((1 - g)^2 + (1 - g) g + g = 1, (1 - g) + g (1 - g) + g^2 = 1).
    // E starts from rest and gives way to the dry path's own passes at each end, where its share is 0.
    auto later = juce::dsp::AudioBlock<float> (latencyShiftBlock).getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);
    const auto mixOf = [&] (int i) { return mixesDry ? wet.at (i, n) : 1.0f; };
    const auto dryAt = [&] (const juce::dsp::AudioBlock<float>& part, size_t ch, int i)
    {
        return mixesDry ? part.getSample ((int) juce::jmin (ch, part.getNumChannels() - 1), i) : 0.0f;
    };
    const auto earlierDry = juce::dsp::AudioBlock<float> (earlierDryBlock).getSubBlock (0, (size_t) n);

    // The earlier mode's section, then through E.
    for (size_t ch = 0; ch < 2; ++ch)
    {
        const auto* earlierWet = oldModeIsLater ? block.getChannelPointer (ch) : oldModeBlock.getReadPointer ((int) ch);
        auto* shifted = later.getChannelPointer (ch);

        for (int i = 0; i < n; ++i)
            shifted[i] = mixOf (i) * earlierWet[i] + dryAt (earlierDry, ch, i);
    }

    shiftAligner.process (later, fadeLowPasses, fadeHighPasses, n);

    for (int i = 0; i < n; ++i)
    {
        const auto p = (float) juce::jmin (modeFadeDone + i + 1, modeFadeLength) / (float) modeFadeLength;
        const auto g = p * p * (3.0f - 2.0f * p);
        const auto w = mixOf (i);

        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& y = block.getChannelPointer (ch)[i];
            const auto shifted = later.getSample ((int) ch, i);
            const auto earlier = dryAt (earlierDry, ch, i);
            const auto laterDry = dryAt (dry, ch, i);

            if (oldModeIsLater)
            {
                const auto oldSection = w * oldModeBlock.getSample ((int) ch, i) + laterDry;
                const auto newSection = w * y + earlier;
                y = (1.0f - g) * oldSection + g * (1.0f - g) * shifted + g * g * newSection;
            }
            else
            {
                const auto oldSection = w * oldModeBlock.getSample ((int) ch, i) + earlier;
                const auto newSection = w * y + laterDry;
                y = (1.0f - g) * (1.0f - g) * oldSection + (1.0f - g) * g * shifted + g * newSection;
            }
        }
    }

    modeFadeDone += n;

    if (modeFadeDone >= modeFadeLength)
        fadingMode = -1;
}

void QvTarvex_MainEngine::runLimiter (const juce::dsp::ProcessContextReplacing<float>& chain, bool on, int n) noexcept
{
    // A switch restarts the detector; the delay line has followed the input all along, so its delayed
    // output continues the signal.
    if (limiterResetRequest.exchange (false))
        limiter.restartDetector();

    const auto target = on ? 1.0f : 0.0f;
    auto& block = chain.getOutputBlock();

    if (limiterBlend == target)
    {
        if (on)
            limiter.process (chain, n);
        else
            limiter.track (block, n);

        return;
    }

    // Switched on or off: the delayed, limited path and the undelayed one cross over a few milliseconds
    // (a raised cosine, so the crossfade itself has no corner), while the host already hears the new
    // latency. The limiter runs throughout.
    const auto channels = juce::jmin ((int) block.getNumChannels(), limiterInput.getNumChannels());

    for (int ch = 0; ch < channels; ++ch)
        limiterInput.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), n);

    limiter.process (chain, n);

    for (int i = 0; i < n; ++i)
    {
        limiterBlend = on ? juce::jmin (1.0f, limiterBlend + limiterBlendStep) : juce::jmax (0.0f, limiterBlend - limiterBlendStep);
        const auto limited = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * limiterBlend);

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* y = block.getChannelPointer ((size_t) ch);
            y[i] = limited * y[i] + (1.0f - limited) * limiterInput.getSample (ch, i);
        }
    }
}

void QvTarvex_MainEngine::buildParameterRoutes()
{
    const QvParamTable table;
    routes.assign ((size_t) QvParamTable::numParams, Route {});
    std::vector<bool> claimed ((size_t) QvParamTable::numParams, false);
    indexById.clear();

    for (int i = 0; i < QvParamTable::numParams; ++i)
        indexById[table.paramIds[i]] = i;

    const auto claim = [&] (Receiver receiver, const juce::StringArray& ids)
    {
        for (int local = 0; local < ids.size(); ++local)
        {
            const auto found = indexById.find (ids[local]);

            if (found != indexById.end() && ! claimed[(size_t) found->second])
            {
                claimed[(size_t) found->second] = true;
                routes[(size_t) found->second] = { receiver, local };
            }
        }
    };

    for (auto receiver : { Receiver::svf, Receiver::reso, Receiver::xover, Receiver::dual, Receiver::vowel,
                           Receiver::eq, Receiver::amp, Receiver::main })
        claim (receiver, getParameterIds (receiver));

    claim (Receiver::fxRouting, juce::StringArray ("fx_rout"));
    claim (Receiver::fx1, fxSlots[0]->getParameterIds());
    claim (Receiver::fx2, fxSlots[1]->getParameterIds());

    // The bank takes the rest; an ID it does not hold keeps the local index -1 and changes nothing.
    for (int i = 0; i < QvParamTable::numParams; ++i)
        if (! claimed[(size_t) i])
            routes[(size_t) i] = { Receiver::modulators, modEngine->getParameterIds().indexOf (table.paramIds[i]) };
}

const juce::StringArray& QvTarvex_MainEngine::getParameterIds (Receiver receiver) const noexcept
{
    switch (receiver)
    {
        case Receiver::svf:
        case Receiver::reso:
        case Receiver::xover:
        case Receiver::dual:
        case Receiver::vowel:      return filterModes[(size_t) receiver]->getParameterIds();
        case Receiver::eq:         return eq->getParameterIds();
        case Receiver::amp:        return amp->getParameterIds();
        case Receiver::main:       return mainIds;
        case Receiver::fx1:        return fxSlots[0]->getParameterIds();
        case Receiver::fx2:        return fxSlots[1]->getParameterIds();
        case Receiver::fxRouting:
        case Receiver::modulators: break;
    }

    return noIds;
}

int QvTarvex_MainEngine::findParameterIndex (const juce::String& id) const
{
    const auto found = indexById.find (id);
    return found != indexById.end() ? found->second : -1;
}

QvTarvex_MainEngine::Receiver QvTarvex_MainEngine::findReceiver (const juce::String& id) const
{
    const auto index = findParameterIndex (id);
    return index >= 0 ? routes[(size_t) index].receiver : Receiver::modulators;
}

void QvTarvex_MainEngine::setParameter (int paramIndex, float value) noexcept
{
    if (paramIndex < 0 || paramIndex >= (int) routes.size())
        return;

    const auto [receiver, local] = routes[(size_t) paramIndex];

    switch (receiver)
    {
        case Receiver::svf:
        case Receiver::reso:
        case Receiver::xover:
        case Receiver::dual:
        case Receiver::vowel:      filterModes[(size_t) receiver]->setParameter (local, value); break;
        case Receiver::eq:         eq->setParameter (local, value); break;
        case Receiver::amp:        amp->setParameter (local, value); break;
        case Receiver::main:       setMainParameter (local, value); break;
        case Receiver::fxRouting:  fxRouting.store (value > 0.0f ? 1 : 0); break;
        case Receiver::fx1:        fxSlots[0]->setParameter (local, value); break;
        case Receiver::fx2:        fxSlots[1]->setParameter (local, value); break;
        case Receiver::modulators: modEngine->setParameter (local, value); break;
    }
}

void QvTarvex_MainEngine::parameterChanged (const juce::String& id, float value)
{
    if (const auto index = findParameterIndex (id); index >= 0)
        setParameter (index, value);
}

void QvTarvex_MainEngine::setMainParameter (int localIndex, float value) noexcept
{
    switch (localIndex)
    {
        case filterModeParam:
            selectedMode.store ((int) value);
            modeChanged.store (true);
            break;

        case dryWetParam:
            dryWetTarget.store (value);
            break;

        case eqOnParam:
            eqOn.store (value > 0.0f);
            eqResetRequest.store (true);
            break;

        case inputLevelParam:  inputGainDb.store (value * 24.0f - 12.0f); break;
        case outputLevelParam: outputGainDb.store (value * 24.0f - 12.0f); break;

        case limiterParam:
            limiterOn.store (value > 0.0f);
            limiterResetRequest.store (true);
            break;

        case bypassParam:
            bypassTarget.store (value);
            break;

        default:
            break;
    }
}

void QvTarvex_MainEngine::setModDepExp (bool on)
{
    for (auto& mode : filterModes)
        mode->setModDepExp (on);

    amp->setModDepExp (on);
}

void QvTarvex_MainEngine::startStateLoadFade()
{
    // The audio thread restarts the fade and resets the effect slots and the limiter at its next block.
    stateLoadRequest.store (true);
}

void QvTarvex_MainEngine::setMpEnvTableString (int slot, const juce::String& text)
{
    if (modEngine != nullptr)
        modEngine->setMpEnvStateString (slot, text);
}

juce::String QvTarvex_MainEngine::getMpEnvTableString (int slot) const
{
    return modEngine != nullptr ? modEngine->getMpEnvStateString (slot) : juce::String();
}

QvFxLib_FxSlotUnit* QvTarvex_MainEngine::getFxSlot (int index) const noexcept
{
    return index == 0 || index == 1 ? fxSlots[(size_t) index].get() : nullptr;
}

QvMod_MPEnv* QvTarvex_MainEngine::getMpEnvUnit (int slot) const noexcept
{
    return modEngine != nullptr ? modEngine->getMpEnvUnit (slot) : nullptr;
}

juce::Value QvTarvex_MainEngine::getModSlotDisplayValue (int slot)
{
    return modEngine != nullptr ? modEngine->getModSlotDisplayValue (slot) : juce::Value (fallbackValue);
}

juce::Value QvTarvex_MainEngine::getModUnitValue (int slot, int unit)
{
    return modEngine != nullptr ? modEngine->getModUnitValue (slot, unit) : juce::Value (fallbackValue);
}
