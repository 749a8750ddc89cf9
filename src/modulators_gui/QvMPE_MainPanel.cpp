/*
 * Builds the multi-point envelope page around the points field: the constructor sets up the four
 * action buttons, the sync-rate menu, the loop-speed box, the sync toggle and the preset strip,
 * and links the preset name between the strip and the field. attachToModulator binds the three
 * host controls by slot, and getState and setState carry the points together with the preset name
 * and file. buttonClicked routes each button by its component ID. layoutChildren works out every
 * rectangle from the page size, and resized applies those rectangles.
 */
#include "QvMPE_MainPanel.h"
#include "QvModulePageSetup.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::trunc;
}

// addItemList with offset 1 gives these 28 names the IDs 1 to 28, which is the value the rate
// attachment stores.
const juce::StringArray QvMPE_MainPanel::mpenvSyncRateNames {
    "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D", "1/8", "1/4T", "1/8D", "1/4", "1/2T",
    "1/4D", "1/2", "1/1T", "1/2D", "1/1", "2/1T", "1/1D", "2/1", "4/1T", "2/1D", "4/1", "8/1", "16/1", "32/1"
};

QvMPE_MainPanel::QvMPE_MainPanel()
{
    addAndMakeVisible (envPanel);

    const char* const texts[] = { "R", "C", "<", ">" };

    // The four buttons form one joined strip: the first joins on its right, the last on its left,
    // the middle two on both sides.
    for (int i = 0; i < 4; ++i)
    {
        auto& b = actionButtons[i];
        addAndMakeVisible (b);
        b.setName ("RndRstArrow");
        b.setLookAndFeel (&pushButtonLook);
        b.setConnectedEdges (i == 0 ? juce::Button::ConnectedOnRight
                                    : i == 3 ? juce::Button::ConnectedOnLeft
                                             : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        b.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        QvPanelSetUp::setButtonColours (b, QvModulePageSetup::lightPushColours);
        b.addListener (this);
        // buttonClicked dispatches on this ID, not on the button text.
        b.setComponentID (actionButtonIds[i]);
        b.setButtonText (texts[i]);

        // The shifts repeat while held.
        if (i >= 2)
            b.setRepeatSpeed (280, 200);
    }

    QvModulePageSetup::setUpFlatMenu (*this, syncRateMenu, menuLook, "Loop Speed");
    syncRateMenu.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00202020));
    syncRateMenu.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
    syncRateMenu.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff707070));
    syncRateMenu.addItemList (mpenvSyncRateNames, 1);
    QvModulePageSetup::setDarkPopupColours (menuLook);

    QvModulePageSetup::setUpNumberBox (*this, loopSpeedSlider, numberBoxLook);
    loopSpeedSlider.setRange (0.0, 1.0, 0.01);
    loopSpeedSlider.setName ("loopSpdHz");
    loopSpeedSlider.setTooltip ("Speed  :  set the loop speed");

    addAndMakeVisible (syncButton);
    syncButton.setName ("Sync Button");
    syncButton.setLookAndFeel (&syncButtonLook);
    syncButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    syncButton.setClickingTogglesState (true);
    syncButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    syncButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff505050));
    syncButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
    syncButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff575757));
    syncButton.setButtonText ("Sync");
    syncButton.setComponentID ("sync");
    syncButton.setTooltip ("Sync  :  toggles the sync state,  when sync is active,  loop speed will be synced to the host tempo");
    syncButton.addListener (this);

    addAndMakeVisible (presetPanel);

    for (auto& b : presetPanel.presetButtons)
        b.addListener (this);

    // The strip and the points field share presetNameValue, so a name set by randomize or clear
    // reaches the strip through its listener.
    presetPanel.nameValue.referTo (presetNameValue);
    presetPanel.nameValue.addListener (&presetPanel);
    envPanel.pointsField.linkPresetName (presetNameValue);
    presetMenuLook = &menuLook;

    // Sets the first visibility before any attachment exists; attachToModulator sets it again.
    showSpeedOrRate();
    setOpaque (true);
    setBufferedToImage (true);
}

QvMPE_MainPanel::~QvMPE_MainPanel()
{
    // Attachments go before the controls they hold.
    speedAttachments.clear();
    rateAttachments.clear();
    syncAttachments.clear();

    // The buttons stop referring to pushButtonLook before it is destroyed.
    for (auto& b : actionButtons)
        b.setLookAndFeel (nullptr);
}

void QvMPE_MainPanel::attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot)
{
    // Slot 0 gives the prefix "m1", so the IDs are "m1_mpenv_frate", "m1_mpenv_srate" and
    // "m1_mpenv_sync".
    const auto prefix = "m" + juce::String (modSlot + 1);
    speedAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, prefix + "_mpenv_frate", loopSpeedSlider));
    rateAttachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, prefix + "_mpenv_srate", syncRateMenu));
    syncAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, prefix + "_mpenv_sync", syncButton));
    // The sync attachment has just set the toggle from the parameter, so the visibility is checked
    // again.
    showSpeedOrRate();
}

void QvMPE_MainPanel::setEngineUnit (QvMod_MPEnv* unit)
{
    envPanel.setEngineUnit (unit);
}

const juce::ValueTree& QvMPE_MainPanel::getState()
{
    pageTree = envPanel.getState();
    // pageTree refers to the tree the field has just built, so these two properties are set on
    // that shared tree.
    pageTree.setProperty ("presetname", presetNameValue.toString(), nullptr);
    pageTree.setProperty ("loadedpresetpath", currentPresetFile, nullptr);
    return pageTree;
}

void QvMPE_MainPanel::setState (const juce::ValueTree& tree)
{
    // A state without a preset name shows "Preset".
    presetNameValue = tree.hasProperty ("presetname") ? tree["presetname"].toString() : juce::String ("Preset");

    // "Save" rewrites this file: a state from elsewhere may name any file at all.
    currentPresetFile = acceptedPresetPath (tree["loadedpresetpath"].toString());

    // loadPointsXml reads only the child elements, so the two page properties on the root do not
    // change the points.
    envPanel.pointsField.setPointsTree (tree);
}

void QvMPE_MainPanel::runEnvelopeCommand (int command)
{
    // Command 0 randomizes and command 1 clears; any other number does nothing.
    if (command == 0)
        envPanel.pointsField.randomizePoints();
    else if (command == 1)
        envPanel.pointsField.initialisePoints();
}

void QvMPE_MainPanel::setPresetFolder (juce::String folder)
{
    presetFolder = folder;
}

juce::String QvMPE_MainPanel::getPresetFolder()
{
    return presetFolder;
}

void QvMPE_MainPanel::refreshColours()
{
    // Colour changes are deferred and coalesced, so several refreshes in a row set the panel
    // colour once.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QvMPE_MainPanel::handleAsyncUpdate()
{
    envPanel.setBaseColour (baseColour);
}

void QvMPE_MainPanel::showSpeedOrRate()
{
    const auto synced = syncButton.getToggleState();
    // The menu and the speed box share speedArea, and only one of them is visible at a time.
    syncRateMenu.setVisible (synced);
    loopSpeedSlider.setVisible (! synced);
}

void QvMPE_MainPanel::buttonClicked (juce::Button* button)
{
    const auto id = button->getComponentID();

    if (id == "rnd")
    {
        envPanel.pointsField.randomizePoints();
    }
    else if (id == "rst")
    {
        envPanel.pointsField.initialisePoints();
    }
    else if (id == "left" || id == "right")
    {
        envPanel.pointsField.shiftPoints (id == "left");
    }
    else if (id == "sync")
    {
        // The attachment reports parameter changes as clicks too, so automation switches the same way.
        showSpeedOrRate();
    }
    else if (id == "preset")
    {
        showPresetMenu (*button, *this, presetMenuWidthRatio, presetMenuItemHeightRatio);
    }
    else if (id == "<" || id == ">")
    {
        const auto index = stepPreset (id == ">");

        // The base handler resolves the stepped index; an index from 0 up to the number of preset
        // files runs as a preset command.
        if (index >= 0 && index <= presetFiles.size())
            handlePresetCommand (firstPresetItem + index, this);
    }
}

void QvMPE_MainPanel::layoutChildren()
{
    storeLayoutBounds();
    const auto W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;

    // On a 600 by 400 page the envelope keeps 340 px, leaving a strip of S = 60 px below B = 340.
    envArea = { 0, 0, W, H - trunc (0.15f * h) };
    const auto B = envArea.getBottom();
    const auto S = H - B;

    const auto a = trunc (0.02f * w);
    const auto m = juce::jmax (1, trunc (0.03f * h));
    // On the same page the caption is (12, 353, 60, 34): 12 px side margins and 12 px vertical
    // margins, and a width of 576 - 516.
    captionArea = { a, juce::jmin (B + 1, H - 1) + m, juce::jmax (0, W - 2 * a) - trunc (0.86f * w),
                    juce::jmax (0, juce::jmax (0, S - 2) - 2 * m) };

    // The speed area starts 9 px right of the caption and is 57 px wide; the sync area is 41 px
    // wide, about 73 % of that, and starts 9 px further on.
    speedArea = { captionArea.getRight() + juce::jmax (1, trunc (0.016f * w)), captionArea.getY(), trunc (0.095f * w),
                  captionArea.getHeight() };
    syncArea = { speedArea.getRight() + juce::jmax (1, trunc (0.015f * w)), captionArea.getY(),
                 trunc (0.73f * (float) speedArea.getWidth()), captionArea.getHeight() };

    const auto c = trunc (0.035f * h);
    // The buttons sit in (450, 354, 138, 32); each is 34 px wide, and 451 centres all four in that
    // area.
    buttonArea = { trunc (0.75f * w), B + c, trunc (0.23f * w), juce::jmax (0, S - 2 * c) };
    const auto bw = trunc (0.248f * (float) buttonArea.getWidth());
    const auto x0 = buttonArea.getX() + (buttonArea.getWidth() - 4 * bw) / 2;

    for (int i = 0; i < 4; ++i)
        buttonAreas[i] = { x0 + i * bw, buttonArea.getY(), bw, buttonArea.getHeight() };

    const auto g = juce::jmax (0.016f * w, 1.0f);
    const auto x1 = (float) syncArea.getRight() + g;
    const auto x2 = (float) buttonAreas[0].getX() - g;
    // The preset box fills the gap between the sync button and the first action button, less 9.6
    // px on each side: x 198, width 244. jmin and abs keep the width non-negative when the gap is
    // reversed.
    const juce::Rectangle<int> box (juce::roundToInt (juce::jmin (x1, x2)), B, juce::roundToInt (std::abs (x2 - x1)), S);
    const auto dx = juce::jmax (1, trunc (0.018f * (float) box.getWidth()));
    const auto dy = juce::jmax (1, trunc (0.12f * (float) box.getHeight()));
    // Insets of 4 and 7 px give (202, 347, 236, 46) on the same page.
    presetArea = QvLayoutMath::rect (box.getX() + dx, box.getY() + dy, box.getWidth() - 2 * dx, box.getHeight() - 2 * dy);
}

void QvMPE_MainPanel::resized()
{
    layoutChildren();
    envPanel.setBounds (envArea);

    // The buttons take the rectangles worked out in layoutChildren.
    for (int i = 0; i < 4; ++i)
        actionButtons[i].setBounds (buttonAreas[i]);

    syncRateMenu.setBounds (speedArea);
    // Both controls get the same bounds; showSpeedOrRate decides which one shows.
    loopSpeedSlider.setBounds (speedArea);
    syncButton.setBounds (syncArea);
    presetPanel.setBounds (presetArea);
}

void QvMPE_MainPanel::paint (juce::Graphics& g)
{
    g.fillAll (colour0);
    g.setColour (juce::Colour (0xff585858));
    // The caption font is 78 % of the caption height, 26.5 px for a 34 px caption.
    g.setFont (g.getCurrentFont().withHeight (0.78f * (float) captionArea.getHeight()));
    g.drawFittedText ("Loop Speed", captionArea, juce::Justification::centred, 1, 0.3f);
}
