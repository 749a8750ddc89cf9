// The settings file as a host's new instance finds it. A file made to harm (nested without end, a flood
// of entries, a value too big, a named pipe) is refused whole before the framework reads any of it:
// the instance comes up with every setting at its default and, when it goes, leaves a clean file in
// its place. Each file also holds a window scale of 0.5; the instance writes back the scale it used.
#include "support/ChainHelpers.h"

#include <sys/stat.h>

using namespace qvtest;

namespace
{
juce::File settingsFile()
{
    // The plug-in lives in this process and reads the test's scratch configuration folder.
    return juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
               .getChildFile ("QV-Plugins").getChildFile ("QV-Tarvex.ini");
}

juce::String entry (const juce::String& key, const juce::String& value)
{
    return "<VALUE name=\"" + key + "\" val=\"" + value + "\"/>";
}

juce::String document (const juce::String& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + entries + "</PROPERTIES>\n";
}

const juce::String halfScale = entry ("window_scalefactor", "0.5");

struct SettingsCase
{
    const char* what;
    std::function<void (const juce::File&)> make;
    bool taken;
};

std::vector<SettingsCase> settingsCases()
{
    const auto write = [] (juce::String text) { return [text] (const juce::File& f) { f.replaceWithText (text); }; };

    juce::String deep (halfScale), deepEnd, many (halfScale), tooMany (halfScale);

    for (int i = 0; i < 40000; ++i)
    {
        deep << "<a>";
        deepEnd << "</a>";
    }

    for (int i = 0; i < 25000; ++i)
        many << entry ("k" + juce::String (i), "v");

    for (int i = 0; i < 1000; ++i)
        tooMany << entry ("k" + juce::String (i), "v");

    juce::String nested ("<x>"), nestedEnd ("</x>");

    for (int i = 0; i < 20; ++i)
    {
        nested << "<x>";
        nestedEnd << "</x>";
    }

    return {
        { "a file as the plug-in writes it, with a key of another program", write (document (halfScale + entry ("someone_elses", "kept"))), true },
        { "40,000 levels of nesting", write (document (deep + deepEnd)), false },
        { "a value nested deeper than any setting", write (document (halfScale + "<VALUE name=\"n\">" + nested + nestedEnd + "</VALUE>")), false },
        { "25,000 entries", write (document (many)), false },
        { "1,001 entries", write (document (tooMany)), false },
        { "one value of 300 kB", write (document (halfScale + entry ("big", juce::String::repeatedString ("v", 300 * 1024)))), false },
        { "a named pipe", [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); }, false },
    };
}

// The file's entries, when it is a small properties document; empty otherwise.
juce::StringPairArray entriesOf (const juce::File& file)
{
    juce::StringPairArray entries;

    if (! file.existsAsFile() || file.getSize() > 16 * 1024)
        return entries;

    if (auto xml = juce::parseXML (file); xml != nullptr && xml->hasTagName ("PROPERTIES"))
        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            entries.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));

    return entries;
}
} // namespace

class SettingsFile : public EachFormat {};

TEST_P (SettingsFile, AHarmfulFileIsRefusedWholeAndReplacedByACleanOne)
{
    const auto file = settingsFile();

    for (const auto& c : settingsCases())
    {
        SCOPED_TRACE (c.what);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        c.make (file);

        ASSERT_NE (load(), nullptr);

        // The instance has gone and saved the settings it used: the plug-in's ten keys, and only where
        // the file was taken what else it held.
        const auto entries = entriesOf (file);
        EXPECT_EQ (entries.size(), c.taken ? 11 : 10) << file.getSize() << " bytes";
        EXPECT_EQ (entries["window_scalefactor"], c.taken ? "0.5" : "1.0");
        EXPECT_EQ (entries["someone_elses"], c.taken ? "kept" : "");
    }

    file.deleteFile();
}

INSTANTIATE_TEST_SUITE_P (Formats, SettingsFile, ::testing::Values (Format::vst3, Format::vst2), formatName);
