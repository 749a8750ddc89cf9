// The table text of a multi-point envelope ("mpenv_table1" and "mpenv_table2" of a state), handed to the
// engine as a restore hands it, while modulator 1 plays the envelope onto the cutoff at its fastest rate.
#include "ProcessorRig.h"
#include "engine/QvMod_MPEnv.h"

namespace
{
qvfuzz::ProcessorRig* rig = nullptr;
juce::String startTable;
juce::String held;   // the table the engine holds, as its text: what the last input left

void checkLevels (const juce::String& text)
{
    std::array<float, QvMod_MPEnv::tableSize> levels {};
    qvfuzz::check (QvMod_MPEnv::decodeTable (text, levels), "the saved table text does not read:\n" + text);

    for (auto v : levels)
        qvfuzz::check (v >= 0.0f && v <= 1.0f, "a saved level outside 0..1: " + juce::String (v));
}

void writeSeeds()
{
    qvfuzz::writeSeed ("flat.txt", rig->processor.engine->getMpEnvTableString (0));

    std::array<float, QvMod_MPEnv::tableSize> levels {};

    for (int k = 0; k < QvMod_MPEnv::tableSize; ++k)
        levels[(size_t) k] = (float) k / (float) (QvMod_MPEnv::tableSize - 1);

    qvfuzz::writeSeed ("ramp.txt", QvMod_MPEnv::encodeTable (levels));

    for (int k = 0; k < QvMod_MPEnv::tableSize; ++k)
        levels[(size_t) k] = 0.5f + 0.5f * std::sin ((float) k * 0.0123f);

    qvfuzz::writeSeed ("wave.txt", QvMod_MPEnv::encodeTable (levels));
    qvfuzz::writeDictionary ({ "4096.", "....", "++++" });
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    qvfuzz::prepareScratch();
    qvfuzz::initialiseJuceOnThisThread();
    rig = new qvfuzz::ProcessorRig ({ { "m1_typ", 1.0f }, { "svf_cf_mod1", 1.0f }, { "m1_mpenv_frate", 1.0f } });
    startTable = rig->processor.engine->getMpEnvTableString (0);

    if (qvfuzz::writingSeeds())
    {
        writeSeeds();
        std::exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& engine = *rig->processor.engine;
    const bool whole = qvfuzz::isWholeCheck (data, size);

    // Every input meets what the one before left; one in wholeCheckShare starts from the starting table
    // and gets the whole check: saved, loaded back, which must give the same table, and back to the start.
    if (held.isEmpty() || whole)
    {
        engine.setMpEnvTableString (0, startTable);
        held = engine.getMpEnvTableString (0);
        qvfuzz::check (held == startTable, "the starting table does not come back");
    }

    const auto before = held;
    const auto text = qvfuzz::textOf (data, size);
    engine.setMpEnvTableString (0, text);
    qvfuzz::processBlocks (rig->processor, 2);
    held = engine.getMpEnvTableString (0);

    // A table that changed came from the text, which must read, and holds levels within 0..1.
    if (held != before)
    {
        std::array<float, QvMod_MPEnv::tableSize> levels {};
        qvfuzz::check (QvMod_MPEnv::decodeTable (text, levels), "a text that does not read changed the table");
        checkLevels (held);
    }

    if (! whole)
        return 0;

    checkLevels (held);
    engine.setMpEnvTableString (0, held);
    qvfuzz::processBlocks (rig->processor, 1);
    qvfuzz::check (engine.getMpEnvTableString (0) == held, "the saved table loads back to another table");
    return 0;
}
