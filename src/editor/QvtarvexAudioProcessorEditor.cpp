#include "QvtarvexAudioProcessorEditor.h"
#include "QvLayoutMath.h"
#include "QvPopUpBox.h"
#include "processor/NativeState.h"

#include <algorithm>
#include <vector>

namespace
{
using QvLayoutMath::trunc;

// The looks of the open editors, oldest first. The newest is the desktop's default; when an editor
// closes, the newest of the others takes over, and the framework's own look returns only after the
// last one. Message thread only.
std::vector<juce::LookAndFeel*>& openEditorLooks()
{
    static std::vector<juce::LookAndFeel*> looks;
    return looks;
}

void makeDefaultLook (juce::LookAndFeel* look)
{
    juce::LookAndFeel::setDefaultLookAndFeel (look);
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* component = desktop.getComponent (i))
            component->sendLookAndFeelChange();
}
} // namespace

QvtarvexAudioProcessorEditor::QvtarvexAudioProcessorEditor (QvtarvexAudioProcessor& p)
    : juce::AudioProcessorEditor (p), audioProcessor (p)
{
    sectionButtonTable.set ("rnd_filt", { 0, 0 });
    sectionButtonTable.set ("rnd_amp", { 0, 1 });
    sectionButtonTable.set ("rnd_mod1", { 0, 2 });
    sectionButtonTable.set ("rnd_mod2", { 0, 3 });
    sectionButtonTable.set ("rnd_fx1", { 0, 4 });
    sectionButtonTable.set ("rnd_fx2", { 0, 5 });
    sectionButtonTable.set ("clr_filt", { 1, 0 });
    sectionButtonTable.set ("clr_amp", { 1, 1 });
    sectionButtonTable.set ("clr_mod1", { 1, 2 });
    sectionButtonTable.set ("clr_mod2", { 1, 3 });
    sectionButtonTable.set ("clr_fx1", { 1, 4 });
    sectionButtonTable.set ("clr_fx2", { 1, 5 });

    openEditorLooks().push_back (&mainLook);
    makeDefaultLook (&mainLook);

    mainLook.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xb0040404));
    mainLook.setColour (juce::AlertWindow::textColourId, juce::Colour (0xbbffffff));
    mainLook.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0x80ffffff));
    // The alert buttons draw no fill and no on-text: both carry alpha 0.
    mainLook.setColour (juce::TextButton::buttonColourId, juce::Colour (0x0035e3c3));
    mainLook.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x0035e3c3));
    mainLook.setColour (juce::TextButton::textColourOffId, juce::Colour (0xbbffffff));
    mainLook.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00e9fcf8));
    mainLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xbb000000));
    mainLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffaaaaaa));
    mainLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff010101));
    mainLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff9f9f9f));
    mainLook.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xa0000000));
    mainLook.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0x50ffffff));

    openExternally = [this] (const juce::String& target, bool isFolder)
    {
        return isFolder ? folderBrowser.open (juce::File (target)) : juce::URL (target).launchInDefaultBrowser();
    };

    const bool modDepExp = audioProcessor.modDepExp.load();
    const auto baseColourText = audioProcessor.baseColourValue.toString();

    mainPanel = std::make_unique<QvTarvex_GuiMain> (audioProcessor.getValueTreeState(), this, this,
                                                    audioProcessor.presetNameValue, baseColourText, modDepExp);
    addAndMakeVisible (*mainPanel);

    for (int slot = 0; slot < 2; ++slot)
    {
        for (int page = 0; page < 4; ++page)
            mainPanel->bindModUnitValue (audioProcessor.getModUnitValue (slot, page), slot, page);

        mainPanel->bindLfoDisplay (audioProcessor.getModSlotValue (slot), slot);
    }

    for (int slot = 0; slot < 2; ++slot)
        mainPanel->setMpEnvUnit (slot, audioProcessor.getMpEnvUnit (slot));

    restoreCountSeen = audioProcessor.getRestoreCount();

    for (int slot = 0; slot < 2; ++slot)
        mainPanel->setModSlotTree (slot, audioProcessor.getModSlotTree (slot));

    audioProcessor.stateRestored.addChangeListener (&restoreListener);
    addMouseListener (&handWatcher, true);
    audioProcessor.editorOpened();

    // A host that saves right after an edit of a page (ctrl+s) finds the edit in the state.
    audioProcessor.beforeStateIsWritten = [this]
    {
        if (handPageTreesToProcessor())
            pageChangeUntold = true;
    };

    envelopeRequest.referTo (audioProcessor.mpEnvRequestValue);
    envelopeRequest.addListener (this);

    mainPanel->setModPresetFolder (0, audioProcessor.stepLfoPresetFolder);
    mainPanel->setModPresetFolder (1, audioProcessor.stepSeqPresetFolder);
    mainPanel->setModPresetFolder (2, audioProcessor.mpEnvPresetFolder);

    for (int unit = 0; unit < 2; ++unit)
        if (auto* slot = audioProcessor.getFxSlotUnit (unit))
            mainPanel->setFxSlot (unit, slot);

    updateResizer (audioProcessor.cornerResizer);

    addAndMakeVisible (tooltipStrip);
    tooltipStrip.setLookAndFeel (&tooltipLook);
    tooltipStrip.setJustificationType (juce::Justification::centredLeft);
    tooltipStrip.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    tooltipStrip.setColour (juce::Label::textColourId, juce::Colour (0xafffffff));

    const auto scale = juce::jlimit (0.4f, 8.0f, audioProcessor.scaleFactor);
    setSize (trunc ((float) baseWidth * scale), trunc ((float) baseHeight * scale));

    // The size just set is the stored one: it must not be stored again.
    stopTimer (saveSizeTimer);
    startTimer (treeCopyTimer, treeCopyIntervalMs);
    startTimer (meterTimer, 40);
    startTimer (windowWatchTimer, 20);

    // No cached image of the whole window, here or in the main panel: each section keeps its own, and
    // one over them all would be made, cleared and copied once more at every opening and every change.
    setOpaque (true);
}

QvtarvexAudioProcessorEditor::~QvtarvexAudioProcessorEditor()
{
    for (int id = saveSizeTimer; id <= windowWatchTimer; ++id)
        stopTimer (id);

    audioProcessor.stateRestored.removeChangeListener (&restoreListener);
    removeMouseListener (&handWatcher);
    envelopeRequest.removeListener (this);
    saveChooser.reset();

    alerts.closeAll();

    audioProcessor.beforeStateIsWritten = nullptr;

    if (mainPanel != nullptr)
    {
        if (handPageTreesToProcessor() || pageChangeUntold)
            audioProcessor.tellHostStateChanged();

        audioProcessor.baseColourValue = mainPanel->baseColour.toString();

        // Only pages that exist know their folders; without them the settings keep theirs.
        if (mainPanel->hasModUnitPanel (0))
        {
            audioProcessor.stepLfoPresetFolder = mainPanel->getModPresetFolder (0);
            audioProcessor.stepSeqPresetFolder = mainPanel->getModPresetFolder (1);
            audioProcessor.mpEnvPresetFolder = mainPanel->getModPresetFolder (2);
        }
    }

    auto& looks = openEditorLooks();
    looks.erase (std::remove (looks.begin(), looks.end(), &mainLook), looks.end());
    makeDefaultLook (looks.empty() ? nullptr : looks.back());

    tooltipStrip.setLookAndFeel (nullptr);

    // The controls go first, while this window still stands: a control deleted during a press (the
    // host closing the editor) may leave its gesture and the framework's button down behind it. A press
    // anywhere in this window, or in a pop-up it closed, ends here.
    mainPanel.reset();
    audioProcessor.editorClosed();
    qv::endLostPresses (this);
}

void QvtarvexAudioProcessorEditor::parentHierarchyChanged()
{
    // On the desktop: a press lost with an editor before this one, which then had no window left to
    // end it through (a host that takes the window off the desktop before deleting the editor), ends
    // before this one's first click.
    if (getPeer() != nullptr)
        qv::endLostPresses();
}

void QvtarvexAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void QvtarvexAudioProcessorEditor::resized()
{
    const auto width = getWidth(), height = getHeight();

    if (layoutSize != juce::Rectangle<int> (width, height))
    {
        layoutSize = { width, height };
        fullArea = layoutSize;

        const auto w = (float) width, h = (float) height;
        const int y1 = trunc (0.964f * h), y2 = trunc (0.988f * h);
        const int x1 = trunc (0.011f * w), x2 = trunc (0.618f * w);
        const int stripHeight = juce::jmax (0, y2 - y1);
        const int stripWidth = juce::jmax (0, x2 - x1);

        // The information icon sits left of the strip; the strip keeps its full width.
        const int x = x1 + juce::jmax (1, trunc (0.004f * w)) + stripHeight + juce::jmax (1, trunc (0.008f * w));
        stripArea = { x, y1, stripWidth, stripHeight };
    }

    if (mainPanel != nullptr)
        mainPanel->setBounds (fullArea);

    tooltipStrip.setBounds (stripArea);
    startTimer (saveSizeTimer, 500);
}

void QvtarvexAudioProcessorEditor::updateResizer (bool on)
{
    if (on)
    {
        setResizable (true, true);
        setResizeLimits (trunc (0.4f * (float) baseWidth), trunc (0.4f * (float) baseHeight), 8 * baseWidth, 8 * baseHeight);

        if (auto* sizeLimits = getConstrainer())
            sizeLimits->setFixedAspectRatio (baseAspect);
    }
    else
    {
        setResizable (false, false);
    }
}

void QvtarvexAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    const auto id = button->getComponentID();

    if (id == "save")
        handleMenuCommand (saveCommand);
    else if (id == "saveas")
        handleMenuCommand (saveAsCommand);
    else if (sectionButtonTable.contains (id))
        runSectionOperation (sectionButtonTable[id].section, sectionButtonTable[id].action == 1);
    else if (id == "undo")
        audioProcessor.undo();
    else if (id == "redo")
        audioProcessor.redo();
    else if (id == "menu")
        showMainMenu (button);
    else if (id == "preset")
        showPresetMenu (button);
    else if (id == "preset_left")
        stepThroughPresets (false);
    else if (id == "preset_right")
        stepThroughPresets (true);
}

void QvtarvexAudioProcessorEditor::runSectionOperation (int section, bool reset)
{
    switch (section)
    {
        case 0:
            audioProcessor.randomizeFilterSection (reset);
            break;

        case 1:
        {
            const auto range = audioProcessor.randomRange[QvParamBase::ampSection].load();
            juce::StringArray ids { "filt_amp", "filt_pan" };

            if (audioProcessor.randomizeModDepths.load())
                ids.addArray ({ "filt_amp_m1", "filt_amp_m2", "filt_pan_m1", "filt_pan_m2" });

            for (const auto& id : ids)
                if (const auto index = audioProcessor.paramIdList.indexOf (id); index >= 0)
                    audioProcessor.randomizeParameter (index, reset, range, 0.0f, 1.0f);
            break;
        }

        case 2:
        case 3:
            audioProcessor.randomizeModSection (reset, section - 2);
            break;

        case 4:
        case 5:
            audioProcessor.randomizeFxSection (reset, section - 4);
            break;

        default:
            break;
    }
}

void QvtarvexAudioProcessorEditor::valueChanged (juce::Value&)
{
    if (mainPanel == nullptr)
        return;

    // 0/1 randomize or initialise MOD1's envelope, 2/3 MOD2's; -1 between commands.
    switch ((int) envelopeRequest.getValue())
    {
        case 0: mainPanel->runMpEnvCommand (0, 0); break;
        case 1: mainPanel->runMpEnvCommand (0, 1); break;
        case 2: mainPanel->runMpEnvCommand (1, 0); break;
        case 3: mainPanel->runMpEnvCommand (1, 1); break;
        default: break;
    }
}

void QvtarvexAudioProcessorEditor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case saveSizeTimer:
        {
            stopTimer (saveSizeTimer);

            if (! audioProcessor.cornerResizer)
                break;

            const auto width = getWidth();

            // The aspect ratio is fixed: the width alone tells a new size.
            if (width != audioProcessor.savedWindowSize.first)
                audioProcessor.savedWindowSize = { width, getHeight() };

            const auto scale = (float) width / (float) baseWidth;

            if (scale != audioProcessor.scaleFactor)
            {
                audioProcessor.scaleFactor = scale;
                audioProcessor.saveSettings();
            }

            audioProcessor.saveSettings();
            break;
        }

        case treeCopyTimer:
            // Once per look, however many edits of a drawing it carries; what a page made of a tree it
            // received (an opening, a restore) is no edit.
            if (handPageTreesToProcessor() || pageChangeUntold)
                audioProcessor.tellHostStateChanged();

            pageChangeUntold = false;
            break;

        case busyTimer:
            stopTimer (busyTimer);
            presetLoadBusy = false;
            break;

        case meterTimer:
        {
            // The capture block belongs to the audio thread until it reports it ready.
            if (! audioProcessor.isCaptureBlockReady() || mainPanel == nullptr)
                break;

            const auto count = audioProcessor.getCapturedSampleCount();

            for (int channel = 0; channel < 4; ++channel)
                mainPanel->pushMeterSamples (channel, audioProcessor.getCaptureChannel (channel), count);

            audioProcessor.requestCaptureBlock();
            break;
        }

        case modDepExpTimer:
            stopTimer (modDepExpTimer);

            if (mainPanel != nullptr)
                mainPanel->setModDepExpState (audioProcessor.modDepExp.load());
            break;

        case windowWatchTimer:
        {
            // The system is asked only while something could change unseen: a press, a pop-up of this
            // editor's, a menu (modal, as the pop-ups are). The pop-ups go first, so that a press in one
            // finds its control gone. A menu has nothing to answer; an alert stays, its question open.
            const auto menuOrPopUp = isCurrentlyBlockedByAnotherModalComponent();

            if ((qv::heldPress().id != 0 || menuOrPopUp) && ! qv::isWindowOnScreen (*this))
            {
                QvPopUpBox::closeAllOf (*this);

                if (menuOrPopUp)
                    juce::PopupMenu::dismissAllActiveMenus();

                qv::endPressesOffScreen();
            }
            break;
        }

        default:
            break;
    }
}

bool QvtarvexAudioProcessorEditor::handPageTreesToProcessor()
{
    if (mainPanel == nullptr)
        return false;

    // Only a page's own tree goes back, and only when the user changed it: a fallback would erase the
    // stored envelope, and a tree from before a restore the pages have not yet received would undo the
    // restore. A page never made holds only the tree it was handed, and is not made for this.
    bool handed = false;

    for (int slot = 0; slot < 2; ++slot)
        if (mainPanel->hasBuiltEnvelopePage (slot) && mainPanel->takeModSlotTreeChange (slot)
             && audioProcessor.setModSlotTreeUnlessRestored (mainPanel->getModSlotTree (slot), slot, restoreCountSeen))
            handed = true;

    return handed;
}

void QvtarvexAudioProcessorEditor::runTellingHost (const std::function<void()>& command)
{
    const auto before = audioProcessor.getNonParameterState();
    command();

    if (audioProcessor.getNonParameterState() != before)
        audioProcessor.tellHostStateChanged();
}

void QvtarvexAudioProcessorEditor::stateRestored()
{
    restoreCountSeen = audioProcessor.getRestoreCount();

    if (mainPanel == nullptr)
        return;

    for (int slot = 0; slot < 2; ++slot)
        mainPanel->setModSlotTree (slot, audioProcessor.getModSlotTree (slot));

    startTimer (modDepExpTimer, 100);
}

bool QvtarvexAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray&)
{
    return true;
}

void QvtarvexAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.isEmpty() || ! juce::File::isAbsolutePath (files[0]))
        return;

    const juce::File file (files[0]);

    // Exactly ".zip": the extension is compared case-sensitively.
    if (file.getFileExtension() == ".zip")
        loadPresetFile (file);
}
