#pragma once

#include "editor/QvCLAF_FlatButton.h"
#include "editor/QvCLAF_FlatButton2.h"
#include "editor/QvTarvex_GuiCommon.h"

#include <array>

// A small panel holding a row or column of flat text buttons: the part that the choice selectors
// (QvTarvex_ChoiceSelector) and the crossover band's mute/solo/bypass toggles share. Every kind is one
// row of the style table in the .cpp: its texts, tooltips, button colours, look, margins and sizes, and
// how it fills its background. The panel lays the buttons out, colours them from the base colour and
// paints; what a click means is the subclass's. Message thread only.
class QvTarvex_SelectorRow : public QvTarvex_GuiCommon
{
public:
    enum class Kind
    {
        filterMode, fxUnit, fxRoute, modUnit, modType, resoMode, dualRouting, dualType, dualSlope,
        svfType, prePost, xoverToggles
    };

    // A length of the layout: k times the width or height of the panel or of its inner area (the
    // panel less the margin on every side), truncated, and at least atLeast; with `none` it is atLeast.
    enum class Of { none, width, height, innerWidth, innerHeight };

    struct Measure
    {
        Of of;
        float k;
        int atLeast;
    };

    // The colour families of the selectors' buttons (on fill, on text, off fill, off text).
    enum class ColourSet { mode, unit, routing, type, dual };

    // What is drawn over the background: nothing, or a rounded rectangle over the whole panel in
    // palette entry 3 or in black.
    enum class Frame { none, dark, black };

    struct Style
    {
        int numButtons;
        std::array<const char*, 5> texts;
        std::array<const char*, 5> tooltips;    // nullptr: none, or set by the parent
        const char* sliderName;                 // the hidden slider of a choice selector
        double preAttachMax;                    // the hidden slider's range until attached; < 0: untouched
        bool radio;
        bool secondLook;                        // QvCLAF_FlatButton2 instead of QvCLAF_FlatButton
        bool selectAtConstruction;
        bool bufferedToImage;
        ColourSet colours;
        bool darkBackground;                    // palette entry 3 instead of 2
        Frame frame;
        bool column;
        Measure margin, buttonSize, gap;
        float indent;                           // a column's buttons start this share of the width in
    };

    static const Style& styleOf (Kind kind);

    explicit QvTarvex_SelectorRow (Kind kind);
    ~QvTarvex_SelectorRow() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

    const Kind kind;
    const Style& style;

protected:
    QvCLAF_FlatButton buttonLook;
    std::unique_ptr<QvCLAF_FlatButton2> secondButtonLook;

public:
    juce::OwnedArray<juce::TextButton> buttons;

    // As last computed by updateLayout.
    juce::Rectangle<int> frameArea;
    std::array<juce::Rectangle<int>, 5> buttonAreas;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_SelectorRow)
};
