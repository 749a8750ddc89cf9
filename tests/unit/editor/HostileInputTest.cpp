// Texts and files made to harm, brought in the ways a user brings presets: dropped onto the window,
// chosen from the preset menu, stepped to with the arrows, pasted from the clipboard. Each is refused
// at once: the plug-in's state stays as it was, no window is left behind, and the command ends.
#include "EditorRig.h"
#include "support/PipeGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
using qvtest::EditorRig;
using Editor = QvtarvexAudioProcessorEditor;

const juce::String& realState()
{
    static const auto text = []
    {
        QvtarvexAudioProcessor source;
        source.setPresetName ("real");
        source.setParameterById ("filt_dw", 0.3f);
        return source.getStateAsXmlString();
    }();

    return text;
}

// The real state with count attributes more on its root, each of them the given one or, when that is
// empty, one of its own.
juce::String withAttributes (const juce::String& state, int count, const std::string& same = {})
{
    std::string extra;

    for (int i = 0; i < count; ++i)
        extra += " " + (same.empty() ? "a" + std::to_string (i) + "=\"1\"" : same);

    const auto endOfTag = state.indexOfChar ('>');
    return state.substring (0, endOfTag) + juce::String (extra) + state.substring (endOfTag);
}

juce::String nestedState (int levels)
{
    return "<QVTARVEX presetName=\"nested\" filt_dw=\"0.9\">" + juce::String::repeatedString ("<a>", levels)
           + juce::String::repeatedString ("</a>", levels) + "</QVTARVEX>";
}

struct HostileText
{
    const char* what;
    juce::String text;
};

std::vector<HostileText> hostileTexts()
{
    const auto real = realState();
    return { { "100,000 nested elements", nestedState (100000) },
             { "100,000 attributes more", withAttributes (real, 100000) },
             { "5,000 attributes more", withAttributes (real, 5000) },
             { "1,000,000 copies of one attribute", withAttributes (real, 1000000, "x=\"1\"") },
             { "2 MB of text", juce::String::repeatedString (" ", 2 * 1024 * 1024) + real } };
}

class HostileInput : public EditorRig
{
protected:
    void SetUp() override
    {
        EditorRig::SetUp();
        openEditor();
        processor->setPresetName ("before");
        processor->setLastPresetFolder ("/earlier/file.zip");
        desktopWindows = juce::Desktop::getInstance().getNumComponents();
        before = processor->getStateAsXmlString();
    }

    // Right after the input: the same state, the same current file, no window more, and the command
    // over once its busy time has passed.
    void expectNothingChanged()
    {
        EXPECT_EQ (processor->getStateAsXmlString(), before);
        EXPECT_EQ (processor->getLastPresetFolder(), "/earlier/file.zip");
        EXPECT_EQ (qvtest::currentModal(), nullptr);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindows);
        EXPECT_TRUE (qvtest::waitUntil ([this] { return ! editor->presetLoadBusy; }, 10000));
    }

    juce::File archiveHolding (const juce::String& name, const juce::String& text)
    {
        const auto file = scratch.getChildFile (name + ".zip");
        qvtest::writeZip (file, { { name + ".qvpreset", text } });
        return file;
    }

    juce::String before;
    int desktopWindows = 0;
};
} // namespace

TEST_F (HostileInput, ArchivesAreRefusedWhenDroppedOrChosenFromTheMenu)
{
    int n = 0;

    for (const auto& hostile : hostileTexts())
    {
        SCOPED_TRACE (hostile.what);
        const auto file = archiveHolding ("hostile" + juce::String (n++), hostile.text);

        editor->filesDropped ({ file.getFullPathName() }, 10, 10);
        expectNothingChanged();

        editor->presetFiles = juce::StringArray (file.getFullPathName());
        editor->handleMenuCommand (1);
        expectNothingChanged();
    }

    // An archive bigger than any preset is not opened.
    const auto big = scratch.getChildFile ("big.zip");
    {
        juce::ZipFile::Builder builder;
        juce::MemoryBlock noise (3 * 1024 * 1024);
        juce::Random r (1);
        r.fillBitsRandomly (noise.getData(), noise.getSize());
        builder.addEntry (new juce::MemoryInputStream (realState().toRawUTF8(), realState().getNumBytesAsUTF8(), true), 0, "a.qvpreset", {});
        builder.addEntry (new juce::MemoryInputStream (noise, true), 0, "b.bin", {});
        juce::FileOutputStream out (big);
        builder.writeToStream (out, nullptr);
    }

    editor->filesDropped ({ big.getFullPathName() }, 10, 10);
    expectNothingChanged();

    // The same way in, a real state is taken: the checks above can see a load.
    const auto good = archiveHolding ("good", realState());
    editor->filesDropped ({ good.getFullPathName() }, 10, 10);
    EXPECT_EQ (processor->getPresetName(), "real");
    EXPECT_EQ (processor->getLastPresetFolder(), good.getFullPathName());
}

TEST_F (HostileInput, TextsAreRefusedWhenPasted)
{
    for (const auto& hostile : hostileTexts())
    {
        SCOPED_TRACE (hostile.what);
        juce::SystemClipboard::copyTextToClipboard (hostile.text);
        editor->handleMenuCommand (Editor::pasteCommand);
        expectNothingChanged();
    }

    juce::SystemClipboard::copyTextToClipboard (realState());
    editor->handleMenuCommand (Editor::pasteCommand);
    EXPECT_EQ (processor->getPresetName(), "real");
}

TEST_F (HostileInput, ANamedPipeIsNeverOpened)
{
    // A pipe named like a preset, dropped, chosen from the menu and stepped to from the preset before it.
    const auto folder = scratch.getChildFile ("presets");
    folder.createDirectory();
    const auto first = folder.getChildFile ("a.zip");
    qvtest::writeZip (first, { { "a.qvpreset", realState() } });
    const auto pipe = folder.getChildFile ("x.zip");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    qvtest::PipeGuard guard (pipe);

    editor->filesDropped ({ pipe.getFullPathName() }, 10, 10);
    expectNothingChanged();

    editor->presetFiles = juce::StringArray (pipe.getFullPathName());
    editor->handleMenuCommand (1);
    expectNothingChanged();

    processor->presetLocationValue = folder.getFullPathName();
    processor->setLastPresetFolder (first.getFullPathName());
    before = processor->getStateAsXmlString();
    click ("preset_right");
    EXPECT_EQ (processor->getStateAsXmlString(), before);
    EXPECT_EQ (processor->getLastPresetFolder(), first.getFullPathName());
    EXPECT_TRUE (qvtest::waitUntil ([this] { return ! editor->presetLoadBusy; }, 10000));

    EXPECT_FALSE (guard.blocked.load()) << "a load waited on the pipe";
}
