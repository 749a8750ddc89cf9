// The editor's cost to open and to paint at 100 % and 200 %, measured in the process as a host's window
// paints it (paintEntireComponent into an image of the window's size; the copy to the screen is not in
// it). Opening: the editor built on a live processor and its first whole paint. Whole paint: every
// picture drawn again, each panel's cached image dropped first, as after a change of size or colour.
// Uncovered: the window painted again with its cached images kept, as when a window over it goes.
#include "editor/QvtarvexAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

namespace
{
// The window at `percent` of its base size with MOD1 on modulator page `page` (0 LFO, 1 step LFO,
// 2 step sequencer, 3 envelope follower, 4 multi-point envelope).
std::unique_ptr<QvtarvexAudioProcessor> makeProcessor (const benchmark::State& state)
{
    auto processor = std::make_unique<QvtarvexAudioProcessor>();
    processor->scaleFactor = (float) state.range (0) / 100.0f;
    processor->prepareToPlay (44100.0, 512);
    processor->getValueTreeState().getParameter ("m1_typ")->setValueNotifyingHost ((float) state.range (1) / 4.0f);
    return processor;
}

std::unique_ptr<juce::AudioProcessorEditor> openEditor (QvtarvexAudioProcessor& processor)
{
    return std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor());
}

void paintWindow (juce::Component& window, juce::Image& image)
{
    juce::Graphics g (image);
    window.paintEntireComponent (g, true);
}

void dropCachedImages (juce::Component& component)
{
    if (auto* cache = component.getCachedComponentImage())
        cache->invalidateAll();

    for (auto* child : component.getChildren())
        dropCachedImages (*child);
}

void BM_EditorOpen (benchmark::State& state)
{
    const auto processor = makeProcessor (state);

    for (auto _ : state)
    {
        const auto editor = openEditor (*processor);
        juce::Image image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), false);
        paintWindow (*editor, image);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
}

void BM_EditorWholePaint (benchmark::State& state)
{
    const auto processor = makeProcessor (state);
    const auto editor = openEditor (*processor);
    juce::Image image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), false);

    for (auto _ : state)
    {
        dropCachedImages (*editor);
        paintWindow (*editor, image);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }

    state.SetLabel (std::to_string (editor->getWidth()) + " x " + std::to_string (editor->getHeight()));
}

void BM_EditorUncoveredPaint (benchmark::State& state)
{
    const auto processor = makeProcessor (state);
    const auto editor = openEditor (*processor);
    juce::Image image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), false);
    paintWindow (*editor, image);

    for (auto _ : state)
    {
        paintWindow (*editor, image);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
}
} // namespace

// Arguments: the scale in percent, MOD1's page.
BENCHMARK (BM_EditorOpen)->ArgsProduct ({ { 100, 200 }, { 0, 2, 4 } })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorWholePaint)->ArgsProduct ({ { 100, 200 }, { 0 } })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorUncoveredPaint)->ArgsProduct ({ { 100, 200 }, { 0 } })->Unit (benchmark::kMillisecond);
