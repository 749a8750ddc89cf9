#include "EditorRig.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
using qvtest::EditorRig;
using qvtest::pumpMessages;
using Editor = QvtarvexAudioProcessorEditor;

// The menu as text: "[name: item item]" for a sub-menu, "item" for an item, "*" after a ticked one,
// each item with its id.
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.subMenu != nullptr)
            parts.add ("[" + item.text + ":" + (item.subMenu->getNumItems() > 0 ? " " + describe (*item.subMenu) : juce::String()) + "]");
        else
            parts.add (item.text + "=" + juce::String (item.itemID) + (item.isTicked ? "*" : ""));
    }

    return parts.joinIntoString (" ");
}

juce::String stateNamed (const juce::String& name, float dryWet = 1.0f)
{
    QvtarvexAudioProcessor source;
    source.setPresetName (name);
    source.setParameterById ("filt_dw", dryWet);
    return source.createStateXml()->toString();
}

void touch (const juce::File& f)
{
    f.getParentDirectory().createDirectory();
    f.replaceWithText ("x");
}

// Makes a folder read-only for this process or writable again. Root writes into folders without
// write permission, so for root the folder is also made immutable where the file system allows it.
void setFolderReadOnly (const juce::File& folder, bool readOnly)
{
    folder.setReadOnly (readOnly);

    if (geteuid() == 0 && juce::File ("/usr/bin/chattr").existsAsFile())
    {
        juce::ChildProcess chattr;

        if (chattr.start (juce::StringArray { "/usr/bin/chattr", readOnly ? "+i" : "-i", folder.getFullPathName() }, 0))
            chattr.waitForProcessToFinish (5000);
    }
}

bool folderRefusesNewFiles (const juce::File& folder)
{
    const auto probe = folder.getChildFile ("probe");
    const bool written = probe.replaceWithText ("x");
    probe.deleteFile();
    return ! written;
}

struct PresetFolder
{
    explicit PresetFolder (const juce::File& scratch) : root (scratch.getChildFile ("presets")) { root.createDirectory(); }

    juce::File add (const juce::String& relative, const juce::String& presetName)
    {
        const auto f = root.getChildFile (relative);
        qvtest::writeZip (f, { { f.getFileNameWithoutExtension() + ".qvpreset", stateNamed (presetName) } });
        return f;
    }

    juce::File root;
};
} // namespace

TEST_F (EditorRig, PresetScanListsEachSubFolderSideBySideThenTheFolderItself)
{
    auto& e = openEditor();

    {
        SCOPED_TRACE ("sub-folders B and a, files z.zip and A.zip");
        PresetFolder folder (scratch.getChildFile ("example"));
        folder.root.getChildFile ("B").createDirectory();
        folder.root.getChildFile ("a").createDirectory();
        folder.add ("z.zip", "z");
        folder.add ("A.zip", "A");

        juce::PopupMenu menu;
        e.presetFiles.clear();
        e.buildPresetMenu (menu, folder.root.getFullPathName(), {});
        EXPECT_EQ (describe (menu), "[a:] [B:] A=1 z=2");
    }

    PresetFolder folder (scratch);
    folder.add ("a/a1.zip", "a1");
    const auto a2 = folder.add ("a/a2.ZIP", "a2");
    folder.add ("a/.hid.zip", "hidden in a sub-folder");
    folder.add ("a/deep/d.zip", "d");
    folder.add ("B/b1.zip", "b1");
    folder.add (".hidden/h.zip", "in a hidden folder");
    folder.add ("z.zip", "z");
    folder.add ("A.zip", "A");
    folder.add (".top.zip", "hidden on top");
    touch (folder.root.getChildFile ("notes.txt"));
    touch (folder.root.getChildFile ("a/readme.txt"));
    folder.root.getChildFile ("empty").createDirectory();

    juce::PopupMenu menu;
    e.presetFiles.clear();
    e.buildPresetMenu (menu, folder.root.getFullPathName(), a2.getFullPathName().toLowerCase());
    EXPECT_EQ (describe (menu), "[a: .hid=1 a1=2 a2=3*] [deep: d=4] [B: b1=5] [empty:] A=6 z=7");

    const juce::StringArray expected { "a/.hid.zip", "a/a1.zip", "a/a2.ZIP", "a/deep/d.zip", "B/b1.zip", "A.zip", "z.zip" };
    ASSERT_EQ (e.presetFiles.size(), expected.size());

    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (e.presetFiles[i], folder.root.getChildFile (expected[i]).getFullPathName());

    // Appends: the caller empties the list.
    juce::PopupMenu again;
    e.buildPresetMenu (again, folder.root.getFullPathName(), {});
    EXPECT_EQ (e.presetFiles.size(), 14);
}

TEST_F (EditorRig, PresetScanOfNoFolderFindsNothing)
{
    auto& e = openEditor();

    for (const auto& folder : { juce::String(), juce::String ("relative/presets"),
                                scratch.getChildFile ("missing").getFullPathName(),
                                scratch.getChildFile ("file.zip").getFullPathName() })
    {
        touch (scratch.getChildFile ("file.zip"));
        juce::PopupMenu menu;
        e.presetFiles.clear();
        e.buildPresetMenu (menu, folder, {});
        EXPECT_EQ (menu.getNumItems(), 0) << folder;
        EXPECT_TRUE (e.presetFiles.isEmpty()) << folder;
    }
}

TEST_F (EditorRig, PresetScanIgnoresSymbolicLinkCycles)
{
    PresetFolder folder (scratch);
    folder.add ("a/x.zip", "x");
    folder.add ("top.zip", "top");
    const auto a = folder.root.getChildFile ("a");
    a.getChildFile ("b").createDirectory();
    ASSERT_TRUE (folder.root.createSymbolicLink (a.getChildFile ("loop"), true));
    ASSERT_TRUE (a.createSymbolicLink (a.getChildFile ("b").getChildFile ("back"), true));
    ASSERT_TRUE (scratch.createSymbolicLink (folder.root.getChildFile ("up"), true));

    // A link to a folder outside the preset folder is an ordinary sub-folder.
    const auto outside = scratch.getChildFile ("outside");
    qvtest::writeZip (outside.getChildFile ("o.zip"), { { "o.qvpreset", stateNamed ("o") } });
    ASSERT_TRUE (outside.createSymbolicLink (folder.root.getChildFile ("linked"), true));

    auto& e = openEditor();
    juce::PopupMenu menu;
    e.presetFiles.clear();
    const auto started = juce::Time::getMillisecondCounterHiRes();
    e.buildPresetMenu (menu, folder.root.getFullPathName(), {});
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 5000.0);
    EXPECT_EQ (describe (menu), "[a: x=1] [b:] [linked: o=2] top=3");
}

TEST_F (EditorRig, SteppingWrapsAtBothEnds)
{
    PresetFolder folder (scratch);
    const auto one = folder.add ("1.zip", "one");
    const auto two = folder.add ("2.zip", "two");
    const auto three = folder.add ("3.zip", "three");
    const auto root = folder.root.getFullPathName();
    auto& e = openEditor();

    EXPECT_EQ (e.stepPreset (true, {}, root), 0);
    EXPECT_EQ (e.stepPreset (true, two.getFullPathName(), scratch.getChildFile ("none").getFullPathName()), 0);
    EXPECT_EQ (e.stepPreset (true, two.getFullPathName(), root), 3);
    EXPECT_EQ (e.stepPreset (true, three.getFullPathName(), root), 1);
    EXPECT_EQ (e.stepPreset (false, one.getFullPathName(), root), 3);
    EXPECT_EQ (e.stepPreset (false, two.getFullPathName(), root), 1);

    // Through the arrow buttons, with the busy time between the clicks.
    processor->presetLocationValue = root;
    click ("preset_right");
    EXPECT_TRUE (processor->getLastPresetFolder().isEmpty()) << "no current preset: the arrows do nothing";

    auto notBusy = [&e] { return ! e.presetLoadBusy; };
    e.loadPresetFile (two);
    ASSERT_TRUE (qvtest::waitUntil (notBusy, 10000));
    click ("preset_right");
    EXPECT_EQ (processor->getPresetName(), "three");
    EXPECT_EQ (processor->getLastPresetFolder(), three.getFullPathName());
    ASSERT_TRUE (qvtest::waitUntil (notBusy, 10000));
    click ("preset_right");
    EXPECT_EQ (processor->getPresetName(), "one");
    ASSERT_TRUE (qvtest::waitUntil (notBusy, 10000));
    click ("preset_left");
    EXPECT_EQ (processor->getPresetName(), "three");
}

TEST_F (EditorRig, PresetChoicesWithinTheBusyTimeAreIgnored)
{
    PresetFolder folder (scratch);
    folder.add ("1.zip", "one");
    folder.add ("2.zip", "two");
    auto& e = openEditor();

    juce::PopupMenu menu;
    e.presetFiles.clear();
    e.buildPresetMenu (menu, folder.root.getFullPathName(), {});

    e.handleMenuCommand (1);
    EXPECT_EQ (processor->getPresetName(), "one");
    EXPECT_TRUE (e.presetLoadBusy);
    EXPECT_EQ (e.getTimerInterval (Editor::treeCopyTimer), Editor::treeCopyIntervalMs);
    EXPECT_EQ (e.getTimerInterval (Editor::busyTimer), 50);
    EXPECT_EQ (e.getTimerInterval (Editor::modDepExpTimer), 100);

    e.handleMenuCommand (2);
    EXPECT_EQ (processor->getPresetName(), "one");

    EXPECT_TRUE (qvtest::waitUntil ([&] { return ! e.presetLoadBusy; }, 10000));
    e.handleMenuCommand (2);
    EXPECT_EQ (processor->getPresetName(), "two");

    EXPECT_TRUE (qvtest::waitUntil ([&] { return ! e.isTimerRunning (Editor::modDepExpTimer); }, 10000));
}

TEST_F (EditorRig, RefusedArchivesChangeNothingAndEndTheCommand)
{
    const auto good = stateNamed ("good", 0.25f);
    juce::String huge ("<QVTARVEX presetName=\"huge\" ");
    huge << juce::String::repeatedString (" ", 17 * 1024 * 1024) << "/>";

    struct Case { const char* name; std::function<void (const juce::File&)> make; bool accepted; };
    const Case cases[] = {
        { "not an archive", [] (const juce::File& f) { f.replaceWithText ("<QVTARVEX presetName=\"plain\"/>"); }, false },
        { "no entries", [] (const juce::File& f) { qvtest::writeZip (f, {}); }, false },
        { "entry 0 not XML", [] (const juce::File& f) { qvtest::writeZip (f, { { "a.qvpreset", "hello" } }); }, false },
        { "another element", [] (const juce::File& f) { qvtest::writeZip (f, { { "a.qvpreset", "<OTHER presetName=\"o\"/>" } }); }, false },
        { "state only in entry 1", [&] (const juce::File& f) { qvtest::writeZip (f, { { "a.txt", "junk" }, { "b.qvpreset", good } }); }, false },
        { "entry beyond the size limit", [&] (const juce::File& f) { qvtest::writeZip (f, { { "a.qvpreset", huge } }); }, false },
        { "state under any entry name", [&] (const juce::File& f) { qvtest::writeZip (f, { { "whatever.txt", good } }); }, true } };

    auto& e = openEditor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = scratch.getChildFile (juce::String (c.name).replaceCharacter (' ', '_') + ".zip");
        c.make (file);

        processor->setPresetName ("before");
        processor->setLastPresetFolder ("/earlier/file.zip");
        const auto before = processor->getStateAsXmlString();
        ASSERT_TRUE (qvtest::waitUntil ([&] { return ! e.presetLoadBusy; }, 10000));
        e.handleMenuCommand (-1);   // any command that is no preset: only its busy time
        ASSERT_TRUE (qvtest::waitUntil ([&] { return ! e.presetLoadBusy; }, 10000));
        e.presetFiles = juce::StringArray (file.getFullPathName());
        e.handleMenuCommand (1);

        if (c.accepted)
        {
            EXPECT_EQ (processor->getPresetName(), "good");
            EXPECT_EQ (processor->getLastPresetFolder(), file.getFullPathName());
            EXPECT_FLOAT_EQ (param ("filt_dw"), 0.25f);
        }
        else
        {
            EXPECT_EQ (processor->getStateAsXmlString(), before);
            EXPECT_EQ (processor->getLastPresetFolder(), "/earlier/file.zip");
        }

        EXPECT_TRUE (qvtest::waitUntil ([&] { return ! e.presetLoadBusy; }, 10000));
        EXPECT_EQ (e.getTimerInterval (Editor::treeCopyTimer), Editor::treeCopyIntervalMs);
    }
}

TEST_F (EditorRig, SaveAsNamesTheArchiveAfterTheChosenFile)
{
    struct Case { const char* typed; const char* zip; const char* entry; const char* presetName; };
    const Case cases[] = { { "song.zip", "song.zip", "song.qvpreset", "song" },
                           { "song.txt", "song.txt.zip", "song.txt.qvpreset", "song.txt" },
                           { "plain", "plain.zip", "plain.qvpreset", "plain" },
                           { "named.qvpreset", "named.zip", "named.qvpreset", "named" },
                           { "upper.QVPRESET", "upper.zip", "upper.QVPRESET", "upper" },
                           { "caps.ZIP", "caps.ZIP.zip", "caps.ZIP.qvpreset", "caps.ZIP" },
                           { "new/sub/deep.zip", "new/sub/deep.zip", "deep.qvpreset", "deep" } };

    PresetFolder folder (scratch);
    auto& e = openEditor();
    processor->presetLocationValue = folder.root.getFullPathName();
    juce::Array<juce::File> startFolders;
    juce::File answer;
    e.chooseSaveFile = [&] (const juce::File& start) { startFolders.add (start); return answer; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        answer = folder.root.getChildFile (c.typed);
        setParam ("filt_dw", 0.375f);
        e.handleMenuCommand (Editor::saveAsCommand);
        EXPECT_FALSE (e.isTimerRunning (Editor::treeCopyTimer));

        // The answer arrives later, as the chooser's does; the tree copy resumes once the file is written.
        const auto zip = folder.root.getChildFile (c.zip);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return e.isTimerRunning (Editor::treeCopyTimer); }, 10000));
        EXPECT_FALSE (processor->isPresetMarkPending()) << "the edit's modified mark is still on its way to the saved name";
        juce::StringArray entries;
        const auto text = qvtest::zipEntryText (zip, &entries);
        EXPECT_EQ (entries, juce::StringArray (c.entry));
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text.substring (0, 60);
        EXPECT_TRUE (text.contains ("\n  ")) << "indented";

        auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("presetName"), c.presetName);
        EXPECT_FLOAT_EQ ((float) xml->getDoubleAttribute ("filt_dw"), 0.375f);

        EXPECT_EQ (processor->getPresetName(), c.presetName);
        EXPECT_EQ (processor->getLastPresetFolder(), zip.getFullPathName());
        EXPECT_EQ (processor->lastSaveFolder, zip.getParentDirectory().getFullPathName());
        EXPECT_EQ (e.getTimerInterval (Editor::treeCopyTimer), Editor::treeCopyIntervalMs);

        // Nothing else is left beside the archive.
        EXPECT_EQ (zip.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.qvpreset*").size(), 0);
        EXPECT_EQ (zip.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*_temp*").size(), 0);
    }

    // The first dialog opened at the preset folder, later ones where the last preset was saved.
    ASSERT_EQ (startFolders.size(), (int) std::size (cases));
    EXPECT_EQ (startFolders[0], folder.root);
    EXPECT_EQ (startFolders[1], folder.root);

    // Cancelled: nothing is written and the tree copy resumes.
    answer = juce::File();
    const auto before = processor->getStateAsXmlString();
    const auto files = folder.root.findChildFiles (juce::File::findFiles, true).size();
    e.handleMenuCommand (Editor::saveAsCommand);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return e.isTimerRunning (Editor::treeCopyTimer); }, 10000));
    EXPECT_EQ (startFolders.getLast(), folder.root.getChildFile ("new/sub"));
    EXPECT_EQ (processor->getStateAsXmlString(), before);
    EXPECT_EQ (folder.root.findChildFiles (juce::File::findFiles, true).size(), files);
    EXPECT_EQ (e.getTimerInterval (Editor::treeCopyTimer), Editor::treeCopyIntervalMs);
}

// An edit and a save at once, by "Save as..." and by "Save" over the file: the preset's name carries no
// modified mark afterwards, though the edit's mark was on its way; an edit after the save marks it.
TEST_F (EditorRig, ASaveRightAfterAnEditLeavesTheNameUnmarked)
{
    PresetFolder folder (scratch);
    auto& e = openEditor();
    processor->presetLocationValue = folder.root.getFullPathName();
    e.chooseSaveFile = [&] (const juce::File&) { return folder.root.getChildFile ("mine.zip"); };
    const auto saved = [&] { return e.isTimerRunning (Editor::treeCopyTimer); };

    // "Save as...": the chooser's answer comes as a message, which the queue delivers before the mark's timer.
    setParam ("filt_dw", 0.25f);
    ASSERT_TRUE (processor->isPresetMarkPending());
    e.handleMenuCommand (Editor::saveAsCommand);
    ASSERT_TRUE (qvtest::waitUntil (saved, 10000));
    EXPECT_EQ (processor->getPresetName(), "mine");
    EXPECT_FALSE (processor->isPresetMarkPending()) << "the edit's mark is still on its way";

    // An edit after the save marks the name again.
    setParam ("filt_dw", 0.5f);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return processor->getPresetName() == "mine*"; }, 10000));

    // "Save" over the file now current asks first; the edit is made while the question shows, and
    // the answer saves at once.
    click ("save");
    ASSERT_TRUE (qvtest::waitUntil ([] { return qvtest::currentAlert() != nullptr; }, 10000));
    setParam ("filt_dw", 0.75f);
    ASSERT_TRUE (processor->isPresetMarkPending());
    qvtest::currentAlert()->triggerButtonClick ("OK");
    ASSERT_TRUE (qvtest::waitUntil ([&] { return qvtest::currentAlert() == nullptr && saved(); }, 10000));
    EXPECT_EQ (processor->getPresetName(), "mine");
    EXPECT_FALSE (processor->isPresetMarkPending()) << "the edit's mark is still on its way";

    auto xml = juce::parseXML (qvtest::zipEntryText (folder.root.getChildFile ("mine.zip")));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "mine");
    EXPECT_FLOAT_EQ ((float) xml->getDoubleAttribute ("filt_dw"), 0.75f);

    // Past the mark's delay the name is still unmarked.
    pumpMessages (600);
    EXPECT_EQ (processor->getPresetName(), "mine");
}

TEST_F (EditorRig, SaveAfterALoadAsksNamingTheFileAndRewritesIt)
{
    PresetFolder folder (scratch);
    const auto a = folder.add ("a.zip", "a");
    auto& e = openEditor();
    processor->presetLocationValue = folder.root.getFullPathName();
    bool chooserAsked = false;
    e.chooseSaveFile = [&] (const juce::File&) { chooserAsked = true; return juce::File(); };

    ASSERT_TRUE (e.loadPresetFile (a));
    setParam ("filt_dw", 0.125f);

    for (const bool confirm : { false, true })
    {
        SCOPED_TRACE (confirm ? "OK" : "Cancel");
        const auto before = qvtest::bytesOf (a);
        click ("save");
        ASSERT_TRUE (qvtest::waitUntil ([] { return qvtest::currentAlert() != nullptr; }, 10000));
        auto* alert = qvtest::currentAlert();
        EXPECT_EQ (qvtest::alertText (*alert), ". Overwrite existing file?\n" + a.getFullPathName());
        EXPECT_FALSE (e.isTimerRunning (Editor::treeCopyTimer));
        qvtest::clickAlertButton (confirm ? "OK" : "Cancel");
        EXPECT_EQ (e.getTimerInterval (Editor::treeCopyTimer), Editor::treeCopyIntervalMs);

        if (confirm)
        {
            juce::StringArray entries;
            auto xml = juce::parseXML (qvtest::zipEntryText (a, &entries));
            EXPECT_EQ (entries, juce::StringArray ("a.qvpreset"));
            ASSERT_NE (xml, nullptr);
            EXPECT_FLOAT_EQ ((float) xml->getDoubleAttribute ("filt_dw"), 0.125f);
            EXPECT_EQ (xml->getStringAttribute ("presetName"), "a");
        }
        else
        {
            EXPECT_EQ (qvtest::bytesOf (a), before);
        }

        EXPECT_EQ (processor->getLastPresetFolder(), a.getFullPathName());
    }

    EXPECT_FALSE (chooserAsked);
    EXPECT_EQ (folder.root.findChildFiles (juce::File::findFiles, false).size(), 1);
}

TEST_F (EditorRig, AlertsCloseWithTheEditorAndTheirAnswersChangeNothing)
{
    PresetFolder folder (scratch);
    const auto a = folder.add ("a.zip", "a");
    auto& e = openEditor();
    processor->presetLocationValue = folder.root.getFullPathName();
    ASSERT_TRUE (e.loadPresetFile (a));
    setParam ("filt_dw", 0.125f);
    const auto before = qvtest::bytesOf (a);
    const auto desktopComponents = juce::Desktop::getInstance().getNumComponents();

    e.handleMenuCommand (Editor::aboutCommand);
    click ("save");
    ASSERT_TRUE (qvtest::waitUntil ([] { return qvtest::currentAlert() != nullptr
                                               && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 2; }, 10000));
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents + 2);
    juce::Component::SafePointer<juce::Component> question (qvtest::currentAlert());

    closeEditor();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return question == nullptr; }, 10000));
    EXPECT_EQ (qvtest::currentModal(), nullptr);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents);
    EXPECT_EQ (qvtest::bytesOf (a), before);
}

TEST_F (EditorRig, SaveOverwritesOnlyAnArchiveItKnows)
{
    PresetFolder folder (scratch);
    const auto inFolder = folder.add ("kept/in.zip", "in");
    const auto outside = scratch.getChildFile ("elsewhere").getChildFile ("victim.zip");
    qvtest::writeZip (outside, { { "victim.qvpreset", stateNamed ("victim") } });
    const auto textFile = folder.root.getChildFile ("notes.txt");
    touch (textFile);
    const auto linked = folder.root.getChildFile ("link.zip");
    ASSERT_TRUE (outside.createSymbolicLink (linked, true));

    struct Case { juce::String current; bool asks; };
    const Case cases[] = { { {}, false },
                           { inFolder.getFullPathName(), true },
                           { outside.getFullPathName(), false },
                           { linked.getFullPathName(), false },
                           { folder.root.getChildFile ("missing.zip").getFullPathName(), false },
                           { textFile.getFullPathName(), false },
                           { "relative/in.zip", false } };

    auto& e = openEditor();
    processor->presetLocationValue = folder.root.getFullPathName();
    int chooserCalls = 0;
    e.chooseSaveFile = [&] (const juce::File&) { ++chooserCalls; return juce::File(); };
    const auto victimBefore = qvtest::bytesOf (outside);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        chooserCalls = 0;

        // As a pasted state or a project would set it.
        processor->setLastPresetFolder (c.current);
        click ("save");

        // Asked, the question shows; not asked, the chooser's empty answer arrives later and ends the save.
        EXPECT_TRUE (qvtest::waitUntil ([&] { return c.asks ? qvtest::currentAlert() != nullptr : e.isTimerRunning (Editor::treeCopyTimer); },
                                        10000));
        auto* alert = qvtest::currentAlert();
        EXPECT_EQ (alert != nullptr, c.asks);
        EXPECT_EQ (chooserCalls, c.asks ? 0 : 1);

        if (alert != nullptr)
        {
            EXPECT_TRUE (qvtest::alertText (*alert).endsWith (c.current));
            qvtest::clickAlertButton ("Cancel");
        }
    }

    EXPECT_EQ (qvtest::bytesOf (outside), victimBefore);

    // A file outside the folder that this editor loaded itself is its own to rewrite.
    ASSERT_TRUE (e.loadPresetFile (outside));
    setParam ("filt_dw", 0.625f);
    click ("save");
    ASSERT_TRUE (qvtest::waitUntil ([] { return qvtest::currentAlert() != nullptr; }, 10000));
    qvtest::clickAlertButton ("OK");
    auto saved = juce::parseXML (qvtest::zipEntryText (outside));
    ASSERT_NE (saved, nullptr);
    EXPECT_FLOAT_EQ ((float) saved->getDoubleAttribute ("filt_dw"), 0.625f);
}

TEST_F (EditorRig, SaveAsAsksBeforeReplacingAnArchiveItDidNotName)
{
    PresetFolder folder (scratch);
    const auto song = folder.add ("song.zip", "old song");
    const auto oldBytes = qvtest::bytesOf (song);
    auto& e = openEditor();
    juce::File answer;
    e.chooseSaveFile = [&] (const juce::File&) { return answer; };

    // "song" typed: the chooser had no file of that name to warn about.
    answer = folder.root.getChildFile ("song");
    e.handleMenuCommand (Editor::saveAsCommand);
    ASSERT_TRUE (qvtest::waitUntil ([] { return qvtest::currentAlert() != nullptr; }, 10000));
    auto* alert = qvtest::currentAlert();
    EXPECT_EQ (qvtest::alertText (*alert), ". Overwrite existing file?\n" + song.getFullPathName());
    qvtest::clickAlertButton ("Cancel");
    EXPECT_EQ (qvtest::bytesOf (song), oldBytes);
    EXPECT_EQ (e.getTimerInterval (Editor::treeCopyTimer), Editor::treeCopyIntervalMs);

    e.handleMenuCommand (Editor::saveAsCommand);
    ASSERT_TRUE (qvtest::waitUntil ([] { return qvtest::currentAlert() != nullptr; }, 10000));
    qvtest::clickAlertButton ("OK");
    EXPECT_EQ (juce::parseXML (qvtest::zipEntryText (song))->getStringAttribute ("presetName"), "song");

    // "song.zip" typed: the chooser itself asked.
    processor->setPresetName ("again");
    answer = song;
    e.handleMenuCommand (Editor::saveAsCommand);
    ASSERT_TRUE (qvtest::waitUntil ([&] { return e.isTimerRunning (Editor::treeCopyTimer); }, 10000)) << "the save did not end";
    EXPECT_EQ (qvtest::currentAlert(), nullptr);
    EXPECT_EQ (juce::parseXML (qvtest::zipEntryText (song))->getStringAttribute ("presetName"), "song");
}

TEST_F (EditorRig, AFailedSaveKeepsTheOldFileLeavesNothingAndSaysSo)
{
    struct Case
    {
        const char* name;
        std::function<juce::File (const juce::File& root)> prepare;   // gives the file typed into the chooser
        juce::String kept;                                             // a file whose bytes must stay
    };

    std::vector<Case> cases = {
        { "folder is a file", [] (const juce::File& root) { touch (root.getChildFile ("plainfile")); return root.getChildFile ("plainfile/song.zip"); }, "plainfile" },
        { "archive name taken by a folder", [] (const juce::File& root) { touch (root.getChildFile ("song.zip/inside.txt")); return root.getChildFile ("song.zip"); }, "song.zip/inside.txt" } };

    PresetFolder probeFolder (scratch.getChildFile ("probe"));
    setFolderReadOnly (probeFolder.root, true);
    const bool readOnlyWorks = folderRefusesNewFiles (probeFolder.root);
    setFolderReadOnly (probeFolder.root, false);
    std::vector<juce::File> readOnlyFolders;

    // Whatever happens below, the scratch folder must be deletable afterwards.
    struct Unlock
    {
        ~Unlock() { for (const auto& f : folders) setFolderReadOnly (f, false); }
        std::vector<juce::File>& folders;
    } unlock { readOnlyFolders };

    if (readOnlyWorks)
        cases.push_back ({ "read-only folder", [&readOnlyFolders] (const juce::File& root)
                           {
                               const auto folder = root.getChildFile ("ro");
                               qvtest::writeZip (folder.getChildFile ("song.zip"), { { "song.qvpreset", stateNamed ("old") } });
                               setFolderReadOnly (folder, true);
                               readOnlyFolders.push_back (folder);
                               return folder.getChildFile ("song.zip");
                           }, "ro/song.zip" });
    else
        std::cout << "[ note ] no folder here refuses this user's files; the read-only case is left out\n";

    // A full disk: the process may write no file beyond 256 bytes while the archive is written.
    cases.push_back ({ "disk full", [] (const juce::File& root)
                       {
                           qvtest::writeZip (root.getChildFile ("full/song.zip"), { { "song.qvpreset", stateNamed ("old") } });
                           return root.getChildFile ("full/song.zip");
                       }, "full/song.zip" });

    auto& e = openEditor();
    juce::File answer;
    e.chooseSaveFile = [&] (const juce::File&) { return answer; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetFolder folder (scratch.getChildFile (juce::String (c.name).replaceCharacter (' ', '_')));
        answer = c.prepare (folder.root);
        const auto kept = folder.root.getChildFile (c.kept);
        const auto keptBytes = qvtest::bytesOf (kept);

        processor->setPresetName ("current");
        processor->setLastPresetFolder ({});
        const bool diskFull = juce::String (c.name) == "disk full";
        rlimit previousLimit {};
        getrlimit (RLIMIT_FSIZE, &previousLimit);
        const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);

        if (diskFull)
        {
            rlimit small = previousLimit;
            small.rlim_cur = 256;
            setrlimit (RLIMIT_FSIZE, &small);
        }

        // The limit holds until the answer has been written (or refused) and the save said so.
        e.handleMenuCommand (Editor::saveAsCommand);
        const bool told = qvtest::waitUntil ([] { return qvtest::currentAlert() != nullptr; }, 10000);
        setrlimit (RLIMIT_FSIZE, &previousLimit);
        std::signal (SIGXFSZ, previousHandler);

        ASSERT_TRUE (told);
        auto* alert = qvtest::currentAlert();
        EXPECT_TRUE (qvtest::alertText (*alert).contains ("could not be saved")) << qvtest::alertText (*alert);
        qvtest::clickAlertButton ("OK");

        EXPECT_EQ (qvtest::bytesOf (kept), keptBytes);
        EXPECT_GT (keptBytes.getSize(), 0u);
        EXPECT_EQ (processor->getPresetName(), "current");
        EXPECT_TRUE (processor->getLastPresetFolder().isEmpty());
        EXPECT_EQ (e.getTimerInterval (Editor::treeCopyTimer), Editor::treeCopyIntervalMs);

        for (const auto& f : folder.root.findChildFiles (juce::File::findFiles, true))
            EXPECT_FALSE (f.getFileName().contains (".qvpreset") || f.getFileName().contains ("_temp")) << f.getFullPathName();

    }
}
