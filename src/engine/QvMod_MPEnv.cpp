/*
 * A looping multi-point envelope: the audio thread walks a table of tableSize levels at a free or
 * tempo-synced rate and interpolates linearly between them. Tables arrive on the message thread
 * through setTable or state text and are clamped to 0..1. They are handed over by index exchange.
 * The writer fills its spare table and swaps that index into newestIndex with a flag. At the start
 * of a block, the audio thread swaps its active index for a flagged newest one. State text is the
 * framework's MemoryBlock base64 form of the levels as little-endian floats.
 */
#include "QvMod_MPEnv.h"

#include "shared_dsp/ValueCurves.h"

namespace
{
enum { freeRateId, syncRateId, syncId };

constexpr int tableBytes = QvMod_MPEnv::tableSize * (int) sizeof (float);

// The framework's MemoryBlock text: six bits per character, least significant bits first.
constexpr const char* encodingAlphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
// Characters needed at six bits each, rounded up; 256 bytes, for example, would take 342.
constexpr int encodedChars = (tableBytes * 8 + 5) / 6;

// A reverse lookup of the alphabet, built once. Characters above 127 or outside the alphabet give
// -1.
int characterValue (juce::juce_wchar c) noexcept
{
    static const auto values = []
    {
        std::array<juce::int8, 128> v;
        v.fill (-1);

        for (int i = 0; i < 64; ++i)
            v[(size_t) (juce::uint8) encodingAlphabet[i]] = (juce::int8) i;

        return v;
    }();

    return c < 128 ? values[(size_t) c] : -1;
}

float sanitiseLevel (float v) noexcept
{
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}
} // namespace

// Fastest first; cycles per bar before the factor.
const std::array<QvMod_MPEnv::SyncRow, 28> QvMod_MPEnv::mpEnvSyncRate { {
    { "1/64", 64.0f, 1.0f },   { "1/32T", 32.0f, 1.5f },   { "1/64D", 64.0f, 0.67f },
    { "1/32", 32.0f, 1.0f },   { "1/16T", 16.0f, 1.5f },   { "1/32D", 32.0f, 0.67f },
    { "1/16", 16.0f, 1.0f },   { "1/8T", 8.0f, 1.5f },     { "1/16D", 16.0f, 0.67f },
    { "1/8", 8.0f, 1.0f },     { "1/4T", 4.0f, 1.5f },     { "1/8D", 8.0f, 0.67f },
    { "1/4", 4.0f, 1.0f },     { "1/2T", 2.0f, 1.5f },     { "1/4D", 4.0f, 0.67f },
    { "1/2", 2.0f, 1.0f },     { "1/1T", 1.0f, 1.5f },     { "1/2D", 2.0f, 0.67f },
    { "1/1", 1.0f, 1.0f },     { "2/1T", 0.5f, 1.5f },     { "1/1D", 1.0f, 0.67f },
    { "2/1", 0.5f, 1.0f },     { "4/1T", 0.25f, 1.5f },    { "2/1D", 0.5f, 0.67f },
    { "4/1", 0.25f, 1.0f },    { "8/1", 0.125f, 1.0f },    { "16/1", 0.0625f, 1.0f },
    { "32/1", 0.03125f, 1.0f },
} };

QvMod_MPEnv::QvMod_MPEnv (int slotIndex)
    : QvModEngine_UnitBase (slotIndex)
{
    for (const auto* suffix : { "_mpenv_frate", "_mpenv_srate", "_mpenv_sync" })
        addParameterId (suffix);

    initialise();
    startTimer (timerPeriodMs);
}

void QvMod_MPEnv::initialise()
{
    clock.ownerSpec = &processSpec;
    readParameters();
}

void QvMod_MPEnv::setParameter (int localIndex, float value) noexcept
{
    switch (localIndex)
    {
        case freeRateId: rateParam.store (value); break;
        // The row index is truncated, and updateRate ignores a row outside the table.
        case syncRateId: syncIndexParam.store ((int) value); break;
        case syncId:     syncParam.store (value > 0.0f); break;
        default:         break;
    }
}

void QvMod_MPEnv::readParameters() noexcept
{
    clock.rate = rateParam.load (std::memory_order_relaxed);
    clock.syncIndex = syncIndexParam.load (std::memory_order_relaxed);
    clock.sync = syncParam.load (std::memory_order_relaxed);
    updateRate();
}

void QvMod_MPEnv::updateRate() noexcept
{
    const auto fs = (float) processSpec.sampleRate;

    if (clock.sync)
    {
        // A row outside the table keeps the rate as it was.
        if (! juce::isPositiveAndBelow (clock.syncIndex, (int) mpEnvSyncRate.size()))
            return;

        const auto& row = mpEnvSyncRate[(size_t) clock.syncIndex];
        // Cycles per bar over a four-beat bar, times the factor. At 120 bpm the "1/4" row gives 4
        // cycles per 2 s, so 2 Hz, and its triplet gives 3 Hz. At 48 kHz, 2 Hz is an increment of
        // about 0.0000417.
        const auto hz = (1.0f / ((60.0f / clock.bpm) * 4.0f / row.cyclesPerBar)) * row.factor;
        clock.samplesPerBeat = fs * 60.0f / clock.bpm;
        clock.increment = hz / fs;
    }
    else
    {
        // The free rate maps the knob through curveLogRange onto 0.01..10 Hz.
        clock.increment = curveLogRange (clock.rate, 0.01f, 10.0f) / fs;
    }

    // A non-finite increment, as from a zero sample rate, falls back to a tiny step.
    if (! std::isfinite (clock.increment))
        clock.increment = 1.0e-7f;
}

void QvMod_MPEnv::setBpm (float bpm)
{
    clock.bpm = bpm > 0.0f ? bpm : 120.0f;
    updateRate();
}

void QvMod_MPEnv::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    readParameters();
}

void QvMod_MPEnv::syncToPpq (float ppq)
{
    readParameters();

    if (clock.sync)
        clock.phase = clock.phaseAt ((double) ppq);
}

void QvMod_MPEnv::installNewestTable() noexcept
{
    // The reader takes the newest table only when it is flagged. It gives its old active index
    // back through newestIndex unflagged, so the writer's next exchange receives that table as its
    // spare.
    if ((newestIndex.load (std::memory_order_acquire) & newTableFlag) != 0)
        activeIndex = newestIndex.exchange (activeIndex, std::memory_order_acq_rel) & ~newTableFlag;
}

void QvMod_MPEnv::process (float* dest, const juce::dsp::ProcessContextReplacing<float>&,
                           float ppqPosition, bool isPlaying, int numSamples) noexcept
{
    installNewestTable();
    readParameters();

    if (isPlaying && clock.sync)
        clock.phase = clock.phaseAt ((double) ppqPosition);

    if (! std::isfinite (clock.phase))
        clock.phase = 0.0f;

    const auto& t = tables[(size_t) activeIndex];
    const auto inc = clock.increment;
    auto phase = clock.phase;

    for (int i = 0; i < numSamples; ++i)
    {
        // The phase advances before each read, so a block's first sample reads one increment past
        // the stored phase.
        phase += inc;

        if (phase > 1.0f)
        {
            phase -= 1.0f;

            // One subtraction is not enough when the increment exceeds 1; floor strips the whole
            // part.
            if (phase > 1.0f)
                phase -= std::floor (phase);
        }

        const auto p = phase * tableScale;
        const auto k = juce::jlimit (0, tableSize - 1, (int) p);
        // p = 3.25 gives t[3] + 0.25 x (t[4] - t[3]). At k = tableSize - 1, t[k + 1] is the copy
        // of level 0 that handOver appends, so the loop closes without a jump.
        dest[i] = t[(size_t) k] + (t[(size_t) k + 1] - t[(size_t) k]) * (p - (float) k);
    }

    clock.phase = phase;

    if (publishFlag.exchange (false, std::memory_order_acq_rel))
        publishDisplay ((double) phase);
}

void QvMod_MPEnv::handOver (const std::array<float, tableSize>& levels)
{
    // The lock orders the writers against each other and against getStateString's copy; the audio
    // thread never takes it.
    const juce::ScopedLock sl (writerLock);

    stateTable = levels;
    auto& spare = tables[(size_t) spareIndex];
    std::copy (levels.begin(), levels.end(), spare.begin());
    spare[(size_t) tableSize] = levels[0];

    // The spare goes out flagged, and the writer takes back whatever newestIndex held: either an
    // earlier table not yet taken or the reader's old active one.
    spareIndex = newestIndex.exchange (spareIndex | newTableFlag, std::memory_order_acq_rel) & ~newTableFlag;
}

void QvMod_MPEnv::setTable (const juce::Array<float>& table)
{
    if (table.size() != tableSize)
        return;

    std::array<float, tableSize> levels;

    for (int k = 0; k < tableSize; ++k)
        levels[(size_t) k] = sanitiseLevel (table.getUnchecked (k));

    handOver (levels);
}

juce::String QvMod_MPEnv::getStateString()
{
    std::array<float, tableSize> levels;

    {
        const juce::ScopedLock sl (writerLock);
        levels = stateTable;
    }

    return encodeTable (levels);
}

void QvMod_MPEnv::setStateString (const juce::String& text)
{
    std::array<float, tableSize> levels;

    if (text.isEmpty() || ! decodeTable (text, levels))
        return;

    // Decoded bits may form any float, so non-finite levels become 0 and the rest are clamped.
    // Empty or undecodable text has already returned with the table unchanged.
    for (auto& v : levels)
        v = sanitiseLevel (v);

    handOver (levels);
}

juce::String QvMod_MPEnv::encodeTable (const std::array<float, tableSize>& levels)
{
    juce::MemoryBlock bytes ((size_t) tableBytes);

    for (int k = 0; k < tableSize; ++k)
    {
        const auto v = std::isfinite (levels[(size_t) k]) ? levels[(size_t) k] : 0.0f;
        juce::uint32 bits;
        std::memcpy (&bits, &v, sizeof (bits));
        // Bytes are stored little-endian on every host, so the text matches across platforms and
        // littleEndianInt reads it back.
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (static_cast<char*> (bytes.getData()) + k * 4, &bits, sizeof (bits));
    }

    return bytes.toBase64Encoding();
}

bool QvMod_MPEnv::decodeTable (const juce::String& text, std::array<float, tableSize>& levels)
{
    // Only text that is exactly the prefix "<byte count>." followed by encodedChars characters is
    // accepted.
    const juce::String prefix (juce::String (tableBytes) + ".");

    if (text.length() != prefix.length() + encodedChars || ! text.startsWith (prefix))
        return false;

    std::array<juce::uint8, (size_t) tableBytes> bytes {};
    auto chars = text.getCharPointer() + prefix.length();
    int bit = 0;

    for (int i = 0; i < encodedChars; ++i, bit += 6)
    {
        const auto value = characterValue (chars.getAndAdvance());

        if (value < 0)
            return false;

        // Character i fills bits 6i..6i+5, lowest first: character 2 sets bits 4..7 of byte 1 and
        // bits 0..1 of byte 2.
        for (int b = 0; b < 6; ++b)
        {
            const auto set = ((value >> b) & 1) != 0;
            const auto target = bit + b;

            if (target >= tableBytes * 8)
            {
                // The writer leaves the bits past the last byte clear.
                if (set)
                    return false;

                continue;
            }

            if (set)
                bytes[(size_t) (target / 8)] = (juce::uint8) (bytes[(size_t) (target / 8)] | (1 << (target % 8)));
        }
    }

    for (int k = 0; k < tableSize; ++k)
    {
        const auto bits = juce::ByteOrder::littleEndianInt (bytes.data() + k * 4);
        std::memcpy (&levels[(size_t) k], &bits, sizeof (float));
    }

    return true;
}
