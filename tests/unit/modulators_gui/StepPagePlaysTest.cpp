// The step pages with the processor around them: a pattern painted on the page plays in a render and
// comes back from the saved state, and building the pages (or the editor) changes no parameter.
#include "StepRig.h"
#include "support/BackgroundAudio.h"
#include "unit/engine/ModBankDriver.h"

#include <cmath>

namespace
{
using namespace qvtest;

constexpr double rate = 44100.0;
constexpr int blockSize = 512;
constexpr double carrierHz = 1000.0;
constexpr float amplitude = 0.25f;

// Renders the processor with a play head running at 120 bpm from the bar line and returns the gain of
// the chain at every sample: the input is a quadrature pair (left sine, right cosine), so the output's
// magnitude is its gain at each sample.
std::vector<double> renderGains (QvtarvexAudioProcessor& p, FakePlayHead& head, double seconds, bool playing)
{
    std::vector<double> gains;
    juce::MidiBuffer midi;
    const auto total = (int) (seconds * rate);
    head.playing = playing;
    head.ppq = 0.0;

    for (int done = 0; done < total; done += blockSize)
    {
        const auto n = juce::jmin (blockSize, total - done);
        juce::AudioBuffer<float> buffer (2, n);

        for (int i = 0; i < n; ++i)
        {
            const auto w = juce::MathConstants<double>::twoPi * carrierHz * (done + i) / rate;
            buffer.setSample (0, i, amplitude * (float) std::sin (w));
            buffer.setSample (1, i, amplitude * (float) std::cos (w));
        }

        p.processBlock (buffer, midi);

        for (int i = 0; i < n; ++i)
            gains.push_back (std::hypot ((double) buffer.getSample (0, i), (double) buffer.getSample (1, i)) / amplitude);

        if (playing)
            head.ppq += n / rate * head.bpm / 60.0;
    }

    return gains;
}

// Stopped long enough for the fade after prepare or a state load, which counts blocks.
void settleAudio (QvtarvexAudioProcessor& p, FakePlayHead& head)
{
    renderGains (p, head, 3.0, false);
}

// A flat filter path whose amp level is MOD1 alone, MOD1 a step sequencer; settled.
void prepareToListen (QvtarvexAudioProcessor& p, FakePlayHead& head, StepRig& rig)
{
    p.setPlayHead (&head);
    p.prepareToPlay (rate, blockSize);

    for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>> {
             { "filt_mode", 2.0f }, { "filt_dw", 0.0f }, { "out_lim", 0.0f }, { "filt_amp", 0.0f }, { "filt_amp_m1", 1.0f },
             { "m1_typ", 2.0f } })
        rig.setRaw (id, value);

    settleAudio (p, head);
}

// The gain near the end of each sixteenth note (at 120 bpm), where the amp's smoothing has settled.
std::vector<double> stepGains (const std::vector<double>& gains, int count)
{
    const auto samplesPerStep = 0.125 * rate;
    std::vector<double> steps;

    for (int j = 1; j <= count; ++j)
        steps.push_back (gains[(size_t) (j * samplesPerStep) - 64]);

    return steps;
}

class StepPagePlays : public StepRig
{
};

class StepPointerPlays : public StepRig
{
};

TEST_F (StepPointerPlays, APatternPaintedOnThePagePlaysAndSurvivesSaveAndLoad)
{
    FakePlayHead head;
    prepareToListen (*processor, head, *this);
    auto& page = makeStepPage<QvStepSEQ_Main> (0);
    showOnScreen (page);
    auto& grid = page.stepPanel;

    // Everything through the page's controls: "Bias" selected, four steps painted at their heights,
    // the window set to them, step 3 switched off, a sixteenth note per step.
    page.waveSelectPanel.buttons[12]->triggerClick();
    deliverPendingMessages();
    page.controlPanel.sizeBox.setValue (3.0, juce::sendNotificationSync);
    page.controlPanel.speedMenu.setSelectedId (4, juce::sendNotificationSync);
    ASSERT_EQ (page.controlPanel.speedMenu.getText(), "1/16");

    const float heights[] = { 0.0f, 0.5f, 0.3f, 0.25f };
    std::vector<float> painted;

    for (int k = 0; k < 4; ++k)
    {
        const auto cell = grid.cellBounds[(size_t) k];
        const juce::Point<int> at (cell.getCentreX(), (int) (heights[k] * (float) cell.getHeight()));
        press (grid, at);
        release (grid, at);
        painted.push_back ((float) grid.valueSliders[k]->getValue());
    }

    click (page.onOffPanel, page.onOffPanel.stepButtons[2]->getBounds().getCentre());
    deliverPendingMessages();

    ASSERT_EQ (raw ("m1_sseq_w1"), 12.0f);
    ASSERT_EQ (raw ("m1_sseq_on3"), 0.0f);
    ASSERT_EQ (raw ("m1_sseq_size"), 3.0f);
    EXPECT_NEAR (painted[0], 1.0f, 1.0e-6f);
    EXPECT_NEAR (painted[1], 0.5f, 1.0e-6f);

    // Two bars: the four steps over and over, step 3 silent, each at the height it was painted.
    auto expectPattern = [&] (const std::vector<double>& steps)
    {
        for (size_t j = 0; j < steps.size(); ++j)
        {
            const auto k = j % 4;
            const auto expected = k == 2 ? 0.0 : steps[0] * painted[k] / painted[0];
            EXPECT_NEAR (steps[j], expected, 0.01 * steps[0]) << "step " << k + 1 << " at sixteenth " << j;
        }
    };

    const auto steps = stepGains (renderGains (*processor, head, 2.0, true), 16);
    EXPECT_GT (steps[0], 0.5);
    expectPattern (steps);

    // The host saves the project and loads it into a new instance, which opens its page again.
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    pages.clear();
    processor = std::make_unique<QvtarvexAudioProcessor>();
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    FakePlayHead head2;
    processor->setPlayHead (&head2);
    processor->prepareToPlay (rate, blockSize);
    settleAudio (*processor, head2);

    auto& reopened = makeStepPage<QvStepSEQ_Main> (0);

    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR (reopened.stepPanel.valueSliders[k]->getValue(), painted[(size_t) k], 1.0e-6f) << k;
        EXPECT_EQ (reopened.stepPanel.valueSliders[k]->getTextValueSuffix(), "12") << k;
    }

    EXPECT_FALSE (reopened.onOffPanel.stepButtons[2]->getToggleState());
    EXPECT_EQ (reopened.controlPanel.speedMenu.getText(), "1/16");
    EXPECT_EQ (reopened.waveSelectPanel.getCurrentIndex(), 12);

    const auto again = stepGains (renderGains (*processor, head2, 2.0, true), 16);

    for (size_t j = 0; j < again.size(); ++j)
        EXPECT_NEAR (again[j], steps[j], 0.01 * steps[0]) << j;
}

TEST_F (StepPagePlays, BuildingAndClosingThePagesChangesNoParameter)
{
    // Every parameter away from its default, as a project may hold it.
    juce::Random random (3);

    for (auto* p : processor->getParameters())
        p->setValueNotifyingHost (random.nextFloat());

    deliverPendingMessages();
    const auto before = allParameters();
    ASSERT_EQ (before.size(), 610u);

    for (int slot : { 0, 1 })
    {
        makeStepPage<QvStepSEQ_Main> (slot);
        makeStepPage<QvStepLfo_Main> (slot);
    }

    pumpMessages (400);
    EXPECT_EQ (allParameters(), before);
    pages.clear();
    pumpMessages (50);
    EXPECT_EQ (allParameters(), before);

    // The same through the editor, which is what a host opens and closes.
    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
        pumpMessages (200);
        editor.reset();
        pumpMessages (50);
        EXPECT_EQ (allParameters(), before);
    }
}

TEST_F (StepPagePlays, PagesComeAndGoWhileAnotherThreadProcessesAudio)
{
    processor->prepareToPlay (48000.0, 128);
    setRaw ("m1_typ", 2.0f);   // MOD1 plays the step sequencer, MOD2 the step LFO
    setRaw ("m2_typ", 1.0f);

    BackgroundAudio audio (*processor, 9);
    juce::Random random (5);

    for (int cycle = 0; cycle < 50; ++cycle)
    {
        for (int slot = 0; slot < 2; ++slot)
        {
            auto& seq = makeStepPage<QvStepSEQ_Main> (slot, 692, 252);
            auto& lfo = makeStepPage<QvStepLfo_Main> (slot, 692, 252);

            // Edits through the pages while the units play them.
            seq.stepPanel.setStep (random.nextFloat(), random.nextInt (13), random.nextInt (16));
            lfo.controlPanel.startBox.setValue (random.nextInt (16), juce::sendNotificationSync);
            seq.buttonClicked (&seq.controlPanel.stepWavePair.buttons[0]);
            lfo.buttonClicked (&lfo.controlPanel.stepRatePair.buttons[0]);
            lfo.buttonClicked (cycle % 2 == 0 ? &lfo.controlPanel.shiftLeft : &lfo.controlPanel.shiftRight);

            for (auto* page : { (juce::Component*) &seq, (juce::Component*) &lfo })
                paintToImage (*page);

            pumpMessages (cycle % 10 == 0 ? 60 : 2);
        }

        pages.clear();
        pumpMessages (1);
    }

    EXPECT_TRUE (audio.waitForBlocks (1));
    audio.stop();
    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_EQ (audio.nonFinite.load(), 0);
}
} // namespace
