#pragma once

#include "MultiSlider_MouseCover.h"
#include "QvModule_CLAF_WaveSlider.h"
#include "QvStepColumns.h"
#include "editor/QvPopUpBox.h"

class QvStepLfo_WaveSelectPanel;

// The sixteen step columns of a step page (the step sequencer's and the step LFO's grids are this
// design, see the two classes at the end). Each column is a vertical slider carrying the step's value
// (0..1) and showing the step's waveform scaled by it; behind each a hidden slider carries the step's
// waveform (0..12). Both are attached to the step's parameters, so every edit is a parameter change
// that the engine follows, and host changes reach the columns through the attachments. A column's
// text-value suffix holds its waveform as "0".."12": the column look draws that icon.
//
// Painting: a left-button press or drag sets the step under the pointer to the pointer's height,
// each event one complete gesture, and gives it the waveform chosen on the page's wave selection
// unless that stands on "Lock" or the step is locked. The wheel nudges the step under the pointer.
// A right-button press opens the pop-up wave selector for that step (the wave selection switches to
// "Lock" first, so that painting afterwards changes values only); the press that closes the pop-up
// reaches nothing, the pop-up box swallows it (QvPopUpBox). The grid never owns the pop-up: the box
// does, and it is closed when the grid goes.
//
// A translucent highlight follows the step the engine plays (its running-step value, 0..15; other
// values are ignored). The pages shift, dim, randomize and clear the steps of their window through
// the grid, and the module presets keep its content in the state tree "stepwave": "wf_step" + k (the
// value as a double, rounded to single precision) then "wf_wave" + k (the waveform as text), k = 1..16.
// Message thread only.
class QvStepGrid : public MultiSlider_MouseCover
{
public:
    ~QvStepGrid() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void enablementChanged() override;

    const juce::ValueTree& getState() override;
    void refreshColours() override;
    void layoutChildren() override;

    void handleStepMouse (const juce::MouseEvent& e) override;
    void showStepWaveMenu (const juce::MouseEvent& e) override;
    void handleStepWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void handleAsyncUpdate() override;
    void valueChanged (juce::Value& value) override;
    void sliderValueChanged (juce::Slider* slider) override;

    // A null panel is ignored.
    void setWaveSelectPanel (QvStepLfo_WaveSelectPanel* panel);
    // The wave selection's value (0..13) that painting applies.
    void bindWaveSelectValue (juce::Value value);
    // The 32 parameter bindings: wavePrefix + k to hidden slider k, valuePrefix + k to column k.
    void attachSteps (juce::AudioProcessorValueTreeState& state, const juce::String& wavePrefix,
                      const juce::String& valuePrefix);
    // The engine unit's running step.
    void bindRunningStepValue (juce::Value value);

    // Every step dimmed but those of the window (start, size: 0..15).
    void showActiveRange (int start, int size);
    // The window's values and waveforms shifted one step right (toRight) or left; locks are not
    // consulted, locked steps move with the window.
    void rotateSteps (bool toRight, int start, int size);
    // Waveform, then value of step index, both written to their parameters.
    void setStep (float value, int wave, int index);
    // Restores the steps from a "stepwave" tree (shared with the caller); an invalid tree loads
    // nothing. A waveform text that is not a number 0..12 is read as a number, clamped, and the icon
    // key is rewritten from the waveform slider, so no unknown key ever names an icon.
    void loadState (juce::ValueTree tree);

    // The step under a horizontal position (clamped to the columns by the callers): positions inside
    // a column and the gap to its left belong to it. With a selection other than "Lock" and the step
    // unlocked, the step's icon takes the selection, and with applyWave so does its waveform.
    int findStepAt (int x, bool applyWave);

    QvModule_CLAF_WaveSlider waveSliderLook;
    int paintWave = 0;
    juce::OwnedArray<juce::Slider> valueSliders;
    juce::OwnedArray<juce::Slider> waveSliders;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;
    bool firstEvent = true;
    juce::Value waveSelectValue;
    juce::HashMap<juce::String, bool> stepLocks;
    juce::Value runningStepValue;
    juce::Label runningStepHighlight;
    int runningStep = 0;
    juce::ComponentAnimator highlightAnimator;
    QvStepColumns::Cells cellBounds;
    juce::Rectangle<int> popupSize;
    juce::ValueTree stepwaveTree;
    const juce::String treeType { "stepwave" };

    using StateKey = QvStepColumns::StateKey;
    const StateKey stepKey { "wf_step", 0.0f };
    const StateKey waveKey { "wf_wave", 0.0f };
    float rotateValues[64] {};
    float rotateWaves[64] {};

    // The call-out box of the pop-up, while one is open.
    juce::Component::SafePointer<QvPopUpBox> openPopup;

protected:
    // disablesOutside: the steps outside the window are also disabled (painting and the wheel leave them).
    explicit QvStepGrid (bool disablesOutside);

private:
    juce::ValueTree buildDefaultState() const;
    void writeState();
    int clampedX (const juce::MouseEvent& e) const;
    int locateStep (int x) const;
    bool isPressed (const juce::MouseEvent& e) const;
    void releaseAll (const juce::MouseEvent& e);
    void setIconKey (int index, int wave);
    void readPaintWave();

    const bool disablesOutsideWindow;
    juce::Component::SafePointer<QvStepLfo_WaveSelectPanel> waveSelectPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepGrid)
};
