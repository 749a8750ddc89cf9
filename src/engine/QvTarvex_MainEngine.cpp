#include "QvTarvex_MainEngine.h"
#include "../filters/QvTarvex_FilterModeEngine_Dual.h"
#include "../filters/QvTarvex_FilterModeEngine_Reso.h"
#include "../filters/QvTarvex_FilterModeEngine_SVF.h"
#include "../filters/QvTarvex_FilterModeEngine_Vowel.h"
#include "../filters/QvTarvex_FilterModeEngine_Xover.h"

namespace
{
// The dry path holds at most this many samples; a longer mode latency is delayed by this much.
constexpr int dryDelayCapacity = 1024;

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
    buildParameterIdLists();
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
    dryBlock.setSize (2, 512);
    wetGain.setGainLinear (0.0f);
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

        wetGain.setRampDurationSeconds (0.0);

        for (auto* gain : { &wetGain, &inputGain, &outputGain })
            gain->prepare (processSpec);

        dryBlock.setSize (channels, maxBlock);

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

    for (auto* gain : { &wetGain, &inputGain, &outputGain })
        gain->reset();

    limiter.reset();
}

int QvTarvex_MainEngine::selectedModeForBlock() const noexcept
{
    return juce::jlimit (0, numFilterModes - 1, selectedMode.load());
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
    const auto mode = selectedModeForBlock();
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
    const auto bypassAmount = nextBlockValue (bypassSmoother, rampSteps);
    juce::dsp::AudioBlock<float> bypassBlock (bypassDryBuffer);
    bypassBlock = bypassBlock.getSubBlock (0, (size_t) n);
    copyBlock (bypassDryBuffer, block, n);
    bypassDelay.delaySamples = juce::jmin (totalLatency, bypassDelay.getCapacity());
    bypassDelay.process (juce::dsp::ProcessContextReplacing<float> (bypassBlock), n);

    modEngine->process (modSourceBuffer, chain, ppq, isPlaying, n);

    inputGain.setGainDecibels (inputGainDb.load());
    inputGain.process (chain);

    capturePair (capture, 0, block, n);

    dryWetSmoother.setTargetValue (dryWetTarget.load());
    const auto wet = nextBlockValue (dryWetSmoother, rampSteps);
    juce::dsp::AudioBlock<float> dry (dryBlock);
    dry = dry.getSubBlock (0, (size_t) n);

    if (wet != 1.0f)
    {
        copyBlock (dryBlock, block, n);
        dry.multiplyBy (1.0f - wet);
        dryAligner.process (dry, alignedPasses, n);
        dryDelay.process (juce::dsp::ProcessContextReplacing<float> (dry), n);
    }

    updateLatency (totalLatency);

    if (modeChanged.exchange (false) || mode != activeMode)
    {
        activeMode = mode;
        filterModes[(size_t) mode]->reset();
    }

    filterModes[(size_t) mode]->process (chain, modSourceBuffer, ppq, isPlaying, n);

    if (wet != 1.0f)
    {
        block.multiplyBy (wet);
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

    if (limiterResetRequest.exchange (false))
        limiter.reset();

    if (limiterOnNow)
        limiter.process (chain, n);

    if (bypassAmount > 0.0f)
    {
        wetGain.setGainLinear (1.0f - bypassAmount);
        wetGain.process (chain);

        for (size_t ch = 0; ch < juce::jmin (block.getNumChannels(), bypassBlock.getNumChannels()); ++ch)
            juce::FloatVectorOperations::addWithMultiply (block.getChannelPointer (ch), bypassBlock.getChannelPointer (ch),
                                                          bypassAmount, n);
    }

    if (stateLoadFade.isSmoothing())
        block.multiplyBy (nextBlockValue (stateLoadFade, rampSteps));

    capturePair (capture, 2, block, n);
}

void QvTarvex_MainEngine::buildParameterIdLists()
{
    for (auto* list : { &svfIds, &resoIds, &xoverIds, &dualIds, &vowelIds, &eqIds, &ampIds, &mainIds, &fx1Ids, &fx2Ids })
        list->clear();

    svfIds.addArray ({ "svf_mode", "svf_drive", "svf_cf", "svf_reso", "svf_offset", "svf_drive_prepost",
                       "svf_cf_smth", "svf_offset_range", "svf_ftype" });
    resoIds.addArray ({ "reso_mode", "reso_bp1", "reso_bp2", "reso_bp3", "reso_cfsmooth", "reso_reso", "reso_sprd",
                        "reso_lfo_dep", "reso_envf_dep", "reso_drive_onoff", "reso_drive_drive", "reso_lfo_wave",
                        "reso_lfo_rate", "reso_lfo_syncrate", "reso_lfo_sync", "reso_lfo_phase", "reso_envf_atk",
                        "reso_envf_rel", "reso_envf_gain" });

    for (auto* n : { "1", "2" })
    {
        for (auto* target : { "mode", "drive", "cf", "reso", "offset" })
            svfIds.add (juce::String ("svf_") + target + "_mod" + n);

        for (auto* target : { "reso", "sprd", "lfodep", "envfdep" })
            resoIds.add (juce::String ("reso_") + target + "_mod" + n);
    }

    xoverIds.addArray ({ "xover_xfreq_lowmid", "xover_xfreq_midhigh" });

    for (auto* band : { "low", "mid", "high" })
        for (auto* suffix : { "_drive", "_drive_mod1", "_drive_mod2", "_mix", "_mix_mod1", "_mix_mod2", "_level",
                              "_level_mod1", "_level_mod2", "_width", "_width_mod1", "_width_mod2", "_pan",
                              "_pan_mod1", "_pan_mod2", "_mute", "_byp" })
            xoverIds.add (juce::String ("xover_") + band + suffix);

    dualIds.addArray ({ "dual_route", "dual_offset_range", "dual_route_mixbal" });

    for (auto* n : { "1", "2" })
        for (auto* suffix : { "_onoff", "_slope", "_type", "_reso", "_drive", "_smth", "_cf", "_cf_mod1", "_cf_mod2",
                              "_offset", "_offset_mod1", "_offset_mod2", "_pan", "_pan_mod1", "_pan_mod2", "_level",
                              "_level_mod1", "_level_mod2" })
            dualIds.add (juce::String ("dual_f") + n + suffix);

    for (auto* v : { "1", "2", "3" })
        for (auto* suffix : { "_onoff", "_reso", "_char", "_smth", "_vowel", "_vowel_mod1", "_vowel_mod2", "_pan",
                              "_pan_mod1", "_pan_mod2", "_lev", "_lev_mod1", "_lev_mod2" })
            vowelIds.add (juce::String ("vowel_v") + v + suffix);

    eqIds.addArray ({ "eq_low_g", "eq_low_f", "eq_mid_g", "eq_mid_f", "eq_hi_g", "eq_hi_f" });
    ampIds.addArray ({ "filt_amp", "filt_pan", "filt_amp_m1", "filt_amp_m2", "filt_pan_m1", "filt_pan_m2" });
    mainIds.addArray ({ "filt_mode", "filt_dw", "eq_on", "in_lev", "out_lev", "out_lim", "out_byp" });
    fx1Ids = fxSlots[0]->getParameterIds();
    fx2Ids = fxSlots[1]->getParameterIds();
}

const juce::StringArray& QvTarvex_MainEngine::getParameterIds (Receiver receiver) const noexcept
{

    switch (receiver)
    {
        case Receiver::svf:        return svfIds;
        case Receiver::reso:       return resoIds;
        case Receiver::xover:      return xoverIds;
        case Receiver::dual:       return dualIds;
        case Receiver::vowel:      return vowelIds;
        case Receiver::eq:         return eqIds;
        case Receiver::amp:        return ampIds;
        case Receiver::main:       return mainIds;
        case Receiver::fx1:        return fx1Ids;
        case Receiver::fx2:        return fx2Ids;
        case Receiver::fxRouting:
        case Receiver::modulators: break;
    }

    return noIds;
}

QvTarvex_MainEngine::Receiver QvTarvex_MainEngine::findReceiver (const juce::String& id) const noexcept
{
    for (auto receiver : { Receiver::svf, Receiver::reso, Receiver::xover, Receiver::dual, Receiver::vowel,
                           Receiver::eq, Receiver::amp, Receiver::main })
        if (getParameterIds (receiver).contains (id))
            return receiver;

    if (id == "fx_rout")
        return Receiver::fxRouting;

    if (fx1Ids.contains (id))
        return Receiver::fx1;

    if (fx2Ids.contains (id))
        return Receiver::fx2;

    return Receiver::modulators;
}

void QvTarvex_MainEngine::parameterChanged (const juce::String& id, float value)
{
    switch (const auto receiver = findReceiver (id))
    {
        case Receiver::svf:
        case Receiver::reso:
        case Receiver::xover:
        case Receiver::dual:
        case Receiver::vowel:      filterModes[(size_t) receiver]->parameterChanged (id, value); break;
        case Receiver::eq:         eq->setParameter (id, value); break;
        case Receiver::amp:        amp->setParameter (id, value); break;
        case Receiver::main:       setMainParameter (id, value); break;
        case Receiver::fxRouting:  fxRouting.store (value > 0.0f ? 1 : 0); break;
        case Receiver::fx1:        fxSlots[0]->parameterChanged (id, value); break;
        case Receiver::fx2:        fxSlots[1]->parameterChanged (id, value); break;
        case Receiver::modulators: modEngine->setParameter (id, value); break;
    }
}

void QvTarvex_MainEngine::setMainParameter (const juce::String& id, float value)
{
    if (id == "filt_mode")
    {
        selectedMode.store ((int) value);
        modeChanged.store (true);
    }
    else if (id == "filt_dw")
    {
        dryWetTarget.store (value);
    }
    else if (id == "eq_on")
    {
        eqOn.store (value > 0.0f);
        eqResetRequest.store (true);
    }
    else if (id == "in_lev")
    {
        inputGainDb.store (value * 24.0f - 12.0f);
    }
    else if (id == "out_lev")
    {
        outputGainDb.store (value * 24.0f - 12.0f);
    }
    else if (id == "out_lim")
    {
        limiterOn.store (value > 0.0f);
        limiterResetRequest.store (true);
    }
    else if (id == "out_byp")
    {
        bypassTarget.store (value);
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
