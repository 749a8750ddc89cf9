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

std::string entry (const std::string& key, const std::string& value)
{
    return "<VALUE name=\"" + key + "\" val=\"" + value + "\"/>";
}

std::string document (const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + entries + "</PROPERTIES>\n";
}

std::string repeated (const std::string& text, int times)
{
    std::string s;

    for (int i = 0; i < times; ++i)
        s += text;

    return s;
}

const std::string halfScale = entry ("window_scalefactor", "0.5");

struct SettingsCase
{
    const char* what;
    std::function<void (const juce::File&)> make;
    bool taken;
};

std::vector<SettingsCase> settingsCases()
{
    const auto write = [] (std::string text)
    {
        return [text] (const juce::File& f) { f.replaceWithData (text.data(), text.size()); };
    };

    std::string many (halfScale), tooMany (halfScale);

    for (int i = 0; i < 25000; ++i)
        many += entry ("k" + std::to_string (i), "v");

    for (int i = 0; i < 1000; ++i)
        tooMany += entry ("k" + std::to_string (i), "v");

    return {
        { "a file as the plug-in writes it, with a key of another program", write (document (halfScale + entry ("someone_elses", "kept"))), true },
        { "40,000 levels of nesting", write (document (halfScale + repeated ("<a>", 40000) + repeated ("</a>", 40000))), false },
        { "a value nested deeper than any setting", write (document (halfScale + "<VALUE name=\"n\">" + repeated ("<x>", 21) + repeated ("</x>", 21) + "</VALUE>")), false },
        { "25,000 entries", write (document (many)), false },
        { "1,001 entries", write (document (tooMany)), false },
        { "one value of 300 kB", write (document (halfScale + entry ("big", std::string (300 * 1024, 'v')))), false },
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
