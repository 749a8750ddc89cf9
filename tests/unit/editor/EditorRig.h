#pragma once

// The real processor with its real editor, for tests of the editor under Xvfb: settings written as
// the plug-in reads them, a scratch folder, the message loop pumped, and the pop-ups the editor
// opens found and answered as a user would.
#include "editor/QvtarvexAudioProcessorEditor.h"
#include "support/MessagePump.h"
#include "support/PeerPointer.h"

#include <gtest/gtest.h>

namespace qvtest
{
// The settings file the plug-in reads when it is created; every rig starts without one.
struct EditorSettings
{
    EditorSettings() { file.getParentDirectory().createDirectory(); file.deleteFile(); }
    ~EditorSettings() { file.deleteFile(); }

    void write (std::initializer_list<std::pair<const char*, juce::String>> values) const
    {
        juce::String body;

        for (const auto& [key, val] : values)
            body << "<VALUE name=\"" << key << "\" val=\"" << val << "\"/>";

        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + body + "</PROPERTIES>\n");
    }

    juce::String read (const juce::String& key) const
    {
        auto xml = juce::parseXML (file);

        if (xml != nullptr)
            for (auto* e : xml->getChildIterator())
                if (e->getStringAttribute ("name") == key)
                    return e->getStringAttribute ("val");

        return "<missing>";
    }

    const juce::File file = PluginSettingState::getSettingsFile();
};

// A modal pop-up of the editor (alert, call-out box, file chooser), when one is showing.
inline juce::Component* currentModal()
{
    return juce::ModalComponentManager::getInstance()->getModalComponent (0);
}

inline juce::AlertWindow* currentAlert()
{
    return dynamic_cast<juce::AlertWindow*> (currentModal());
}

// The alert's text as the window tells assistive technology: its title, ". ", its message.
inline juce::String alertText (juce::AlertWindow& alert)
{
    return alert.getDescription();
}

// The click arrives as a message; the alert's answer runs just before the framework deletes it, so
// its going means the answer has been given.
inline void clickAlertButton (const juce::String& name)
{
    juce::Component::SafePointer<juce::AlertWindow> alert (currentAlert());

    if (alert == nullptr)
    {
        deliverPendingMessages();
        return;
    }

    alert->triggerButtonClick (name);
    EXPECT_TRUE (waitUntil ([&alert] { return alert == nullptr; }, 10000)) << "the alert stays after \"" << name << "\"";
}

// Puts a window on the desktop with the keyboard focus: without it the process does not count as
// the active application, and pop-up menus close at once (there is no window manager to give it).
inline void showOnDesktop (juce::Component& window)
{
    window.setTopLeftPosition (0, 0);
    window.addToDesktop (0);
    window.setVisible (true);
    window.toFront (true);
    window.grabKeyboardFocus();
    pumpMessages (50);
}

// The desktop window of the pop-up menu now showing, or null.
inline juce::Component* menuWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && juce::String (typeid (*c).name()).contains ("MenuWindow"))
            return c;

    return nullptr;
}

inline void closeAllPopups()
{
    juce::PopupMenu::dismissAllActiveMenus();
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    pumpMessages (30);
}

class EditorRig : public ::testing::Test
{
public:
    void SetUp() override
    {
        scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qv-editor-test", {});
        scratch.createDirectory();
    }

    void TearDown() override
    {
        closeAllPopups();
        editor.reset();
        processor.reset();
        pumpMessages (10);
        scratch.deleteRecursively();
    }

    QvtarvexAudioProcessor& makeProcessor()
    {
        processor = std::make_unique<QvtarvexAudioProcessor>();
        return *processor;
    }

    QvtarvexAudioProcessorEditor& openEditor()
    {
        if (processor == nullptr)
            makeProcessor();

        editor.reset (dynamic_cast<QvtarvexAudioProcessorEditor*> (processor->createEditor()));
        return *editor;
    }

    void closeEditor() { editor.reset(); }

    // A button with a menu-bar or randomizer componentID, clicked on the editor's listener.
    void click (const juce::String& componentID)
    {
        juce::TextButton button;
        button.setComponentID (componentID);
        editor->buttonClicked (&button);
    }

    float param (const juce::String& id) const { return processor->getValueTreeState().getParameter (id)->getValue(); }
    void setParam (const juce::String& id, float v) { processor->getValueTreeState().getParameter (id)->setValueNotifyingHost (v); }

    EditorSettings settings;
    juce::File scratch;
    std::unique_ptr<QvtarvexAudioProcessor> processor;
    std::unique_ptr<QvtarvexAudioProcessorEditor> editor;
};

// A preset archive as another program might write it: the entries given, in order.
inline void writeZip (const juce::File& zip, std::initializer_list<std::pair<juce::String, juce::String>> entries)
{
    juce::ZipFile::Builder builder;

    for (const auto& [name, text] : entries)
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 1, name,
                          juce::Time::getCurrentTime());

    zip.getParentDirectory().createDirectory();
    zip.deleteFile();
    juce::FileOutputStream out (zip);
    builder.writeToStream (out, nullptr);
}

inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// Entry 0 of an archive as text, and the names of all its entries.
inline juce::String zipEntryText (const juce::File& zip, juce::StringArray* names = nullptr)
{
    juce::ZipFile z (zip);

    if (names != nullptr)
        for (int i = 0; i < z.getNumEntries(); ++i)
            names->add (z.getEntry (i)->filename);

    std::unique_ptr<juce::InputStream> in (z.getNumEntries() > 0 ? z.createStreamForEntry (0) : nullptr);
    return in != nullptr ? in->readEntireStreamAsString() : juce::String();
}
} // namespace qvtest
