/*
 * Runs the two dual-mode units either in series or in parallel on the host block and applies the
 * mode's gain staging around them. The parameter list is flat: three routing IDs, then for each
 * unit its on/off ID followed by the unit's own IDs, and setParameter decodes this layout back
 * into a unit and a local index. The setters store atomics; process reads the on switches and the
 * route at block start and resets the units after a routing change. The latency comes from the
 * route and the on switches, using unit 0's oversampler latency for both units.
 */
#include "QvTarvex_FilterModeEngine_Dual.h"

namespace
{
// The local order: the three routing IDs, then per unit "_onoff" followed by the unit's own IDs.
enum Parameter { routeParam, offsetRangeParam, mixBalanceParam, firstUnitParam };
} // namespace

QvTarvex_FilterModeEngine_Dual::QvTarvex_FilterModeEngine_Dual()
    : balanceTable ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128)
{
    initialise();
}

void QvTarvex_FilterModeEngine_Dual::initialise()
{
    // The list is cleared first, so calling initialise again rebuilds it instead of appending
    // duplicates.
    parameterIds.clearQuick();
    parameterIds.addArray ({ "dual_route", "dual_offset_range", "dual_route_mixbal" });

    for (int i = 0; i < 2; ++i)
    {
        // The units are recreated with the engine's current oversampling factor.
        units[i] = std::make_unique<QvDual_UnitProcess> (oversamplingFactorLog2, i);
        parameterIds.add ("dual_f" + juce::String (i + 1) + "_onoff");
        parameterIds.addArray (units[i]->getParameterIds());
    }

    // paramsPerUnit is 1 + 17 = 18. For example, index 21 gives unit (21 - 3) / 18 = 1 at index 0,
    // which is F2's on/off switch, and index 4 gives unit 0 at index 1, which is F1's slope.
    paramsPerUnit = 1 + units[0]->getParameterIds().size();
}

void QvTarvex_FilterModeEngine_Dual::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;

    for (auto& unit : units)
        unit->prepare (spec);

    // The buffers take the host channel count, but process runs only when there are at least two
    // channels.
    unit1Buffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    unit2Buffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    reset();
}

void QvTarvex_FilterModeEngine_Dual::reset() noexcept
{
    for (auto& unit : units)
        unit->reset();

    unit1Buffer.clear();
    unit2Buffer.clear();
}

void QvTarvex_FilterModeEngine_Dual::setParameter (int localIndex, float value) noexcept
{
    switch (localIndex)
    {
        case routeParam:
            // Process treats 0 as series and every other value as parallel.
            route.store ((int) value);
            // The audio thread consumes this flag and resets both units.
            routeChanged.store (true);
            break;

        case offsetRangeParam:
            for (auto& unit : units)
                unit->setOffsetRange (juce::jlimit (1.0f, 3.0f, value + 1.0f));
            break;

        case mixBalanceParam:
            mixBalance.store (value);
            break;

        default:
            if (localIndex >= firstUnitParam && localIndex < firstUnitParam + 2 * paramsPerUnit)
            {
                const auto unit = (localIndex - firstUnitParam) / paramsPerUnit;

                if (const auto index = (localIndex - firstUnitParam) % paramsPerUnit; index == 0)
                    unitOn[unit].store (value > 0.0f);
                else
                    units[unit]->setParameter (index - 1, value);
            }
            break;
    }
}

void QvTarvex_FilterModeEngine_Dual::setModulationBuffers (float* const* channels, int numSamples, int numChannels)
{
    modTargetBlock = juce::dsp::AudioBlock<float> (channels, (size_t) numChannels, (size_t) numSamples);
}

int QvTarvex_FilterModeEngine_Dual::getLatencySamples() noexcept
{
    // Both units share one oversampling factor, so unit 0's latency stands for each of them.
    const auto unitLatency = units[0]->getLatencySamples();
    const auto on1 = unitOn[0].load();
    const auto on2 = unitOn[1].load();

    // In series the units' latencies add up. For example, with both units on and unit latency L,
    // the mode has 2L.
    if (route.load() == 0)
        return unitLatency * ((on1 ? 1 : 0) + (on2 ? 1 : 0));

    return on1 || on2 ? unitLatency : 0;
}

QvTarvex_FilterModeEngine_Dual::WetPath QvTarvex_FilterModeEngine_Dual::getWetPath() noexcept
{
    // In series each unit that is on is one pass; in parallel the units' outputs share one.
    const auto unitLatency = units[0]->getLatencySamples();
    // The first value is the pass count 0, 1 or 2. It is the latency divided by one unit's
    // latency, with 0 when the unit has no latency.
    return { unitLatency > 0 ? getLatencySamples() / unitLatency : 0, unitLatency };
}

void QvTarvex_FilterModeEngine_Dual::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                              const juce::AudioBuffer<float>& modSource,
                                              float ppqPosition, bool isPlaying, int numSamples) noexcept
{
    const auto& hostBlock = context.getOutputBlock();
    numSamples = juce::jmin (numSamples, (int) hostBlock.getNumSamples(), unit1Buffer.getNumSamples());

    if (numSamples <= 0 || hostBlock.getNumChannels() < 2 || unit1Buffer.getNumChannels() < 2)
        return;

    auto block = hostBlock.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) numSamples);
    const juce::dsp::ProcessContextReplacing<float> blockContext (block);

    // exchange reads and clears the flag in one step, so each routing message causes exactly one
    // reset.
    if (routeChanged.exchange (false))
        for (auto& unit : units)
            unit->reset();

    const bool on[2] = { unitOn[0].load(), unitOn[1].load() };
    const auto runUnit = [&] (int i)
    {
        // A unit that is off is reset on every block, so it restarts from silence when it is
        // switched on again.
        if (on[i])
            units[i]->process (blockContext, modSource, ppqPosition, isPlaying, numSamples);
        else
            units[i]->reset();
    };

    block.multiplyBy (0.5f);

    if (route.load() == 0)
    {
        // In series the units see 0.5 x 0.25 = 0.125 of the input. After the x 4 and the final x
        // 2.3, the net gain around two unity-gain units is 1.15.
        block.multiplyBy (0.25f);
        runUnit (0);
        runUnit (1);
        block.multiplyBy (4.0f);
    }
    else
    {
        juce::dsp::AudioBlock<float> saved1 (unit1Buffer), saved2 (unit2Buffer);
        saved1 = saved1.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) numSamples);
        saved2 = saved2.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) numSamples);

        // unit2Buffer holds the input until F2 has run on it.
        saved2.copyFrom (block);
        // F1 filters the block in place.
        runUnit (0);

        // F1's result is kept in unit1Buffer so the block can be refilled with the input for F2.
        if (on[0])
            saved1.copyFrom (block);
        else
            saved1.clear();

        if (on[1])
        {
            // The input saved before F1 ran is restored, so that F2 filters the same signal as F1.
            block.copyFrom (saved2);
            runUnit (1);
            saved2.copyFrom (block);
        }
        else
        {
            // Here the unit is off, so this only resets it.
            runUnit (1);
            saved2.clear();
        }

        const auto m = mixBalance.load();
        block.clear();

        // With m = 0.5 each unit gets sqrt (0.5), about 0.707. With m = 0, F1 gets 1 and F2 gets
        // 0.
        if (on[0])
            block.addProductOf (saved1, balanceTable (1.0f - m));

        if (on[1])
            block.addProductOf (saved2, balanceTable (m));
    }

    // In parallel the net gain is 0.5 x 2.3 = 1.15 times the balance gains.
    block.multiplyBy (2.3f);
}
