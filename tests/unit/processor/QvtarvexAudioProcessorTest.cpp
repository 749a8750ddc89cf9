#include "processor/QvtarvexAudioProcessor.h"

#include "support/MessagePump.h"
#include "support/ParameterRows.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
void pump (int ms)
{
    qvtest::pumpMessages (ms);
}

// A new instance clears its history 100 ms after creation; the edits of a test come after that.
void waitForSettledHistory (QvtarvexAudioProcessor& p)
{
    ASSERT_TRUE (qvtest::waitUntil ([&] { return p.isUndoHistorySettled(); }, 10000));
}

juce::AudioBuffer<float> constantBlock (int channels, int samples, float value)
{
    juce::AudioBuffer<float> b (channels, samples);

    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, samples);

    return b;
}

// The gain of the default chain through the flat filter path (the crossover mode, which has no latency,
// at dry/wet 0): amp/pan centred, x 1.2.
const float chainGain = 1.2f * std::sqrt (0.5f);

// Selects the flat filter path without latency, switches the limiter off and runs blocks until the fades
// and gain ramps after prepare have finished.
void settle (QvtarvexAudioProcessor& p, int blockSize)
{
    auto& state = p.getValueTreeState();
    state.getParameter ("filt_mode")->setValueNotifyingHost (0.5f);
    state.getParameter ("filt_dw")->setValueNotifyingHost (0.0f);
    state.getParameter ("out_lim")->setValueNotifyingHost (0.0f);

    juce::MidiBuffer midi;

    for (int done = 0; done < 44100; done += blockSize)
    {
        auto block = constantBlock (2, blockSize, 0.0f);
        p.processBlock (block, midi);
    }
}
} // namespace

TEST (QvtarvexAudioProcessor, ClipsOutputAndSilencesNonFiniteSamples)
{
    QvtarvexAudioProcessor p;
    p.prepareToPlay (44100.0, 64);
    settle (p, 64);

    auto buffer = constantBlock (2, 8, 0.25f);
    buffer.setSample (0, 0, 30.0f);
    buffer.setSample (0, 1, -100.0f);
    buffer.setSample (0, 2, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 3, std::numeric_limits<float>::infinity());
    buffer.setSample (1, 4, -std::numeric_limits<float>::infinity());

    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getSample (0, 0), 24.0f);
    EXPECT_EQ (buffer.getSample (0, 1), -24.0f);
    EXPECT_EQ (buffer.getSample (0, 2), 0.0f);
    EXPECT_EQ (buffer.getSample (1, 3), 0.0f);
    EXPECT_EQ (buffer.getSample (1, 4), 0.0f);
    EXPECT_NEAR (buffer.getSample (1, 5), 0.25f * chainGain, 1.0e-4f);

    // A non-finite input leaves no trace in the following blocks.
    auto next = constantBlock (2, 8, 0.25f);
    p.processBlock (next, midi);
    EXPECT_NEAR (next.getSample (0, 7), 0.25f * chainGain, 1.0e-4f);
    EXPECT_NEAR (next.getSample (1, 7), 0.25f * chainGain, 1.0e-4f);
}

TEST (QvtarvexAudioProcessor, IgnoresInvalidPrepareAndEmptyBlocks)
{
    QvtarvexAudioProcessor p;
    p.prepareToPlay (0.0, 512);
    p.prepareToPlay (44100.0, 0);
    p.prepareToPlay (-48000.0, -1);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    p.processBlock (empty, midi);

    // Unprepared, a block passes unchanged apart from the clip.
    auto buffer = constantBlock (2, 16, 0.5f);
    p.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getSample (1, 15), 0.5f);
}

TEST (QvtarvexAudioProcessor, HandsTheEditorOneCapturedBlockPerRequest)
{
    QvtarvexAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    p.prepareToPlay (48000.0, 256);   // the capture buffers keep their larger size
    settle (p, 256);
    juce::MidiBuffer midi;

    p.requestCaptureBlock();
    auto first = constantBlock (2, 300, 0.5f);
    p.processBlock (first, midi);
    ASSERT_TRUE (p.isCaptureBlockReady());
    EXPECT_EQ (p.getCapturedSampleCount(), 256);   // the first piece of a block longer than announced
    EXPECT_EQ (p.getCaptureChannel (0)[0], 0.5f);  // the input after the input gain

    // Without a new request no further block is copied.
    auto second = constantBlock (2, 100, 0.125f);
    p.processBlock (second, midi);
    EXPECT_EQ (p.getCapturedSampleCount(), 256);
    EXPECT_NEAR (p.getCaptureChannel (2)[0], 0.5f * chainGain, 1.0e-4f);

    p.requestCaptureBlock();
    EXPECT_FALSE (p.isCaptureBlockReady());
    auto third = constantBlock (2, 100, 0.125f);
    p.processBlock (third, midi);
    EXPECT_TRUE (p.isCaptureBlockReady());
    EXPECT_EQ (p.getCapturedSampleCount(), 100);
    EXPECT_EQ (p.getCaptureChannel (1)[99], 0.125f);
    EXPECT_NEAR (p.getCaptureChannel (3)[99], 0.125f * chainGain, 1.0e-4f);
}

TEST (QvtarvexAudioProcessor, KeepsRandomizerSettingsAndLocksCurrent)
{
    QvtarvexAudioProcessor p;
    auto& state = p.getValueTreeState();

    state.getParameter ("rndrg_f")->setValueNotifyingHost (0.5f);
    state.getParameter ("rndrg_f2")->setValueNotifyingHost (0.2f);
    state.getParameter ("rndopt_m")->setValueNotifyingHost (1.0f);
    state.getParameter ("in_lock")->setValueNotifyingHost (1.0f);

    EXPECT_FLOAT_EQ (p.randomRange[0], 0.25f);
    EXPECT_FLOAT_EQ (p.randomRange[5], 0.04f);
    EXPECT_FLOAT_EQ (p.randomRange[1], 1.0f);
    EXPECT_TRUE (p.randomizeModDepths);
    EXPECT_FALSE (p.randomizeFxType);
    EXPECT_TRUE (p.inLock);
    EXPECT_FALSE (p.outLock);
}

TEST (QvtarvexAudioProcessor, MarksThePresetModifiedOnceAfterABurst)
{
    QvtarvexAudioProcessor p;
    waitForSettledHistory (p);
    auto* dryWet = p.getValueTreeState().getParameter ("filt_dw");

    // Each change restarts the 300 ms wait; a stall of the machine longer than that between two changes
    // would rightly let the mark land within the burst, so the gaps are measured.
    double longestGap = 0.0;
    auto last = juce::Time::getMillisecondCounterHiRes();

    for (int i = 0; i < 5; ++i)
    {
        dryWet->setValueNotifyingHost (0.1f * (float) i);
        const auto now = juce::Time::getMillisecondCounterHiRes();
        longestGap = juce::jmax (longestGap, now - last);
        last = now;
        pump (20);
    }

    const auto name = p.presetNameValue.toString();
    longestGap = juce::jmax (longestGap, juce::Time::getMillisecondCounterHiRes() - last);

    if (longestGap < 290.0)
    {
        EXPECT_EQ (name, "Preset");
        EXPECT_TRUE (p.isPresetMarkPending());
    }

    EXPECT_TRUE (qvtest::waitUntil ([&] { return p.presetNameValue.toString() == "Preset*"; }, 10000));

    dryWet->setValueNotifyingHost (0.9f);
    EXPECT_TRUE (p.isPresetMarkPending());
    ASSERT_TRUE (qvtest::waitUntil ([&] { return ! p.isPresetMarkPending(); }, 10000));
    EXPECT_EQ (p.presetNameValue.toString(), "Preset*");
}

TEST (QvtarvexAudioProcessor, AutomationFromAnotherThreadReachesTheTimersThroughTheMessageThread)
{
    QvtarvexAudioProcessor p;
    waitForSettledHistory (p);
    auto* dryWet = p.getValueTreeState().getParameter ("filt_dw");

    std::thread audio ([dryWet] { dryWet->setValueNotifyingHost (0.25f); });
    audio.join();

    EXPECT_TRUE (qvtest::waitUntil ([&] { return p.presetNameValue.toString() == "Preset*"; }, 10000));
}

// Automation that never pauses (a change every few milliseconds from the audio thread) still lets the
// preset be marked modified: a host's change starts the mark's timer but never starts it again.
TEST (QvtarvexAudioProcessor, AutomationThatNeverPausesStillMarksThePresetModified)
{
    QvtarvexAudioProcessor p;
    waitForSettledHistory (p);
    auto* amp = p.getValueTreeState().getParameter ("filt_amp");
    std::atomic<bool> stop { false };

    std::thread audio ([&]
    {
        for (int i = 0; ! stop; ++i)
        {
            amp->setValueNotifyingHost ((float) (i % 100) / 100.0f);
            std::this_thread::sleep_for (std::chrono::milliseconds (3));
        }
    });

    const auto marked = qvtest::waitUntil ([&] { return p.presetNameValue.toString() == "Preset*"; }, 10000);
    stop = true;
    audio.join();
    EXPECT_TRUE (marked);
}

// The VST3 wrapper on Linux builds the plug-in on a host thread while a message thread of its own runs,
// where the parameter state's timer reads the parameters' table: a construction on another thread adds
// the parameters while it holds the message thread, so it cannot end while that thread is busy.
TEST (QvtarvexAudioProcessor, AConstructionOnAHostThreadHoldsTheMessageThreadWhileItAddsTheParameters)
{
    juce::WaitableEvent messageThreadBusy, constructed;
    std::atomic<bool> constructedWhileBusy { false }, done { false };
    std::unique_ptr<QvtarvexAudioProcessor> made;

    juce::MessageManager::callAsync ([&]
    {
        messageThreadBusy.signal();

        // Far longer than a construction takes that does not wait, also under a sanitizer.
        constructedWhileBusy = constructed.wait (5000);
    });

    std::thread host ([&]
    {
        messageThreadBusy.wait (10000);
        made = std::make_unique<QvtarvexAudioProcessor>();
        constructed.signal();
        done = true;
    });

    while (! done)
        pump (5);

    host.join();
    ASSERT_NE (made, nullptr);
    EXPECT_FALSE (constructedWhileBusy.load()) << "the parameters were added while the message thread ran something else";
    EXPECT_EQ (made->getParameters().size(), 610);
}

TEST (QvtarvexAudioProcessor, ChangesDuringAStateLoadStartNoTimers)
{
    QvtarvexAudioProcessor p;
    waitForSettledHistory (p);
    p.loadingState = true;
    p.getValueTreeState().getParameter ("filt_dw")->setValueNotifyingHost (0.25f);
    p.loadingState = false;
    EXPECT_FALSE (p.isPresetMarkPending());
    pump (450);
    EXPECT_EQ (p.presetNameValue.toString(), "Preset");
}

TEST (QvtarvexAudioProcessor, CreatesEveryTableRowAsAParameterWithItsFlags)
{
    QvtarvexAudioProcessor p;
    const auto& params = p.getParameters();
    ASSERT_EQ (params.size(), 610);

    for (int i = 0; i < 610; ++i)
    {
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (param, nullptr);
        SCOPED_TRACE (param->getParameterID());
        EXPECT_EQ (param->getParameterID(), p.table->paramIds[i]);
        EXPECT_EQ (param->isMetaParameter(), p.table->isMeta (i));
        EXPECT_EQ (param->isAutomatable(), p.table->isAutomatable (i));
        EXPECT_EQ (param->getNormalisableRange().end, p.table->getRangeEnd (i));
        EXPECT_EQ (p.paramIdList[i], p.table->paramIds[i]);

        // What a host reads of it, against the independent list of the rows.
        const auto& row = qvtest::parameterRows()[(size_t) i];
        EXPECT_EQ (param->getParameterID(), row.id);
        EXPECT_EQ (param->getName (100), row.name);
        EXPECT_EQ (param->isMetaParameter(), row.meta);
        EXPECT_EQ (param->isAutomatable(), row.automatable);
        EXPECT_EQ (param->isDiscrete(), row.stepped());
        EXPECT_EQ (param->getNumSteps(), row.stepped() ? row.rangeEnd + 1 : juce::AudioProcessor::getDefaultNumParameterSteps());
        EXPECT_FLOAT_EQ (param->getDefaultValue(), row.normalisedDefault());
        EXPECT_FLOAT_EQ (param->getValue(), row.normalisedDefault());
    }

    EXPECT_EQ (p.getValueTreeState().state.getType().toString(), "QV-Tarvex");
    EXPECT_EQ (p.getBypassParameter(), p.getValueTreeState().getParameter ("out_byp"));

    // A stepped value snaps to its step; the listener hears the raw step.
    auto* mode = p.getValueTreeState().getParameter ("filt_mode");
    mode->setValueNotifyingHost (0.6f);
    EXPECT_FLOAT_EQ (mode->getValue(), 0.5f);
    EXPECT_FLOAT_EQ (p.getValueTreeState().getRawParameterValue ("filt_mode")->load(), 2.0f);
}
