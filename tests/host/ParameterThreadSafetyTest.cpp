// Parameters set from two threads at once, as a plug-in validator and many hosts do: the message thread
// sets random parameters (the crossover solos and mutes among them) while the audio thread processes and
// automates others. Nothing may lock up, and the interlock must leave the bands consistent. And a host
// that restores states on its own thread between solo and mute changes, while the audio runs.
#include "support/SavedStates.h"

#include <thread>

using namespace qvtest;

namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 64;
constexpr int secondsToRun = 3;

// Ends the process when the threads stop making progress: a deadlocked test would otherwise sit until
// the test runner's timeout, and a report names the thread that stood still.
class Watchdog
{
public:
    Watchdog (std::atomic<juce::int64>& a, std::atomic<juce::int64>& b) : audioSteps (a), messageSteps (b)
    {
        thread = std::thread ([this] { run(); });
    }

    ~Watchdog()
    {
        finished = true;
        thread.join();
    }

private:
    void run()
    {
        auto lastAudio = audioSteps.load(), lastMessage = messageSteps.load();
        auto lastProgress = juce::Time::getMillisecondCounter();

        while (! finished)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            const auto a = audioSteps.load(), m = messageSteps.load();

            if (a != lastAudio && m != lastMessage)
            {
                lastAudio = a;
                lastMessage = m;
                lastProgress = juce::Time::getMillisecondCounter();
            }
            else if (juce::Time::getMillisecondCounter() - lastProgress > 20000)
            {
                std::fprintf (stderr, "deadlock: no progress for 20 s (audio thread %s, message thread %s)\n",
                              a == lastAudio ? "stuck" : "running", m == lastMessage ? "stuck" : "running");
                std::fflush (stderr);
                std::abort();
            }
        }
    }

    std::atomic<juce::int64>& audioSteps;
    std::atomic<juce::int64>& messageSteps;
    std::atomic<bool> finished { false };
    std::thread thread;
};

juce::String bandState (qvhost::HostedPlugin& p)
{
    juce::String s;

    for (auto* band : { "low", "mid", "high" })
        s << (p.getParameter (paramIndex (juce::String ("xover_") + band + "_solo")) > 0.5f ? "S" : "-")
          << (p.getParameter (paramIndex (juce::String ("xover_") + band + "_mute")) > 0.5f ? "M" : "-") << " ";

    return s.trim();
}

// The same switches as the plug-in itself holds them, from its saved state. The host's copy of a switch
// has three writers in the framework's hosting (the host's own sets, the plug-in's edits reported from
// the plug-in's thread, the values handed over with a block) and keeps whichever arrives last, which
// after two threads' storm of sets need not be the plug-in's value.
juce::String playedBandState (qvhost::HostedPlugin& p)
{
    const auto xml = stateElement (p.getState());

    if (xml == nullptr)
        return "no state";

    juce::String s;

    for (auto* band : { "low", "mid", "high" })
        s << (xml->getDoubleAttribute (juce::String ("xover_") + band + "_solo") > 0.5 ? "S" : "-")
          << (xml->getDoubleAttribute (juce::String ("xover_") + band + "_mute") > 0.5 ? "M" : "-") << " ";

    return s.trim();
}
} // namespace

class ParameterThreadSafety : public EachFormat {};

TEST_P (ParameterThreadSafety, TwoThreadsSettingParametersNeverLockUp)
{
    auto p = load (rate, blockSize);
    ASSERT_NE (p, nullptr);
    const auto& table = paramTable();

    std::vector<int> interlock;

    for (auto* band : { "low", "mid", "high" })
        for (auto* which : { "_solo", "_mute" })
            interlock.push_back (paramIndex (juce::String ("xover_") + band + which));

    std::atomic<juce::int64> audioSteps { 0 }, messageSteps { 0 };
    std::atomic<bool> stop { false };

    std::thread audio ([&]
    {
        juce::Random random (7);
        juce::AudioBuffer<float> in (2, blockSize), out (2, blockSize);

        while (! stop)
        {
            // Host automation of its own choice of parameters, delivered with the block.
            for (int k = 0; k < 2; ++k)
            {
                const auto index = random.nextInt (4) == 0 ? interlock[(size_t) random.nextInt (6)]
                                                           : random.nextInt (QvParamTable::numParams);
                p->setParameter (index, table.isStepped (index) ? (float) random.nextInt (2) : random.nextFloat());
            }

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    in.setSample (ch, i, random.nextFloat() - 0.5f);

            p->process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), blockSize, nullptr);
            ++audioSteps;
        }
    });

    {
        Watchdog watchdog (audioSteps, messageSteps);
        juce::Random random (11);
        const auto end = juce::Time::getMillisecondCounter() + secondsToRun * 1000;

        while (juce::Time::getMillisecondCounter() < end)
        {
            for (int k = 0; k < 8; ++k)
            {
                const auto index = random.nextBool() ? interlock[(size_t) random.nextInt (6)]
                                                     : random.nextInt (QvParamTable::numParams);
                p->setParameter (index, random.nextBool() ? 1.0f : 0.0f);
                ++messageSteps;
            }

            p->pumpMessages (1);
            ++messageSteps;
        }

        stop = true;
        audio.join();
    }

    EXPECT_GT (audioSteps.load(), 100);

    // Once both threads have stopped and the message thread has caught up, one solo at most is on and
    // it is the only band that plays. The plug-in's thread answers the storm's last sets at its next
    // poll, late on a busy machine.
    const auto atMostOneSolo = [&] { return playedBandState (*p).retainCharacters ("S").length() <= 1; };
    waitFor (*p, atMostOneSolo);
    const auto state = playedBandState (*p);
    const auto solos = state.retainCharacters ("S").length();
    EXPECT_LE (solos, 1) << state << " (the host shows " << bandState (*p) << ")";

    // The interlock still works once the storm is over. The framework's parameter state may have lost
    // one of two simultaneous changes of a switch (it compares and stores a parameter's value in two
    // steps), so each switch is first moved from one thread alone; what these moves leave is not
    // checked, since a lost change may make one of them no change at all. The moves below wait for
    // each answer.
    for (auto index : interlock)
    {
        p->setParameter (index, 1.0f);
        p->pumpMessages (5);
        p->setParameter (index, 0.0f);
        p->pumpMessages (5);
    }

    p->pumpMessages (50);

    // Then each move, answered before the next, leaves the bands as the interlock's rules say, in the
    // plug-in and in the host. (A row the plug-in's thread runs for a move of the storm may write its
    // result just after a host thread set the same switch again; moves made at this pace leave no row
    // behind them.)
    struct Move { const char* id; float value; const char* bands; };
    const Move moves[] = {
        { "xover_low_solo", 1.0f, "S- -M -M" },  { "xover_low_solo", 0.0f, "-- -- --" },
        { "xover_mid_mute", 1.0f, "-- -M --" },  { "xover_mid_solo", 1.0f, "-M S- -M" },
        { "xover_high_solo", 1.0f, "-M -M S-" }, { "xover_low_mute", 0.0f, "-- -M S-" },
        { "xover_high_solo", 0.0f, "-- -- --" }, { "xover_high_mute", 1.0f, "-- -- -M" },
        { "xover_high_mute", 0.0f, "-- -- --" }, { "xover_mid_solo", 1.0f, "-M S- -M" },
    };

    for (const auto& move : moves)
    {
        p->setParameter (paramIndex (move.id), move.value);

        // The interlock answers at the plug-in's next poll, late on a busy machine.
        waitFor (*p, [&] { return playedBandState (*p) == move.bands && bandState (*p) == move.bands; });

        EXPECT_EQ (playedBandState (*p), move.bands) << move.id << " " << move.value;
        EXPECT_EQ (bandState (*p), move.bands) << move.id << " " << move.value;
    }
}

TEST_P (ParameterThreadSafety, StateLoadsBetweenSoloChangesWhileAudioRuns)
{
    // The host's thread here is not the plug-in's message thread (the builds run one of their own), so
    // the interlock answers the solos on that thread while the host restores: the two must keep apart.
    auto p = load (rate, blockSize);
    ASSERT_NE (p, nullptr);
    juce::Random r (14);

    // The states keep every other parameter at its default: their loads leave the latency as it is,
    // so that what runs beside them is the interlock alone.
    const auto saved = defaultsWithSwitches ("high soloed, none muted", { 0, 0, 1, 0, 0, 0 });

    std::atomic<juce::int64> audioSteps { 0 }, messageSteps { 0 };
    std::atomic<bool> stop { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> in (2, blockSize), out (2, blockSize);
        in.clear();

        while (! stop)
        {
            p->process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), blockSize, nullptr);
            ++audioSteps;
        }
    });

    {
        Watchdog watchdog (audioSteps, messageSteps);

        for (int round = 0; round < 400; ++round)
        {
            p->setParameter (paramIndex ("xover_low_solo"), 1.0f);
            p->setParameter (paramIndex ("xover_mid_solo"), 1.0f);

            if (const auto pause = r.nextInt (15); pause > 0)
                p->pumpMessages (pause);

            p->setState (saved.chunk);
            ++messageSteps;
        }

        stop = true;
        audio.join();
    }

    // Once everything has settled: a load is exact, the interlock answers a click from there, and a
    // load that changes what the click set is exact again and stays so.
    p->pumpMessages (100);
    const auto open = defaultsWithSwitches ("all open", { 0, 0, 0, 0, 0, 0 });
    p->setState (open.chunk);
    p->pumpMessages (50);
    EXPECT_TRUE (valuesDifferingFrom (*p, open).isEmpty()) << valuesDifferingFrom (*p, open).joinIntoString (", ");

    p->setParameter (paramIndex ("xover_low_solo"), 1.0f);

    waitFor (*p, [&] { return bandState (*p) == "S- -M -M"; });

    EXPECT_EQ (bandState (*p), "S- -M -M");

    p->setState (saved.chunk);
    p->pumpMessages (100);
    EXPECT_TRUE (valuesDifferingFrom (*p, saved).isEmpty()) << valuesDifferingFrom (*p, saved).joinIntoString (", ");
}

INSTANTIATE_TEST_SUITE_P (Formats, ParameterThreadSafety, ::testing::Values (Format::vst3, Format::vst2), formatName);
