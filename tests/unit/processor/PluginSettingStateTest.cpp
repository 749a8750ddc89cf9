#include "processor/PluginSettingState.h"

#include <gtest/gtest.h>

namespace
{
struct SettingsFile
{
    SettingsFile() { file.getParentDirectory().createDirectory(); file.deleteFile(); }
    ~SettingsFile() { file.deleteFile(); }

    void write (const juce::String& values)
    {
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + values + "</PROPERTIES>\n");
    }

    juce::String read (const juce::String& key) const
    {
        auto xml = juce::parseXML (file);
        if (xml == nullptr)
            return "<missing file>";
        for (auto* e : xml->getChildIterator())
            if (e->getStringAttribute ("name") == key)
                return e->getStringAttribute ("val");
        return "<missing key>";
    }

    const juce::File file = PluginSettingState::getSettingsFile();
};

juce::String value (const char* key, const char* val)
{
    return juce::String ("<VALUE name=\"") + key + "\" val=\"" + val + "\"/>";
}
} // namespace

TEST (PluginSettingState, LivesInTheUsersConfigurationFolder)
{
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    EXPECT_EQ (PluginSettingState::getSettingsFile().getFullPathName(), configHome + "/QV-Plugins/QV-Tarvex.ini");
}

TEST (PluginSettingState, DefaultsWithoutAFile)
{
    SettingsFile f;
    PluginSettingState s;
    s.loadSettings();
    EXPECT_EQ (s.scaleFactor, 1.0f);
    EXPECT_TRUE (s.cornerResizer);
    EXPECT_FALSE (s.openGlOn);
    EXPECT_EQ (s.baseColourValue.toString(), "ff59bed2");
    EXPECT_TRUE (s.presetLocationValue.toString().endsWith ("QV-Plugins/QV-Tarvex"));
    EXPECT_TRUE (s.stepLfoPresetFolder.endsWith ("QV-Plugins/QV-Pravik"));
    EXPECT_EQ (s.getWindowSize(), std::make_pair (838, 497));
}

TEST (PluginSettingState, ClampsAndSanitisesWhatItReads)
{
    struct Case { const char* scale; float expected; };
    const Case cases[] = { { "12", 8.0f }, { "0.1", 0.4f }, { "2.5", 2.5f }, { "garbage", 0.4f }, { "nan", 1.0f }, { "-inf", 0.4f } };

    for (auto c : cases)
    {
        SCOPED_TRACE (c.scale);
        SettingsFile f;
        f.write (value ("window_scalefactor", c.scale) + value ("window_width", "838") + value ("window_height", "600")
                 + value ("resize_rightcorner", "0") + value ("basecolor", "ff112233"));
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.scaleFactor, c.expected);
        EXPECT_EQ (s.getWindowSize(), std::make_pair (838, 497));   // same width: the height is not taken
        EXPECT_FALSE (s.cornerResizer);
        EXPECT_EQ (s.baseColourValue.toString(), "ff112233");
    }
}

TEST (PluginSettingState, WritesEveryKeyAndClampsTheScale)
{
    SettingsFile f;
    {
        PluginSettingState s;
        s.loadSettings();
        s.setWindowSize (1000, 592);
        s.setScaleFactor (9.0f);
        EXPECT_EQ (s.scaleFactor, 9.0f);
    }

    EXPECT_EQ (f.read ("window_scalefactor").getDoubleValue(), 8.0);
    EXPECT_EQ (f.read ("window_width"), "1000");
    EXPECT_EQ (f.read ("window_height"), "592");
    EXPECT_EQ (f.read ("basecolor"), "ff59bed2");
    EXPECT_EQ (f.read ("resize_rightcorner"), "1");

    PluginSettingState zero;
    zero.loadSettings();
    zero.savedWindowSize = { 0, 0 };
    zero.saveSettings();
    EXPECT_EQ (f.read ("window_width"), "838");
    EXPECT_EQ (f.read ("window_height"), "497");
}

TEST (PluginSettingState, GarbageOrUnwritableFilesAreSurvived)
{
    SettingsFile f;
    f.file.replaceWithText ("\x01\x02 this is <not> a properties file");
    PluginSettingState s;
    s.loadSettings();
    EXPECT_EQ (s.scaleFactor, 1.0f);

    // A folder where the file should be: nothing can be written, nothing breaks.
    f.file.deleteFile();
    f.file.createDirectory();
    PluginSettingState t;
    t.loadSettings();
    t.setCornerResizer (false);
    t.saveSettings();
    f.file.deleteRecursively();
}

TEST (PluginSettingState, PresetModifiedMarkIsAddedOnce)
{
    PluginSettingState s;
    s.markPresetModified();
    EXPECT_EQ (s.getPresetName(), "Preset*");
    s.markPresetModified();
    EXPECT_EQ (s.getPresetName(), "Preset*");
    s.setPresetName ("A*B");
    s.markPresetModified();
    EXPECT_EQ (s.getPresetName(), "A*B");
    EXPECT_EQ (s.presetNameValue.toString(), "A*B");
}

TEST (PluginSettingState, FuzzedSettingsFilesAreReadSafely)
{
    SettingsFile f;
    {
        PluginSettingState s;
        s.loadSettings();
        s.saveSettings();
    }

    const auto seed = f.file.loadFileAsString();
    ASSERT_TRUE (seed.isNotEmpty());
    juce::Random r (99);

    for (int round = 0; round < 200; ++round)
    {
        auto text = seed;

        for (int m = 0; m < 1 + r.nextInt (6); ++m)
        {
            const auto at = r.nextInt (juce::jmax (1, text.length()));
            switch (r.nextInt (3))
            {
                case 0: text = text.replaceSection (at, 1, juce::String::charToString ((juce::juce_wchar) (1 + r.nextInt (0x2ff)))); break;
                case 1: text = text.substring (0, at); break;
                default: text = text.replaceSection (at, 0, juce::String ("\"-1e309\" 99999999999 nan <") + juce::String (r.nextInt())); break;
            }
        }

        f.file.replaceWithText (text);
        PluginSettingState s;
        s.loadSettings();
        EXPECT_TRUE (s.scaleFactor >= 0.4f && s.scaleFactor <= 8.0f) << s.scaleFactor;
        s.saveSettings();
    }
}
