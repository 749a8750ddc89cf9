// States a host could hand over that are damaged or made to harm: cut off, nested without end, padded,
// with sizes and offsets that point anywhere. Each is loaded into a plug-in beside a twin that never
// sees it; right after the load both must still agree in every parameter, in the state they save and in
// the audio they make, sample for sample. The damaged states carry a different, valid state inside, so
// that a check that let them through would show.
#include "support/SavedStates.h"

using namespace qvtest;

namespace
{
// A valid state unlike the twins' settings: loading any of it changes the sound.
const char* otherState = "<QVTARVEX presetName=\"Other\" filt_dw=\"0.1\" svf_cf=\"0.9\" out_lev=\"0.2\">"
                         "<parent presetname=\"\xc3\xa9\"/><parent/></QVTARVEX>";

void appendBigEndian (juce::MemoryOutputStream& out, juce::uint32 v) { out.writeIntBigEndian ((int) v); }
void appendLittleEndian64 (juce::MemoryOutputStream& out, juce::uint64 v) { out.writeInt64 ((juce::int64) v); }

// The VST3 build's form: a "VstW" header, a VST2 bank record, the chunk.
juce::MemoryBlock vstwBank (const juce::MemoryBlock& inner, juce::uint32 headerLength = 8,
                            juce::uint32 chunkSizeField = 0xffffffffu, bool useChunkSize = false)
{
    juce::MemoryOutputStream out;
    out.write ("VstW", 4);
    appendBigEndian (out, headerLength);
    appendBigEndian (out, 1);   // version
    appendBigEndian (out, 0);   // not bypassed
    out.write ("CcnK", 4);
    appendBigEndian (out, (juce::uint32) (160 - 8 + inner.getSize()));
    out.write ("FBCh", 4);
    appendBigEndian (out, 2);
    appendBigEndian (out, (juce::uint32) qvhost::fourCharCode ("Qv29"));
    appendBigEndian (out, 0x1010b);
    appendBigEndian (out, 1);
    out.writeRepeatedByte (0, 128);
    appendBigEndian (out, useChunkSize ? chunkSizeField : (juce::uint32) inner.getSize());
    out << inner;
    return out.getMemoryBlock();
}

struct PresetEntry { juce::uint64 offset, size; };

// A "VST3" preset file as some hosts hand over: a 48-byte header whose last field is the offset of the
// chunk list, the component data at 48, then the list. By default the list and its "Comp" entry are right.
juce::MemoryBlock vst3Preset (const juce::MemoryBlock& component, juce::uint64 listOffset = 0,
                              std::vector<PresetEntry> entries = {})
{
    const juce::uint64 dataOffset = 48, rightListOffset = dataOffset + component.getSize();

    if (entries.empty())
        entries.push_back ({ dataOffset, component.getSize() });

    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    out.writeRepeatedByte ('0', 32);
    appendLittleEndian64 (out, listOffset != 0 ? listOffset : rightListOffset);
    out << component;
    out.write ("List", 4);
    out.writeInt ((int) entries.size());

    for (auto& e : entries)
    {
        out.write ("Comp", 4);
        appendLittleEndian64 (out, e.offset);
        appendLittleEndian64 (out, e.size);
    }

    return out.getMemoryBlock();
}

// The chunk followed by the VST3 wrapper's private-data trailer with the given size field.
juce::MemoryBlock withTrailer (const juce::MemoryBlock& inner, juce::uint64 sizeField)
{
    juce::MemoryOutputStream out;
    out << inner;
    appendLittleEndian64 (out, 0);
    appendLittleEndian64 (out, sizeField);
    out.write ("JUCEPrivateData", 15);
    return out.getMemoryBlock();
}

struct Hostile
{
    juce::String what;
    juce::MemoryBlock data;
    bool vst3Only = false;   // damage only the VST3 wrapper reads; to a VST2 build it is a valid chunk
};

std::vector<Hostile> hostileStates()
{
    std::vector<Hostile> cases;
    const std::string text (otherState);
    const auto good = stateChunk (text);

    // Cut at every byte of the chunk before its text is complete.
    for (size_t cut = 1; cut < 8 + text.size(); ++cut)
        cases.push_back ({ "chunk cut at " + juce::String ((int) cut), { good.getData(), cut } });

    cases.push_back ({ "text count 0", stateChunk (text, 0) });
    cases.push_back ({ "negative text count", stateChunk (text, -2) });
    cases.push_back ({ "text count of -2^31", stateChunk (text, std::numeric_limits<juce::int32>::min()) });
    cases.push_back ({ "text after the root", stateChunk (text + "<x a=\"") });

    std::string deep ("<QVTARVEX filt_dw=\"0.1\">");
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    cases.push_back ({ "100,000 nested elements", stateChunk (deep) });

    std::string padded ("<QVTARVEX filt_dw=\"0.1\"");
    for (int i = 0; i < 200000; ++i) padded += " x" + std::to_string (i) + "=\"0\"";
    cases.push_back ({ "200,000 attributes", stateChunk (padded + "/>") });

    // The bank record: a header length, a chunk-size field.
    for (auto header : { 0x7fffffffu, 0xfffffff8u, 0x7ffffff8u })
        cases.push_back ({ "VstW header length " + juce::String::toHexString ((juce::int64) header), vstwBank (good, header) });

    for (auto size : { 0xffffffffu, 0x80000000u })
        cases.push_back ({ "bank chunk size " + juce::String::toHexString ((juce::int64) size), vstwBank (good, 8, size, true) });

    const juce::MemoryBlock halfChunk (good.getData(), good.getSize() / 2);
    cases.push_back ({ "huge bank chunk size over a cut chunk", vstwBank (halfChunk, 8, 0x7fffffffu, true) });

    // A "VST3" preset: the chunk-list offset, then its entries.
    const auto component = vstwBank (good);
    const auto size = vst3Preset (component).getSize();

    for (juce::uint64 offset : { (juce::uint64) 0x7ffffff0, ~(juce::uint64) 15, (juce::uint64) 0x100000000 + 48 + component.getSize(),
                                 (juce::uint64) 20, (juce::uint64) size - 4, (juce::uint64) size + 100 })
        cases.push_back ({ "VST3 list offset " + juce::String::toHexString ((juce::int64) offset), vst3Preset (component, offset) });

    const std::vector<std::pair<const char*, PresetEntry>> entries {
        { "entry offset beyond the data", { (juce::uint64) size + 10, 16 } },
        { "entry size beyond the data", { 48, (juce::uint64) size } },
        { "entry size that wraps the sum", { 48 + 16, ~(juce::uint64) 15 } },
        { "entry offset that wraps the sum", { 0x7fffffff00000000ull, 0x8100000000000000ull } },
    };

    for (auto& [what, entry] : entries)
        cases.push_back ({ what, vst3Preset (component, 0, { entry }) });

    // The private-data trailer: sizes that wrap the remaining length, one of them to about 2 GB.
    const auto trailerOverhead = (juce::uint64) (15 + 16);
    const auto total = (juce::uint64) good.getSize() + trailerOverhead;

    for (juce::uint64 field : { total, total - 15, ~(juce::uint64) 0, (juce::uint64) 1 << 63,
                                (total - 23) - (juce::uint64) 0x7fffff00 })
        cases.push_back ({ "trailer size " + juce::String::toHexString ((juce::int64) field), withTrailer (good, field), true });

    return cases;
}

// A plug-in under test and its twin, with the same settings and the same audio history.
class Twins
{
public:
    explicit Twins (Format format)
    {
        for (auto* p : { &attacked, &twin })
        {
            *p = loadPlugin (format, rate, block);

            if (*p == nullptr)
                return;

            setRaw (**p, "filt_mode", 0.0f);
            setRaw (**p, "svf_cf", 0.4f);
            setRaw (**p, "svf_reso", 0.3f);
            setRaw (**p, "filt_dw", 0.8f);
            setRaw (**p, "out_lev", 0.6f);
            settle (**p, rate, block);
        }

        // The settings above mark the preset name modified 300 ms later; that is over before the checks.
        for (auto* p : { &attacked, &twin })
            EXPECT_TRUE (waitForHostSetsTakenIn (**p)) << savedPresetName (**p);
    }

    bool loaded() const { return attacked != nullptr && twin != nullptr; }

    // Loads the state into one plug-in only and checks, right away, that nothing about it changed.
    void loadIntoOneAndCompare (const Hostile& hostile)
    {
        SCOPED_TRACE (hostile.what);
        const auto before = attacked->getState();
        attacked->setState (hostile.data);
        attacked->pumpMessages (1);

        EXPECT_TRUE (attacked->getState() == before) << "the saved state changed";

        for (int i = 0; i < QvParamTable::numParams; ++i)
            if (attacked->getParameter (i) != twin->getParameter (i))
                ADD_FAILURE() << paramTable().paramIds[i] << " " << attacked->getParameter (i) << " != " << twin->getParameter (i);

        const auto input = qvhost::makeSignal ("noise", rate, block);
        qvhost::RenderSettings settings;
        settings.blockSize = block;
        const auto a = qvhost::render (*attacked, input, rate, settings);
        const auto b = qvhost::render (*twin, input, rate, settings);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                if (a.getSample (ch, i) != b.getSample (ch, i))
                {
                    ADD_FAILURE() << "audio differs at channel " << ch << " sample " << i;
                    return;
                }
    }

    std::unique_ptr<qvhost::HostedPlugin> attacked, twin;

private:
    static constexpr double rate = 44100.0;
    static constexpr int block = 256;
};
} // namespace

class HostileState : public EachFormat {};

TEST_P (HostileState, EveryDamagedStateLeavesThePluginAsItWas)
{
    Twins twins (GetParam());
    ASSERT_TRUE (twins.loaded());

    for (auto& hostile : hostileStates())
    {
        if (hostile.vst3Only && GetParam() != Format::vst3)
            continue;

        twins.loadIntoOneAndCompare (hostile);

        if (HasFailure())
            return;
    }
}

TEST_P (HostileState, TheComparisonSeesALoad)
{
    // The same check, given the whole valid state, must see that the plug-in changed.
    Twins twins (GetParam());
    ASSERT_TRUE (twins.loaded());
    const auto before = twins.attacked->getState();
    twins.attacked->setState (stateChunk (otherState));
    EXPECT_FALSE (twins.attacked->getState() == before);
    EXPECT_NE (twins.attacked->getParameter (paramIndex ("svf_cf")), twins.twin->getParameter (paramIndex ("svf_cf")));

    // And the VST3 build loads it from every wrapping the hostile cases damage, when it is intact.
    if (GetParam() == Format::vst3)
    {
        for (const auto& wrapped : { vstwBank (stateChunk (otherState)), vst3Preset (vstwBank (stateChunk (otherState))),
                                     withTrailer (stateChunk (otherState), 0) })
        {
            auto fresh = loadPlugin (Format::vst3);
            ASSERT_NE (fresh, nullptr);
            fresh->setState (wrapped);
            EXPECT_NEAR (fresh->getParameter (paramIndex ("svf_cf")), 0.9f, 1e-6f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostileState, ::testing::Values (Format::vst3, Format::vst2), formatName);

TEST (HostileStateFindings, ABankRecordAtAnOddAddressLoadsItsState)
{
    // Found by the VST3 state fuzz target: a "VstW" header of 9 bytes puts the bank record behind it at an
    // odd address, where the wrapper read its fields through a struct pointer. It is read where it lies.
    const auto file = juce::File (QV_TEST_DATA_DIR).getChildFile ("fuzz-findings/vst3_state/misaligned-bank-record.vst3state");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();

    auto plugin = loadPlugin (Format::vst3);
    ASSERT_NE (plugin, nullptr);
    plugin->setState (bytes);
    EXPECT_NEAR (plugin->getParameter (paramIndex ("svf_cf")), 0.9f, 1e-6f);
    EXPECT_NEAR (plugin->getParameter (paramIndex ("filt_dw")), 0.1f, 1e-6f);
    EXPECT_NEAR (plugin->getParameter (paramIndex ("out_lev")), 0.2f, 1e-6f);
}
