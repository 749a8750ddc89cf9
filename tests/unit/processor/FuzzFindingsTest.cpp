// Inputs the fuzz targets (fuzz/) found harmful, kept in tests/data/fuzz-findings/TARGET/ and read here
// through the same readers as a host or a user reaches them. scripts/fuzz.sh replays the same files under
// AddressSanitizer and UndefinedBehaviorSanitizer on every run.
#include "modulators_gui/QvMPE_EnvPointsControlField.h"
#include "modulators_gui/QvModulePresetHandler.h"
#include "modulators_gui/QvStepLfo_Main.h"
#include "modulators_gui/QvStepSEQ_Main.h"
#include "processor/BoundedXmlReader.h"
#include "processor/PluginSettingState.h"
#include "processor/QvtarvexAudioProcessor.h"
#include "processor/TextNumbers.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
juce::File finding (const juce::String& target, const juce::String& name)
{
    const auto file = juce::File (QV_TEST_DATA_DIR).getChildFile ("fuzz-findings").getChildFile (target).getChildFile (name);
    EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
    return file;
}

float value (QvtarvexAudioProcessor& p, const char* id)
{
    return p.getValueTreeState().getParameter (id)->getValue();
}

// A step page on the first modulator, its presets in the folder.
template <typename Page>
void showPage (Page& page, QvtarvexAudioProcessor& processor, const juce::File& folder)
{
    page.attachToModulator (processor.getValueTreeState(), 0);
    page.setBounds (0, 0, 1000, 600);
    page.setPresetFolder (folder.getFullPathName());
    qvtest::deliverPendingMessages();
}

// The folder's one preset picked from the page's menu.
template <typename Page>
void loadFromMenu (Page& page)
{
    page.buildPresetMenu();
    ASSERT_EQ (page.presetFiles.size(), 1);
    page.handlePresetCommand (QvModulePresetHandler::firstPresetItem, &page);
    qvtest::deliverPendingMessages();
}
} // namespace

TEST (TextNumbers, ReadAsTheFrameworkReadsWithoutItsOverflows)
{
    const auto inf = std::numeric_limits<double>::infinity();

    // Exponents beyond an int: the framework's reader wrapped them around (5e-4294967296 read as 5).
    const std::vector<std::pair<const char*, double>> doubles {
        { "0.25", 0.25 }, { "  -1.5e2", -150.0 }, { "+2E-3x", 0.002 }, { "abc", 0.0 }, { "nan", std::nan ("") },
        { "-inf", -inf }, { "1e999", inf }, { "5e-4294967296", 0.0 }, { "1e-4294967297", 0.0 },
        { "3e+4294967296", inf }, { "-3e4294967296", -inf }, { "0e99999999999999", inf },   // "0e999" reads as inf too
        { "0.5e0000000000000000000000001", 5.0 }, { "7e000000000000000000000000000000000", 7.0 },
        { "1e999999999", inf }, { "1e-999999999", 0.0 },
    };

    for (const auto& [text, expected] : doubles)
    {
        const auto v = TextNumbers::toDouble (text);

        if (std::isnan (expected))
            EXPECT_TRUE (std::isnan (v)) << text;
        else
            EXPECT_DOUBLE_EQ (v, expected) << text;
    }

    // The int reader wraps as the framework's does, the most negative int included (which the framework
    // negated as an int).
    const std::vector<std::pair<const char*, int>> ints {
        { "42", 42 }, { "  -7x", -7 }, { "abc", 0 }, { "-2147483648", std::numeric_limits<int>::min() },
        { "2147483647", std::numeric_limits<int>::max() }, { "4294967297", 1 }, { "-", 0 },
    };

    for (const auto& [text, expected] : ints)
        EXPECT_EQ (TextNumbers::toInt (text), expected) << text;
}

TEST (FuzzFindings, StateNumbersWithExponentsBeyondAnIntReadAsTheirValues)
{
    QvtarvexAudioProcessor p;
    p.setStateFromXmlString (finding ("state_text", "exponent-beyond-int.xml").loadFileAsString());

    EXPECT_EQ (p.getPresetName(), "exponent");
    EXPECT_EQ (value (p, "filt_dw"), 0.0f);   // 5e-4294967296
    EXPECT_EQ (value (p, "svf_cf"), 0.0f);    // 1e-4294967297
    EXPECT_EQ (value (p, "out_lev"), 0.0f);   // 3e+4294967296: not finite, read as 0
    EXPECT_EQ (value (p, "svf_reso"), 1.0f);  // 5, leading zeros of the exponent not counted
}

TEST (FuzzFindings, SettingsNumbersBeyondAnIntReadAsTheirValues)
{
    const auto file = PluginSettingState::getSettingsFile();
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (finding ("settings_file", "numbers-beyond-int.ini").copyFileTo (file));

    PluginSettingState s;
    s.loadSettings();
    file.deleteFile();

    EXPECT_EQ (s.scaleFactor, 0.4f);   // 5e-4294967296 is 0: the smallest scale
    EXPECT_TRUE (s.openGlOn);          // any int but 0 is on
    EXPECT_EQ (s.getWindowSize(), std::make_pair (838, 497));   // a width below 1 gives the default size
}

TEST (FuzzFindings, EnvelopePointsWithExponentsBeyondAnIntReadAsTheirValues)
{
    QvMPE_EnvPointsControlField field;
    field.setBounds (0, 0, 650, 140);
    field.loadPointsText (finding ("mpenv_preset", "numbers-beyond-int.qvmpe").loadFileAsString());

    ASSERT_EQ (field.getNumPoints(), 2);
    EXPECT_EQ (field.getPoint (0)->xfactor, 0.0f);
    EXPECT_EQ (field.getPoint (0)->yfactor, 0.5f);
    EXPECT_TRUE (field.getPoint (0)->breakflag);
    EXPECT_EQ (field.getPoint (1)->xfactor, 0.75f);
    EXPECT_EQ (field.getPoint (1)->yfactor, 0.0f);
    EXPECT_FALSE (field.getPoint (1)->breakflag);
}

// A processing instruction followed by text, after an attribute without its '=': the framework's parser
// went round in a loop for ever (found by the settings file target, then made for the other readers).
// A '<' inside what reads as an attribute's value is refused before the parser sees it.
TEST (FuzzFindings, AnInstructionAfterABrokenAttributeIsRefusedWithoutAHang)
{
    {
        QvtarvexAudioProcessor p;
        const auto before = p.getStateAsXmlString();
        p.setStateFromXmlString (finding ("state_text", "instruction-after-broken-attribute.xml").loadFileAsString());
        EXPECT_EQ (p.getStateAsXmlString(), before);
    }

    {
        const auto file = PluginSettingState::getSettingsFile();
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (finding ("settings_file", "instruction-after-broken-attribute.ini").copyFileTo (file));
        PluginSettingState s;
        s.loadSettings();
        file.deleteFile();
        EXPECT_FALSE (s.presetLocationValue.toString().contains ("QaT-Vrvex"));
        EXPECT_FALSE (s.stepLfoPresetFolder.contains ("QV-Pl}gins"));
    }

    {
        QvMPE_EnvPointsControlField field;
        field.setBounds (0, 0, 650, 140);
        const auto before = field.getState().createCopy();
        // The second: a tag whose name runs on through quotes into a processing instruction.
        for (auto* name : { "instruction-after-broken-attribute.qvmpe", "instruction-in-a-tag-name.qvmpe" })
        {
            field.loadPointsText (finding ("mpenv_preset", name).loadFileAsString());
            EXPECT_TRUE (field.getState().isEquivalentTo (before)) << name;
        }
    }

    // A value holding a '<' is refused even in an otherwise well-formed text; its escaped form reads.
    QvtarvexAudioProcessor p;
    p.setStateFromXmlString ("<QVTARVEX presetName=\"a<b\" svf_cf=\"0.9\"><parent/><parent/></QVTARVEX>");
    EXPECT_NE (value (p, "svf_cf"), 0.9f);
    p.setStateFromXmlString ("<QVTARVEX presetName=\"a&lt;b\" svf_cf=\"0.9\"><parent/><parent/></QVTARVEX>");
    EXPECT_NEAR (value (p, "svf_cf"), 0.9f, 1e-6f);
    EXPECT_EQ (p.getPresetName(), "a<b");
}

// Bytes that are not UTF-8 where the framework's parser takes them for UTF-8: it stepped over a broken
// sequence by the length its first byte announced and read past the end of the text (found by the state
// text target in a closing tag, and by the settings file target, whose file the framework parses as raw
// bytes while the check before it read them as Windows-1252). Such a text is refused.
TEST (FuzzFindings, BytesThatAreNotUtf8AreRefused)
{
    {
        QvtarvexAudioProcessor p;
        const auto before = p.getStateAsXmlString();
        juce::MemoryBlock bytes;
        ASSERT_TRUE (finding ("state_text", "broken-utf8-in-closing-tag.xml").loadFileAsData (bytes));
        p.setStateFromXmlString (juce::String (juce::CharPointer_UTF8 (static_cast<const char*> (bytes.getData())),
                                               juce::CharPointer_UTF8 (static_cast<const char*> (bytes.getData()) + bytes.getSize())));
        EXPECT_EQ (p.getStateAsXmlString(), before);

        // The same state in well-formed UTF-8 is taken.
        p.setStateFromXmlString (juce::String::fromUTF8 ("<QVTARVEX presetName=\"caf\xc3\xa9\" svf_cf=\"0.9\"><parent/><parent/></QVTARVEX>"));
        EXPECT_NEAR (value (p, "svf_cf"), 0.9f, 1e-6f);
    }

    const auto file = PluginSettingState::getSettingsFile();
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (finding ("settings_file", "broken-utf8-read-by-the-framework.ini").copyFileTo (file));
    PluginSettingState s;
    s.loadSettings();
    EXPECT_EQ (s.getWindowSize(), std::make_pair (838, 497));
    s.saveSettings();   // a refused file is replaced by a clean one

    // A UTF-8 byte-order mark before well-formed text still reads.
    file.replaceWithText (juce::String::fromUTF8 ("\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>"
                                                  "<VALUE name=\"window_width\" val=\"1257\"/><VALUE name=\"window_height\" val=\"745\"/>"
                                                  "</PROPERTIES>\n"));
    PluginSettingState again;
    again.loadSettings();
    file.deleteFile();
    EXPECT_EQ (again.getWindowSize(), std::make_pair (1257, 745));
}

// An attribute named twice (found by the step sequencer's preset target): the page's tree kept both and
// read the first, its copy wrote the last, so a preset saved again loaded to other steps. Well-formed XML
// names an attribute once; every reader refuses the text.
TEST (FuzzFindings, AnAttributeNamedTwiceIsRefused)
{
    const auto preset = finding ("stepseq_preset", "repeated-attribute.qvstpseq").loadFileAsString();
    ASSERT_TRUE (preset.contains ("wf_step12=\"0.5045132040977478\"") && preset.contains ("wf_step12=\"0.4009313881397247\""));
    EXPECT_EQ (QvModulePresetHandler::readPresetText (preset), nullptr);
    EXPECT_NE (QvModulePresetHandler::readPresetText (preset.replace ("wf_step12=\"0.4009313881397247\"", "")), nullptr);

    // The same in a plug-in state, on the root and in an envelope tree below it.
    QvtarvexAudioProcessor p;
    p.setStateFromXmlString ("<QVTARVEX svf_cf=\"0.9\" svf_cf=\"0.1\"><parent/><parent/></QVTARVEX>");
    EXPECT_NE (value (p, "svf_cf"), 0.9f);
    EXPECT_NE (value (p, "svf_cf"), 0.1f);
    p.setStateFromXmlString ("<QVTARVEX svf_cf=\"0.9\"><parent><poinst1 xfactor=\"0.5\" xfactor=\"0.25\"/></parent><parent/></QVTARVEX>");
    EXPECT_NE (value (p, "svf_cf"), 0.9f);
    p.setStateFromXmlString ("<QVTARVEX svf_cf=\"0.9\"><parent><poinst1 xfactor=\"0.5\" yfactor=\"0.25\"/></parent><parent/></QVTARVEX>");
    EXPECT_NEAR (value (p, "svf_cf"), 0.9f, 1e-6f);
}

// A step value with an exponent of seventeen digits in a step sequencer preset (found by its target): the
// page read it through the framework's reader, whose exponent overflowed an int. The value is read as
// the number it is, beyond any double, so the step falls back to 0.
TEST (FuzzFindings, StepPresetNumbersWithExponentsBeyondAnIntReadAsTheirValues)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qv-fuzz-finding", {});
    ASSERT_TRUE (folder.createDirectory());
    const auto preset = finding ("stepseq_preset", "exponent-beyond-int.qvstpseq");
    ASSERT_TRUE (preset.loadFileAsString().contains ("wf_step4=\"0.31e38055000603199005\""));
    ASSERT_TRUE (preset.copyFileTo (folder.getChildFile ("found.qvstpseq")));

    {
        QvtarvexAudioProcessor processor;
        QvStepSEQ_Main page;
        showPage (page, processor, folder);
        loadFromMenu (page);

        EXPECT_TRUE (page.currentPresetFile.endsWith ("found.qvstpseq"));
        EXPECT_EQ (processor.getValueTreeState().getParameter ("m1_sseq_vl4")->getValue(), 0.0f);
        EXPECT_NEAR (processor.getValueTreeState().getParameter ("m1_sseq_vl3")->getValue(), 0.3352125585079193f, 1e-6f);

        // An exponent the framework's reader wrapped round to 0 (it read 0.5e4294967296 as 0.5).
        folder.getChildFile ("found.qvstpseq")
            .replaceWithText (preset.loadFileAsString().replace ("wf_step5=\"0.123314768075943\"", "wf_step5=\"0.5e4294967296\""));
        loadFromMenu (page);
        EXPECT_EQ (processor.getValueTreeState().getParameter ("m1_sseq_vl5")->getValue(), 0.0f);
        EXPECT_NEAR (processor.getValueTreeState().getParameter ("m1_sseq_vl3")->getValue(), 0.3352125585079193f, 1e-6f);
    }

    folder.deleteRecursively();
}

// An attribute named "base64:NAME" holds bytes for the framework's trees, their count before a '.': a tree
// made from it allocated the count declared, so a negative count (wrapped to a size no allocation takes)
// crashed and a count of 900 million took seconds and its memory. Found reading where a state's time
// goes, then by the state text target. A count the value cannot fill is refused by every reader; bytes
// as the framework writes them still read.
TEST (FuzzFindings, ABinaryValueDeclaringMoreBytesThanItHoldsIsRefused)
{
    for (auto* name : { "negative-byte-count.xml", "huge-byte-count.xml" })
    {
        QvtarvexAudioProcessor p;
        const auto before = p.getStateAsXmlString();
        const auto text = finding ("state_text", name).loadFileAsString();
        ASSERT_TRUE (text.contains ("base64:a=")) << name;
        p.setStateFromXmlString (text);
        EXPECT_EQ (p.getStateAsXmlString(), before) << name;
    }

    // Counts the value can fill read, as do values without a '.', which stay text.
    for (auto* attribute : { "base64:a=\"3.AAAA\"", "base64:a=\"0.\"", "base64:a=\"no count\"" })
    {
        QvtarvexAudioProcessor p;
        p.setStateFromXmlString ("<QVTARVEX svf_cf=\"0.9\"><parent " + juce::String (attribute) + "/><parent/></QVTARVEX>");
        EXPECT_NEAR (value (p, "svf_cf"), 0.9f, 1e-6f) << attribute;
    }

    // Bytes on the state's own element are no parameter's value, even under a parameter's name; a name
    // given twice is refused with bytes anywhere in the text as without.
    {
        QvtarvexAudioProcessor p;
        p.setStateFromXmlString ("<QVTARVEX base64:svf_cf=\"3.AAAA\" svf_cf=\"0.9\" filt_dw=\"0.3\"><parent/><parent/></QVTARVEX>");
        EXPECT_NEAR (value (p, "svf_cf"), 0.9f, 1e-6f);
        p.setStateFromXmlString ("<QVTARVEX base64:svf_cf=\"3.AAAA\" filt_dw=\"0.3\"><parent/><parent/></QVTARVEX>");
        EXPECT_NEAR (value (p, "filt_dw"), 0.3f, 1e-6f);
        EXPECT_EQ (value (p, "svf_cf"), 0.0f);
        EXPECT_EQ (parseStateXml ("<QVTARVEX base64:a=\"3.AAAA\"><parent b=\"1\" b=\"2\"/><parent/></QVTARVEX>"), nullptr);
    }

    // Counts with a sign, beyond nine digits, or more than what follows could fill are refused.
    for (auto* count : { "+3.AAAA", " 3.AAAA", "1234567890.A", "5.AAAA", ".AAAA" })
        EXPECT_EQ (parseStateXml ("<QVTARVEX><parent base64:a=\"" + juce::String (count) + "\"/><parent/></QVTARVEX>"), nullptr) << count;

    // A module preset (the step sequencer's), as a file or pasted, is refused the same way.
    const auto preset = finding ("stepseq_preset", "negative-byte-count.qvstpseq").loadFileAsString();
    ASSERT_TRUE (preset.contains ("base64:steps=\"-1.AAAA\""));
    EXPECT_EQ (QvModulePresetHandler::readPresetText (preset), nullptr);
    EXPECT_NE (QvModulePresetHandler::readPresetText (preset.replace ("base64:steps=\"-1.AAAA\"", "")), nullptr);
}

// The framework's parser reads a '&' up to the next ';' wherever it is, and ends a tag's attributes at the
// first character it does not expect, while the scan before it read on (found by the envelope preset
// target, a "&" running over the start of a comment, and by the step sequencer's, a reference where an
// attribute's '=' belongs). The parser then took text for markup, met a processing instruction followed by
// text and went round in a loop for ever. Tags and references are now read as the parser reads them.
// Also found by the step sequencer's target: a character's number beyond the last character, which the
// parser put into its text as bytes that later measured shorter than they are (a write past a block).
TEST (FuzzFindings, ATagOrReferenceTheParserReadsOtherwiseIsRefusedWithoutAHang)
{
    const auto envelope = finding ("mpenv_preset", "reference-over-a-comment.qvmpe").loadFileAsString();
    const auto steps = finding ("stepseq_preset", "reference-in-an-attribute-name.qvstpseq").loadFileAsString();
    const auto number = finding ("stepseq_preset", "character-number-beyond-unicode.qvstpseq").loadFileAsString();
    ASSERT_TRUE (envelope.contains ("&<!--;") && steps.contains ("wf_step&apos;") && number.contains ("&#x3300000000"));
    EXPECT_EQ (QvModulePresetHandler::readPresetText (envelope), nullptr);
    EXPECT_EQ (QvModulePresetHandler::readPresetText (steps), nullptr);
    EXPECT_EQ (QvModulePresetHandler::readPresetText (number), nullptr);

    {
        QvMPE_EnvPointsControlField field;
        field.setBounds (0, 0, 650, 140);
        const auto before = field.getState().createCopy();
        field.loadPointsText (envelope);
        EXPECT_TRUE (field.getState().isEquivalentTo (before));
    }

    const std::vector<std::pair<const char*, bool>> texts {
        { "<a b=\"x &amp; &LT; &quot;&apos;&gt; &#65; &#x1F600;\">t &amp; &#10;</a>", true },
        { "<a b = 'one'c=\"two\"\n   d=\"3\" ></a>", true },
        { "<a>&#1114111;</a>", true },
        { "<a>&#1114112;</a>", false },   // beyond the last character
        { "<a>&#123456789;</a>", false },
        { "<a b=\"&#x33000000;\"/>", false },
        { "<a>&#x;</a>", false },
        { "<a>&#x1g;</a>", false },
        { "<a>&nbsp;</a>", false },
        { "<a>&amp</a>", false },
        { "<a>a & b</a>", false },
        { "<a b=\"&x;\"/>", false },
        { "<a b=\"&#65\"/>", false },
        { "<a b/>", false },
        { "<a b=1/>", false },
        { "<a b=\"1\" / >", false },
        { "<a \"b\"=\"1\"/>", false },
        { "<a b&amp;=\"1\"/>", false },
        { "<a\xc3\xa9 b=\"1\"/>", false },   // a name the parser would end sooner
        { "< a/>", false },
    };

    for (const auto& [text, taken] : texts)
        EXPECT_EQ (parseBoundedXml (juce::String::fromUTF8 (text), { 1024, 8, 16 }) != nullptr, taken) << text;

    // The attribute count still holds in the stricter reading: 16 taken, 17 refused.
    juce::String attributes;

    for (int k = 0; k < 17; ++k)
    {
        EXPECT_NE (parseBoundedXml ("<a" + attributes + "/>", { 1024, 8, 16 }), nullptr) << k << " attributes";
        attributes << " a" << k << "=\"" << k << "\"";
    }

    EXPECT_EQ (parseBoundedXml ("<a" + attributes + "/>", { 1024, 8, 16 }), nullptr);
}

// A step preset holding values a hair from others (a step at 2e-18, a rate at 3e-17, the swing at 1e-20):
// a slider keeps its value in the framework's Value, which took such a value and 0 as one and kept the
// one it had, so the step LFO page never went back to a preset of zeros, nor did its parameters. Found
// by the step LFO preset target, whose check of the starting page after such a preset failed once in
// millions of inputs. The same holds when the near value came from the parameter (a host or a state).
TEST (FuzzFindings, StepPresetValuesNearOthersLoadExactly)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qv-fuzz-finding", {});
    ASSERT_TRUE (folder.createDirectory());
    const auto preset = finding ("steplfo_preset", "values-near-others.qvstplfo");
    ASSERT_TRUE (preset.loadFileAsString().contains ("wf_step7=\"2e-18\""));

    {
        QvtarvexAudioProcessor processor;
        QvStepLfo_Main page;
        showPage (page, processor, folder);

        // The starting page with the third rate at 0 too.
        juce::String zeros;
        page.createPresetText (zeros);
        zeros = zeros.replace ("rate_mode2_step3=\"0.5\"", "rate_mode2_step3=\"0.0\"");
        ASSERT_TRUE (zeros.contains ("rate_mode2_step3=\"0.0\""));
        const auto file = folder.getChildFile ("preset.qvstplfo");
        const auto load = [&] (const juce::String& text)
        {
            ASSERT_TRUE (file.replaceWithText (text));
            page.currentPresetFile.clear();
            loadFromMenu (page);
            ASSERT_TRUE (page.currentPresetFile.isNotEmpty());
        };

        load (preset.loadFileAsString());
        EXPECT_EQ (value (processor, "m1_slfo_vl7"), 2e-18f);
        EXPECT_EQ (value (processor, "m1_slfo_swg"), 1e-20f);
        EXPECT_EQ (value (processor, "m1_slfo_m2_r3"), 3e-17f);

        load (zeros);
        juce::String shown;
        page.createPresetText (shown);
        EXPECT_EQ (shown, zeros);

        for (const auto* id : { "m1_slfo_vl7", "m1_slfo_swg", "m1_slfo_m2_r3" })
            EXPECT_EQ (value (processor, id), 0.0f) << id;

        // From the parameters: what a host or a restored state sets, a preset of zeros sets back.
        for (const auto* id : { "m1_slfo_vl7", "m1_slfo_swg", "m1_slfo_m2_r3" })
            processor.getValueTreeState().getParameter (id)->setValueNotifyingHost (4e-18f);

        qvtest::deliverPendingMessages();
        load (zeros);
        page.createPresetText (shown);
        EXPECT_EQ (shown, zeros);

        for (const auto* id : { "m1_slfo_vl7", "m1_slfo_swg", "m1_slfo_m2_r3" })
            EXPECT_EQ (value (processor, id), 0.0f) << id;
    }

    folder.deleteRecursively();
}

// A character beyond the last one written as UTF-8 bytes in a pasted step sequencer preset (found by its
// target): the framework's parser decoded it, the page kept it in an attribute it does not know, and its
// writer put it out as a character's number, which every reader refuses, so the page's own "Copy to
// Clipboard" text did not load back. Such bytes are refused as the number is, with the other forms
// well-formed UTF-8 forbids: a long form of a short character (a quote in three bytes ends a value for
// the parser) and a surrogate. Whatever is taken, the framework writes in a form that is taken again.
TEST (FuzzFindings, Utf8FormsTheParserReadsOtherwiseAreRefused)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qv-fuzz-finding", {});
    ASSERT_TRUE (folder.createDirectory());
    const auto preset = finding ("stepseq_preset", "character-beyond-unicode-in-utf8.qvstpseq");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (preset.loadFileAsData (bytes));
    const auto text = juce::String (juce::CharPointer_UTF8 (static_cast<const char*> (bytes.getData())),
                                    juce::CharPointer_UTF8 (static_cast<const char*> (bytes.getData()) + bytes.getSize()));
    ASSERT_TRUE (text.contains ("wf_step0=\"" + juce::String::charToString ((juce::juce_wchar) 1231574) + "\""));
    EXPECT_EQ (QvModulePresetHandler::readPresetText (text), nullptr);
    EXPECT_EQ (QvModulePresetHandler::readPresetText (text.replace (juce::String::charToString ((juce::juce_wchar) 1231574), "&#1231574;")), nullptr);
    EXPECT_NE (QvModulePresetHandler::readPresetText (text.replace (juce::String::charToString ((juce::juce_wchar) 1231574), "x")), nullptr);

    {
        QvtarvexAudioProcessor processor;
        QvStepSEQ_Main page;
        showPage (page, processor, folder);
        juce::String before;
        page.createPresetText (before);

        ASSERT_TRUE (preset.copyFileTo (folder.getChildFile ("found.qvstpseq")));
        loadFromMenu (page);
        juce::String after;
        page.createPresetText (after);
        EXPECT_TRUE (page.currentPresetFile.isEmpty());
        EXPECT_EQ (after, before);
    }

    folder.deleteRecursively();

    const std::vector<std::pair<const char*, bool>> texts {
        { "<a b=\"\xf4\x8f\xbf\xbf\"/>", true },             // the last character
        { "<a b=\"\xf4\x90\x80\x80\"/>", false },            // one beyond it
        { "<a b=\"\xf0\x90\x80\x80 \xe0\xa0\x80 \xc2\x80\"/>", true },   // the first of four, three and two bytes
        { "<a b=\"\xf0\x8f\xbf\xbf\"/>", false },            // long forms
        { "<a b=\"\xe0\x9f\xbf\"/>", false },
        { "<a b=\"x\xe0\x80\xa2 c=\"1\"/>", false },          // a quote in three bytes
        { "<a b=\"\xed\x9f\xbf \xee\x80\x80\"/>", true },    // either side of the surrogates
        { "<a b=\"\xed\xa0\x80\"/>", false },
        { "<a b=\"\xed\xbf\xbf\"/>", false },
    };

    for (const auto& [raw, taken] : texts)
    {
        const auto xml = parseBoundedXml (juce::String (juce::CharPointer_UTF8 (raw)), { 1024, 8, 16 });
        EXPECT_EQ (xml != nullptr, taken) << juce::String::toHexString (raw, (int) std::strlen (raw));

        if (xml != nullptr)
            EXPECT_NE (parseBoundedXml (xml->toString(), { 1024, 8, 16 }), nullptr) << xml->toString();
    }
}

// A settings value holding escaped markup (found by the settings file target: "&lt;bed2" as the colour).
// The framework saves a value that its parser reads as XML as an element, which reads back as other
// text ("<bed2/>"), and it parses every value on every save with that parser, unbounded: a value such as
// "<P><V v"b<?x?>a"/>" kept it in a loop for ever, so the first save after any change (a new scale, the
// window's size) hung the host. A file holding a value that reads as XML, or a value's element, is
// refused as any malformed file is: every setting reads its default, and a save writes a clean file.
TEST (FuzzFindings, ASettingsValueThatReadsAsXmlIsRefused)
{
    const auto file = PluginSettingState::getSettingsFile();
    file.getParentDirectory().createDirectory();
    const auto defaults = [] (const PluginSettingState& s)
    {
        return s.baseColourValue.toString() == "ff59bed2" && s.getWindowSize() == std::make_pair (838, 497)
               && s.scaleFactor == 1.0f && s.cornerResizer;
    };

    for (auto* name : { "escaped-markup-in-a-value.ini", "value-the-framework-parses-for-ever.ini" })
    {
        ASSERT_TRUE (finding ("settings_file", name).copyFileTo (file));
        PluginSettingState s;
        s.loadSettings();
        EXPECT_TRUE (defaults (s)) << name;
        s.setScaleFactor (1.5f);   // a save: the framework hung here on the second file

        PluginSettingState again;
        again.loadSettings();
        EXPECT_EQ (again.scaleFactor, 1.5f) << name;
        EXPECT_FALSE (file.loadFileAsString().contains ("&lt;")) << name;
    }

    const auto takenWith = [&] (const juce::String& entry)
    {
        file.replaceWithText ("<PROPERTIES><VALUE name=\"window_width\" val=\"1257\"/>" + entry + "</PROPERTIES>");
        PluginSettingState s;
        s.loadSettings();
        return s.getWindowSize() == std::make_pair (1257, 497);
    };

    const std::vector<std::pair<const char*, bool>> entries {
        { "<VALUE name=\"basecolor\" val=\"ffd25959\"/>", true },
        { "<VALUE name=\"presetLocation\" val=\"/home/user/a&lt;b&gt;\"/>", true },   // a folder may hold '<'
        { "<VALUE name=\"other\" val=\"&lt;\"/>", false },
        { "<VALUE name=\"basecolor\" val=\" &#10;&lt;a/&gt;\"/>", false },
        { "<VALUE name=\"basecolor\"><bed2/></VALUE>", false },
    };

    for (const auto& [entry, taken] : entries)
        EXPECT_EQ (takenWith (entry), taken) << entry;

    file.deleteFile();
}
