#include "processor/QvtarvexAudioProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
juce::MemoryBlock chunkOf (QvtarvexAudioProcessor& p)
{
    juce::MemoryBlock m;
    p.getStateInformation (m);
    return m;
}

constexpr int actualLength = std::numeric_limits<int>::min();

juce::MemoryBlock chunkFromText (const juce::String& text, int declaredLength = actualLength)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt (declaredLength != actualLength ? declaredLength : (int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

void setAllRandomly (QvtarvexAudioProcessor& p, juce::Random& r)
{
    for (int i = 0; i < 610; ++i)
        p.setParameterValue (i, r.nextFloat());
}

float value (QvtarvexAudioProcessor& p, const char* id)
{
    return p.getValueTreeState().getParameter (id)->getValue();
}

void set (QvtarvexAudioProcessor& p, const char* id, float v)
{
    p.getValueTreeState().getParameter (id)->setValueNotifyingHost (v);
}
} // namespace

TEST (PluginState, ChunkHoldsTheElementOnOneLineBehindTheMagic)
{
    QvtarvexAudioProcessor p;
    const auto chunk = chunkOf (p);
    const auto* bytes = static_cast<const char*> (chunk.getData());

    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (bytes + 8, (int) chunk.getSize() - 9);
    SCOPED_TRACE (text.substring (0, 160));
    EXPECT_TRUE (text.startsWith ("<QVTARVEX pluginVersion=\"1.1"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_FALSE (text.contains ("<?xml"));

    // All attributes first in table order, then the two children.
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 4 + 610 + 2);
    EXPECT_NEAR (xml->getDoubleAttribute ("pluginVersion"), 1.1, 1e-6);
    const char* leading[] = { "pluginVersion", "presetName", "lastPresetFolder", "moddepexp" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (xml->getAttributeName (i), leading[i]);

    EXPECT_EQ (xml->getAttributeName (4), "filt_mode");
    EXPECT_EQ (xml->getAttributeName (613), "m2_lfo_mode");
    EXPECT_EQ (xml->getAttributeName (614), "mpenv_table1");
    EXPECT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (p.getStateAsXmlString(), text);
}

TEST (PluginState, RoundTripRestoresEverything)
{
    juce::Random r (7);
    QvtarvexAudioProcessor a;
    setAllRandomly (a, r);
    a.setPresetName ("Sweep & \"Dirt\" <1>");
    const juce::String folder (juce::CharPointer_UTF8 ("/tmp/presets/\xc3\xa9t\xc3\xa9"));
    a.setLastPresetFolder (folder);
    a.setModDepExp (true);
    juce::ValueTree first ("parent"), second ("parent");
    first.setProperty ("presetname", "one", nullptr);
    second.setProperty ("presetname", "two", nullptr);
    second.appendChild (juce::ValueTree ("point").setProperty ("x", 0.25, nullptr), nullptr);
    a.setModSlotTree (first, 0);
    a.setModSlotTree (second, 1);

    QvtarvexAudioProcessor b;
    const auto chunk = chunkOf (a);
    b.setStateInformation (chunk.getData(), (int) chunk.getSize());

    for (int i = 0; i < 610; ++i)
        EXPECT_NEAR (b.getParameterValue (i), a.getParameterValue (i), 1e-6f) << a.paramIdList[i];

    EXPECT_EQ (b.getPresetName(), "Sweep & \"Dirt\" <1>");
    EXPECT_EQ (b.getLastPresetFolder(), folder);
    EXPECT_TRUE (b.modDepExp.load());
    EXPECT_TRUE (b.getModSlotTree (0).isEquivalentTo (first));
    EXPECT_TRUE (b.getModSlotTree (1).isEquivalentTo (second));
    EXPECT_FALSE (b.loadingState.load());

    // The same through the clipboard text.
    QvtarvexAudioProcessor c;
    c.setStateFromXmlString (a.getStateAsXmlString());
    for (int i = 0; i < 610; ++i)
        EXPECT_NEAR (c.getParameterValue (i), a.getParameterValue (i), 1e-6f) << a.paramIdList[i];
}

TEST (PluginState, InvalidTreeStillWritesAChildSoSlotsKeepTheirPlace)
{
    QvtarvexAudioProcessor a;
    juce::ValueTree second ("parent");
    second.setProperty ("presetname", "two", nullptr);
    a.setModSlotTree (juce::ValueTree(), 0);
    a.setModSlotTree (second, 1);

    QvtarvexAudioProcessor b;
    b.setStateFromXmlString (a.getStateAsXmlString());
    EXPECT_EQ (b.getModSlotTree (1)["presetname"].toString(), "two");
    EXPECT_FALSE (b.getModSlotTree (0).hasProperty ("presetname"));

    // A state with one child replaces the first entry only.
    b.setStateFromXmlString ("<QVTARVEX><parent presetname=\"only\"/></QVTARVEX>");
    EXPECT_EQ (b.getModSlotTree (0)["presetname"].toString(), "only");
    EXPECT_EQ (b.getModSlotTree (1)["presetname"].toString(), "two");
}

TEST (PluginState, MissingAttributesAndTagRules)
{
    QvtarvexAudioProcessor p;
    set (p, "filt_dw", 0.3f);
    set (p, "reso_mode", 1.0f);

    // Another tag changes nothing at all.
    p.setStateFromXmlString ("<OTHER presetName=\"x\" filt_dw=\"0.9\"/>");
    EXPECT_EQ (p.getPresetName(), "Preset");
    EXPECT_NEAR (value (p, "filt_dw"), 0.3f, 1e-6f);

    // The tag is matched without letter case; missing parameters go to the start of their range.
    p.setStateFromXmlString ("<qvtarvex presetName=\"lower\" svf_cf=\"0.25\"/>");
    EXPECT_EQ (p.getPresetName(), "lower");
    EXPECT_NEAR (value (p, "svf_cf"), 0.25f, 1e-6f);
    EXPECT_EQ (value (p, "filt_dw"), 0.0f);
    EXPECT_EQ (value (p, "reso_mode"), 0.0f);
    EXPECT_EQ (value (p, "out_lim"), 0.0f);
    EXPECT_FALSE (p.modDepExp.load());
}

TEST (PluginState, LocksKeepTheirSectionsFromTheSecondLoadOn)
{
    QvtarvexAudioProcessor source;
    set (source, "in_lock", 1.0f);
    set (source, "in_lev", 0.8f);
    set (source, "out_lock", 0.0f);
    set (source, "out_lev", 0.7f);
    const auto locked = source.getStateAsXmlString();

    QvtarvexAudioProcessor p;

    // The first load (the host restoring its project) restores the locked rows too.
    p.setStateFromXmlString (locked);
    EXPECT_EQ (value (p, "in_lock"), 1.0f);
    EXPECT_NEAR (value (p, "in_lev"), 0.8f, 1e-6f);

    // Later loads keep "in_lock" and "in_lev" while the input lock is on.
    set (source, "in_lev", 0.1f);
    set (source, "in_lock", 0.0f);
    set (source, "out_lev", 0.2f);
    p.setStateFromXmlString (source.getStateAsXmlString());
    EXPECT_EQ (value (p, "in_lock"), 1.0f);
    EXPECT_NEAR (value (p, "in_lev"), 0.8f, 1e-6f);
    EXPECT_NEAR (value (p, "out_lev"), 0.2f, 1e-6f);

    // With the output lock on: out_lock, out_lev, out_lim and out_byp stay.
    set (p, "in_lock", 0.0f);
    set (p, "out_lock", 1.0f);
    set (p, "out_byp", 1.0f);
    p.setStateFromXmlString (locked);
    EXPECT_NEAR (value (p, "in_lev"), 0.8f, 1e-6f);   // unlocked now, so it comes from the state
    EXPECT_NEAR (value (p, "out_lev"), 0.2f, 1e-6f);
    EXPECT_EQ (value (p, "out_byp"), 1.0f);
    EXPECT_EQ (value (p, "out_lock"), 1.0f);
}

TEST (PluginState, HostileChunksChangeNothing)
{
    QvtarvexAudioProcessor p;
    set (p, "filt_dw", 0.3f);
    const auto good = "<QVTARVEX filt_dw=\"0.9\"/>";

    std::vector<juce::MemoryBlock> chunks;

    for (int size = 0; size <= 9; ++size)
    {
        auto c = chunkFromText (good);
        c.setSize ((size_t) size);
        chunks.push_back (c);
    }

    auto wrongMagic = chunkFromText (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    chunks.push_back (wrongMagic);
    chunks.push_back (chunkFromText (good, 0));
    chunks.push_back (chunkFromText (good, -5));
    chunks.push_back (chunkFromText ("not xml at all"));
    chunks.push_back (chunkFromText ("<OTHER filt_dw=\"0.9\"/>"));

    for (auto& c : chunks)
    {
        p.setStateInformation (c.getData(), (int) c.getSize());
        EXPECT_NEAR (value (p, "filt_dw"), 0.3f, 1e-6f) << c.getSize();
    }

    p.setStateInformation (nullptr, 100);
    p.setStateInformation (good, -1);
    p.setStateFromXml (nullptr);
    p.setStateFromXmlString ("{ \"json\": true }");
    EXPECT_NEAR (value (p, "filt_dw"), 0.3f, 1e-6f);
    EXPECT_EQ (p.getPresetName(), "Preset");
}

TEST (PluginState, ALengthBeyondTheDataReadsWhatIsThere)
{
    QvtarvexAudioProcessor p;
    const auto c = chunkFromText ("<QVTARVEX filt_dw=\"0.4\"/>", 1 << 30);
    p.setStateInformation (c.getData(), (int) c.getSize());
    EXPECT_NEAR (value (p, "filt_dw"), 0.4f, 1e-6f);
}

TEST (PluginState, OutlandishNumbersBecomeValidParameterValues)
{
    QvtarvexAudioProcessor p;
    p.setStateFromXmlString ("<QVTARVEX filt_dw=\"1e999\" svf_cf=\"-1e999\" svf_reso=\"nan\" svf_mode=\"abc\" "
                             "svf_drive=\"7\" eq_on=\"0.5e1\" moddepexp=\"banana\"/>");

    for (int i = 0; i < 610; ++i)
    {
        const auto v = p.getParameterValue (i);
        EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << p.paramIdList[i] << " " << v;
    }

    EXPECT_EQ (value (p, "svf_drive"), 1.0f);
    EXPECT_EQ (value (p, "svf_mode"), 0.0f);
}

TEST (PluginState, LoadingAddsNoModifiedMarkAndNoUndoStep)
{
    QvtarvexAudioProcessor source;
    set (source, "filt_dw", 0.2f);
    const auto text = source.getStateAsXmlString();

    QvtarvexAudioProcessor p;
    p.setStateFromXmlString (text);   // within 100 ms of construction

    // Nothing left to mark the name or to change the history.
    const auto settled = [&p] { return p.isUndoHistorySettled() && ! p.isPresetMarkPending(); };
    ASSERT_TRUE (qvtest::waitUntil (settled, 10000));
    EXPECT_EQ (p.getPresetName(), "Preset");
    EXPECT_EQ (p.presetNameValue.toString(), "Preset");
    EXPECT_FALSE (p.undoManager.canUndo());

    // An edit just before the load, from the editor or from a host's thread, is not the loaded
    // preset's: its modified mark, still pending, goes with the load.
    for (const bool fromHostThread : { false, true })
    {
        ASSERT_TRUE (qvtest::waitUntil (settled, 10000));
        p.setPresetName ("Before");

        if (fromHostThread)
            std::thread ([&p] { set (p, "svf_cf", 0.3f); }).join();
        else
            set (p, "svf_cf", 0.3f);

        p.setStateFromXmlString (text);
        EXPECT_TRUE (qvtest::waitUntil (settled, 10000));
        EXPECT_EQ (p.getPresetName(), "Preset") << "edit from a host thread: " << fromHostThread;
        EXPECT_EQ (p.presetNameValue.toString(), "Preset");
    }
}

TEST (PluginState, StateLoadsOnAHostThreadLeaveTheMessageThreadsFieldsIntact)
{
    QvtarvexAudioProcessor source;
    source.setPresetName ("From host");
    juce::ValueTree tree ("parent");
    tree.setProperty ("presetname", "t", nullptr);
    source.setModSlotTree (tree, 1);
    const auto chunk = chunkOf (source);

    QvtarvexAudioProcessor p;
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        for (int i = 0; i < 20; ++i)
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());

        done = true;
    });

    // Meanwhile the editor's side keeps handing trees over and reading the state.
    while (! done)
    {
        p.setModSlotTree (tree, 0);
        juce::ignoreUnused (p.getStateAsXmlString());
        qvtest::pumpMessages (1);
    }

    host.join();
    EXPECT_EQ (p.getPresetName(), "From host");

    // The name reaches its Value through the message thread.
    EXPECT_TRUE (qvtest::waitUntil ([&] { return p.presetNameValue.toString() == "From host"; }, 10000));
    EXPECT_EQ (p.getModSlotTree (1)["presetname"].toString(), "t");
}

TEST (PluginState, FuzzedChunksAndTextsNeverBreakThePlugin)
{
    QvtarvexAudioProcessor p;
    p.prepareToPlay (44100.0, 64);
    const auto seedText = QvtarvexAudioProcessor().getStateAsXmlString();
    juce::Random r (2024);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block (2, 64);

    for (int round = 0; round < 300; ++round)
    {
        auto bytes = chunkFromText (seedText);
        auto* data = static_cast<char*> (bytes.getData());
        const auto mutations = 1 + r.nextInt (8);

        for (int m = 0; m < mutations; ++m)
        {
            const auto at = r.nextInt ((int) bytes.getSize());
            switch (r.nextInt (4))
            {
                case 0: data[at] = (char) r.nextInt (256); break;
                case 1: data[at] = "<>\"=/ 0.9e-"[r.nextInt (11)]; break;
                case 2: bytes.setSize ((size_t) juce::jmax (0, at), false); data = static_cast<char*> (bytes.getData()); break;
                default: if (at + 8 < (int) bytes.getSize()) std::memcpy (data + at, "99999999", 8); break;
            }
        }

        p.setStateInformation (bytes.getData(), (int) bytes.getSize());
        p.setStateFromXmlString (juce::String::fromUTF8 (data, (int) juce::jmin ((size_t) 100000, bytes.getSize())));

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                block.setSample (ch, i, r.nextFloat() - 0.5f);

        p.processBlock (block, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (block.getSample (ch, i)));
    }

    for (int i = 0; i < 610; ++i)
        EXPECT_TRUE (std::isfinite (p.getParameterValue (i)));
}

TEST (PluginState, MutesAndSolosComeBackAsSaved)
{
    struct Case { float lowMute, midMute, highMute, midSolo; };
    const Case cases[] = { { 1, 1, 1, 0 }, { 1, 0, 1, 1 }, { 0, 1, 0, 0 } };

    for (auto c : cases)
    {
        QvtarvexAudioProcessor fresh;
        fresh.setStateFromXmlString (juce::String ("<QVTARVEX xover_low_mute=\"") + juce::String (c.lowMute)
                                     + "\" xover_mid_mute=\"" + juce::String (c.midMute)
                                     + "\" xover_high_mute=\"" + juce::String (c.highMute)
                                     + "\" xover_mid_solo=\"" + juce::String (c.midSolo) + "\"/>");
        qvtest::deliverPendingMessages();
        qvtest::pumpMessages (20);   // the interlock has had its turn
        EXPECT_EQ (value (fresh, "xover_low_mute"), c.lowMute);
        EXPECT_EQ (value (fresh, "xover_mid_mute"), c.midMute);
        EXPECT_EQ (value (fresh, "xover_high_mute"), c.highMute);
        EXPECT_EQ (value (fresh, "xover_mid_solo"), c.midSolo);
    }
}

namespace
{
// A short state of the full shape: root, attributes, both envelope-page children.
const char* shortState = "<QVTARVEX presetName=\"Short\" filt_dw=\"0.9\" svf_cf=\"0.125\" out_lev=\"0.25\">"
                         "<parent presetname=\"a\"/><parent presetname=\"\xc3\xa9t\xc3\xa9\"/></QVTARVEX>";

// A text read through the chunk and, separately, through the clipboard; both must leave every
// parameter, the preset name and the slot trees as they were.
void expectRefused (const juce::String& text, const juce::String& what)
{
    for (const bool asChunk : { true, false })
    {
        SCOPED_TRACE (what + (asChunk ? " (chunk)" : " (clipboard)"));
        QvtarvexAudioProcessor p;
        set (p, "filt_dw", 0.3f);
        set (p, "out_lev", 0.6f);
        const auto before = p.getStateAsXmlString();

        if (asChunk)
        {
            const auto chunk = chunkFromText (text);
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        }
        else
        {
            p.setStateFromXmlString (text);
        }

        EXPECT_EQ (p.getStateAsXmlString(), before);
    }
}

juce::String nested (int depth)
{
    std::string open, close;

    for (int i = 1; i < depth; ++i)
    {
        open += "<a>";
        close += "</a>";
    }

    return "<QVTARVEX filt_dw=\"0.9\">" + open + close + "</QVTARVEX>";
}

// Many attributes on the root; built as bytes, since appending to a framework string copies it each time.
juce::String withAttributes (int count, const char* stem)
{
    std::string text ("<QVTARVEX filt_dw=\"0.9\"");

    for (int i = 0; i < count; ++i)
        text += std::string (" ") + stem + std::to_string (i) + "=\"0\"";

    return juce::String::fromUTF8 ((text + "/>").c_str());
}
} // namespace

TEST (PluginState, ATextCutOffAnywhereChangesNothing)
{
    // Cut at every byte, also inside the two-byte characters and right after "name=".
    const juce::String full (juce::CharPointer_UTF8 (shortState), juce::CharPointer_UTF8 (shortState + std::strlen (shortState)));
    const auto bytes = std::strlen (shortState);

    for (size_t cut = 0; cut < bytes; ++cut)
        expectRefused (juce::String::fromUTF8 (shortState, (int) cut), "cut at " + juce::String ((int) cut));

    // The whole text loads.
    QvtarvexAudioProcessor p;
    p.setStateFromXmlString (full);
    EXPECT_EQ (p.getPresetName(), "Short");
    EXPECT_NEAR (value (p, "svf_cf"), 0.125f, 1e-6f);
}

TEST (PluginState, ATruncatedChunkChangesNothing)
{
    // The chunk as a host would cut it: the header still declares the whole text.
    const auto whole = chunkFromText (juce::String::fromUTF8 (shortState));

    for (size_t cut = 0; cut + 1 < whole.getSize(); ++cut)
    {
        QvtarvexAudioProcessor p;
        set (p, "filt_dw", 0.3f);
        const auto before = p.getStateAsXmlString();
        p.setStateInformation (whole.getData(), (int) cut);
        EXPECT_EQ (p.getStateAsXmlString(), before) << cut;
    }
}

TEST (PluginState, TextAfterTheRootOrASecondRootChangesNothing)
{
    expectRefused ("<QVTARVEX filt_dw=\"0.9\"/><x a=\"", "a torn text");
    expectRefused ("<QVTARVEX filt_dw=\"0.9\"/><QVTARVEX filt_dw=\"0.8\"/>", "two roots");
    expectRefused ("<QVTARVEX filt_dw=\"0.9\"/>trailing", "trailing text");
    expectRefused ("<!DOCTYPE x [<!ENTITY a \"b\">]><QVTARVEX filt_dw=\"0.9\"/>", "a document type");
    expectRefused ("<QVTARVEX filt_dw=\"0.9\"><parent>", "children left open");

    // A declaration, comments, blank space and the chunk's zero byte around the root are fine.
    QvtarvexAudioProcessor p;
    p.setStateFromXmlString ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved --><QVTARVEX filt_dw=\"0.75\"/>\n ");
    EXPECT_NEAR (value (p, "filt_dw"), 0.75f, 1e-6f);
}

TEST (PluginState, NestingDeeperThanTheStateNeedsIsRefusedBeforeParsing)
{
    // 100,000 levels would overflow the parser's stack in both formats.
    expectRefused (nested (100000), "100,000 levels");
    expectRefused (nested (9), "nine levels");

    QvtarvexAudioProcessor p;
    p.setStateFromXmlString (nested (8));
    EXPECT_NEAR (value (p, "filt_dw"), 0.9f, 1e-6f);
}

TEST (PluginState, AStatePaddedWithUnknownAttributesIsRefused)
{
    // 200,000 attributes (2.3 MB): each of the 610 reads would search them all.
    const auto padded = withAttributes (200000, "x");
    EXPECT_GT (padded.getNumBytesAsUTF8(), 2000000u);
    expectRefused (padded, "200,000 attributes");

    // Room is left for rows a later version adds.
    QvtarvexAudioProcessor p;
    p.setStateFromXmlString (withAttributes (3000, "later"));
    EXPECT_NEAR (value (p, "filt_dw"), 0.9f, 1e-6f);
}

TEST (PluginState, AnOversizedTextIsRefused)
{
    // Well-formed, shallow and with few attributes, but far larger than any state: a 5 MB preset name.
    const std::string name (5 * 1024 * 1024, 'x');
    expectRefused (juce::String::fromUTF8 (("<QVTARVEX filt_dw=\"0.9\" presetName=\"" + name + "\"/>").c_str()), "5 MB");
}
