#pragma once

#include "QvModule_CLAF_FlatMenu.h"
#include "QvModule_CLAF_FlatPushButton.h"
#include "QvModule_CLAF_NumbBoxSlider.h"
#include "QvUI_RndRstButton.h"
#include "qvModulator_GuiCommon.h"

#include <array>
#include <vector>

// The control strip along the bottom of a step page, the part that the step sequencer's and the
// step LFO's strips share: the preset menu button, the speed menu, the start, size and swing number
// boxes, the randomize/clear pairs with their captions, and the two shift arrows. The strip acts on
// none of its buttons itself: the page listens to them and does the work. Its colours are fixed and
// do not follow the base colour.
//
// The strip keeps the boxes and the speed menu in its state tree "numbsliders" (written by getState,
// restored by loadState), where "spd" is the speed menu's item index, not its item ID.
class QvStepControlStrip : public qvModulator_GuiCommon
{
public:
    ~QvStepControlStrip() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button*) override {}

    // The menu button, the pairs and the arrows report to the page; their component IDs name them.
    virtual void addPageListener (juce::Button::Listener* listener);

    // The start and size boxes, each truncated and clamped to 0..15.
    std::pair<int, int> getStartAndSize() const;

    // The speed menu's items, IDs 1 to 25, fastest first.
    static const juce::StringArray stepSpeedNames;

    QvModule_CLAF_FlatMenu menuLook;
    QvModule_CLAF_NumbBoxSlider numberBoxLook;
    QvModule_CLAF_FlatPushButton arrowLook;

    juce::Rectangle<int> menuArea, speedTextArea, speedArea, startArea, sizeArea, swingArea;
    std::vector<juce::Rectangle<int>> captionAreas, pairAreas;
    std::array<juce::Rectangle<int>, 2> arrowAreas;
    int rowHeight = 0;

    const juce::StringArray pairLabels;
    juce::ValueTree numberTree;

    struct TreeDefault
    {
        const char* name;
        int value;
    };

    const std::vector<TreeDefault> treeDefaults;

    QvUI_RndRstButton stepWavePair, stepOnOffPair;
    juce::Slider startBox, sizeBox, swingBox;
    juce::TextButton shiftLeft, shiftRight;
    juce::ComboBox speedMenu;
    std::unique_ptr<juce::DrawableButton> menuButton;
    std::unique_ptr<juce::Drawable> menuIcon, menuIconDown;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> speedAttachment;

    // The pairs in their column order.
    virtual std::vector<QvUI_RndRstButton*> pairs() { return { &stepWavePair, &stepOnOffPair }; }

protected:
    QvStepControlStrip (const juce::StringArray& captions, std::vector<TreeDefault> defaults);

    // Builds the children the strips share, in the order they are made.
    void buildSharedControls();
    // Finishes the menu button: its ID, tooltip and transparent background.
    void finishMenuButton();

    void setupNumberBox (juce::Slider& box, const juce::String& name, const juce::String& id,
                         const juce::String& tooltip);
    void setupSpeedMenu (juce::ComboBox& menu);
    void setupShiftArrow (juce::TextButton& button, const juce::String& text);
    static std::unique_ptr<juce::DrawableButton> makeMenuButton (const juce::String& name, juce::DrawableButton::ButtonStyle style);

    void createStateTree();
    // Writes "spd" (the speed menu's item index) and the three boxes into the tree, creating it first
    // when it is invalid; the strip writes its own properties after.
    void writeSharedState();
    // Restores the speed menu (an index without an item clears the selection) and the three boxes,
    // each change notified; missing or non-numeric values read as the defaults.
    void loadSharedState (const juce::ValueTree& tree);

    // Lays a row of elements out left to right, each after its gap.
    struct RowCursor
    {
        int x, y, height;
        juce::Rectangle<int> next (int gap, int width);
    };

    // The pair columns from g0 on over the group width (each column colShare of it, caption above
    // pair), then the two arrows after arrowGap.
    void layoutPairsAndArrows (int g0, int groupWidth, float colShare, int arrowGap);

    // "Spd" (and what the strip adds through paintTexts) in palette entry 6, then the captions.
    virtual void paintTexts (juce::Graphics&) {}
    static void drawStripText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float heightShare,
                               int rowHeight, juce::Justification justification);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepControlStrip)
};
