/*
 * Runs a modulator page's preset menu and carries out its commands. showPresetMenu builds the
 * menu: the fixed commands, then a fresh folder scan that fills presetFiles in item order. The
 * menu's asynchronous answer goes to handlePresetCommand, which dispatches to saving, clipboard
 * copy and paste, opening or choosing the folder, or loadPresetAt. Saving runs savePreset, then
 * saveAsChosen, then saveTo, with overwrite questions on the way. Loading and pasting parse under
 * presetLimits and pass the element to the derived class's applyPresetDocument.
 */
#include "QvModulePresetHandler.h"
#include "editor/QvPresetArchive.h"
#include "editor/QvPresetFolderScan.h"
#include "processor/BoundedXmlReader.h"
#include "processor/RegularFile.h"

namespace
{
using SafeComponent = juce::Component::SafePointer<juce::Component>;

// A module preset is a few kilobytes (an envelope of the most points the editor takes is under
// 50 KB); these limits leave room and keep a refused file or clipboard text cheap.
constexpr XmlLimits presetLimits { 1024 * 1024, 8, 256 };

// A path from the settings, a state or a chooser; anything but an absolute path names no file.
juce::File fileFromText (const juce::String& text)
{
    // Empty text and relative paths give juce::File(), which the callers here compare against to
    // mean "no file".
    return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
}
} // namespace

QvModulePresetHandler::QvModulePresetHandler (const juce::String& defaultFolder, const juce::String& extension)
    : presetFolder (defaultFolder), presetExtension (extension)
{
    openFolder = [this] (const juce::File& folder) { return folderBrowser.open (folder); };
}

QvModulePresetHandler::~QvModulePresetHandler()
{
    // A menu still open would draw with the page's looks, which go with it.
    if (menuShowing)
        juce::PopupMenu::dismissAllActiveMenus();

    // Closes the alerts and drops the file chooser, whose pending callbacks capture this handler.
    alerts.closeAll();
    chooser.reset();
}

juce::PopupMenu QvModulePresetHandler::buildPresetMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (presetMenuLook);
    menu.addItem (saveItem, "Save");
    menu.addItem (saveAsItem, "Save as...");
    menu.addItem (copyItem, "Copy to Clipboard");
    menu.addItem (pasteItem, "Paste From Clipboard");
    menu.addSeparator();
    // The folder is scanned each time the menu is built, so presetFiles matches the item IDs of
    // the menu being shown.
    scanPresetFolder (menu, presetFolder);
    menu.addSeparator();   // the menu adds none right after another
    menu.addItem (openFolderItem, "Open Preset Folder");
    menu.addItem (setFolderItem, "Set Preset Folder");
    return menu;
}

void QvModulePresetHandler::scanPresetFolder (juce::PopupMenu& menu, const juce::String& folder)
{
    // presetFiles is cleared even when the folder is unusable, so loadPresetAt and stepPreset
    // never see entries from an earlier scan.
    presetFiles.clear();
    const auto root = fileFromText (folder);

    if (root == juce::File())
        return;

    auto addItem = [this] (juce::PopupMenu& target, const juce::File& file)
    {
        // The ID is taken before the path is appended, so entry i of presetFiles always has ID
        // 1006 + i across submenus and top level. For example, a sub-folder with two files gets
        // 1006 and 1007, and the first top-level file gets 1008.
        target.addItem (firstPresetItem + presetFiles.size(), file.getFileNameWithoutExtension());
        presetFiles.add (file.getFullPathName());
    };

    // The wildcard is the extension with a leading asterisk, so only files with this module's
    // extension are listed.
    const auto listing = QvPresetFolderScan::scan (root, "*" + presetExtension);

    // Sub-folders side by side at the top level, also the empty ones (which the menu shows disabled).
    for (const auto& [sub, files] : listing.subFolders)
    {
        juce::PopupMenu subMenu;
        subMenu.setLookAndFeel (presetMenuLook);

        for (const auto& file : files)
            addItem (subMenu, file);

        menu.addSubMenu (sub.getFileName(), subMenu);
    }

    for (const auto& file : listing.topFiles)
        addItem (menu, file);
}

void QvModulePresetHandler::showPresetMenu (juce::Button& button, juce::Component& page, float widthRatio,
                                            float itemHeightRatio)
{
    // getTopLevelComponent returns the page itself when it has no parent, so top is never null
    // here. Example: a widthRatio of 0.2 in an 800-wide window gives a minimum width of 160.
    const auto* top = page.getTopLevelComponent();
    SafeComponent safePage (&page);
    juce::Component::SafePointer<juce::Button> safeButton (&button);

    // The destructor reads this flag to dismiss a menu that is still open.
    menuShowing = true;
    buildPresetMenu().showMenuAsync (juce::PopupMenu::Options()
                                         .withTargetComponent (&button)
                                         .withMinimumWidth (juce::roundToInt (widthRatio * (float) top->getWidth()))
                                         .withStandardItemHeight (juce::roundToInt (itemHeightRatio * (float) top->getHeight()))
                                         .withMaximumNumColumns (16),
                                     [this, safePage, safeButton] (int result)
                                     {
                                         // The button is reset before the page check, so it leaves
                                         // the pressed state even when the page is gone.
                                         if (safeButton != nullptr)
                                             safeButton->setState (juce::Button::buttonNormal);

                                         if (safePage == nullptr)
                                             return;

                                         menuShowing = false;

                                         // A result of 0 means the menu closed without a choice.
                                         if (result > 0)
                                             handlePresetCommand (result, safePage.getComponent());
                                     });
}

void QvModulePresetHandler::handlePresetCommand (int itemId, juce::Component* page)
{
    switch (itemId)
    {
        case saveItem:
        case saveAsItem:
            savePreset (itemId, page);
            return;

        case copyItem:
        {
            juce::String text;
            createPresetText (text);
            juce::SystemClipboard::copyTextToClipboard (text);
            return;
        }

        case pasteItem:
            paste();
            return;

        case openFolderItem:
        {
            const auto folder = fileFromText (presetFolder);

            // A folder text that is not absolute, or names no existing folder, leads to the
            // warning instead.
            if (folder.isDirectory())
                openFolder (folder);
            else
                warnFolderNotFound (page);

            return;
        }

        case setFolderItem:
            askFolder (page);
            return;

        default:
            break;
    }

    // IDs past the listed files are ignored. With 3 files, 1009 gives 3, which is not below 3.
    if (itemId >= firstPresetItem && itemId - firstPresetItem < presetFiles.size())
        loadPresetAt (itemId - firstPresetItem);
}

juce::String QvModulePresetHandler::acceptedPresetPath (const juce::String& path) const
{
    const auto file = fileFromText (path);

    // The extension is compared without regard to case.
    if (file == juce::File() || ! file.existsAsFile() || file.isSymbolicLink()
        || ! file.getFileExtension().equalsIgnoreCase (presetExtension))
        return {};

    return file.getFullPathName();
}

void QvModulePresetHandler::savePreset (int itemId, juce::Component* page)
{
    SafeComponent safe (page);

    if (itemId == saveItem)
    {
        // Only a file of this module that still exists is rewritten, and the question names it.
        if (const auto current = acceptedPresetPath (currentPresetFile); current.isNotEmpty())
        {
            const juce::File target (current);
            alerts.askOkCancel ("Overwrite existing file?\n" + current, page, [this, safe, target] (bool ok)
                                {
                                    if (safe != nullptr && ok)
                                        saveTo (target, target.getFileNameWithoutExtension(), false, safe.getComponent());
                                });
            return;
        }
    }

    // The last save folder is preferred, then the preset folder. A non-empty relative text still
    // reaches the chooser, as an empty start folder.
    const auto startText = lastSaveFolder.isNotEmpty() ? lastSaveFolder : presetFolder;

    if (startText.isEmpty())
    {
        warnFolderNotFound (page);
        return;
    }

    const auto startFolder = fileFromText (startText);

    if (chooseSaveFile)
    {
        const auto chosen = chooseSaveFile (startFolder);
        // callAsync keeps a set answer asynchronous, like the system chooser's.
        juce::MessageManager::callAsync ([this, safe, chosen]
                                         {
                                             if (safe != nullptr)
                                                 saveAsChosen (chosen, safe.getComponent());
                                         });
        return;
    }

    // The chooser is held as a member so it stays alive until its asynchronous callback; a new one
    // replaces any earlier chooser.
    chooser = std::make_unique<juce::FileChooser> ("save preset as...", startFolder, "*" + presetExtension);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting,
                          [this, safe] (const juce::FileChooser& fc)
                          {
                              if (safe != nullptr)
                                  saveAsChosen (fc.getResult(), safe.getComponent());
                          });
}

void QvModulePresetHandler::saveAsChosen (const juce::File& chosen, juce::Component* page)
{
    if (chosen == juce::File())
        return;

    // "abc" and "abc.txt" get the extension appended; "abc.QVMPE" keeps its name.
    auto target = chosen;

    if (! target.getFileExtension().equalsIgnoreCase (presetExtension))
        target = juce::File (chosen.getFullPathName() + presetExtension);

    // Example: a typed "abc.txt" becomes the file "abc.txt" plus the extension, and the preset is
    // named "abc.txt".
    const auto name = target.getFileNameWithoutExtension();

    // The chooser asked about the name typed; the file written may be another, existing one.
    if (target != chosen && target.exists())
    {
        SafeComponent safe (page);
        alerts.askOkCancel ("Overwrite existing file?\n" + target.getFullPathName(), page, [this, safe, target, name] (bool ok)
                            {
                                if (safe != nullptr && ok)
                                    saveTo (target, name, true, safe.getComponent());
                            });
        return;
    }

    saveTo (target, name, true, page);
}

void QvModulePresetHandler::saveTo (const juce::File& file, const juce::String& name, bool becomesCurrent,
                                    juce::Component* page)
{
    // The document is built for a file. The byte count excludes the string's terminating null, so
    // exactly the text's UTF-8 bytes are written.
    const auto text = createPresetDocument (name, true)->toString (juce::XmlElement::TextFormat());

    if (! QvPresetArchive::replaceFileContent (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())))
    {
        alerts.showMessage (juce::MessageBoxIconType::WarningIcon, "The preset could not be saved to\n" + file.getFullPathName(), page);
        return;
    }

    if (becomesCurrent)
    {
        currentPresetFile = file.getFullPathName();
        // The next "Save as..." starts in the folder that was just written to.
        lastSaveFolder = file.getParentDirectory().getFullPathName();
        presetNameValue = name;
    }
}

void QvModulePresetHandler::createPresetText (juce::String& out)
{
    // The clipboard copy carries the current name, and forFile false leaves out what only files
    // carry.
    out = createPresetDocument (presetNameValue.toString(), false)
              ->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

std::unique_ptr<juce::XmlElement> QvModulePresetHandler::readPresetText (const juce::String& text)
{
    return parseBoundedXml (text, presetLimits);
}

void QvModulePresetHandler::paste()
{
    const auto document = readPresetText (juce::SystemClipboard::getTextFromClipboard());

    // An empty clipboard or text that does not parse changes nothing.
    if (document == nullptr)
        return;

    applyPresetDocument (*document);

    // The name is set after the panels are updated. A document without a "presetname" attribute
    // gives an empty name.
    if (! pasteKeepsName())
        presetNameValue = document->getStringAttribute ("presetname");
}

juce::File QvModulePresetHandler::getPresetFileAt (int index) const
{
    if (! juce::isPositiveAndBelow (index, presetFiles.size()))
        return {};

    const auto file = fileFromText (presetFiles[index]);
    // A file that has disappeared or become a folder since the scan gives an empty file.
    return file.existsAsFile() ? file : juce::File();
}

void QvModulePresetHandler::loadPresetAt (int index)
{
    const auto file = getPresetFileAt (index);

    // A file that does not read changes nothing, and never becomes the file "Save" writes to. A named
    // pipe or device under a preset's name is never opened for reading: that would wait for good.
    juce::MemoryBlock bytes;

    // The read gets the same byte limit the parser enforces.
    if (file == juce::File() || ! readRegularFile (file, presetLimits.maxBytes, bytes))
        return;

    const auto document = readPresetText (bytes.toString());

    if (document == nullptr)
        return;

    // currentPresetFile changes only once the text has parsed, and it is set before the panels
    // receive the document.
    currentPresetFile = file.getFullPathName();
    applyPresetDocument (*document);
    // A loaded file always sets the name, to an empty text if the attribute is missing.
    presetNameValue = document->getStringAttribute ("presetname");
}

int QvModulePresetHandler::stepPreset (bool next)
{
    // Without a current file, presetFiles is left untouched.
    if (currentPresetFile.isEmpty())
        return 0;

    juce::PopupMenu discarded;
    // The scan fills a throwaway menu only to refresh presetFiles in menu order.
    scanPresetFolder (discarded, presetFolder);

    if (presetFiles.isEmpty())
        return 0;

    // Example with 3 files: from index 2, next gives 3, which wraps to 0. A current file that is
    // no longer listed gives -1, so next goes to 0 and previous goes to -2, which wraps to 2. The
    // index is only returned and stored here; no file is loaded.
    const auto found = presetFiles.indexOf (currentPresetFile);
    const auto last = presetFiles.size() - 1;
    auto index = next ? found + 1 : found - 1;

    if (index > last)
        index = 0;
    else if (index < 0)
        index = last;

    currentPresetIndex = index;
    return index;
}

void QvModulePresetHandler::askFolder (juce::Component* page)
{
    SafeComponent safe (page);
    const auto current = fileFromText (presetFolder);
    // The chooser opens in the parent of the current folder; without an absolute folder, the start
    // is empty.
    const auto start = current != juce::File() ? current.getParentDirectory() : juce::File();

    auto take = [this, safe] (const juce::File& folder)
    {
        // A cancelled choice (an empty file) or a page that has gone leaves presetFolder
        // unchanged.
        if (safe != nullptr && folder != juce::File())
            presetFolder = folder.getFullPathName();
    };

    if (choosePresetFolder)
    {
        const auto chosen = choosePresetFolder (start);
        // take is copied into the asynchronous call along with its captured page pointer.
        juce::MessageManager::callAsync ([take, chosen] { take (chosen); });
        return;
    }

    chooser = std::make_unique<juce::FileChooser> ("Select Preset Folder", start);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [take] (const juce::FileChooser& fc) { take (fc.getResult()); });
}

void QvModulePresetHandler::warnFolderNotFound (juce::Component* page)
{
    alerts.showMessage (juce::MessageBoxIconType::NoIcon, "Preset folder not found", page);
}
