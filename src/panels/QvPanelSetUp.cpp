/*
 * Implements the shared control set-up routines. Each adds the control to the owner, gives it the
 * passed look, and sets its style, range and colours from the owner's baseColour or palette. The
 * apply... routines reset only the colour part, so panels can call them again when the base colour
 * changes. setKnobArc gives knobs and number boxes one rotary arc. paintPanelFrame and
 * drawCaptions paint the panel background, its separators and its caption boxes.
 */
#include "QvPanelSetUp.h"
#include "editor/QvCLAF_Base.h"
#include "editor/QvLayoutMath.h"

namespace QvPanelSetUp
{
namespace
{
// 252 degrees of travel with the gap centred at the bottom, as every main knob turns; a drag or wheel
// turn past an end stays there.
void setKnobArc (juce::Slider& slider)
{
    // JUCE measures rotary angles clockwise from twelve o'clock. Here the start is 234° and the
    // end is 486°, which is 126°, so the 108° gap is centred on 180°.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
}
} // namespace

void setupLabel (QvTarvex_GuiCommon& owner, juce::Label& label, juce::LookAndFeel& look, const juce::String& text,
                 juce::Colour textColour, juce::Colour background)
{
    owner.addAndMakeVisible (label);
    label.setLookAndFeel (&look);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    // Neither a single nor a double click opens an editor.
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, textColour);
    label.setColour (juce::Label::backgroundColourId, background);
}

void setButtonColours (juce::Button& button, const ButtonColours& colours)
{
    // The colours go into TextButton's colour ids, which take effect only where the look draws
    // with those ids.
    button.setColour (juce::TextButton::buttonOnColourId, colours.onFill);
    button.setColour (juce::TextButton::buttonColourId, colours.offFill);
    button.setColour (juce::TextButton::textColourOnId, colours.onText);
    button.setColour (juce::TextButton::textColourOffId, colours.offText);
}

ButtonColours unitSwitchColours (const QvTarvex_CommonColor& palette, bool applied)
{
    // On and off share one fill, so only the text colour shows the state; `applied` picks
    // brighter(0.35) over brighter(0.1) for the on text.
    const auto sunken = palette.colour2.darker (0.11f);
    return { sunken, sunken, palette.baseColour.brighter (applied ? 0.35f : 0.1f), juce::Colour (0xff000000) };
}

void setupSelectorButton (QvTarvex_GuiCommon& owner, juce::TextButton& button, juce::LookAndFeel& look,
                          bool radio, const ButtonColours& colours)
{
    owner.addAndMakeVisible (button);
    // The owner receives the button's click callbacks.
    button.addListener (&owner);

    if (radio)
        button.setRadioGroupId (1000);

    button.setLookAndFeel (&look);
    button.setClickingTogglesState (true);
    // All four edges connected gives square corners, so a row of these reads as one strip.
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                              | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    setButtonColours (button, colours);
}

void setupPowerButton (QvTarvex_GuiCommon& owner, juce::TextButton& button, juce::LookAndFeel& look,
                       const juce::String& tooltip)
{
    // No listener is added: the caller wires the power button's response.
    button.setLookAndFeel (&look);
    button.setTooltip (tooltip);
    button.setClickingTogglesState (true);
    owner.addAndMakeVisible (button);
}

void applyPowerButtonColours (juce::TextButton& button, const QvTarvex_CommonColor& palette)
{
    const auto base = palette.baseColour;
    // On fill is base brighter(0.15) and off fill is palette colour0; text is base when on and
    // base at alpha 0xb3 (about 70%) when off.
    setButtonColours (button, { base.brighter (0.15f), palette.colour0, base, base.withAlpha ((juce::uint8) 0xb3) });
}

void applyMainKnobColours (juce::Slider& knob, juce::Colour base, float thumbDarkening)
{
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    knob.setColour (juce::Slider::textBoxOutlineColourId, base);
    // Only a positive thumbDarkening darkens; zero or negative keeps the base colour.
    knob.setColour (juce::Slider::thumbColourId, thumbDarkening > 0.0f ? base.darker (thumbDarkening) : base);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
}

void setupFxKnob (QvTarvex_GuiCommon& owner, juce::Slider& knob, juce::LookAndFeel& look)
{
    owner.addAndMakeVisible (knob);
    // Without a text box first: each change of look or style would otherwise build one again.
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    knob.setLookAndFeel (&look);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setKnobArc (knob);
    // Together with the start value, this gives 101 legal values, with the knob at the middle one.
    knob.setRange (0.0, 1.0, 0.01);
    // No notice: the attachment made later brings the parameter's value, and a notice still on its
    // way would then write 0.5 as the user's edit (as it did when a wrapper built the editor on a
    // thread other than the message thread, where the attachment's first update comes later).
    knob.setValue (0.5, juce::dontSendNotification);

    const auto base = owner.baseColour;
    // These colours come from the owner's base colour as it stands at set-up time.
    knob.setColour (juce::Slider::thumbColourId, base.brighter (0.35f));
    knob.setColour (juce::Slider::textBoxOutlineColourId, base.withAlpha ((juce::uint8) 0x38));
    knob.setColour (juce::Slider::trackColourId, base.brighter (0.2f));
    knob.setColour (juce::Slider::textBoxTextColourId, base.withAlpha ((juce::uint8) 0xbf));
    knob.setColour (juce::Slider::textBoxHighlightColourId, base.withAlpha ((juce::uint8) 0xb3));
}

void setupNumberBoxSlider (QvTarvex_GuiCommon& owner, juce::Slider& box, juce::LookAndFeel& look,
                           const juce::String& name, const juce::String& tooltip)
{
    owner.addAndMakeVisible (box);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setLookAndFeel (&look);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setKnobArc (box);
    // The up-down cursor suggests vertical dragging, though this style also follows horizontal
    // drags.
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.setName (name);
    box.setTooltip (tooltip);
    // Shares applyNumberBoxColours, so a later recolour gives the same result as set-up.
    applyNumberBoxColours (box, owner.baseColour);
}

void applyNumberBoxColours (juce::Slider& box, juce::Colour base)
{
    // Background and outline have alpha 0, so they draw nothing; the box comes from the look.
    box.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00161616));
    box.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00aaaaaa));
    box.setColour (juce::Slider::textBoxTextColourId, base.brighter (0.2f));
}

void setupUnitMenu (QvTarvex_GuiCommon& owner, FixedLookMenu& menu, juce::LookAndFeel& look,
                    const juce::String& name, const juce::String& tooltip)
{
    owner.addAndMakeVisible (menu);
    menu.setName (name);
    menu.setLookAndFeel (&look);
    menu.setEditableText (false);
    menu.setJustificationType (juce::Justification::centredLeft);
    menu.setScrollWheelEnabled (true);

    // An empty tooltip leaves whatever tooltip the menu already has.
    if (tooltip.isNotEmpty())
        menu.setTooltip (tooltip);

    applyUnitMenuColours (menu, owner.baseColour);
}

void applyUnitMenuColours (FixedLookMenu& menu, juce::Colour base)
{
    // Goes through FixedLookMenu::setColours, so three colours cost a single label rebuild.
    menu.setColours ({ { juce::ComboBox::backgroundColourId, juce::Colour (0x00202020) },
                       { juce::ComboBox::textColourId, base.brighter (0.2f) },
                       { juce::ComboBox::outlineColourId, juce::Colour (0xff606060) } });
}

void setPopupMenuColours (juce::LookAndFeel& menuLook, juce::Colour base)
{
    // Set on the look rather than on a menu, so every menu drawn with that look shares these
    // pop-up colours.
    menuLook.setColour (juce::PopupMenu::backgroundColourId, base.darker (0.6f).withAlpha ((juce::uint8) 0xcc));
    menuLook.setColour (juce::PopupMenu::textColourId, base.brighter (0.9f).withAlpha ((juce::uint8) 0xb3));
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xbb000000));
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, base.brighter (0.6f).withAlpha ((juce::uint8) 0xcc));
}

void setupSectionLabel (QvTarvex_GuiCommon& owner, juce::Label& label, juce::LookAndFeel& look, const juce::String& text)
{
    setupLabel (owner, label, look, text, juce::Colour (0xffbfbfbf), juce::Colour (0xff707070));
}

void setupFreqLabel (QvTarvex_GuiCommon& owner, juce::Label& label, juce::LookAndFeel& look, const juce::String& text)
{
    setupLabel (owner, label, look, text, juce::Colour (0xffb0b0b0), juce::Colour (0x00000000));
}
void paintPanelFrame (juce::Graphics& g, const QvTarvex_CommonColor& palette, const juce::Path& separators)
{
    // The fill comes first so the 1.2-pixel mitered separators stay on top.
    g.fillAll (palette.colour2);
    g.setColour (palette.colour0);
    g.strokePath (separators, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void drawCaptions (juce::Graphics& g, const QvTarvex_CommonColor& palette, const Caption* captions, size_t count, float k)
{
    // Returns before captions[0] is read for the font size.
    if (count == 0)
        return;

    // The font is sized from the first caption only: k = 0.5 with a 20-pixel area gives 10 points.
    g.setFont (QvCLAF_Base::pointHeightFont ("Bold", (float) QvLayoutMath::trunc (k * (float) captions[0].area.getHeight())));

    g.setColour (palette.baseColour.brighter (0.95f).withAlpha ((juce::uint8) 0x68));

    // All boxes are filled before any text is drawn, so the colour changes only twice.
    for (size_t i = 0; i < count; ++i)
        g.fillRect (captions[i].area);

    g.setColour (palette.colour2.darker (0.17f));

    // One line per box, squeezed down to 30% of its width before JUCE truncates the text.
    for (size_t i = 0; i < count; ++i)
        g.drawFittedText (captions[i].text, captions[i].area, juce::Justification::centred, 1, 0.3f);
}
} // namespace QvPanelSetUp
