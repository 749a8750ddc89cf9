// Controls that jump, heard through the built plug-in in both formats: a steady 110 Hz sine at 0.5 plays
// and a control jumps from one end of its range to the other at a block boundary (support/ControlJump.h).
// A jump is smooth when the largest second difference of the output in the 8000 samples from the change
// stays within three times its steady value plus 0.003: what a level, a mix or a fade that moves gives,
// while a step (a gain stepping once a block, a filter whose coefficients jump, a delay read that leaps)
// shows far above it.
//
// The table holds every continuous control of the engine, the filter modes and both effect slots (every
// type), at blocks of 64 and 512. The few whose jump is the intended sound are listed with the reason;
// they are held only to a bound that no crack stays under.
#include "support/ControlJump.h"

using namespace qvtest;

namespace
{
// Each effect type's knob and mix defaults (its record in the type table).
struct TypeDefaults
{
    std::array<float, 4> knobs;
    float mix;
};

constexpr TypeDefaults typeDefaults[18] = {
    { { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f }, { { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f }, { { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f },
    { { 0.5f, 0.0f, 0.5f, 0.5f }, 0.5f }, { { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f }, { { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f },
    { { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f }, { { 0.5f, 0.5f, 0.5f, 0.0f }, 0.5f }, { { 0.0f, 0.5f, 0.0f, 0.0f }, 1.0f },
    { { 0.0f, 0.5f, 0.0f, 0.0f }, 1.0f }, { { 0.0f, 0.5f, 0.0f, 0.0f }, 1.0f }, { { 0.0f, 0.5f, 0.5f, 0.0f }, 0.5f },
    { { 0.5f, 0.5f, 0.5f, 0.0f }, 1.0f }, { { 0.5f, 0.5f, 0.5f, 0.0f }, 1.0f }, { { 0.5f, 0.5f, 0.0f, 0.0f }, 1.0f },
    { { 0.0f, 0.0f, 1.0f, 1.0f }, 1.0f }, { { 0.0f, 1.0f, 0.0f, 1.0f }, 1.0f }, { { 0.0f, 0.0f, 1.0f, 1.0f }, 1.0f },
};

// Effect controls whose jump is the sound they are there to make (every block size unless one is given).
struct ByDesign
{
    int type;
    const char* control;   // the slot's suffix
    int blockSize;         // 0: every block size
    const char* reason;
};

const ByDesign byDesign[] = {
    { 0, "k1", 0, "Time: a new delay time glides there (0.7 Hz), bending the repeats' pitch as a delay does" },
    { 1, "k1", 0, "Ping: a delay time, gliding with a pitch bend" },
    { 1, "k2", 0, "Pong: a delay time, gliding with a pitch bend" },
    { 2, "k1", 0, "Time: the reverse segment's length, a delay time, gliding with a pitch bend" },
    { 3, "k1", 0, "Time: the taps' delay times, gliding with a pitch bend" },
    { 0, "b1", 0, "sync: switches the time between free and a note length, which then glides" },
    { 1, "b1", 0, "sync: switches Ping between free and a note length, which then glides" },
    { 1, "b2", 0, "sync: switches Pong between free and a note length, which then glides" },
    { 2, "b1", 0, "sync: switches the time between free and a note length, which then glides" },
    { 3, "b1", 0, "sync: switches the time between free and a note length, which then glides" },
    { 7, "k2", 64, "Depth: its ramp is one block long, so the notches sweep to the new depth within one block" },
    { 7, "k3", 64, "FB: its ramp is one block long, so the feedback moves within one block" },
};

// What no crack stays under: the comb's delay jump measured 1.2 to 1.8 before its reads crossed over.
constexpr float crackBound = 0.2f;

const ByDesign* findByDesign (int type, const juce::String& control, int blockSize)
{
    for (const auto& e : byDesign)
        if (e.type == type && control == e.control && (e.blockSize == 0 || e.blockSize == blockSize))
            return &e;

    return nullptr;
}

struct Context
{
    juce::String name;
    std::vector<std::pair<juce::String, float>> setup;
    std::vector<std::pair<juce::String, float>> controls;   // ID and where it stands between jumps
    int fxType = -1;
};

// The continuous controls whose ID starts with one of the prefixes, at their defaults.
std::vector<std::pair<juce::String, float>> continuousControls (std::initializer_list<const char*> prefixes)
{
    const auto& table = paramTable();
    std::vector<std::pair<juce::String, float>> controls;

    for (int i = 0; i < QvParamTable::numParams; ++i)
        for (auto* prefix : prefixes)
            if (table.paramIds[i].startsWith (prefix) && ! table.isStepped (i))
                controls.emplace_back (table.paramIds[i], table.getDefault (i));

    return controls;
}

enum class Group { chain, slot1, slot2 };

std::vector<Context> contextsOf (Group group)
{
    std::vector<Context> list;

    if (group == Group::chain)
    {
        list.push_back ({ "engine", {}, continuousControls ({ "filt_", "in_lev", "out_lev" }) });
        list.push_back ({ "equaliser", { { "eq_on", 1.0f } }, continuousControls ({ "eq_" }) });
        list.push_back ({ "state-variable filter", { { "filt_mode", 0.0f }, { "svf_cf", 0.6f } }, continuousControls ({ "svf_" }) });
        list.push_back ({ "resonator", { { "filt_mode", 1.0f } }, continuousControls ({ "reso_" }) });
        list.push_back ({ "crossover", { { "filt_mode", 2.0f } }, continuousControls ({ "xover_" }) });
        list.push_back ({ "dual", { { "filt_mode", 3.0f }, { "dual_f2_onoff", 1.0f } }, continuousControls ({ "dual_" }) });
        list.push_back ({ "vowel", { { "filt_mode", 4.0f }, { "vowel_v2_onoff", 1.0f }, { "vowel_v3_onoff", 1.0f } },
                         continuousControls ({ "vowel_" }) });
        return list;
    }

    const juce::String prefix = group == Group::slot1 ? "fx1_" : "fx2_";

    for (int type = 0; type < 18; ++type)
    {
        Context c { prefix + "type " + juce::String (type), { { prefix + "typ", (float) type }, { prefix + "on", 1.0f } }, {}, type };
        c.controls.emplace_back (prefix + "mix", typeDefaults[type].mix);

        for (int k = 0; k < 4; ++k)
            c.controls.emplace_back (prefix + "k" + juce::String (k + 1), typeDefaults[type].knobs[(size_t) k]);

        for (int b = 0; b < 4; ++b)
            c.controls.emplace_back (prefix + "b" + juce::String (b + 1), 0.0f);

        list.push_back (c);
    }

    return list;
}

// Every control of the contexts jumps from 0 to 1 and back, each from a settled output with the other
// controls at their defaults.
void expectSmoothJumps (Format format, Group group)
{
    for (const auto blockSize : { 64, 512 })
    {
        // Long enough for the slowest block-counted ramp the jumps start (the type fade, 44 blocks).
        const auto settle = juce::jmax (4000, 50 * blockSize);

        for (const auto& context : contextsOf (group))
        {
            SCOPED_TRACE (context.name + ", blocks of " + juce::String (blockSize));
            JumpRig rig (format, blockSize);
            ASSERT_TRUE (rig.loaded());

            for (const auto& [id, raw] : context.setup)
                rig.set (id, raw);

            for (const auto& [id, raw] : context.controls)
                rig.set (id, raw);

            rig.play (1.0 + settle / rig.rate);

            for (const auto& [id, standing] : context.controls)
            {
                const auto control = id.fromFirstOccurrenceOf ("_", false, false);
                const auto* intended = context.fxType >= 0 ? findByDesign (context.fxType, control, blockSize) : nullptr;

                rig.jump (id, 0.0f, settle);

                for (const auto to : { 1.0f, 0.0f })
                {
                    const auto m = rig.jump (id, to, settle);

                    if (intended != nullptr)
                        EXPECT_LT (m.jump, crackBound) << id << (to > 0.0f ? " up" : " down") << ": " << intended->reason;
                    else
                        EXPECT_TRUE (m.isSmooth()) << id << (to > 0.0f ? " up" : " down") << ": second difference " << m.jump
                                                   << " against a steady " << m.steady;
                }

                rig.jump (id, standing, settle);
            }
        }
    }
}

std::string formatAndGroupName (const ::testing::TestParamInfo<std::tuple<Format, Group>>& info)
{
    const auto [format, group] = info.param;
    return std::string (format == Format::vst3 ? "VST3" : "VST2")
         + (group == Group::chain ? "_Chain" : group == Group::slot1 ? "_Slot1" : "_Slot2");
}
} // namespace

class ControlJumps : public ::testing::TestWithParam<std::tuple<Format, Group>> {};

TEST_P (ControlJumps, EveryContinuousControlJumpsWithoutAClick)
{
    const auto [format, group] = GetParam();
    expectSmoothJumps (format, group);
}

INSTANTIATE_TEST_SUITE_P (FormatsAndGroups, ControlJumps,
                          ::testing::Combine (::testing::Values (Format::vst3, Format::vst2),
                                              ::testing::Values (Group::chain, Group::slot1, Group::slot2)),
                          formatAndGroupName);

class ChainJumps : public EachFormat {};

// The ramps and switches of the chain that stepped or clicked: pan, dry/wet, the equaliser's gains, the
// limiter switched both ways (its latency reported at once, its output crossed over), the power switch
// of every effect type, and the comb's delay, which no longer leaves the level above its steady one.
TEST_P (ChainJumps, RampsAndSwitchesMoveWithoutAClick)
{
    struct Row
    {
        const char* name;
        std::vector<std::pair<juce::String, float>> setup;
        juce::String id;
        float from, to;
    };

    std::vector<Row> rows {
        { "pan", {}, "filt_pan", 0.0f, 1.0f },
        { "dry/wet", {}, "filt_dw", 0.0f, 1.0f },
        { "high shelf gain", { { "eq_on", 1.0f } }, "eq_hi_g", 0.0f, 1.0f },
        { "mid gain", { { "eq_on", 1.0f } }, "eq_mid_g", 0.0f, 1.0f },
        { "limiter off", {}, "out_lim", 1.0f, 0.0f },
        { "limiter on", {}, "out_lim", 0.0f, 1.0f },
        { "comb delay", { { "fx1_typ", 6.0f }, { "fx1_on", 1.0f } }, "fx1_k3", 0.0f, 1.0f },
        { "comb delay back", { { "fx1_typ", 6.0f }, { "fx1_on", 1.0f } }, "fx1_k3", 1.0f, 0.0f },
    };

    for (int type = 0; type < 18; ++type)
        rows.push_back ({ "power", { { "fx1_typ", (float) type } }, "fx1_on", 0.0f, 1.0f });

    for (const auto blockSize : { 64, 256 })
    {
        JumpRig rig (GetParam(), blockSize);
        ASSERT_TRUE (rig.loaded());
        rig.play (1.5);

        for (const auto& row : rows)
        {
            SCOPED_TRACE (testing::Message() << row.name << " (" << row.id << " " << row.from << " to " << row.to
                                             << (row.setup.empty() ? juce::String() : " with " + row.setup[0].first + " "
                                                                                    + juce::String (row.setup[0].second))
                                             << "), blocks of " << blockSize);

            for (const auto& [id, raw] : row.setup)
                rig.set (id, raw);

            rig.set (row.id, row.from);
            rig.play (0.6);
            const auto switchesLatency = row.id == "out_lim";

            if (switchesLatency)
                deliverPendingMessages (rig.get());

            const auto latencyBefore = rig.get().getLatencySamples();
            const auto m = rig.jump (row.id, row.to, 8000);
            EXPECT_TRUE (m.isSmooth()) << "second difference " << m.jump << " against a steady " << m.steady;

            if (row.id == "fx1_k3")
                EXPECT_LT (m.jumpPeak, 1.05f * m.steadyPeak) << "a level above the steady one";

            if (switchesLatency)
            {
                deliverPendingMessages (rig.get());
                EXPECT_EQ (rig.get().getLatencySamples() - latencyBefore, row.to > 0.0f ? 132 : -132);
            }

            // Back where the next row expects the chain.
            for (const auto& [id, raw] : row.setup)
                rig.set (id, paramTable().getDefault (paramIndex (id)));

            rig.set ("fx1_on", 0.0f);
            rig.set (row.id, paramTable().getDefault (paramIndex (row.id)));
            rig.play (0.3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, ChainJumps, ::testing::Values (Format::vst3, Format::vst2), formatName);

// A steady tone through each effect type sounds the same whatever the host's block size: the largest
// second difference with blocks of 512 or 4096 stays within the bound of the one with blocks of 64. A
// ramp that stepped once a block (the chorus's depth after load, counted in 220 blocks) clicked at every
// block boundary beyond 256 samples.
TEST (ControlJumps, EveryEffectTypeRunsTheSameWhateverTheBlockSize)
{
    constexpr double rate = 44100.0;

    for (int type = 0; type < 18; ++type)
    {
        float largest[3] {};

        for (const auto [k, blockSize] : { std::pair { 0, 64 }, std::pair { 1, 512 }, std::pair { 2, 4096 } })
        {
            JumpRig rig (Format::vst3, blockSize, rate);
            ASSERT_TRUE (rig.loaded());
            rig.set ("fx1_typ", (float) type);
            rig.set ("fx1_on", 1.0f);
            rig.play (0.6);   // the type's fade in
            largest[k] = rig.playAndMeasure (1.5);
        }

        for (const auto k : { 1, 2 })
            EXPECT_LE (largest[k], 3.0f * largest[0] + 0.003f) << "type " << type << ", blocks of " << (k == 1 ? 512 : 4096)
                                                               << " against " << largest[0] << " at 64";
    }
}

class SwitchJumps : public EachFormat {};

// The effect type and the filter mode switched while a steady tone plays: each crosses from the old
// output to the new one (a type over its fade, a mode over 25 ms), the dry part at its level throughout,
// where both cut the whole output or switched at once. A second change while one crossfades, and the
// slot switched off during one, are heard too. The bound is the switches' (ControlJump.h).
TEST_P (SwitchJumps, TypeAndModeSwitchesCrossfadeWithoutAClick)
{
    struct Step
    {
        int atBlock;
        const char* id;
        float raw;
    };

    struct Row
    {
        const char* name;
        std::vector<std::pair<juce::String, float>> setup;
        std::vector<Step> steps;
    };

    const auto withSlot = [&] (float type, float mix, std::vector<std::pair<juce::String, float>> more = {})
    {
        std::vector<std::pair<juce::String, float>> setup { { "fx1_typ", type }, { "fx1_mix", mix }, { "fx1_on", 1.0f } };
        setup.insert (setup.end(), more.begin(), more.end());
        return setup;
    };

    const Row rows[] = {
        { "Simple Delay to Chorus at mix 0", withSlot (0.0f, 0.0f), { { 0, "fx1_typ", 4.0f } } },
        { "Simple Delay to Chorus at mix 0.5", withSlot (0.0f, 0.5f), { { 0, "fx1_typ", 4.0f } } },
        { "Chorus to Phaser at mix 1", withSlot (4.0f, 1.0f), { { 0, "fx1_typ", 7.0f } } },
        { "Simple Delay to Ping-Pong, the repeats sounding", withSlot (0.0f, 0.5f, { { "fx1_k1", 0.2f }, { "fx1_k2", 0.8f } }),
          { { 0, "fx1_typ", 1.0f } } },
        { "Ping-Pong to Chorus, Phaser asked for while it crossfades", withSlot (1.0f, 0.5f),
          { { 0, "fx1_typ", 4.0f }, { 5, "fx1_typ", 7.0f } } },
        { "Chorus to Phaser, the slot switched off while it crossfades", withSlot (4.0f, 1.0f),
          { { 0, "fx1_typ", 7.0f }, { 5, "fx1_on", 0.0f } } },
        { "SVF to Reso", { { "filt_mode", 0.0f } }, { { 0, "filt_mode", 1.0f } } },
        { "SVF to Xover", { { "filt_mode", 0.0f } }, { { 0, "filt_mode", 2.0f } } },
        { "Reso to Dual", { { "filt_mode", 1.0f }, { "dual_f2_onoff", 1.0f } }, { { 0, "filt_mode", 3.0f } } },
        { "Dual to Vowel", { { "filt_mode", 3.0f }, { "dual_f2_onoff", 1.0f } }, { { 0, "filt_mode", 4.0f } } },
        { "Vowel to SVF", { { "filt_mode", 4.0f } }, { { 0, "filt_mode", 0.0f } } },
        { "SVF to Xover at dry/wet 0.5", { { "filt_mode", 0.0f }, { "filt_dw", 0.5f } }, { { 0, "filt_mode", 2.0f } } },
        { "Vowel to Dual at dry/wet 0.5", { { "filt_mode", 4.0f }, { "dual_f2_onoff", 1.0f }, { "filt_dw", 0.5f } },
          { { 0, "filt_mode", 3.0f } } },
        { "Xover to Reso, Vowel asked for while it crossfades", { { "filt_mode", 2.0f } },
          { { 0, "filt_mode", 1.0f }, { 2, "filt_mode", 4.0f } } },
    };

    for (const auto blockSize : { 64, 256 })
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE (testing::Message() << row.name << ", blocks of " << blockSize);
            JumpRig rig (GetParam(), blockSize);
            ASSERT_TRUE (rig.loaded());

            for (const auto& [id, raw] : row.setup)
                rig.set (id, raw);

            rig.play (1.5);

            std::vector<JumpRig::Change> changes;

            for (const auto& step : row.steps)
                changes.push_back ({ step.atBlock * blockSize, step.id, step.raw });

            // Settled well past the slowest fade the changes start (the type fade, 22 blocks).
            const auto m = rig.jumpThrough (changes, juce::jmax (8000, 30 * blockSize));
            EXPECT_TRUE (m.isSmoothSwitch()) << "second difference " << m.jump << " against a steady " << m.steady;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, SwitchJumps, ::testing::Values (Format::vst3, Format::vst2), formatName);
