// The plug-in's state as hosts keep it: saved, restored and swapped between the builds.
#include "support/SavedStates.h"
#include "processor/QvParamTable.h"

using namespace qvtest;

namespace
{
// Values a host could set: every row, stepped rows on their steps.
std::vector<float> randomValues (juce::Random& r)
{
    const QvParamTable table;
    std::vector<float> v;

    for (int i = 0; i < 610; ++i)
    {
        const auto end = table.getRangeEnd (i);
        v.push_back (table.isStepped (i) ? (float) r.nextInt ((int) end + 1) / end : r.nextFloat());

        // A solo sets the other bands' mutes; keeping solos off makes every value the host's own.
        if (table.paramIds[i].endsWith ("_solo"))
            v.back() = 0.0f;
    }

    return v;
}

// Sets the values and reads back what the plug-in made of them (the crossover solos set the mutes).
std::vector<float> applyValues (qvhost::HostedPlugin& p, const std::vector<float>& values)
{
    for (int i = 0; i < 610; ++i)
        p.setParameter (i, values[(size_t) i]);

    // Whatever the plug-in's poll makes of the sets is in place once it has marked the preset.
    EXPECT_TRUE (waitForHostSetsTakenIn (p)) << savedPresetName (p);
    std::vector<float> actual;

    for (int i = 0; i < 610; ++i)
        actual.push_back (p.getParameter (i));

    return actual;
}

void expectValues (qvhost::HostedPlugin& p, const std::vector<float>& expected)
{
    const QvParamTable table;

    for (int i = 0; i < 610; ++i)
        EXPECT_NEAR (p.getParameter (i), expected[(size_t) i], 1e-6f) << table.paramIds[i];
}
} // namespace

class PluginStateInHost : public EachFormat {};

TEST_P (PluginStateInHost, EveryValueComesBack)
{
    juce::Random r (11);
    auto a = load();
    ASSERT_NE (a, nullptr);
    const auto values = applyValues (*a, randomValues (r));
    const auto state = a->getState();
    ASSERT_GT (state.getSize(), 1000u);

    auto b = load();
    ASSERT_NE (b, nullptr);
    b->setState (state);
    b->pumpMessages (50);
    expectValues (*b, values);

    // Saved again, the state says the same.
    auto c = load();
    c->setState (b->getState());
    expectValues (*c, values);
}

TEST_P (PluginStateInHost, HostileChunksChangeNothingAndAudioStaysFinite)
{
    auto p = load();
    ASSERT_NE (p, nullptr);
    p->setParameter (1, 0.25f);   // filt_dw
    p->pumpMessages (50);

    juce::Random r (5);
    const auto good = p->getState();
    std::vector<float> before;

    for (int i = 0; i < 610; ++i)
        before.push_back (p->getParameter (i));

    for (int round = 0; round < 60; ++round)
    {
        SCOPED_TRACE (round);
        juce::MemoryBlock bad (good);
        auto* data = static_cast<char*> (bad.getData());
        const auto kind = round % 4;

        switch (kind)
        {
            case 0: bad.setSize ((size_t) r.nextInt (10)); break;                        // too short to hold anything
            case 1: data[r.nextInt (8)] ^= 0x5a; break;                                   // broken header
            case 2: for (int k = 0; k < 20; ++k) data[r.nextInt ((int) bad.getSize())] = (char) r.nextInt (256); break;
            default: std::memcpy (data + bad.getSize() / 2, "\"/><x a=\"", 9); break;  // torn text
        }

        if (bad.getSize() > 0)
            p->setState (bad);

        // Right after the load: a damaged header or text changes nothing (a header that still reads as
        // this state's own loads the same values), and random bytes that happen to read as a state
        // leave the audio finite.
        if (kind != 2)
            expectValues (*p, before);

        const auto out = qvhost::render (*p, qvhost::makeSignal ("noise", 44100.0, 2048), 44100.0, {});
        ASSERT_EQ (qvhost::measure (out).nonFinite, 0);

        if (kind == 2)
        {
            p->setState (good);
            expectValues (*p, before);
        }
    }
}

TEST_P (PluginStateInHost, ANonFiniteHostValueKeepsThePreviousOne)
{
    // A host that sends NaN or infinity (VST2 setParameter, a VST3 parameter change delivered with a
    // block): the plug-in keeps its value, and the state it saves carries no such number.
    auto p = load();
    ASSERT_NE (p, nullptr);
    const auto index = paramIndex ("filt_dw");
    p->setParameter (index, 0.3f);
    p->pumpMessages (10);

    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        p->setParameter (index, bad);
        qvhost::render (*p, qvhost::makeSignal ("noise", 44100.0, 1024), 44100.0, {});
        p->pumpMessages (10);
    }

    const auto state = p->getState();
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (state.getData()), (int) state.getSize());

    for (auto* number : { "=\"nan\"", "=\"inf\"", "=\"-inf\"" })
        EXPECT_FALSE (text.containsIgnoreCase (number)) << number;

    auto reloaded = load();
    ASSERT_NE (reloaded, nullptr);
    reloaded->setState (state);
    reloaded->pumpMessages (50);
    EXPECT_NEAR (reloaded->getParameter (index), 0.3f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginStateInHost, ::testing::Values (Format::vst3, Format::vst2), formatName);

TEST (PluginStateSwap, TheVst3BuildTakesOverAVst2Project)
{
    juce::Random r (3);
    auto vst2 = loadPlugin (Format::vst2);
    ASSERT_NE (vst2, nullptr);
    const auto values = applyValues (*vst2, randomValues (r));

    const auto chunk = vst2->getState();
    const auto bank = qvhost::wrapInVst2Bank (chunk, qvhost::vst2UniqueId (*vst2), qvhost::vst2EffectVersion (*vst2));

    auto vst3 = loadPlugin (Format::vst3);
    ASSERT_NE (vst3, nullptr);
    vst3->setState (bank);
    expectValues (*vst3, values);

    // What the VST3 build then saves is the same bank record around the same chunk.
    const auto saved = vst3->getState();
    ASSERT_GT (saved.getSize(), 16u + 160u);
    EXPECT_EQ (juce::String (static_cast<const char*> (saved.getData()), 4), "VstW");
    EXPECT_EQ (juce::String (static_cast<const char*> (saved.getData()) + 16, 4), "CcnK");
    EXPECT_EQ (juce::String (static_cast<const char*> (saved.getData()) + 16 + 160, 4), "VC2!");
}
