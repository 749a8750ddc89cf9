// The editor's main-menu commands: preset files, clipboard, initialise-all, window size and links.
#include "QvtarvexAudioProcessorEditor.h"
#include "QvLayoutMath.h"
#include "QvPresetArchive.h"

namespace
{
using SafeEditor = juce::Component::SafePointer<QvtarvexAudioProcessorEditor>;

using QvLayoutMath::trunc;

// A path from the settings or a state; anything but an absolute path names no file.
juce::File fileFromText (const juce::String& text)
{
    return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
}

const char* const aboutText = "QV-Tarvex 1.1.11, QV-Plugins, 2026\n"
                              " \n"
                              "VST is a trademark of Steinberg Media Technologies GmbH\n"
                              "Audio Units is a trademark of Apple Inc.";
} // namespace

void QvtarvexAudioProcessorEditor::handleMenuCommand (int id)
{
    switch (id)
    {
        case saveCommand:            savePreset (false); return;
        case saveAsCommand:          savePreset (true); return;
        case initialiseAllCommand:   initialiseAll(); return;
        case setPresetFolderCommand: audioProcessor.choosePresetFolder(); return;
        case openPresetFolderCommand: openPresetFolder(); return;
        case homePageCommand:        openExternally (homePage.toString (false), false); return;
        case manualPageCommand:      openExternally (manualPage.toString (false), false); return;
        case contactPageCommand:     openExternally (contactPage.toString (false), false); return;
        case resetWindowSizeCommand: setSize (audioProcessor.defaultWindowSize.first, audioProcessor.defaultWindowSize.second); return;
        case copyCommand:            copyToClipboard(); return;
        case pasteCommand:           pasteFromClipboard(); return;

        case aboutCommand:
            if (mainPanel != nullptr)
                showMessage (juce::MessageBoxIconType::NoIcon, aboutText);
            return;

        case cornerResizerCommand:
            audioProcessor.cornerResizer = ! audioProcessor.cornerResizer;
            audioProcessor.saveSettings();
            updateResizer (audioProcessor.cornerResizer);
            return;

        default:
            break;
    }

    if (id >= firstScaleCommand && id <= lastScaleCommand)
        applyScaleItem (id);
    else
        startPresetCommand (id);
}

void QvtarvexAudioProcessorEditor::applyScaleItem (int commandId)
{
    const auto scale = scaleForCommand (commandId);
    setSize (trunc ((float) baseWidth * scale), trunc ((float) baseHeight * scale));
    audioProcessor.setScaleFactor (scale);
}

//==============================================================================
void QvtarvexAudioProcessorEditor::showMainMenu (juce::Button* button)
{
    SafeEditor safe (this);
    juce::Component::SafePointer<juce::Button> safeButton (button);

    buildMainMenu (audioProcessor.cornerResizer)
        .showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (button)
                            .withMinimumWidth (trunc (0.23f * (float) getWidth()))
                            .withStandardItemHeight (trunc (0.05f * (float) getHeight()))
                            .withMaximumNumColumns (16),
                        [safe, safeButton] (int result)
                        {
                            if (safe != nullptr && result != 0)
                                safe->handleMenuCommand (result);

                            if (safeButton != nullptr)
                                safeButton->setState (juce::Button::buttonNormal);
                        });
}

void QvtarvexAudioProcessorEditor::showPresetMenu (juce::Button* button)
{
    const auto folder = audioProcessor.presetLocationValue.toString();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);

    if (folder.isNotEmpty())
    {
        presetFiles.clear();
        buildPresetMenu (menu, folder, audioProcessor.getLastPresetFolder());
    }

    if (menu.getNumItems() == 0)
    {
        button->setState (juce::Button::buttonNormal);
        return;
    }

    SafeEditor safe (this);
    juce::Component::SafePointer<juce::Button> safeButton (button);

    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (button)
                            .withMinimumWidth (trunc (0.2f * (float) getWidth()))
                            .withStandardItemHeight (trunc (0.05f * (float) getHeight()))
                            .withMaximumNumColumns (8),
                        [safe, safeButton] (int result)
                        {
                            if (safe != nullptr && result >= 1)
                            {
                                safe->handleMenuCommand (result);
                                juce::Component::unfocusAllComponents();
                            }

                            if (safeButton != nullptr)
                                safeButton->setState (juce::Button::buttonNormal);
                        });
}

void QvtarvexAudioProcessorEditor::stepThroughPresets (bool next)
{
    const auto id = stepPreset (next, audioProcessor.getLastPresetFolder(), audioProcessor.presetLocationValue.toString());

    if (id >= 1 && id <= presetFiles.size())
        handleMenuCommand (id);
}

//==============================================================================
void QvtarvexAudioProcessorEditor::startPresetCommand (int id)
{
    // Ignored while the previous command is within its busy time.
    if (presetLoadBusy)
        return;

    presetLoadBusy = true;
    stopTimer (treeCopyTimer);
    loadPresetByIndex (id);
}

void QvtarvexAudioProcessorEditor::loadPresetByIndex (int id)
{
    presetLoadBusy = true;

    if (id >= 1 && id <= presetFiles.size())
        loadPresetFile (juce::File (presetFiles[id - 1]));
    else
        releasePresetCommand();
}

void QvtarvexAudioProcessorEditor::releasePresetCommand()
{
    // Every end of a preset command, loaded or not, frees the busy flag and resumes the tree copy.
    startTimer (treeCopyTimer, treeCopyIntervalMs);
    startTimer (busyTimer, 50);
}

bool QvtarvexAudioProcessorEditor::loadPresetFile (const juce::File& file)
{
    const auto archive = QvPresetArchive::read (file);
    bool accepted = false;

    // A file the state reader refuses changes nothing, and never becomes the file "Save" writes to.
    runTellingHost ([&]
                    {
                        if (archive.xml != nullptr && audioProcessor.setStateFromXml (archive.xml.get()))
                        {
                            accepted = true;
                            audioProcessor.setLastPresetFolder (file.getFullPathName());
                            ownPresetFile = file;
                            stateRestored();
                        }
                    });

    releasePresetCommand();
    startTimer (modDepExpTimer, 100);
    return accepted;
}

//==============================================================================
juce::File QvtarvexAudioProcessorEditor::overwriteTarget() const
{
    // The current path may come from any restored state (a project, pasted text, someone's preset):
    // it is rewritten only when it is an existing archive this editor loaded or saved, or one inside
    // the preset folder.
    const auto current = fileFromText (audioProcessor.getLastPresetFolder());

    if (current.getFileExtension() != ".zip" || ! current.existsAsFile())
        return {};

    if (current == ownPresetFile)
        return current;

    const auto folder = fileFromText (audioProcessor.presetLocationValue.toString());

    if (folder != juce::File() && ! current.isSymbolicLink() && current.isAChildOf (folder))
        return current;

    return {};
}

void QvtarvexAudioProcessorEditor::savePreset (bool saveAs)
{
    stopTimer (treeCopyTimer);

    if (handPageTreesToProcessor())
        pageChangeUntold = true;

    if (! saveAs)
    {
        if (const auto target = overwriteTarget(); target != juce::File())
        {
            askToOverwrite (target, [target] (QvtarvexAudioProcessorEditor& editor)
                            {
                                const auto entry = target.withFileExtension ("qvpreset");
                                editor.writePreset (target, entry.getFileName(), entry.getFileNameWithoutExtension(), false);
                            });
            return;
        }
    }

    auto startFolder = fileFromText (audioProcessor.lastSaveFolder);

    if (startFolder == juce::File())
        startFolder = fileFromText (audioProcessor.presetLocationValue.toString());

    SafeEditor safe (this);

    if (chooseSaveFile)
    {
        const auto chosen = chooseSaveFile (startFolder);
        juce::MessageManager::callAsync ([safe, chosen]
                                         {
                                             if (safe != nullptr)
                                                 safe->saveAsChosen (chosen);
                                         });
        return;
    }

    saveChooser = std::make_unique<juce::FileChooser> ("save preset as...", startFolder, "*.qvpreset;*.zip;");
    saveChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safe] (const juce::FileChooser& chooser)
                              {
                                  if (safe != nullptr)
                                      safe->saveAsChosen (chooser.getResult());
                              });
}

void QvtarvexAudioProcessorEditor::saveAsChosen (const juce::File& chosen)
{
    if (chosen == juce::File())
    {
        finishSave();
        return;
    }

    // "song.zip" and "song" both become song.zip holding song.qvpreset; "song.txt" becomes
    // song.txt.zip holding song.txt.qvpreset.
    auto entry = chosen;

    if (entry.getFileExtension() == ".zip")
        entry = entry.withFileExtension ({});

    if (! entry.getFileExtension().equalsIgnoreCase (".qvpreset"))
        entry = entry.getSiblingFile (entry.getFileName() + ".qvpreset");

    const auto zip = entry.withFileExtension ("zip");
    auto save = [zip, entry] (QvtarvexAudioProcessorEditor& editor)
    {
        editor.writePreset (zip, entry.getFileName(), entry.getFileNameWithoutExtension(), true);
    };

    // The chooser asked about the name typed; the archive written may be another, existing file.
    if (zip.exists() && zip != chosen)
        askToOverwrite (zip, save);
    else
        save (*this);
}

void QvtarvexAudioProcessorEditor::askToOverwrite (const juce::File& target, std::function<void (QvtarvexAudioProcessorEditor&)> save)
{
    SafeEditor safe (this);
    alerts.askOkCancel ("Overwrite existing file?\n" + target.getFullPathName(), this, [safe, save] (bool ok)
                        {
                            if (safe == nullptr)
                                return;

                            if (ok)
                                save (*safe);
                            else
                                safe->finishSave();
                        });
}

void QvtarvexAudioProcessorEditor::showMessage (juce::MessageBoxIconType icon, const juce::String& message)
{
    alerts.showMessage (icon, message, this);
}

void QvtarvexAudioProcessorEditor::writePreset (const juce::File& zip, const juce::String& entryName,
                                                const juce::String& presetName, bool becomesCurrent)
{
    const auto previousName = audioProcessor.getPresetName();
    const auto previousPath = audioProcessor.getLastPresetFolder();
    bool written = false;

    runTellingHost ([&]
                    {
                        // The state written carries the name and path it is saved under.
                        if (becomesCurrent)
                            audioProcessor.setLastPresetFolder (zip.getFullPathName());

                        audioProcessor.setPresetName (presetName);
                        written = QvPresetArchive::write (zip, entryName, *audioProcessor.createStateXml());

                        if (! written)
                        {
                            audioProcessor.setPresetName (previousName);
                            audioProcessor.setLastPresetFolder (previousPath);
                        }
                    });

    if (written)
    {
        ownPresetFile = zip;
        audioProcessor.dropPendingPresetMark();

        if (becomesCurrent)
            audioProcessor.lastSaveFolder = zip.getParentDirectory().getFullPathName();
    }
    else
    {
        showMessage (juce::MessageBoxIconType::WarningIcon, "The preset could not be saved to\n" + zip.getFullPathName());
    }

    finishSave();
}

void QvtarvexAudioProcessorEditor::finishSave()
{
    startTimer (treeCopyTimer, treeCopyIntervalMs);
}

//==============================================================================
void QvtarvexAudioProcessorEditor::initialiseAll()
{
    stopTimer (treeCopyTimer);

    runTellingHost ([this]
                    {
                        audioProcessor.initialiseAllParameters();
                        audioProcessor.setPresetName ("init*");
                        audioProcessor.setLastPresetFolder ({});
                    });

    startTimer (modDepExpTimer, 100);
    startTimer (treeCopyTimer, treeCopyIntervalMs);
}

void QvtarvexAudioProcessorEditor::copyToClipboard()
{
    juce::XmlElement state (audioProcessor.stateTag);
    audioProcessor.writeStateToXml (state);
    juce::SystemClipboard::copyTextToClipboard (state.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
}

void QvtarvexAudioProcessorEditor::pasteFromClipboard()
{
    // Read through the processor's bounded state reader; an accepted state reaches the pages and panels
    // through the processor's restore notice.
    runTellingHost ([this] { audioProcessor.setStateFromXmlString (juce::SystemClipboard::getTextFromClipboard()); });
}

void QvtarvexAudioProcessorEditor::openPresetFolder()
{
    if (mainPanel == nullptr)
        return;

    const auto text = audioProcessor.presetLocationValue.toString();

    if (text.isEmpty())
        return;

    const auto folder = fileFromText (text);

    if (folder.isDirectory())
        openExternally (folder.getFullPathName(), true);
    else
        showMessage (juce::MessageBoxIconType::NoIcon, "Preset folder not found");
}
