#pragma once

#include "QvStepColumns.h"
#include "qvModulator_GuiCommon.h"

// A row of sixteen toggle buttons under a step grid, one per step, in the grid's columns: the part
// that the lock row and the on/off row share. Each button is attached to its step's parameter.
//
// The buttons take no mouse events themselves; the row clicks them. A press toggles the button
// under the pointer; a drag toggles every further button the pointer enters, once per entry, and
// passing over a gap lets the same button be toggled again when the pointer comes back. Clicks are
// the framework's triggered clicks, delivered on the message thread after the mouse event.
//
// The pages shift and dim the row with their grid (the buttons stay enabled), and the module presets
// keep its states in a flat state tree, one attribute prefix + k per step. Message thread only.
class QvStepToggleRow : public qvModulator_GuiCommon
{
public:
    ~QvStepToggleRow() override;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    const juce::ValueTree& getState() override;
    void layoutChildren() override;

    // The 16 button attachments: prefix + k to button k.
    void attachButtons (juce::AudioProcessorValueTreeState& state, const juce::String& prefix);
    void showActiveRange (int start, int size);
    // The window's states shifted one step right (toRight) or left, each change notified.
    void rotateSteps (bool toRight, int start, int size);
    // Restores the states from a tree (shared with the caller), each change notified; an invalid
    // tree loads nothing and a missing attribute reads as the row's default.
    void loadState (juce::ValueTree tree);

    // The button whose bounds contain the point, or null (a gap, outside the cells).
    juce::Button* findButtonAt (juce::Point<int> position) const;

    std::unique_ptr<juce::LookAndFeel> buttonLook;
    juce::OwnedArray<juce::TextButton> stepButtons;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    juce::Button* dragButton = nullptr;
    QvStepColumns::Cells cellBounds;
    juce::ValueTree rowTree;

    struct Style
    {
        const char* buttonName;
        const char* buttonText;
        const char* tooltip;    // null: none
        const char* treeType;
        const char* statePrefix;
        int stateDefault;
        bool stateAsBool;       // the tree holds bools, else the ints 0 and 1
    };

    const Style style;
    const QvStepColumns::StepNames stateNames;   // statePrefix + k, k = 1..16
    bool rotateBuffer[64] {};

protected:
    QvStepToggleRow (std::unique_ptr<juce::LookAndFeel> look, const Style& rowStyle);

    void setButtonColours (juce::Colour on, juce::Colour off, juce::Colour textOn, juce::Colour textOff);

private:
    juce::ValueTree buildDefaultState() const;
    void writeState();
    // A state as the tree holds it: a bool, or the int 0 or 1.
    juce::var stateValue (bool on) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepToggleRow)
};
