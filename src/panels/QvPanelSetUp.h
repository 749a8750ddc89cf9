#pragma once

#include "editor/QvTarvex_GuiCommon.h"

// The routines every section panel and widget sets its standard controls up with, so that a knob, a
// number box, a menu, a label or a switch looks and behaves the same wherever it sits. Each takes the
// owning panel (the control becomes its visible child and takes its colours from the panel's palette)
// and the look the panel owns for that kind of control; none touches a parameter value: the panel
// binds the control afterwards. The apply... routines are the colours that follow the base colour,
// for the panels' applyColours. Message thread only.
namespace QvPanelSetUp
{
// The four colours of a text button: on and off fill, on and off text.
struct ButtonColours
{
    juce::Colour onFill, offFill, onText, offText;
};

void setButtonColours (juce::Button& button, const ButtonColours& colours);

// The dark switches of the unit selectors and the output section: the same sunken fill on and off,
// black text off and the accent text on, which brightens once the user's colour is applied.
ButtonColours unitSwitchColours (const QvTarvex_CommonColor& palette, bool applied);

// A button of a selector row: a radio button of group 1000 (or, without radio, an independent toggle)
// that toggles on a click, joined to its neighbours on all four edges, the owner listening to it.
void setupSelectorButton (QvTarvex_GuiCommon& owner, juce::TextButton& button, juce::LookAndFeel& look,
                          bool radio, const ButtonColours& colours);

// A power switch of a section or unit: a toggle in the power look with its tooltip.
void setupPowerButton (QvTarvex_GuiCommon& owner, juce::TextButton& button, juce::LookAndFeel& look,
                       const juce::String& tooltip);
// The power colours of the filter units and the equaliser: on brighter(0.15), off palette entry 0.
void applyPowerButtonColours (juce::TextButton& button, const QvTarvex_CommonColor& palette);

// A main knob after QvTarvex_GuiCommon::addKnob, recoloured from the base colour; some panels darken
// the thumb a little.
void applyMainKnobColours (juce::Slider& knob, juce::Colour base, float thumbDarkening = 0.0f);

// An effect-unit knob: rotary, no text box, 0..1 in steps of 0.01, starting at 0.5 without a notice.
void setupFxKnob (QvTarvex_GuiCommon& owner, juce::Slider& knob, juce::LookAndFeel& look);

// A number box: a rotary slider without text box that the number-box look draws as a box whose text
// follows the slider's name; dragged up and down.
void setupNumberBoxSlider (QvTarvex_GuiCommon& owner, juce::Slider& box, juce::LookAndFeel& look,
                           const juce::String& name, const juce::String& tooltip);
void applyNumberBoxColours (juce::Slider& box, juce::Colour base);

// A menu that always has a look of its own (setupUnitMenu and the pages' setUpFlatMenu give it one).
// The framework's menu builds its text label again whenever a parent is added or removed, for a look
// it might inherit, and at every colour set; this one skips the first, which cannot change it, and
// setColours builds the label once for several colours.
class FixedLookMenu : public juce::ComboBox
{
public:
    FixedLookMenu() = default;

    void setColours (std::initializer_list<std::pair<int, juce::Colour>> colours)
    {
        {
            const juce::ScopedValueSetter<bool> batch (settingColours, true);

            for (const auto& [id, colour] : colours)
                setColour (id, colour);
        }

        juce::ComboBox::colourChanged();
    }

    void parentHierarchyChanged() override {}

    void colourChanged() override
    {
        if (! settingColours)
            juce::ComboBox::colourChanged();
    }

private:
    bool settingColours = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixedLookMenu)
};

// A flat menu of a unit panel; the items (and the attachment, after them) are the caller's.
void setupUnitMenu (QvTarvex_GuiCommon& owner, FixedLookMenu& menu, juce::LookAndFeel& look,
                    const juce::String& name = "Offset Range", const juce::String& tooltip = {});
void applyUnitMenuColours (FixedLookMenu& menu, juce::Colour base);

// The pop-up list colours of a flat-menu look, shared by every menu drawn with it.
void setPopupMenuColours (juce::LookAndFeel& menuLook, juce::Colour base);

// A label that shows a text and cannot be edited, centred, in the given look and colours.
void setupLabel (QvTarvex_GuiCommon& owner, juce::Label& label, juce::LookAndFeel& look, const juce::String& text,
                 juce::Colour textColour, juce::Colour background);
// A title in the section-label look: light grey on a grey frame.
void setupSectionLabel (QvTarvex_GuiCommon& owner, juce::Label& label, juce::LookAndFeel& look, const juce::String& text);
// A frequency readout in the section-label look: grey text, no background.
void setupFreqLabel (QvTarvex_GuiCommon& owner, juce::Label& label, juce::LookAndFeel& look, const juce::String& text);

// The frame of a mode panel, painted first: the panel colour, then the panel's separator lines.
void paintPanelFrame (juce::Graphics& g, const QvTarvex_CommonColor& palette, const juce::Path& separators);

// Caption boxes painted on a panel: each area filled in a pale shade of the base colour with its text
// in dark grey, in the "Bold" face at k times the first area's height (in points, truncated).
struct Caption
{
    const char* text;
    juce::Rectangle<int> area;
};

void drawCaptions (juce::Graphics& g, const QvTarvex_CommonColor& palette, const Caption* captions, size_t count, float k);

template <size_t N>
void drawCaptions (juce::Graphics& g, const QvTarvex_CommonColor& palette, const Caption (&captions)[N], float k)
{
    drawCaptions (g, palette, captions, N, k);
}
} // namespace QvPanelSetUp
