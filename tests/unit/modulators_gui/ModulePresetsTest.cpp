#include "MouseEvents.h"
#include "PageRig.h"
#include "support/FakeFileBrowser.h"
#include "support/PipeGuard.h"

#include <sys/stat.h>

namespace
{
using qvtest::pumpMessages;
using qvtest::waitUntil;

// The menu as text: "[name: items]" for a sub-menu ("[name]" when empty, "!" when disabled), "text=id"
// for an item, "--" for a separator.
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
            parts.add ("--");
        else if (item.subMenu != nullptr)
            parts.add ("[" + item.text + (item.isEnabled ? "" : "!")
                       + (item.subMenu->getNumItems() > 0 ? ": " + describe (*item.subMenu) : juce::String()) + "]");
        else
            parts.add (item.text + "=" + juce::String (item.itemID) + (item.isEnabled ? "" : "!") + (item.isTicked ? "*" : ""));
    }

    return parts.joinIntoString (" ");
}

// An envelope preset file with a name and one point at x.
juce::File writePreset (const juce::File& file, const juce::String& name, float x)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<parent presetname=\"" + name + "\"><poinst1 xfactor=\""
                          + juce::String (x) + "\" yfactor=\"0.5\" breakflag=\"1\"/></parent>\n");
    return file;
}

class ModulePresets : public qvtest::PageRig
{
public:
    void SetUp() override
    {
        PageRig::SetUp();
        folder = scratch.getChildFile ("presets");
        folder.createDirectory();
    }

    QvMPE_MainPanel& page()
    {
        if (shown == nullptr)
        {
            shown = &makePage<QvMPE_MainPanel> (0, 692, 252);
            shown->setPresetFolder (folder.getFullPathName());
            shown->chooseSaveFile = [this] (const juce::File& start) { chooserStarts.add (start); return answer; };
            shown->choosePresetFolder = [this] (const juce::File& start) { chooserStarts.add (start); return answer; };
            shown->openFolder = [this] (const juce::File& f) { opened.add (f.getFullPathName()); return true; };
        }

        return *shown;
    }

    float firstX() { return page().envPanel.pointsField.getPoint (0)->xfactor; }

    void command (int id)
    {
        page().handlePresetCommand (id, &page());
        pumpMessages (30);
        qvtest::deliverPendingMessages();
    }

    // Answers the alert showing, as the user would, and lets the answer arrive.
    static void answerAlert (const juce::String& button)
    {
        qvtest::clickAlertButton (button);
        qvtest::deliverPendingMessages();
    }

    juce::String alertText()
    {
        auto* alert = qvtest::currentAlert();
        return alert != nullptr ? qvtest::alertText (*alert) : juce::String ("<no alert>");
    }

    juce::File folder;
    juce::File answer;
    juce::Array<juce::File> chooserStarts;
    juce::StringArray opened;
    QvMPE_MainPanel* shown = nullptr;
};

TEST_F (ModulePresets, MenuListsSubFoldersSideBySideThenTheFolderItself)
{
    auto& p = page();
    EXPECT_EQ (describe (p.buildPresetMenu()),
               "Save=1000 Save as...=1001 Copy to Clipboard=1002 Paste From Clipboard=1003 -- "
               "Open Preset Folder=1004 Set Preset Folder=1005");

    writePreset (folder.getChildFile ("z.qvmpe"), "z", 0.1f);
    writePreset (folder.getChildFile ("y.qvmpe"), "y", 0.2f);
    writePreset (folder.getChildFile (".hidden.qvmpe"), "h", 0.2f);
    writePreset (folder.getChildFile ("b/in b.qvmpe"), "in b", 0.3f);
    writePreset (folder.getChildFile ("A/my.preset.qvmpe"), "my.preset", 0.4f);
    writePreset (folder.getChildFile ("A/.dot.QVMPE"), "dot", 0.4f);
    writePreset (folder.getChildFile ("A/deeper/deep.qvmpe"), "deep", 0.5f);
    folder.getChildFile ("empty").createDirectory();
    folder.getChildFile ("other.qvstpseq").replaceWithText ("<stepseq/>");
    folder.getChildFile (".hiddenfolder/x.qvmpe").getParentDirectory().createDirectory();

    const auto menu = p.buildPresetMenu();
    EXPECT_EQ (describe (menu),
               "Save=1000 Save as...=1001 Copy to Clipboard=1002 Paste From Clipboard=1003 -- "
               "[A: .dot=1006 my.preset=1007] [deeper: deep=1008] [b: in b=1009] [empty!] y=1010 z=1011 -- "
               "Open Preset Folder=1004 Set Preset Folder=1005");
    ASSERT_EQ (p.presetFiles.size(), 6);
    EXPECT_EQ (p.presetFiles[1], folder.getChildFile ("A/my.preset.qvmpe").getFullPathName());

    // A missing or relative folder lists nothing.
    for (const auto* f : { "/no/such/folder", "relative/folder", "" })
    {
        p.setPresetFolder (f);
        EXPECT_EQ (describe (p.buildPresetMenu()),
                   "Save=1000 Save as...=1001 Copy to Clipboard=1002 Paste From Clipboard=1003 -- "
                   "Open Preset Folder=1004 Set Preset Folder=1005") << f;
        EXPECT_TRUE (p.presetFiles.isEmpty());
    }
}

TEST_F (ModulePresets, LoadingAFileSetsThePointsAndTheNameAndNothingElse)
{
    auto& p = page();
    writePreset (folder.getChildFile ("a.qvmpe"), "from file", 0.25f);
    folder.getChildFile ("broken.qvmpe").replaceWithText ("<parent presetname=\"broken\"><poinst1 xfactor=\"0.9\"");
    folder.getChildFile ("empty.qvmpe").replaceWithText ("");
    p.buildPresetMenu();
    ASSERT_EQ (p.presetFiles.size(), 3);

    setParam ("m1_mpenv_frate", 0.75f);
    command (QvModulePresetHandler::firstPresetItem + 0);
    EXPECT_FLOAT_EQ (firstX(), 0.25f);
    EXPECT_EQ (p.presetNameValue.toString(), "from file");
    EXPECT_EQ (p.currentPresetFile, folder.getChildFile ("a.qvmpe").getFullPathName());
    EXPECT_FLOAT_EQ (param ("m1_mpenv_frate"), 0.75f);
    EXPECT_TRUE (waitUntil ([&] { return p.presetPanel.presetButtons[2].getButtonText() == "from file"; }, 10000));

    // A file cut short or empty changes nothing, and never becomes the file "Save" writes to.
    for (const auto index : { 1, 2 })
    {
        command (QvModulePresetHandler::firstPresetItem + index);
        EXPECT_FLOAT_EQ (firstX(), 0.25f);
        EXPECT_EQ (p.presetNameValue.toString(), "from file");
        EXPECT_EQ (p.currentPresetFile, folder.getChildFile ("a.qvmpe").getFullPathName());
    }

    // A named pipe under a preset's name is never opened: a load would wait on it for good.
    const auto pipe = folder.getChildFile ("pipe.qvmpe");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    {
        qvtest::PipeGuard guard (pipe);
        p.buildPresetMenu();
        ASSERT_EQ (p.presetFiles.size(), 4);
        command (QvModulePresetHandler::firstPresetItem + p.presetFiles.indexOf (pipe.getFullPathName()));
        EXPECT_FALSE (guard.blocked.load()) << "a load waited on the pipe";
        EXPECT_FLOAT_EQ (firstX(), 0.25f);
        EXPECT_EQ (p.currentPresetFile, folder.getChildFile ("a.qvmpe").getFullPathName());
    }
    pipe.deleteFile();
    p.buildPresetMenu();

    // A listed file that has gone, a folder, an ID past the list: nothing.
    folder.getChildFile ("a.qvmpe").deleteFile();
    command (QvModulePresetHandler::firstPresetItem + 0);
    command (QvModulePresetHandler::firstPresetItem + 3);
    command (999);
    EXPECT_FLOAT_EQ (firstX(), 0.25f);
}

TEST_F (ModulePresets, SaveAsNamesTheFileAfterTheChosenName)
{
    struct Case
    {
        const char* typed;
        const char* written;
        const char* name;
    };

    const Case cases[] = { { "abc", "abc.qvmpe", "abc" },
                           { "upper.QVMPE", "upper.QVMPE", "upper" },
                           { "abc.xml", "abc.xml.qvmpe", "abc.xml" },
                           { "new/sub/deep", "new/sub/deep.qvmpe", "deep" } };

    auto& p = page();
    setParam ("m1_mpenv_frate", 0.25f);
    setParam ("m1_mpenv_srate", 1.0f);
    setParam ("m1_mpenv_sync", 1.0f);
    p.runEnvelopeCommand (0);
    const auto points = p.envPanel.pointsField.getNumPoints();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        answer = folder.getChildFile (c.typed);
        command (QvModulePresetHandler::saveAsItem);
        EXPECT_EQ (qvtest::currentAlert(), nullptr);

        const auto file = folder.getChildFile (c.written);
        ASSERT_TRUE (file.existsAsFile());
        const auto text = file.loadFileAsString();
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<parent ")) << text.substring (0, 60);
        EXPECT_TRUE (text.endsWith ("</parent>\r\n"));
        EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << "every line ends in CR LF";

        auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "parent");
        EXPECT_EQ (xml->getStringAttribute ("presetname"), c.name);
        EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("loopspd_free"), (double) p.loopSpeedSlider.getValue());
        EXPECT_EQ (xml->getStringAttribute ("loopspd_sync"), "28");
        EXPECT_EQ (xml->getStringAttribute ("syncstate"), "1");
        EXPECT_EQ (xml->getNumChildElements(), points);
        EXPECT_EQ (xml->getChildElement (0)->getTagName(), "poinst1");

        EXPECT_EQ (p.presetNameValue.toString(), c.name);
        EXPECT_EQ (p.currentPresetFile, file.getFullPathName());
        EXPECT_EQ (p.lastSaveFolder, file.getParentDirectory().getFullPathName());
        EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*temp*").size(), 0);
    }

    // The first chooser opened at the preset folder, the later ones where the last preset went.
    EXPECT_EQ (chooserStarts[0], folder);
    EXPECT_EQ (chooserStarts[1], folder);
    EXPECT_EQ (chooserStarts[3], folder);

    // Cancelled: nothing written, nothing changed.
    answer = juce::File();
    const auto files = folder.findChildFiles (juce::File::findFiles, true).size();
    command (QvModulePresetHandler::saveAsItem);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, true).size(), files);
    EXPECT_EQ (p.presetNameValue.toString(), "deep");

    // Without any folder to start in: the warning, and no chooser.
    p.lastSaveFolder = {};
    p.setPresetFolder ({});
    chooserStarts.clear();
    command (QvModulePresetHandler::saveAsItem);
    EXPECT_EQ (alertText(), ". Preset folder not found");
    EXPECT_TRUE (chooserStarts.isEmpty());
    answerAlert ("OK");
}

TEST_F (ModulePresets, SaveAsksNamingTheFileAndRewritesItUnderItsOwnName)
{
    auto& p = page();
    const auto a = writePreset (folder.getChildFile ("a.qvmpe"), "a", 0.25f);
    p.buildPresetMenu();
    command (QvModulePresetHandler::firstPresetItem);
    p.presetNameValue = "renamed";
    p.envPanel.pointsField.shiftPoints (false);

    for (const bool confirm : { false, true })
    {
        SCOPED_TRACE (confirm ? "OK" : "Cancel");
        const auto before = a.loadFileAsString();
        command (QvModulePresetHandler::saveItem);
        EXPECT_EQ (alertText(), ". Overwrite existing file?\n" + a.getFullPathName());
        answerAlert (confirm ? "OK" : "Cancel");

        if (confirm)
        {
            auto xml = juce::parseXML (a);
            ASSERT_NE (xml, nullptr);
            EXPECT_EQ (xml->getStringAttribute ("presetname"), "a");
            EXPECT_NEAR (xml->getChildElement (0)->getDoubleAttribute ("xfactor"), 0.26, 1.0e-6);
        }
        else
        {
            EXPECT_EQ (a.loadFileAsString(), before);
        }

        // The name shown stays.
        EXPECT_EQ (p.presetNameValue.toString(), "renamed");
    }

    EXPECT_TRUE (chooserStarts.isEmpty());

    // Without a current file "Save" is "Save as...".
    p.currentPresetFile = {};
    answer = folder.getChildFile ("b");
    command (QvModulePresetHandler::saveItem);
    EXPECT_EQ (chooserStarts.size(), 1);
    EXPECT_TRUE (folder.getChildFile ("b.qvmpe").existsAsFile());

    // A current file that has gone: the chooser again, no question.
    folder.getChildFile ("b.qvmpe").deleteFile();
    answer = juce::File();
    command (QvModulePresetHandler::saveItem);
    EXPECT_EQ (qvtest::currentAlert(), nullptr);
    EXPECT_EQ (chooserStarts.size(), 2);
}

TEST_F (ModulePresets, AStoredPathFromAStateIsNeverOverwrittenUnlessItIsAnEnvelopePreset)
{
    auto& p = page();
    const auto victim = scratch.getChildFile ("victim.txt");
    victim.replaceWithText ("precious");

    juce::ValueTree hostile ("parent");
    hostile.setProperty ("loadedpresetpath", victim.getFullPathName(), nullptr);
    p.setState (hostile);
    answer = juce::File();
    command (QvModulePresetHandler::saveItem);

    // No question about the stranger's file: the chooser opens instead, and the file stays.
    EXPECT_EQ (qvtest::currentAlert(), nullptr);
    EXPECT_EQ (chooserStarts.size(), 1);
    EXPECT_EQ (victim.loadFileAsString(), "precious");
}

TEST_F (ModulePresets, SaveAsAsksBeforeReplacingAFileItDidNotName)
{
    auto& p = page();
    const auto song = writePreset (folder.getChildFile ("song.qvmpe"), "old", 0.75f);
    const auto oldText = song.loadFileAsString();

    // "song" typed: the chooser had no file of that name to warn about.
    answer = folder.getChildFile ("song");
    command (QvModulePresetHandler::saveAsItem);
    EXPECT_EQ (alertText(), ". Overwrite existing file?\n" + song.getFullPathName());
    answerAlert ("Cancel");
    EXPECT_EQ (song.loadFileAsString(), oldText);
    EXPECT_TRUE (p.currentPresetFile.isEmpty());

    command (QvModulePresetHandler::saveAsItem);
    answerAlert ("OK");
    EXPECT_EQ (juce::parseXML (song)->getStringAttribute ("presetname"), "song");
    EXPECT_EQ (p.currentPresetFile, song.getFullPathName());

    // "song.qvmpe" typed: the chooser itself asked.
    answer = song;
    command (QvModulePresetHandler::saveAsItem);
    EXPECT_EQ (qvtest::currentAlert(), nullptr);
}

TEST_F (ModulePresets, AFailedWriteIsReportedAndKeepsTheCurrentFileFolderAndName)
{
    auto& p = page();
    const auto current = writePreset (folder.getChildFile ("current.qvmpe"), "current", 0.5f);
    p.buildPresetMenu();
    command (QvModulePresetHandler::firstPresetItem);
    ASSERT_EQ (p.currentPresetFile, current.getFullPathName());
    p.lastSaveFolder = folder.getFullPathName();

    folder.getChildFile ("plainfile").replaceWithText ("x");
    folder.getChildFile ("taken.qvmpe/inside.txt").getParentDirectory().createDirectory();
    folder.getChildFile ("taken.qvmpe/inside.txt").replaceWithText ("x");

    for (const auto* typed : { "plainfile/song", "taken.qvmpe" })
    {
        SCOPED_TRACE (typed);
        answer = folder.getChildFile (typed);
        command (QvModulePresetHandler::saveAsItem);
        const auto target = juce::String (typed).endsWith (".qvmpe") ? answer : answer.withFileExtension ("qvmpe");
        EXPECT_EQ (alertText(), ". The preset could not be saved to\n" + target.getFullPathName());
        answerAlert ("OK");

        EXPECT_EQ (p.currentPresetFile, current.getFullPathName());
        EXPECT_EQ (p.lastSaveFolder, folder.getFullPathName());
        EXPECT_EQ (p.presetNameValue.toString(), "current");
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, true, "*temp*").size(), 0);
    }

    EXPECT_EQ (folder.getChildFile ("plainfile").loadFileAsString(), "x");
    EXPECT_EQ (folder.getChildFile ("taken.qvmpe/inside.txt").loadFileAsString(), "x");
}

TEST_F (ModulePresets, PreviousAndNextWrapAtBothEnds)
{
    auto& p = page();

    // No current file and no list yet: index 0, nothing to load.
    EXPECT_EQ (p.stepPreset (true), 0);

    writePreset (folder.getChildFile ("1.qvmpe"), "one", 0.1f);
    writePreset (folder.getChildFile ("2.qvmpe"), "two", 0.2f);
    writePreset (folder.getChildFile ("3.qvmpe"), "three", 0.3f);

    auto& previous = p.presetPanel.presetButtons[0];
    auto& next = p.presetPanel.presetButtons[1];

    auto press = [&] (juce::Button& b)
    {
        p.buttonClicked (&b);
        settle();
        return p.presetNameValue.toString();
    };

    // Without a current file either arrow loads the first of the list built last.
    p.buildPresetMenu();
    EXPECT_EQ (press (previous), "one");
    EXPECT_EQ (press (next), "two");
    EXPECT_EQ (press (next), "three");
    EXPECT_EQ (press (next), "one");
    EXPECT_EQ (press (previous), "three");
    EXPECT_FLOAT_EQ (firstX(), 0.3f);

    // The current file gone from the folder: next gives the first, previous the last.
    folder.getChildFile ("3.qvmpe").moveFileTo (scratch.getChildFile ("3.qvmpe"));
    p.currentPresetFile = scratch.getChildFile ("3.qvmpe").getFullPathName();
    EXPECT_EQ (p.stepPreset (true), 0);
    EXPECT_EQ (p.stepPreset (false), 1);

    // An empty folder: index 0 and nothing loaded.
    folder.deleteRecursively();
    folder.createDirectory();
    EXPECT_EQ (press (next), "three");
    EXPECT_EQ (p.stepPreset (true), 0);
}

TEST_F (ModulePresets, CopyAndPasteThroughTheClipboard)
{
    auto& p = page();
    setParam ("m1_mpenv_frate", 0.25f);
    p.runEnvelopeCommand (0);
    p.presetNameValue = "copied";
    const auto drawn = p.getState().createCopy();

    command (QvModulePresetHandler::copyItem);
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE (text.startsWith ("<parent presetname=\"copied\"><poinst1 ")) << text.substring (0, 80);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_FALSE (text.contains ("loopspd")) << "files only";
    EXPECT_FALSE (text.contains ("syncstate"));

    // Paste brings the points back and leaves the name shown.
    p.runEnvelopeCommand (1);
    command (QvModulePresetHandler::pasteItem);
    EXPECT_EQ (p.presetNameValue.toString(), "init*");

    for (int i = 0; i < drawn.getNumChildren(); ++i)
        EXPECT_FLOAT_EQ ((float) p.getState().getChild (i)["xfactor"], (float) drawn.getChild (i)["xfactor"]) << i;

    // Text that is not XML, an empty root, an empty clipboard: nothing changes.
    const auto before = p.getState().createCopy();

    for (const auto* clip : { "not xml", "<parent presetname=\"x\"/>", "", "<parent><poinst1 xfactor=\"0.5\"" })
    {
        juce::SystemClipboard::copyTextToClipboard (clip);
        command (QvModulePresetHandler::pasteItem);
        EXPECT_TRUE (p.getState().isEquivalentTo (before.createCopy().setProperty ("presetname", "init*", nullptr)
                                                      .setProperty ("loadedpresetpath", "", nullptr)))
            << clip;
        EXPECT_EQ (p.presetNameValue.toString(), "init*") << clip;
    }
}

TEST_F (ModulePresets, OpenAndSetThePresetFolder)
{
    auto& p = page();

    command (QvModulePresetHandler::openFolderItem);
    EXPECT_EQ (opened, juce::StringArray (folder.getFullPathName()));

    for (const auto* missing : { "", "/no/such/folder", "relative" })
    {
        p.setPresetFolder (missing);
        opened.clear();
        command (QvModulePresetHandler::openFolderItem);
        EXPECT_TRUE (opened.isEmpty()) << missing;
        EXPECT_EQ (alertText(), ". Preset folder not found") << missing;
        ASSERT_NE (qvtest::currentAlert(), nullptr);
        EXPECT_EQ (qvtest::currentAlert()->getNumButtons(), 1);
        answerAlert ("OK");
    }

    // The folder chooser starts at the parent of the folder and takes the folder picked.
    p.setPresetFolder (folder.getFullPathName());
    answer = scratch.getChildFile ("elsewhere");
    command (QvModulePresetHandler::setFolderItem);
    EXPECT_EQ (chooserStarts.getLast(), scratch);
    EXPECT_EQ (p.getPresetFolder(), answer.getFullPathName());

    answer = juce::File();
    command (QvModulePresetHandler::setFolderItem);
    EXPECT_EQ (p.getPresetFolder(), scratch.getChildFile ("elsewhere").getFullPathName());
}

#if JUCE_LINUX
TEST_F (ModulePresets, TheFolderGoesToTheFileBrowserAsOneArgumentNeverThroughAShell)
{
    qvtest::FakeFileBrowser browser (scratch);
    const auto folder = browser.makeHostileFolder();

    QvMPE_MainPanel real;
    real.setPresetFolder (folder.getFullPathName());
    real.handlePresetCommand (QvModulePresetHandler::openFolderItem, &real);
    browser.expectOpenedAsOneArgument (folder);
}
#endif

TEST_F (ModulePresets, ThePresetButtonOpensTheMenuAndPopUpsCloseWithThePage)
{
    auto& p = page();
    juce::Component window;
    window.setSize (1198, 711);
    window.addAndMakeVisible (p);
    qvtest::showOnDesktop (window);

    p.buttonClicked (&p.presetPanel.presetButtons[2]);
    EXPECT_TRUE (waitUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 10000));
    ASSERT_TRUE (waitUntil ([] { return qvtest::currentModal() == nullptr; }, 10000));

    // A question left open when the page goes: it closes and its answer changes nothing.
    const auto a = writePreset (folder.getChildFile ("a.qvmpe"), "a", 0.25f);
    p.buildPresetMenu();
    command (QvModulePresetHandler::firstPresetItem);
    const auto before = a.loadFileAsString();
    command (QvModulePresetHandler::saveItem);
    juce::Component::SafePointer<juce::Component> question (qvtest::currentAlert());
    ASSERT_NE (question, nullptr);

    window.removeChildComponent (&p);
    pages.removeObject (shown);
    shown = nullptr;
    EXPECT_TRUE (waitUntil ([&] { return question == nullptr; }, 10000));
    EXPECT_EQ (qvtest::currentModal(), nullptr);
    EXPECT_EQ (a.loadFileAsString(), before);

    // A menu left open when the page goes closes too.
    auto& second = page();
    window.addAndMakeVisible (second);
    second.buttonClicked (&second.presetPanel.presetButtons[2]);
    ASSERT_TRUE (waitUntil ([] { return qvtest::currentModal() != nullptr; }, 10000));
    window.removeChildComponent (&second);
    pages.removeObject (shown);
    shown = nullptr;
    EXPECT_TRUE (waitUntil ([] { return qvtest::currentModal() == nullptr; }, 10000));
    EXPECT_TRUE (waitUntil ([] { return ! juce::PopupMenu::dismissAllActiveMenus(); }, 10000));
    window.removeFromDesktop();
}
} // namespace
