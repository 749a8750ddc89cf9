// A restore gives back exactly what was saved, whatever the instance held before: each state of a table
// is loaded into one instance after each of the others and after damaged copies of them, the message
// thread running in between (the VST3 build's runs on its own), and must then hold all 610 values as
// saved and sound like a fresh instance that loaded only that state. The table's crossover switches
// are the point: consistent combinations and ones the solo/mute interlock would never produce.
#include "support/SavedStates.h"

using namespace qvtest;

namespace
{
constexpr double rate = 44100.0;
constexpr int block = 256;

std::vector<SavedState> stateTable()
{
    juce::Random r (26);

    // low, mid, high solo; low, mid, high mute
    return { makeSavedState ("all open",                r, { 0, 0, 0, 0, 0, 0 }),
             makeSavedState ("low soloed",              r, { 1, 0, 0, 0, 1, 1 }),
             makeSavedState ("two solos, none muted",   r, { 1, 1, 0, 0, 0, 0 }),
             makeSavedState ("all muted, high soloed",  r, { 0, 0, 1, 1, 1, 1 }),
             makeSavedState ("mid soloed and muted",    r, { 0, 1, 0, 0, 1, 0 }) };
}

// Copies with some bytes replaced: most no longer read as a state, some load with values changed. The
// input and output lock switches stay as they are: a lock switched on would rightly keep its rows
// through every later load.
std::vector<juce::MemoryBlock> damagedCopies (const SavedState& state, juce::Random& r)
{
    std::vector<juce::MemoryBlock> copies;
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (state.chunk.getData()) + 8, (int) state.chunk.getSize() - 9);
    std::vector<juce::Range<int>> kept;

    for (auto* lock : { " in_lock=\"", " out_lock=\"" })
    {
        const auto start = 8 + text.indexOf (lock);
        kept.push_back ({ start, start + (int) std::strlen (lock) + 4 });
    }

    for (int n = 0; n < 6; ++n)
    {
        juce::MemoryBlock bad (state.chunk);
        auto* data = static_cast<char*> (bad.getData());

        for (int k = 0; k < 12; ++k)
        {
            // Digits inside the text keep the state readable with other values.
            const auto at = 8 + r.nextInt ((int) bad.getSize() - 9);

            if (std::any_of (kept.begin(), kept.end(), [at] (auto range) { return range.contains (at); }))
                continue;

            if (n % 2 == 0 && data[at] >= '0' && data[at] <= '9')
                data[at] = (char) ('0' + r.nextInt (10));
            else if (n % 2 == 1)
                data[at] = (char) r.nextInt (256);
        }

        copies.push_back (bad);
    }

    return copies;
}

// The same noise through both; after three quarters of a second the past has died away in either (the
// slowest ramps, the limiter's release among them, take some hundred milliseconds).
void expectSameSound (qvhost::HostedPlugin& a, qvhost::HostedPlugin& b)
{
    const auto input = qvhost::makeSignal ("noise", rate, (int) rate);
    qvhost::RenderSettings settings;
    settings.blockSize = block;
    const auto x = qvhost::render (a, input, rate, settings);
    const auto y = qvhost::render (b, input, rate, settings);
    const auto from = (int) (rate * 0.75);
    float largest = 0.0f;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = from; i < x.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (x.getSample (ch, i) - y.getSample (ch, i)));

    EXPECT_LT (largest, 1e-5f) << "the output differs from a fresh instance's by up to " << largest;
}
} // namespace

class StateRestore : public EachFormat {};

TEST_P (StateRestore, EachSavedCombinationComesBackAfterAnyOther)
{
    const auto table = stateTable();

    // A fresh instance per state, which loads nothing else: what the state must sound like.
    std::vector<std::unique_ptr<qvhost::HostedPlugin>> fresh;

    for (const auto& state : table)
    {
        fresh.push_back (load (rate, block));
        ASSERT_NE (fresh.back(), nullptr);
        fresh.back()->setState (state.chunk);
        fresh.back()->pumpMessages (30);
        ASSERT_TRUE (valuesDifferingFrom (*fresh.back(), state).isEmpty())
            << state.name << ": " << valuesDifferingFrom (*fresh.back(), state).joinIntoString (", ");
    }

    auto p = load (rate, block);
    ASSERT_NE (p, nullptr);
    juce::Random r (7);

    for (size_t to = 0; to < table.size(); ++to)
        for (size_t from = 0; from < table.size(); ++from)
        {
            if (from == to)
                continue;

            SCOPED_TRACE (table[from].name + " then " + table[to].name);

            for (const auto& bad : damagedCopies (table[from], r))
            {
                p->setState (bad);
                p->pumpMessages (5);
            }

            p->setState (table[from].chunk);
            p->pumpMessages (30);
            p->setState (table[to].chunk);
            p->pumpMessages (30);

            const auto differing = valuesDifferingFrom (*p, table[to]);
            EXPECT_TRUE (differing.isEmpty()) << differing.joinIntoString (", ");
            expectSameSound (*p, *fresh[to]);

            if (HasFailure())
                return;
        }
}

INSTANTIATE_TEST_SUITE_P (Formats, StateRestore, ::testing::Values (Format::vst3, Format::vst2), formatName);
