#include "EditorRig.h"
#include "support/FakeFileBrowser.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace
{
using qvtest::EditorRig;
using qvtest::menuWindow;
using qvtest::pumpMessages;
using Editor = QvtarvexAudioProcessorEditor;

struct Row
{
    juce::String text;   // empty for a separator
    int id;
    bool ticked = false;
    bool hasSubMenu = false;
};

std::vector<Row> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<Row> rows;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_TRUE (item.isEnabled) << item.text;
        rows.push_back ({ item.isSeparator ? juce::String() : item.text, item.itemID, item.isTicked, item.subMenu != nullptr });
    }

    return rows;
}
} // namespace

TEST_F (EditorRig, MainMenuItemsInOrder)
{
    auto& e = openEditor();

    for (const bool resizer : { true, false })
    {
        const std::vector<Row> expected = {
            { "Save", 100000001 }, { "Save as...", 100000002 }, { "Copy to Clipboard", 100000015 },
            { "Paste From Clipboard", 100000016 }, { {}, 0 }, { "Initialize All Param Values", 100000003 }, { {}, 0 },
            { "Set Preset Folder Location", 100000006 }, { "Open Preset Folder", 100000007 }, { {}, 0 },
            { "Use Corner Resizer", 100000018, resizer }, { "Resize", 0, false, true }, { {}, 0 },
            { "Reset Window Size", 100000014 }, { {}, 0 }, { "Visit QV-Plugins", 100000008 },
            { "Go to Manual Page", 100000009 }, { "Bug Report", 100000010 }, { {}, 0 }, { "About", 100000013 } };

        const auto menu = e.buildMainMenu (resizer);
        const auto rows = rowsOf (menu);
        ASSERT_EQ (rows.size(), expected.size());

        for (size_t i = 0; i < rows.size(); ++i)
        {
            SCOPED_TRACE (expected[i].text);
            EXPECT_EQ (rows[i].text, expected[i].text);
            EXPECT_EQ (rows[i].ticked, expected[i].ticked);
            EXPECT_EQ (rows[i].hasSubMenu, expected[i].hasSubMenu);

            if (! expected[i].hasSubMenu)
                EXPECT_EQ (rows[i].id, expected[i].id);
        }

        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next() && it.getItem().text != "Resize") {}
        ASSERT_NE (it.getItem().subMenu, nullptr);
        const auto scaleRows = rowsOf (*it.getItem().subMenu);
        ASSERT_EQ (scaleRows.size(), 16u);

        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ (scaleRows[(size_t) i].text, juce::String (50 + 10 * i) + "%");
            EXPECT_EQ (scaleRows[(size_t) i].id, 100000019 + i);
            EXPECT_FALSE (scaleRows[(size_t) i].ticked);
        }
    }

    const std::pair<int, juce::uint32> menuColours[] = {
        { juce::PopupMenu::backgroundColourId, 0xbb000000 }, { juce::PopupMenu::textColourId, 0xffbbbbbb },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffb3b3b3 }, { juce::PopupMenu::highlightedTextColourId, 0xff121212 },
        { juce::PopupMenu::headerTextColourId, 0xff121212 } };

    for (const auto& [id, argb] : menuColours)
        EXPECT_EQ (e.menuLook.findColour (id), juce::Colour (argb));
}

TEST_F (EditorRig, EveryScaleItemSetsItsSizeAndStoresItsScale)
{
    const int sizes[16][2] = { { 599, 355 }, { 718, 426 }, { 838, 497 }, { 958, 568 }, { 1078, 639 }, { 1198, 711 },
                               { 1317, 782 }, { 1437, 853 }, { 1557, 924 }, { 1677, 995 }, { 1797, 1066 },
                               { 1916, 1137 }, { 2036, 1208 }, { 2156, 1279 }, { 2276, 1350 }, { 2396, 1422 } };
    auto& e = openEditor();

    for (int i = 0; i < 16; ++i)
    {
        e.handleMenuCommand (Editor::firstScaleCommand + i);
        EXPECT_EQ (e.getWidth(), sizes[i][0]) << i;
        EXPECT_EQ (e.getHeight(), sizes[i][1]) << i;
        EXPECT_EQ (processor->scaleFactor, (float) i * 0.1f + 0.5f);
    }

    e.handleMenuCommand (Editor::resetWindowSizeCommand);
    EXPECT_EQ (e.getWidth(), 838);
    EXPECT_EQ (e.getHeight(), 497);
}

TEST_F (EditorRig, CopyGivesTheStateAsOneLineWithoutDeclaration)
{
    auto& e = openEditor();
    processor->setPresetName ("copied");
    e.handleMenuCommand (Editor::copyCommand);

    const auto text = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE (text.startsWith ("<QVTARVEX pluginVersion="));
    EXPECT_FALSE (text.contains ("<?xml"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.contains ("presetName=\"copied\""));
    EXPECT_EQ (text, processor->getStateAsXmlString());
}

TEST_F (EditorRig, PasteRestoresOnlyAPluginState)
{
    auto& e = openEditor();
    QvtarvexAudioProcessor source;
    source.setPresetName ("pasted");
    source.setParameterById ("filt_dw", 0.25f);
    const auto good = source.getStateAsXmlString();

    const juce::String refused[] = { {}, "hello", "<OTHER presetName=\"x\" filt_dw=\"0.5\"/>", "<QVTARVEX presetName=\"x\"",
                                     "{ \"presetName\": \"x\" }", good.substring (0, good.length() / 2) };

    for (const auto& text : refused)
    {
        SCOPED_TRACE (text.substring (0, 40));
        const auto before = processor->getStateAsXmlString();
        const auto restores = processor->getRestoreCount();
        juce::SystemClipboard::copyTextToClipboard (text);
        e.handleMenuCommand (Editor::pasteCommand);
        pumpMessages (20);
        EXPECT_EQ (processor->getStateAsXmlString(), before);
        EXPECT_EQ (processor->getRestoreCount(), restores);
    }

    juce::SystemClipboard::copyTextToClipboard (good);
    e.handleMenuCommand (Editor::pasteCommand);
    EXPECT_EQ (processor->getPresetName(), "pasted");
    EXPECT_FLOAT_EQ (param ("filt_dw"), 0.25f);

    // The declaration form (as in a preset file) is a plug-in state too.
    juce::SystemClipboard::copyTextToClipboard (source.createStateXml()->toString().replace ("pasted", "declared"));
    e.handleMenuCommand (Editor::pasteCommand);
    EXPECT_EQ (processor->getPresetName(), "declared");
}

TEST_F (EditorRig, InitialiseAllKeepsTheLockedSections)
{
    struct Case { bool inLock, outLock; };

    for (const auto c : { Case { false, false }, Case { true, false }, Case { false, true }, Case { true, true } })
    {
        SCOPED_TRACE (juce::String ("in_lock ") + (c.inLock ? "on" : "off") + ", out_lock " + (c.outLock ? "on" : "off"));
        auto& e = openEditor();
        juce::Random r (11);
        std::vector<float> before (610);

        for (int i = 0; i < 610; ++i)
            processor->setParameterValue (i, r.nextFloat());

        setParam ("in_lock", c.inLock ? 1.0f : 0.0f);
        setParam ("out_lock", c.outLock ? 1.0f : 0.0f);

        for (int i = 0; i < 610; ++i)
            before[(size_t) i] = processor->getParameterValue (i);

        processor->setLastPresetFolder (scratch.getChildFile ("x.zip").getFullPathName());
        e.handleMenuCommand (Editor::initialiseAllCommand);

        for (int i = 0; i < 610; ++i)
        {
            const bool kept = (c.inLock && (i == 589 || i == 590)) || (c.outLock && i >= 591 && i <= 594);
            EXPECT_FLOAT_EQ (processor->getParameterValue (i), kept ? before[(size_t) i] : processor->getDefaultValue (i))
                << processor->paramIdList[i];
        }

        EXPECT_EQ (processor->getPresetName(), "init*");
        EXPECT_TRUE (processor->getLastPresetFolder().isEmpty());
        EXPECT_EQ (e.getTimerInterval (Editor::treeCopyTimer), Editor::treeCopyIntervalMs);

        EXPECT_TRUE (e.isTimerRunning (Editor::modDepExpTimer));
        closeEditor();
        processor.reset();
    }
}

TEST_F (EditorRig, OpenPresetFolderOpensFoldersOnly)
{
    auto& e = openEditor();
    juce::StringArray opened;
    e.openExternally = [&] (const juce::String& target, bool isFolder) { opened.add (target + (isFolder ? " (folder)" : "")); return true; };

    const auto aFile = scratch.getChildFile ("file.zip");
    aFile.replaceWithText ("x");

    struct Case { juce::String location; juce::String opens; bool notFound; };
    const Case cases[] = { { {}, {}, false },
                           { scratch.getFullPathName(), scratch.getFullPathName() + " (folder)", false },
                           { scratch.getChildFile ("missing").getFullPathName(), {}, true },
                           { aFile.getFullPathName(), {}, true },
                           { "relative/folder", {}, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.location);
        opened.clear();
        processor->presetLocationValue = c.location;
        e.handleMenuCommand (Editor::openPresetFolderCommand);
        pumpMessages (20);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return opened.joinIntoString ("|") == c.opens && (qvtest::currentAlert() != nullptr) == c.notFound; }, 10000));
        EXPECT_EQ (opened.joinIntoString ("|"), c.opens);

        auto* alert = qvtest::currentAlert();
        ASSERT_EQ (alert != nullptr, c.notFound);

        if (alert != nullptr)
        {
            EXPECT_EQ (qvtest::alertText (*alert), ". Preset folder not found");
            EXPECT_EQ (alert->getNumButtons(), 1);
            qvtest::clickAlertButton ("OK");
            EXPECT_EQ (qvtest::currentModal(), nullptr);
        }
    }
}

#if JUCE_LINUX
TEST_F (EditorRig, FolderGoesToTheFileBrowserAsOneArgumentNeverThroughAShell)
{
    qvtest::FakeFileBrowser browser (scratch);
    const auto folder = browser.makeHostileFolder();

    auto& e = openEditor();
    processor->presetLocationValue = folder.getFullPathName();
    e.handleMenuCommand (Editor::openPresetFolderCommand);
    browser.expectOpenedAsOneArgument (folder);
}
#endif

TEST_F (EditorRig, LinksAndAbout)
{
    auto& e = openEditor();
    juce::StringArray opened;
    e.openExternally = [&] (const juce::String& target, bool isFolder) { opened.add (target + (isFolder ? " (folder)" : "")); return true; };

    e.handleMenuCommand (Editor::homePageCommand);
    e.handleMenuCommand (Editor::manualPageCommand);
    e.handleMenuCommand (Editor::contactPageCommand);
    juce::StringArray expected;
    expected.add (e.homePage.toString (false));
    expected.add (e.manualPage.toString (false));
    expected.add (e.contactPage.toString (false));
    EXPECT_EQ (opened, expected);

    for (auto& address : opened)
        EXPECT_TRUE (address.startsWith ("https://qv-plugins.example/")) << address;

    e.handleMenuCommand (Editor::aboutCommand);
    ASSERT_TRUE (qvtest::waitUntil ([] { return qvtest::currentAlert() != nullptr; }, 10000));
    auto* alert = qvtest::currentAlert();
    const auto lines = juce::StringArray::fromLines (qvtest::alertText (*alert).fromFirstOccurrenceOf (". ", false, false));
    ASSERT_EQ (lines.size(), 4);
    EXPECT_TRUE (lines[0].startsWith ("QV-Tarvex"));
    EXPECT_EQ (lines[1], " ");
    EXPECT_TRUE (lines[2].contains ("VST") && lines[2].contains ("Steinberg Media Technologies GmbH"));
    EXPECT_TRUE (lines[3].contains ("Audio Units") && lines[3].contains ("Apple Inc"));
    qvtest::clickAlertButton ("OK");
    EXPECT_EQ (qvtest::currentModal(), nullptr);
}

TEST_F (EditorRig, SetPresetFolderOpensTheFolderChooser)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a native chooser would open outside the process";

    auto& e = openEditor();
    e.handleMenuCommand (Editor::setPresetFolderCommand);
    ASSERT_TRUE (qvtest::waitUntil ([] { return qvtest::currentModal() != nullptr; }, 10000));
    auto* chooser = qvtest::currentModal();
    EXPECT_EQ (chooser->getName(), "Select Preset Folder of QV-Tarvex");
    qvtest::closeAllPopups();
    EXPECT_EQ (qvtest::currentModal(), nullptr);
}

TEST_F (EditorRig, UnknownCommandsEndLikeAnEmptyPresetChoice)
{
    auto& e = openEditor();

    for (const int id : { 100000004, 100000011, 100000017, 999, -3 })
    {
        SCOPED_TRACE (id);
        e.handleMenuCommand (id);
        EXPECT_TRUE (e.presetLoadBusy);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return ! e.presetLoadBusy; }, 10000));
        EXPECT_EQ (e.getTimerInterval (Editor::treeCopyTimer), Editor::treeCopyIntervalMs);
    }
}

TEST_F (EditorRig, MenuButtonShowsTheMenuAndRunsTheChosenItem)
{
    auto& e = openEditor();
    qvtest::showOnDesktop (e);

    juce::TextButton menuButton ("Menu");
    menuButton.setComponentID ("menu");
    e.mainPanel->addAndMakeVisible (menuButton);
    menuButton.setBounds (e.mainPanel->menuBarArea.withWidth (60));
    menuButton.addListener (&e);
    pumpMessages (50);

    // Dismissed: nothing runs, the button returns to normal.
    menuButton.triggerClick();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return menuWindow() != nullptr; }, 10000));
    auto* window = menuWindow();
    EXPECT_GE (window->getWidth(), (int) (0.23f * 1198.0f));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE (qvtest::waitUntil ([&] { return menuButton.getState() == juce::Button::buttonNormal; }, 10000));

    // Down three times and return: "Copy to Clipboard".
    juce::SystemClipboard::copyTextToClipboard ("nothing yet");
    menuButton.triggerClick();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return menuWindow() != nullptr; }, 10000));
    window = menuWindow();

    for (int i = 0; i < 3; ++i)
        window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    window->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (qvtest::waitUntil ([&] { return menuWindow() == nullptr; }, 10000));
    EXPECT_TRUE (qvtest::waitUntil ([&] { return juce::SystemClipboard::getTextFromClipboard() == processor->getStateAsXmlString(); }, 10000));

    menuButton.removeListener (&e);
    e.mainPanel->removeChildComponent (&menuButton);
}

TEST_F (EditorRig, PresetButtonShowsNothingWithoutAFolderOrFiles)
{
    auto& e = openEditor();
    qvtest::showOnDesktop (e);
    juce::TextButton presetButton ("Preset");
    presetButton.setComponentID ("preset");
    e.mainPanel->addAndMakeVisible (presetButton);
    presetButton.setBounds (200, 10, 100, 20);

    for (const auto& folder : { juce::String(), scratch.getChildFile ("missing").getFullPathName(), scratch.getFullPathName() })
    {
        SCOPED_TRACE (folder);
        processor->presetLocationValue = folder;
        e.buttonClicked (&presetButton);
        pumpMessages (50);
        EXPECT_EQ (menuWindow(), nullptr);
        EXPECT_EQ (presetButton.getState(), juce::Button::buttonNormal);
    }

    qvtest::writeZip (scratch.getChildFile ("one.zip"), { { "one.qvpreset", "<QVTARVEX/>" } });
    e.buttonClicked (&presetButton);
    EXPECT_TRUE (qvtest::waitUntil ([] { return menuWindow() != nullptr; }, 10000));
    EXPECT_EQ (e.presetFiles, juce::StringArray (scratch.getChildFile ("one.zip").getFullPathName()));
    e.mainPanel->removeChildComponent (&presetButton);
}
