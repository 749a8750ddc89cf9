#pragma once

#include "QvTarvex_FilterMode_Base.h"
#include "UnitPanLevel.h"

// One band of the crossover mode (index 0 "low", 1 "mid", 2 "high"): in this order the band is driven
// (sine drive, 1 to 30), widened or narrowed by mid/side scaling, panned, blended with the band as the
// splitter delivered it (dry/wet mix), set to its level and raised by 1.3.
//
// Width w = 2 x "_width" scales the side signal: 0.5 (raw 0.25) keeps the image, 0 gives mono, the
// default 1 (raw 0.5) doubles the side; with a width depth set, the modulated width is held to 0..1.
// Drive, width, pan and mix take their modulation once per block (the mean of the block's first and last
// target values); the level follows it per sample. Drive, mix and level glide over floor (rate x 0.0004,
// 0.0005, 0.0006) blocks, width and the unmodulated pan over the level's; every ramp moves sample by
// sample within each block (BlockRamp.h). The band renders its
// five targets (drive, width, pan, level, mix) into its own buffer, always with linear depths.
//
// Parameters arrive on any thread and are stored; the audio thread takes them at block start.
class QvXover_BandProcess : public QvTarvex_FilterMode_Base
{
public:
    enum Target { driveTarget, widthTarget, panTarget, levelTarget, mixTarget, numTargets };

    explicit QvXover_BandProcess (int bandIndex);

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() noexcept override;
    void renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept override;

    // localIndex: the position of the ID in getParameterIds() ("xover_<band>" + "_drive", "_drive_mod1",
    // "_drive_mod2", "_mix", ..., "_level", ..., "_width", ..., "_pan", "_pan_mod1", "_pan_mod2").
    void setParameter (int localIndex, float value) noexcept override;

    // Processes the band's block in place; dryBlock is scratch for the band's unprocessed copy, with at
    // least the block's channels and samples.
    void processBand (const juce::dsp::AudioBlock<float>& band, const juce::AudioBuffer<float>& modSource,
                      const juce::dsp::AudioBlock<float>& dryBlock, int numSamples) noexcept;

private:
    void setRampLengths (int driveSteps, int mixSteps, int levelSteps) noexcept;

    std::array<ModTargetDepth, numTargets> depths;
    const int bandIndex;
    std::atomic<float> driveValue { 0.0f };
    juce::SmoothedValue<float> driveSmoother;
    std::atomic<float> mixValue { 1.0f };
    juce::SmoothedValue<float> mixSmoother;
    std::atomic<float> levelGain { 0.0f };
    juce::SmoothedValue<float> levelSmoother;
    std::atomic<float> widthValue { 1.0f };
    juce::SmoothedValue<float> widthSmoother { 1.0f };
    std::atomic<float> panValue { 0.5f };
    juce::SmoothedValue<float> panSmoother { 0.5f };
    juce::AudioBuffer<float> targetBuffer;
    UnitPanLevel panLevel;
};
