#pragma once

#include "QvMPE_PresetMenuHandler.h"
#include "qvModulator_GuiCommon.h"

// The page of the multi-point envelope (modulator kind 4) of one modulator slot: the envelope panel
// over the upper 85 %, and along the bottom the "Loop Speed" caption, the loop-speed box (or, while
// the loop is synced, the sync-rate menu in its place), the "Sync" toggle, the preset strip and the
// buttons "R" (randomize), "C" (clear), "<" and ">" (shift the envelope, repeating while held).
//
// Loop speed, sync rate and sync are host parameters bound through attachments; the envelope shape
// reaches the engine only as the table the points editor hands to the slot's envelope unit. The
// page's state tree (points, preset name, current preset file) is what the editor keeps in the
// plug-in state; a current preset file read back from a state is accepted only when it is an
// existing envelope preset, since "Save" rewrites it.
class QvMPE_MainPanel : public QvMPE_PresetMenuHandler,
                        public qvModulator_GuiCommon
{
public:
    QvMPE_MainPanel();
    ~QvMPE_MainPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot) override;
    void setEngineUnit (QvMod_MPEnv* unit) override;
    const juce::ValueTree& getState() override;
    void setState (const juce::ValueTree& tree) override;
    void runEnvelopeCommand (int command) override;
    void setPresetFolder (juce::String folder) override;
    juce::String getPresetFolder() override;
    void refreshColours() override;
    void layoutChildren() override;
    void handleAsyncUpdate() override;
    void buttonClicked (juce::Button* button) override;

    // The sync-rate menu's items, IDs 1 to 28 in this order.
    static const juce::StringArray mpenvSyncRateNames;

    const juce::String actionButtonIds[4] { "rnd", "rst", "left", "right" };
    juce::ValueTree pageTree;
    juce::TextButton actionButtons[4];
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> speedAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> rateAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachments;
    juce::Rectangle<int> envArea, captionArea, speedArea, syncArea, buttonArea, buttonAreas[4], presetArea;

private:
    void showSpeedOrRate();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMPE_MainPanel)
};
