/*
 * Checks the drawn-table envelope unit. It plays a table in a loop at a free rate or at a rate
 * synced to the host position. Its state text encodes the table as framework memory-block text.
 * Restored levels are kept in range, and malformed text leaves the table as it was. A table handed
 * over from another thread reaches the audio blocks whole. Tests drive slot 1 through
 * ModBankDriver and set tables straight on the unit it returns.
 */
#include "ModBankDriver.h"
#include "ModTestSignals.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
// Entry k holds k / 1023, so the output of a ramp table equals the phase at which it is read.
juce::Array<float> rampTable()
{
    juce::Array<float> t;

    for (int k = 0; k < QvMod_MPEnv::tableSize; ++k)
        t.add ((float) k / 1023.0f);

    return t;
}

juce::Array<float> constantTable (float level)
{
    juce::Array<float> t;
    t.insertMultiple (0, level, QvMod_MPEnv::tableSize);
    return t;
}

// Copies the floats into a zero-filled 4096-byte block and returns its base64 text, the form the
// state text is compared against.
juce::String textOfBytes (const std::vector<float>& values)
{
    juce::MemoryBlock bytes (4096, true);
    std::memcpy (bytes.getData(), values.data(), values.size() * sizeof (float));
    return bytes.toBase64Encoding();
}
} // namespace

TEST (QvMod_MPEnv, DrawnTableLoopsAtItsFreeRate)
{
    // A ramp table plays back its own phase; the free rate spans 0.01..10 Hz.
    for (const auto rate : { 1.0f, 0.7f })
    {
        qvtest::ModBankDriver d;
        d.set ("m1_typ", 4.0f);
        d.set ("m1_mpenv_frate", rate);
        d.prepare (48000.0, 500);
        d.bank.getMpEnvUnit (0)->setTable (rampTable());

        // At rate 1 the loop runs at 0.01 x 1000 = 10 Hz, 4800 samples; at 0.7 it runs at about
        // 1.259 Hz, about 38128 samples.
        const auto period = 48000.0 / (0.01 * std::pow (1000.0, (double) rate));
        // A block of 499 samples keeps block edges off the wraps. Three and a half periods give at
        // least three wraps to measure.
        d.render ((int) (period * 3.5), 499);

        const auto wraps = qvtest::wrapIndices (d.output[0]);
        ASSERT_GE (wraps.size(), 3u);

        for (size_t i = 1; i < wraps.size(); ++i)
            EXPECT_NEAR ((double) (wraps[i] - wraps[i - 1]), period, period * 1.0e-3 + 1.0) << rate;

        // Between wraps the output rises by one increment per sample.
        const auto& out = d.output[0];
        // At rate 1 the ramp rises 100 / 4800, about 0.0208, over 100 samples.
        EXPECT_NEAR (out[wraps[1] + 100] - out[wraps[1]], 100.0 / period, 1.0e-4);
    }
}

TEST (QvMod_MPEnv, SyncedEnvelopeFollowsTheHostPosition)
{
    // 120 bpm, "1/4" (row 12): one loop per beat; "32/1" (row 27): one loop per 32 bars (64 s).
    qvtest::ModBankDriver d;
    d.set ("m1_typ", 4.0f);
    d.set ("m1_mpenv_sync", 1.0f);
    d.prepare (48000.0, 512);
    d.bank.getMpEnvUnit (0)->setTable (rampTable());

    for (const auto ppq : { 3.5, 10.125, 0.0 })
    {
        d.clearOutput();
        d.play (ppq);
        d.render (24000, 512);
        // At 120 bpm and 48 kHz a beat is 24000 samples. The first sample already shows one
        // sample's advance past the beat fraction, and sample 12000 is half a loop on.
        const auto expected = (float) (ppq - std::floor (ppq)) + 1.0f / 24000.0f;
        EXPECT_NEAR (d.output[0][0], expected, 1.0e-4f) << ppq;
        EXPECT_NEAR (d.output[0][12000], std::fmod (expected + 0.5f, 1.0f), 1.0e-3f) << ppq;
        // Stopping and rendering between runs makes each play() a new start from its own position.
        d.stop();
        d.render (512, 512);
    }

    // Row 27 loops once per 32 bars, 128 beats: ppq 32 sits a quarter into the loop, and 48000
    // samples (1 s of 64) advance it by 1/64.
    d.set ("m1_mpenv_srate", 27.0f);
    d.clearOutput();
    d.play (32.0);
    d.render (48000, 512);
    EXPECT_NEAR (d.output[0][0], 0.25f, 1.0e-4f);
    EXPECT_NEAR (d.output[0].back() - d.output[0][0], 1.0f / 64.0f, 1.0e-4f);
}

TEST (QvMod_MPEnv, StateTextIsTheFrameworkMemoryBlockText)
{
    QvMod_MPEnv fresh (0);
    // A unit whose table was never set gives this fixed text.
    EXPECT_EQ (fresh.getStateString(), "4096." + juce::String::repeatedString (".", 5462));

    QvMod_MPEnv unit (1);
    unit.setTable (rampTable());
    std::vector<float> ramp;

    for (int k = 0; k < QvMod_MPEnv::tableSize; ++k)
        ramp.push_back ((float) k / 1023.0f);

    const auto text = unit.getStateString();
    EXPECT_EQ (text, textOfBytes (ramp));

    // Text read from one unit and restored into another reads back unchanged.
    fresh.setStateString (text);
    EXPECT_EQ (fresh.getStateString(), text);
}

TEST (QvMod_MPEnv, RestoredLevelsAreKeptWithinRange)
{
    std::vector<float> values (1024, 0.5f);
    values[0] = 2.0f;
    values[1] = -1.0f;
    values[2] = std::numeric_limits<float>::quiet_NaN();
    values[3] = std::numeric_limits<float>::infinity();

    std::array<float, QvMod_MPEnv::tableSize> decoded {};
    // decodeTable alone keeps out-of-range values; only restoring through setStateString limits
    // them.
    ASSERT_TRUE (QvMod_MPEnv::decodeTable (textOfBytes (values), decoded));
    EXPECT_EQ (decoded[0], 2.0f);

    QvMod_MPEnv unit (0);
    unit.setStateString (textOfBytes (values));
    ASSERT_TRUE (QvMod_MPEnv::decodeTable (unit.getStateString(), decoded));
    // Restoring clamps to 0..1 and turns NaN and infinity into 0, while in-range entries stay as
    // they were.
    EXPECT_EQ (decoded[0], 1.0f);
    EXPECT_EQ (decoded[1], 0.0f);
    EXPECT_EQ (decoded[2], 0.0f);
    EXPECT_EQ (decoded[3], 0.0f);
    EXPECT_EQ (decoded[4], 0.5f);
}

TEST (QvMod_MPEnv, HostileStateTextLeavesTheTable)
{
    qvtest::ModBankDriver d;
    d.set ("m1_typ", 4.0f);
    d.prepare (48000.0, 256);
    d.bank.setMpEnvStateString (0, textOfBytes (std::vector<float> (1024, 0.6f)));
    const auto kept = d.bank.getMpEnvStateString (0);
    // Dropping the five-character prefix leaves the encoded body, from which the malformed texts
    // below are built.
    const auto valid = kept.substring (5);

    // Each text differs from valid state by its prefix, its length, its characters or its block
    // size, and each one must leave the stored table untouched.
    const juce::String hostile[] = {
        "",
        "garbage",
        "4096.",
        "-5." + valid,
        "99999999999999999999." + valid,
        "100." + valid.substring (0, 134),
        "4095." + valid,
        "04096." + valid,
        " 4096." + valid,
        "4096." + valid + ".",
        "4096." + valid.dropLastCharacters (1),
        "4096." + valid.replaceCharacter ('z', '/'),
        "4096." + valid.dropLastCharacters (1) + "D",
        "4096." + valid.replaceSection (77, 1, juce::String::charToString ((juce::juce_wchar) 0x263a)),
        juce::String::repeatedString ("A", 100000),
        juce::MemoryBlock (2048, true).toBase64Encoding(),
    };

    for (const auto& text : hostile)
    {
        d.bank.setMpEnvStateString (0, text);
        EXPECT_EQ (d.bank.getMpEnvStateString (0), kept) << text.substring (0, 40);
    }

    // After every rejected text the constant 0.6 table still plays.
    d.render (256, 256);

    for (const auto v : d.output[0])
        ASSERT_EQ (v, 0.6f);

    // Slot 2, not set to this unit type here, gives empty text, and index -1 gives no unit.
    EXPECT_EQ (d.bank.getMpEnvStateString (2), juce::String());
    EXPECT_EQ (d.bank.getMpEnvUnit (-1), nullptr);

    // A table of another length is no table.
    d.bank.getMpEnvUnit (0)->setTable (juce::Array<float> (0.1f, 0.2f));
    EXPECT_EQ (d.bank.getMpEnvStateString (0), kept);
}

TEST (QvMod_MPEnv, TablesFromAnotherThreadArriveWhole)
{
    // A writer hands over constant tables of two levels as fast as it can; every rendered block must be
    // entirely one of them (a torn table would mix levels within a block).
    qvtest::ModBankDriver d;
    d.set ("m1_typ", 4.0f);
    d.set ("m1_mpenv_frate", 1.0f);
    d.prepare (48000.0, 64);
    auto* unit = d.bank.getMpEnvUnit (0);
    const auto a = constantTable (0.25f), b = constantTable (0.75f);
    unit->setTable (a);

    std::atomic<bool> done { false };
    // Every eighth round the writer also restores a 0.5 table through state text, so 0.5 is a
    // third valid level.
    std::thread writer ([&]
    {
        for (int i = 0; ! done.load(); ++i)
        {
            unit->setTable ((i & 1) != 0 ? b : a);

            if ((i & 7) == 0)
                unit->setStateString (textOfBytes (std::vector<float> (1024, 0.5f)));
        }
    });

    int blocksSeen[3] {};

    for (int block = 0; block < 20000; ++block)
    {
        d.clearOutput();
        d.renderBlock (64);
        const auto first = d.output[0][0];

        // Each table is constant, so a block that mixes levels would show a table that arrived
        // only in part.
        for (const auto v : d.output[0])
            ASSERT_EQ (v, first) << "block " << block;

        ASSERT_TRUE (first == 0.25f || first == 0.5f || first == 0.75f) << first;
        ++blocksSeen[first == 0.25f ? 0 : (first == 0.5f ? 1 : 2)];
    }

    done = true;
    writer.join();
    EXPECT_GT (blocksSeen[0] + blocksSeen[1] + blocksSeen[2], 0);
}
