#include "editor/QvCLAF_PowerButton.h"
#include "editor/QvCLAF_Tarvex_FlatMenu.h"
#include "editor/QvTarvex_CLAF_FlatKnob.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"
#include "editor/QvTarvex_CLAF_SectionLabel.h"
#include "panels/QvPanelSetUp.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour base (0xff59bed2);

struct Panel : QvTarvex_GuiCommon
{
    QvTarvex_CLAF_FlatKnob knobLook;
    QvTarvex_CLAF_NumbBoxSlider boxLook;
    QvCLAF_Tarvex_FlatMenu menuLook;
    QvTarvex_CLAF_SectionLabel labelLook;
    QvCLAF_PowerButton powerLook;
};
} // namespace

TEST (QvPanelSetUp, EffectKnob)
{
    Panel panel;
    juce::Slider knob;
    QvPanelSetUp::setupFxKnob (panel, knob, panel.knobLook);

    EXPECT_EQ (knob.getParentComponent(), &panel);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (&knob.getLookAndFeel(), &panel.knobLook);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getInterval(), 0.01);
    EXPECT_EQ (knob.getValue(), 0.5);
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().startAngleRadians, 4.0840702f);
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().endAngleRadians, 8.4823008f);
    EXPECT_TRUE (knob.getRotaryParameters().stopAtEnd);
    EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), base.brighter (0.35f));
    EXPECT_EQ (knob.findColour (juce::Slider::trackColourId), base.brighter (0.2f));
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxOutlineColourId).getARGB(), 0x3859bed2u);
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xbf59bed2u);
}

TEST (QvPanelSetUp, NumberBoxMenuAndLabels)
{
    Panel panel;
    panel.baseColour = juce::Colour (0xffd25959);

    juce::Slider box;
    QvPanelSetUp::setupNumberBoxSlider (panel, box, panel.boxLook, "Dual Smth", "Smooth  :  sets the smoothess of the cutoff changes");
    EXPECT_EQ (box.getName(), "Dual Smth");
    EXPECT_EQ (box.getTooltip(), "Smooth  :  sets the smoothess of the cutoff changes");
    EXPECT_EQ (box.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (box.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    EXPECT_EQ (box.findColour (juce::Slider::backgroundColourId).getARGB(), 0x00161616u);
    EXPECT_EQ (box.findColour (juce::Slider::textBoxTextColourId), panel.baseColour.brighter (0.2f));

    QvPanelSetUp::FixedLookMenu menu;
    QvPanelSetUp::setupUnitMenu (panel, menu, panel.menuLook);
    EXPECT_EQ (menu.getName(), "Offset Range") << "the default name";
    EXPECT_EQ (menu.getTooltip(), "");
    EXPECT_FALSE (menu.isTextEditable());
    EXPECT_EQ (menu.getJustificationType().getFlags(), juce::Justification::centredLeft);
    EXPECT_EQ (menu.findColour (juce::ComboBox::outlineColourId).getARGB(), 0xff606060u);

    QvPanelSetUp::FixedLookMenu named;
    QvPanelSetUp::setupUnitMenu (panel, named, panel.menuLook, "LFO Rate", "Rate  :  tip");
    EXPECT_EQ (named.getName(), "LFO Rate");
    EXPECT_EQ (named.getTooltip(), "Rate  :  tip");

    juce::Label title, readout;
    QvPanelSetUp::setupSectionLabel (panel, title, panel.labelLook, "Filter 2");
    QvPanelSetUp::setupFreqLabel (panel, readout, panel.labelLook, "---");
    EXPECT_EQ (title.getText(), "Filter 2");
    EXPECT_EQ (title.findColour (juce::Label::textColourId).getARGB(), 0xffbfbfbfu);
    EXPECT_EQ (title.findColour (juce::Label::backgroundColourId).getARGB(), 0xff707070u);
    EXPECT_EQ (readout.findColour (juce::Label::textColourId).getARGB(), 0xffb0b0b0u);
    EXPECT_EQ (readout.findColour (juce::Label::backgroundColourId).getAlpha(), 0);
    EXPECT_FALSE (readout.isEditable());
    EXPECT_EQ (readout.getJustificationType().getFlags(), juce::Justification::centred);
}

TEST (QvPanelSetUp, PopupAndPowerColours)
{
    Panel panel;
    QvPanelSetUp::setPopupMenuColours (panel.menuLook, base);
    EXPECT_EQ (panel.menuLook.findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), 0xbb000000u);
    EXPECT_EQ (panel.menuLook.findColour (juce::PopupMenu::backgroundColourId), base.darker (0.6f).withAlpha ((juce::uint8) 0xcc));

    juce::TextButton power;
    QvPanelSetUp::setupPowerButton (panel, power, panel.powerLook, "Filter ON/OFF  :  toggles the filter on / off states");
    QvPanelSetUp::applyPowerButtonColours (power, panel);
    EXPECT_TRUE (power.getClickingTogglesState());
    EXPECT_EQ (power.findColour (juce::TextButton::buttonOnColourId), base.brighter (0.15f));
    EXPECT_EQ (power.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (power.findColour (juce::TextButton::textColourOffId).getARGB(), 0xb359bed2u);
}
