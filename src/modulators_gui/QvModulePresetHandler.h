#pragma once

#include "editor/QvFolderBrowser.h"
#include "editor/QvOwnedAlerts.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The module preset machinery shared by the modulator pages that keep presets of their own (step
// sequencer, step LFO, multi-point envelope): the pop-up menu of the page's "preset" button, the scan
// of the module's preset folder, saving and "Save as...", loading, copy and paste through the system
// clipboard, opening and choosing the folder, and stepping to the previous or next preset.
//
// A module supplies only its document: createPresetDocument builds the XML element of a preset (for
// a file or for the clipboard) and applyPresetDocument hands a read element back to the module's
// editing panels. A page derives from its module's handler (which derives from this class) and
// from its page base, and passes itself as the component its alerts belong to.
//
// Menu item IDs: 1000 "Save", 1001 "Save as...", 1002 "Copy to Clipboard", 1003 "Paste From
// Clipboard", 1004 "Open Preset Folder", 1005 "Set Preset Folder", 1006 + i the i-th file listed.
//
// Files are the element tree as UTF-8 XML with its declaration and CR LF line ends; the clipboard
// holds the same tree on one line without the declaration. A file or clipboard text that does not
// read as an element changes nothing. Every file is written through a scratch file beside it, read
// back and moved over the old one; a failed write is reported and leaves the current file, folder
// and name as they were. Nothing here blocks: the menu, the questions, the warnings and the file
// choosers answer later on the message thread, and each answer first checks that the page still
// exists. Message thread only.
class QvModulePresetHandler
{
public:
    enum MenuItem
    {
        saveItem = 1000,
        saveAsItem = 1001,
        copyItem = 1002,
        pasteItem = 1003,
        openFolderItem = 1004,
        setFolderItem = 1005,
        firstPresetItem = 1006
    };

    QvModulePresetHandler (const juce::String& defaultFolder, const juce::String& extension);
    virtual ~QvModulePresetHandler();

    juce::PopupMenu buildPresetMenu();

    // Rebuilds presetFiles from the folder and adds the preset entries to the menu.
    void scanPresetFolder (juce::PopupMenu& menu, const juce::String& folder);

    // Runs a menu result; page is the page deriving from this handler, which its alerts belong to.
    void handlePresetCommand (int itemId, juce::Component* page);

    // "Save" (saveItem) and "Save as..." (saveAsItem).
    void savePreset (int itemId, juce::Component* page);

    // The preset as one-line XML text, as copy puts it on the clipboard.
    void createPresetText (juce::String& out);

    // The file of entry index of presetFiles when it names an existing file (not a folder), else an
    // empty file.
    juce::File getPresetFileAt (int index) const;

    // Loads the file of entry index; one that does not read as XML changes nothing.
    void loadPresetAt (int index);

    // The index into presetFiles of the previous or next preset, wrapping at both ends, after a new
    // scan; 0 when there is no current file or no preset file.
    int stepPreset (bool next);

    // Shows the menu at the button, sized from the top-level window of page; the answer runs
    // handlePresetCommand and sets the button back to its normal state.
    void showPresetMenu (juce::Button& button, juce::Component& page, float widthRatio, float itemHeightRatio);

    // A stored path that may name the file "Save" rewrites: an absolute path of an existing regular
    // file (not a link, not a folder) with this module's extension; anything else gives an empty text.
    juce::String acceptedPresetPath (const juce::String& path) const;

    // A preset document read from a file or the clipboard: text that is too large, too deep, cut
    // short or not XML gives null.
    static std::unique_ptr<juce::XmlElement> readPresetText (const juce::String& text);

    juce::String presetFolder;
    juce::String currentPresetFile;
    juce::String lastSaveFolder;
    juce::StringArray presetFiles;
    juce::Value presetNameValue;
    int currentPresetIndex = -1;
    const juce::String presetExtension;

    // Where the file choosers get their answers: by default the system's choosers. Tests set these
    // to answer for the user (an empty file cancels); the answer still arrives asynchronously.
    std::function<juce::File (const juce::File& startFolder)> chooseSaveFile;
    std::function<juce::File (const juce::File& startFolder)> choosePresetFolder;

    // Shows a folder in the desktop's file browser; tests replace it to see what would be opened.
    std::function<bool (const juce::File& folder)> openFolder;

    // The look the preset menus are drawn with; none leaves it to the button's look.
    juce::LookAndFeel* presetMenuLook = nullptr;

protected:
    // The preset document with name as its "presetname"; forFile adds what only files carry.
    virtual std::unique_ptr<juce::XmlElement> createPresetDocument (const juce::String& name, bool forFile) = 0;

    // Hands a read document to the module's panels.
    virtual void applyPresetDocument (const juce::XmlElement& document) = 0;

    // True when pasted text leaves the preset name as it is (loaded files always set it).
    virtual bool pasteKeepsName() const { return false; }

private:
    void saveTo (const juce::File& file, const juce::String& name, bool becomesCurrent, juce::Component* page);
    void saveAsChosen (const juce::File& chosen, juce::Component* page);
    void askFolder (juce::Component* page);
    void paste();
    void warnFolderNotFound (juce::Component* page);

    QvFolderBrowser folderBrowser;
    QvOwnedAlerts alerts;
    bool menuShowing = false;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (QvModulePresetHandler)
};
