#pragma once

#include "../processor/QvtarvexAudioProcessor.h"
#include "QvCLAF_Tarvex_Main.h"
#include "QvCLAF_TooltipLabel.h"
#include "QvFolderBrowser.h"
#include "QvMainMenuHandler.h"
#include "QvOwnedAlerts.h"
#include "QvTarvex_GuiMain.h"
#include "TooltipComponent.h"

// The plug-in window. The processor creates one whenever the host asks for an editor and outlives
// any number of them. The window scales the whole interface from one base size of 1198 x 711, keeps
// the scale and the corner resizer in the settings, dispatches the clicks of the menu-bar and
// randomizer buttons by componentID, runs the main menu's commands (preset files, clipboard,
// initialise-all, window size, links), loads a preset archive dropped onto it, copies the envelope
// pages into the processor as the user edits them and feeds the level meters.
//
// While an editor is open its main look is the desktop's default look, so alerts, menus and call-out
// boxes are drawn by it and every font resolves to the embedded faces. Everything here runs on the
// message thread; nothing pops up modally: menus, alerts and the file chooser call back later, and
// each callback first checks that the editor still exists, because the host may close it meanwhile.
// The alerts it showed close with it.
//
// Timers: 0 stores the size 500 ms after the last resize; 1 copies an envelope page the user changed
// into the processor and tells the host, looking every 50 ms; 4 ends the 50 ms busy time of a preset
// command; 5 feeds the meters every 40 ms; 6 mirrors the exponential-depth flag into the menu bar 100 ms
// after a load; 7 watches the window every 20 ms while a press is held or a pop-up or menu is open: when
// the host hides, unmaps or minimises it, the pop-ups and menus close and the press ends, so that
// nothing the user cannot see changes.
class QvtarvexAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public QvMainMenuHandler,
                                     public juce::Slider::Listener,
                                     public juce::Button::Listener,
                                     public juce::Value::Listener,
                                     public juce::ComboBox::Listener,
                                     public juce::AsyncUpdater,
                                     public juce::MultiTimer,
                                     public juce::FileDragAndDropTarget
{
public:
    enum TimerId
    {
        saveSizeTimer = 0,
        treeCopyTimer = 1,
        busyTimer = 4,
        meterTimer = 5,
        modDepExpTimer = 6,
        windowWatchTimer = 7
    };

    // A page edit reaches the saved state, and the host hears of it, within this time. A state the host
    // asks for on the message thread takes the pages as they are at that moment.
    static constexpr int treeCopyIntervalMs = 50;

    explicit QvtarvexAudioProcessorEditor (QvtarvexAudioProcessor& p);
    ~QvtarvexAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;

    void buttonClicked (juce::Button* button) override;
    void valueChanged (juce::Value& value) override;
    void timerCallback (int timerID) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void handleAsyncUpdate() override {}

    void updateResizer (bool on);

    // The menu commands (QvMainMenuHandler::MenuCommand) and preset-menu ids (1 and up).
    void handleMenuCommand (int id);
    void loadPresetByIndex (int id);
    // True when the archive held a plug-in state and it was restored.
    bool loadPresetFile (const juce::File& file);
    void savePreset (bool saveAs);

    // Where "Save as..." gets its file: by default the file chooser. Tests set this to answer for the
    // user (an empty file cancels); the answer still arrives asynchronously, as the chooser's does.
    std::function<juce::File (const juce::File& startFolder)> chooseSaveFile;

    // Hands a web address or a folder to the system. Tests replace it to see what would be opened.
    std::function<bool (const juce::String& target, bool isFolder)> openExternally;

    QvCLAF_Tarvex_Main mainLook;
    QvCLAF_TooltipLabel tooltipLook;
    std::unique_ptr<QvTarvex_GuiMain> mainPanel;
    bool presetLoadBusy = false;
    juce::Rectangle<int> layoutSize, fullArea, stripArea;
    TooltipComponent tooltipStrip;
    const int baseWidth = 1198;
    const int baseHeight = 711;
    const float baseAspect = 1.6849508f;

    struct SectionButton
    {
        int action = 0;    // 0 randomize, 1 reset to the defaults
        int section = 0;   // 0 filter, 1 amp and pan, 2 and 3 modulator slots, 4 and 5 effect slots
    };

    juce::HashMap<juce::String, SectionButton> sectionButtonTable;
    juce::Value envelopeRequest;
    QvtarvexAudioProcessor& audioProcessor;

private:
    struct RestoreListener : public juce::ChangeListener
    {
        explicit RestoreListener (QvtarvexAudioProcessorEditor& e) : editor (e) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { editor.stateRestored(); }
        QvtarvexAudioProcessorEditor& editor;
    };

    // Hears every press and release on the window and its controls and tells the processor, which
    // keeps what one press changes in one undo step (a drag with the hand resting, a stroke across a
    // step grid, a click whose switch changes at the release).
    struct HandWatcher : public juce::MouseListener
    {
        explicit HandWatcher (QvtarvexAudioProcessor& p) : processor (p) {}
        void mouseDown (const juce::MouseEvent& e) override
        {
            qv::notePointer (e);
            processor.handPressed (qv::heldPress());
        }

        void mouseDrag (const juce::MouseEvent& e) override { qv::notePointer (e); }
        void mouseUp (const juce::MouseEvent&) override { processor.handReleased(); }
        QvtarvexAudioProcessor& processor;
    };

    void stateRestored();
    // Hands the pages the user changed to the processor; true when one of them was handed over.
    bool handPageTreesToProcessor();
    // Runs a command of the user's and tells the host when it changed the saved state outside the
    // parameters (whose own changes the host hears anyway).
    void runTellingHost (const std::function<void()>& command);
    void runSectionOperation (int section, bool reset);
    void showMainMenu (juce::Button* button);
    void showPresetMenu (juce::Button* button);
    void stepThroughPresets (bool next);
    void startPresetCommand (int id);
    void releasePresetCommand();
    void initialiseAll();
    void copyToClipboard();
    void pasteFromClipboard();
    void openPresetFolder();
    void applyScaleItem (int commandId);
    juce::File overwriteTarget() const;
    void askToOverwrite (const juce::File& target, std::function<void (QvtarvexAudioProcessorEditor&)> save);
    void saveAsChosen (const juce::File& chosen);
    void writePreset (const juce::File& zip, const juce::String& entryName, const juce::String& presetName, bool becomesCurrent);
    void finishSave();
    void showMessage (juce::MessageBoxIconType icon, const juce::String& message);

    RestoreListener restoreListener { *this };
    HandWatcher handWatcher { audioProcessor };
    int restoreCountSeen = 0;
    bool pageChangeUntold = false;   // a page edit handed over outside the timer, for it to tell the host
    juce::File ownPresetFile;                       // the last preset file this editor loaded or saved
    std::unique_ptr<juce::FileChooser> saveChooser;
    QvFolderBrowser folderBrowser;
    QvOwnedAlerts alerts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvtarvexAudioProcessorEditor)
};
