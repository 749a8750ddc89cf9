// Writes one PNG showing every look-and-feel of the editor at its example sizes, each in four states
// (normal, under the mouse, on or pressed, disabled), for review by eye:
//   qv_look_gallery OUT.png
// Needs an X display (run under Xvfb): the hovered and pressed states come from mouse events.
#include "editor/QvCLAF_ColorButton.h"
#include "editor/QvCLAF_FlatButton.h"
#include "editor/QvCLAF_FlatButton2.h"
#include "editor/QvCLAF_FlatPushButton.h"
#include "editor/QvCLAF_FxButton.h"
#include "editor/QvCLAF_FxMixSlider.h"
#include "editor/QvCLAF_MenuButton.h"
#include "editor/QvCLAF_ModExpButton.h"
#include "editor/QvCLAF_PowerButton.h"
#include "editor/QvCLAF_Tarvex_FlatMenu.h"
#include "editor/QvCLAF_Tarvex_Main.h"
#include "editor/QvCLAF_TooltipLabel.h"
#include "editor/QvTarvex_CLAF_BalSlider.h"
#include "editor/QvTarvex_CLAF_BipolarKnob.h"
#include "editor/QvTarvex_CLAF_FlatKnob.h"
#include "editor/QvTarvex_CLAF_ModKnob.h"
#include "editor/QvTarvex_CLAF_NormalKnob.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"
#include "editor/QvTarvex_CLAF_RndParamLabel.h"
#include "editor/QvTarvex_CLAF_SectionLabel.h"
#include "editor/QvTarvex_CLAF_XFreqKnob.h"
#include "editor/QvTarvex_CommonColor.h"
#include "editor/QvTarvex_GuiCommon.h"
#include "modulators_gui/QvModulePageSetup.h"
#include "modulators_gui/qvModulator_GuiCommon.h"
#include "modulators_gui/QvModule_CLAF_BiKnob.h"
#include "modulators_gui/QvModule_CLAF_FlatButton.h"
#include "modulators_gui/QvModule_CLAF_FlatMenu.h"
#include "modulators_gui/QvModule_CLAF_FlatPushButton.h"
#include "modulators_gui/QvModule_CLAF_Knob1.h"
#include "modulators_gui/QvModule_CLAF_LfoButton.h"
#include "modulators_gui/QvModule_CLAF_LockButton.h"
#include "modulators_gui/QvModule_CLAF_MPE_PresetButton.h"
#include "modulators_gui/QvModule_CLAF_MPE_SyncButton.h"
#include "modulators_gui/QvModule_CLAF_NumbBoxSlider.h"
#include "modulators_gui/QvModule_CLAF_PushButton.h"
#include "modulators_gui/QvModule_CLAF_SeqDirButton.h"
#include "modulators_gui/QvModule_CLAF_StepOnOffButton.h"
#include "modulators_gui/QvModule_CLAF_StepRateModeButton.h"
#include "modulators_gui/QvModule_CLAF_WaveSlider.h"
#include "support/LookRig.h"
#include "support/XServerAtoms.h"
#include <functional>
#include <iostream>

namespace
{
// Every layout number below is in gallery units. Only the Image size and the one Graphics
// transform multiply by this, so 1090 units of width become 2180 pixels.
constexpr float scale = 2.0f;
// State column s starts at titleWidth + s * cellWidth + gap. Each row takes its own height plus
// gap below headerHeight.
constexpr int titleWidth = 170, cellWidth = 230, headerHeight = 24, gap = 10;

// Namespace-scope objects in one file are initialised in declaration order, so base is read from
// an already constructed palette.
const QvTarvex_CommonColor palette;
const juce::Colour base = palette.baseColour;

// Tells how column 2 ("on / pressed") brings a row's control into its on state.
enum class OnMeans
{
    toggle,   // a toggle button switched on
    press,    // the mouse held down on it
    nothing,  // the control has no on state
};

// One gallery row. make is called once per state column and styles the new control with look. The
// row owns look, and the rows vector outlives every control made from it.
struct Row
{
    juce::String title;
    // The control's bounds in the rig, and the row's share of the image height.
    int width, height;
    OnMeans on;
    std::function<std::unique_ptr<juce::Component> (juce::LookAndFeel&)> make;
    std::unique_ptr<juce::LookAndFeel> look;
};

// The four colours are, in order: fill off, fill on, text off and text on. They are set on the
// button itself, so they take precedence over the look's own colours.
std::unique_ptr<juce::TextButton> button (juce::LookAndFeel& look, const juce::String& text,
                                          juce::Colour off, juce::Colour on, juce::Colour textOff, juce::Colour textOn)
{
    auto b = std::make_unique<juce::TextButton> (text);
    b->setLookAndFeel (&look);
    b->setColour (juce::TextButton::buttonColourId, off);
    b->setColour (juce::TextButton::buttonOnColourId, on);
    b->setColour (juce::TextButton::textColourOffId, textOff);
    b->setColour (juce::TextButton::textColourOnId, textOn);
    return b;
}

// A knob set up the way every panel sets one up.
std::unique_ptr<juce::Component> knob (juce::LookAndFeel& look, const juce::String& name, bool snapping = false)
{
    // A throwaway panel, so that the knob gets exactly the panel's addKnob setup.
    QvTarvex_GuiCommon panel;
    // snapping picks the centre-snapping slider. The bipolar rows pass true.
    std::unique_ptr<juce::Slider> k (snapping ? new QvTarvex_GuiCommon::SnapSlider_Center() : new juce::Slider());
    panel.addKnob (*k, &look, name, {});
    // Detached before the panel goes out of scope, so the returned knob never keeps a destroyed
    // parent.
    panel.removeChildComponent (k.get());
    // Set after addKnob, so every knob row starts from 0.3 whatever value addKnob left.
    k->setValue (0.3, juce::dontSendNotification);
    return k;
}

std::unique_ptr<juce::Component> styledSlider (juce::LookAndFeel& look, const juce::String& name, juce::Slider::SliderStyle style)
{
    // A slider with no text box, a continuous range of 0..1 and a start value of 0.3.
    auto s = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
    s->setName (name);
    s->setLookAndFeel (&look);
    s->setRange (0.0, 1.0, 0.0);
    s->setValue (0.3, juce::dontSendNotification);
    // The rotary sweep runs from 1.3 pi to 2.7 pi, which is 1.4 pi or 252 degrees. false lets a
    // drag carry on past the ends.
    s->setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, false);
    return s;
}

// Gives each row its own heap-owned look, held through the LookAndFeel base.
template <typename Look>
std::unique_ptr<juce::LookAndFeel> make() { return std::make_unique<Look>(); }

// Rows appear in the image in the order they are added here.
std::vector<Row> controlRows()
{
    std::vector<Row> rows;
    // Takes the look before the maker, but the brace list below follows Row's field order, with
    // make before look.
    const auto add = [&] (juce::String title, int w, int h, OnMeans on, std::unique_ptr<juce::LookAndFeel> look,
                          std::function<std::unique_ptr<juce::Component> (juce::LookAndFeel&)> maker)
    {
        // Both the maker and the look are moved into the row, so the row is their only owner.
        rows.push_back ({ std::move (title), w, h, on, std::move (maker), std::move (look) });
    };

    add ("QvCLAF_FlatButton", 70, 24, OnMeans::toggle, make<QvCLAF_FlatButton>(), [] (auto& l)
         { return button (l, "Mode 1", palette.colour0.brighter (0.3f), base, base.withAlpha ((juce::uint8) 0x99), base.brighter (0.3f)); });
    add ("QvCLAF_FlatButton2", 60, 26, OnMeans::toggle, make<QvCLAF_FlatButton2>(), [] (auto& l)
         { return button (l, "FX1", palette.colour3, base.darker (0.5f), juce::Colour (0xff808080), base.brighter (0.4f)); });
    add ("QvCLAF_FlatPushButton", 30, 24, OnMeans::press, make<QvCLAF_FlatPushButton>(), [] (auto& l)
         { return button (l, "R", base.withAlpha ((juce::uint8) 0x66), base, base, palette.colour0); });
    add ("QvCLAF_PowerButton", 40, 40, OnMeans::toggle, make<QvCLAF_PowerButton>(), [] (auto& l)
         { return button (l, "", palette.colour0, base.brighter (0.15f), base.withAlpha ((juce::uint8) 0xb3), base); });
    add ("QvCLAF_FxButton lphp", 80, 24, OnMeans::toggle, make<QvCLAF_FxButton>(), [] (auto& l)
         { return button (l, "lphp", juce::Colour (0xff606060), base.darker (0.2f), juce::Colour (0xff9a9a9a), palette.colour0); });
    add ("QvCLAF_FxButton +-", 80, 24, OnMeans::toggle, make<QvCLAF_FxButton>(), [] (auto& l)
         { return button (l, "+-", juce::Colour (0xff606060), base.darker (0.2f), juce::Colour (0xff9a9a9a), palette.colour0); });
    add ("QvCLAF_ModExpButton", 100, 24, OnMeans::toggle, make<QvCLAF_ModExpButton>(), [] (auto& l)
         { return button (l, "Mod Dep Exp", palette.colour3, base.darker (0.4f), juce::Colour (0xff8a8a8a), juce::Colour (0xffe0e0e0)); });
    add ("QvCLAF_MenuButton <", 24, 24, OnMeans::press, make<QvCLAF_MenuButton>(), [] (auto& l)
         { return button (l, "<", palette.colour3, base.darker (0.3f), juce::Colour (0xffa0a0a0), juce::Colour (0xffffffff)); });
    add ("QvCLAF_MenuButton Undo", 40, 24, OnMeans::press, make<QvCLAF_MenuButton>(), [] (auto& l)
         { return button (l, "Undo", palette.colour3, base.darker (0.3f), juce::Colour (0xffa0a0a0), juce::Colour (0xffffffff)); });
    add ("QvCLAF_MenuButton Redo", 40, 24, OnMeans::press, make<QvCLAF_MenuButton>(), [] (auto& l)
         { return button (l, "Redo", palette.colour3, base.darker (0.3f), juce::Colour (0xffa0a0a0), juce::Colour (0xffffffff)); });
    add ("QvCLAF_MenuButton text", 60, 24, OnMeans::press, make<QvCLAF_MenuButton>(), [] (auto& l)
         { return button (l, "Save", palette.colour3, base.darker (0.3f), juce::Colour (0xffa0a0a0), juce::Colour (0xffffffff)); });
    add ("QvCLAF_ColorButton", 48, 27, OnMeans::nothing, make<QvCLAF_ColorButton>(), [] (auto& l)
         { return button (l, "", base.withAlpha ((juce::uint8) 0x7f), base, base, base); });
    // The row's look gets its text colours here. The lambda runs once per state, each time with
    // the same values.
    add ("QvCLAF_Tarvex_Main button", 80, 28, OnMeans::toggle, make<QvCLAF_Tarvex_Main>(), [] (auto& l)
         {
             l.setColour (juce::TextButton::textColourOffId, juce::Colour (0xbbffffff));
             l.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffe9fcf8));
             return button (l, "OK", juce::Colour (0x5035e3c3), juce::Colour (0xa035e3c3), {}, {});
         });

    // Two rows share this maker, so both looks are shown on identical combos. addItemList numbers
    // the items from id 1, so selecting id 1 shows "Character 1".
    const auto combo = [] (juce::LookAndFeel& l)
    {
        auto c = std::make_unique<juce::ComboBox>();
        c->setLookAndFeel (&l);
        c->addItemList ({ "Character 1", "2", "3" }, 1);
        c->setSelectedId (1, juce::dontSendNotification);
        c->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00202020));
        c->setColour (juce::ComboBox::textColourId, base.brighter (0.2f));
        c->setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff606060));
        c->setColour (juce::ComboBox::arrowColourId, base.brighter (0.2f));
        return c;
    };
    add ("QvCLAF_Tarvex_Main combo", 100, 20, OnMeans::nothing, make<QvCLAF_Tarvex_Main>(), combo);
    add ("QvCLAF_Tarvex_FlatMenu combo", 100, 20, OnMeans::nothing, make<QvCLAF_Tarvex_FlatMenu>(), combo);

    // Shared slider colours. Any row that wants a different colour must set it after this call, as
    // the FlatKnob row does with the outline.
    const auto knobColours = [] (juce::Slider& s)
    {
        s.setColour (juce::Slider::textBoxOutlineColourId, base);
        s.setColour (juce::Slider::textBoxHighlightColourId, base);
        s.setColour (juce::Slider::trackColourId, base);
        s.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff404040));
    };

    // Rows that share a look differ only in the name passed to the knob, and in whether it snaps.
    add ("QvTarvex_CLAF_NormalKnob", 60, 100, OnMeans::press, make<QvTarvex_CLAF_NormalKnob>(), [] (auto& l) { return knob (l, "Cutoff"); });
    add ("NormalKnob SVF_MODE", 60, 100, OnMeans::press, make<QvTarvex_CLAF_NormalKnob>(), [] (auto& l) { return knob (l, "SVF_MODE"); });
    add ("QvTarvex_CLAF_BipolarKnob", 60, 100, OnMeans::press, make<QvTarvex_CLAF_BipolarKnob>(), [] (auto& l) { return knob (l, "Pan", true); });
    add ("BipolarKnob Level", 60, 100, OnMeans::press, make<QvTarvex_CLAF_BipolarKnob>(), [] (auto& l) { return knob (l, "Level", true); });
    add ("QvTarvex_CLAF_FlatKnob", 50, 80, OnMeans::press, make<QvTarvex_CLAF_FlatKnob>(), [knobColours] (auto& l)
         {
             auto k = knob (l, "Time");
             // knob always returns a juce::Slider or a subclass, so this reference cast holds. A
             // failing reference cast would throw std::bad_cast.
             auto& s = dynamic_cast<juce::Slider&> (*k);
             knobColours (s);
             s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff3a3a3a));
             s.setColour (juce::Slider::textBoxTextColourId, base);
             return k;
         });
    add ("QvTarvex_CLAF_XFreqKnob", 60, 60, OnMeans::press, make<QvTarvex_CLAF_XFreqKnob>(), [knobColours] (auto& l)
         {
             auto k = knob (l, "xfreq1");
             knobColours (dynamic_cast<juce::Slider&> (*k));
             return k;
         });
    // The value of 0.75 replaces the 0.3 that knob set.
    add ("QvTarvex_CLAF_ModKnob", 30, 20, OnMeans::press, make<QvTarvex_CLAF_ModKnob>(), [] (auto& l)
         {
             auto k = knob (l, "1");
             auto& s = dynamic_cast<juce::Slider&> (*k);
             s.setValue (0.75, juce::dontSendNotification);
             s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff1a1a1a));
             s.setColour (juce::Slider::textBoxHighlightColourId, base.withAlpha ((juce::uint8) 0x4c));
             s.setColour (juce::Slider::trackColourId, base.brighter (0.1f));
             s.setColour (juce::Slider::thumbColourId, base.brighter (0.1f));
             return k;
         });

    // Each name points at a string literal with static storage, so the lambda can use it after the
    // loop has moved on. The trailing space in "Start " is kept, both in the title and in the
    // slider's name.
    for (const auto* name : { "Reso", "Smth", "LFO Rate", "Start " })
        add (juce::String ("NumbBoxSlider \"") + name + "\"", 80, 20, OnMeans::press, make<QvTarvex_CLAF_NumbBoxSlider>(), [name] (auto& l)
             {
                 auto s = styledSlider (l, name, juce::Slider::RotaryHorizontalVerticalDrag);
                 dynamic_cast<juce::Slider&> (*s).setColour (juce::Slider::textBoxTextColourId, base.brighter (0.2f));
                 dynamic_cast<juce::Slider&> (*s).setColour (juce::Slider::textBoxOutlineColourId, base);
                 return s;
             });

    // The thumb colour is set after knobColours, which does not set it.
    add ("QvCLAF_FxMixSlider", 100, 30, OnMeans::press, make<QvCLAF_FxMixSlider>(), [knobColours] (auto& l)
         {
             auto s = styledSlider (l, "D/W", juce::Slider::LinearHorizontal);
             knobColours (dynamic_cast<juce::Slider&> (*s));
             dynamic_cast<juce::Slider&> (*s).setColour (juce::Slider::thumbColourId, base);
             return s;
         });
    // This row draws at 200 by 40, the widest control in the set apart from the tooltip label.
    add ("QvTarvex_CLAF_BalSlider", 200, 40, OnMeans::press, make<QvTarvex_CLAF_BalSlider>(), [] (auto& l)
         {
             auto s = styledSlider (l, "Balance", juce::Slider::LinearHorizontal);
             auto& slider = dynamic_cast<juce::Slider&> (*s);
             slider.setColour (juce::Slider::backgroundColourId, palette.colour0);
             slider.setColour (juce::Slider::thumbColourId, base);
             return s;
         });

    // Returns a maker rather than a label, so each state column builds its own label. The text and
    // colours are captured by value. The label's name is empty and its text is the given text.
    const auto label = [] (const juce::String& text, juce::Colour background, juce::Colour textColour)
    {
        return [text, background, textColour] (juce::LookAndFeel& l)
        {
            auto lab = std::make_unique<juce::Label> (juce::String(), text);
            lab->setLookAndFeel (&l);
            lab->setColour (juce::Label::backgroundColourId, background);
            lab->setColour (juce::Label::textColourId, textColour);
            lab->setJustificationType (juce::Justification::centredLeft);
            return lab;
        };
    };
    // The module looks of the modulator pages, in the colours the pages give their controls.
    const auto flat = [] (const juce::String& text)
    {
        // The text changes from row to row, while the colours stay the same.
        return [text] (juce::LookAndFeel& l)
        { return button (l, text, base.withAlpha ((juce::uint8) 0x26), base.brighter (0.15f), base.withAlpha ((juce::uint8) 0xb3), palette.colour0); };
    };
    // Fill off, fill on and text off all share one colour. Only text on differs.
    const auto light = [] (const juce::String& text)
    {
        return [text] (juce::LookAndFeel& l)
        { return button (l, text, juce::Colour (0xffdddddd), juce::Colour (0xffdddddd), juce::Colour (0xffdddddd), juce::Colour (0xff080808)); };
    };
    add ("QvModule_CLAF_FlatButton", 66, 18, OnMeans::toggle, make<QvModule_CLAF_FlatButton>(), flat ("Sync"));
    add ("QvModule_CLAF_LfoButton Sin", 42, 26, OnMeans::toggle, make<QvModule_CLAF_LfoButton>(), flat ("Sin"));
    add ("QvModule_CLAF_LfoButton Rnd", 42, 26, OnMeans::toggle, make<QvModule_CLAF_LfoButton>(), flat ("Rnd"));
    add ("QvModule_CLAF_LfoButton Lock", 42, 26, OnMeans::toggle, make<QvModule_CLAF_LfoButton>(), flat ("Lock"));
    add ("QvModule_CLAF_SeqDirButton", 44, 20, OnMeans::toggle, make<QvModule_CLAF_SeqDirButton>(), flat ("Fwd"));
    // Two rows pass empty text, so only the look's own drawing shows.
    add ("QvModule_CLAF_StepRateModeButton", 50, 18, OnMeans::toggle, make<QvModule_CLAF_StepRateModeButton>(), flat (""));
    add ("QvModule_CLAF_StepOnOffButton", 20, 14, OnMeans::toggle, make<QvModule_CLAF_StepOnOffButton>(), flat (""));
    add ("QvModule_CLAF_LockButton", 24, 20, OnMeans::toggle, make<QvModule_CLAF_LockButton>(), flat ("L"));
    add ("QvModule_CLAF_MPE_SyncButton", 60, 30, OnMeans::toggle, make<QvModule_CLAF_MPE_SyncButton>(), [] (auto& l)
         { return button (l, "Sync", juce::Colour (0xff505050), juce::Colour (0xffdddddd), juce::Colour (0xff575757), juce::Colour (0xffdddddd)); });
    add ("QvModule_CLAF_PushButton >", 40, 30, OnMeans::press, make<QvModule_CLAF_PushButton>(), light (">"));
    add ("QvModule_CLAF_PushButton R", 40, 30, OnMeans::press, make<QvModule_CLAF_PushButton>(), light ("R"));
    add ("QvModule_CLAF_MPE_PresetButton <", 30, 36, OnMeans::press, make<QvModule_CLAF_MPE_PresetButton>(), light ("<"));
    add ("MPE_PresetButton Preset", 100, 36, OnMeans::press, make<QvModule_CLAF_MPE_PresetButton>(), light ("Preset"));
    add ("QvModule_CLAF_FlatPushButton", 24, 20, OnMeans::press, make<QvModule_CLAF_FlatPushButton>(), [] (auto& l)
         { return button (l, "<", base.withAlpha ((juce::uint8) 0x66), base, base, palette.colour0); });
    // The FlatMenu combo has its own two items, with 1/4 selected (item id 1).
    add ("QvModule_CLAF_FlatMenu combo", 95, 26, OnMeans::nothing, make<QvModule_CLAF_FlatMenu>(), [] (auto& l)
         {
             auto c = std::make_unique<juce::ComboBox>();
             c->setLookAndFeel (&l);
             c->addItemList ({ "1/4", "1/2" }, 1);
             c->setSelectedId (1, juce::dontSendNotification);
             c->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00202020));
             c->setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
             c->setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff707070));
             return c;
         });

    // Uses the same build-then-detach pattern as knob, but the parent is a bare Component, as on a
    // modulator page.
    const auto pageKnob = [] (const juce::String& name, bool bipolar)
    {
        return [name, bipolar] (juce::LookAndFeel& l)
        {
            juce::Component page;
            std::unique_ptr<juce::Slider> k (bipolar ? new qvModulator_GuiCommon::CenterSnapSlider() : new juce::Slider());
            QvModulePageSetup::setUpPageKnob (page, *k, l, name, {}, base);
            page.removeChildComponent (k.get());
            // The range is reset to 0..1 before setting the value, so the value is not clamped by
            // any range that setUpPageKnob left. Bipolar knobs start at 0.7, the others at 0.3.
            k->setRange (0.0, 1.0, 0.0);
            k->setValue (bipolar ? 0.7 : 0.3, juce::dontSendNotification);
            // The explicit conversion makes this lambda's deduced return type the Component
            // pointer that Row's maker expects.
            return std::unique_ptr<juce::Component> (std::move (k));
        };
    };
    add ("QvModule_CLAF_Knob1", 62, 68, OnMeans::press, make<QvModule_CLAF_Knob1>(), pageKnob ("Attack", false));
    add ("QvModule_CLAF_BiKnob", 62, 68, OnMeans::press, make<QvModule_CLAF_BiKnob>(), pageKnob ("Gain", true));

    // The first pair's explicit type fixes the element type of the whole list. The name becomes a
    // juce::String in the capture. value needs an init-capture because C++17 lambdas cannot
    // capture structured bindings.
    for (const auto& [name, value] : { std::pair<const char*, double> { "loopSpdHz", 0.5 }, { "Swing", 0.07 },
                                       { "stepratemode2", 0.75 }, { "Start ", 0.0 } })
        add (juce::String ("Module NumbBox \"") + name + "\"", 95, 26, OnMeans::press, make<QvModule_CLAF_NumbBoxSlider>(),
             [name = juce::String (name), value = value] (auto& l)
             {
                 auto s = styledSlider (l, name, juce::Slider::RotaryHorizontalVerticalDrag);
                 auto& slider = dynamic_cast<juce::Slider&> (*s);
                 // Widened to 0..15 before setting the value. Every listed value (0.0 to 0.75)
                 // lies inside it.
                 slider.setRange (0.0, 15.0, 0.0);
                 slider.setValue (value, juce::dontSendNotification);
                 slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00161616));
                 slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xffaaaaaa));
                 slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
                 return s;
             });

    // OnMeans::nothing: column 2 shows this slider neither pressed nor at 0.85.
    add ("QvModule_CLAF_WaveSlider", 30, 80, OnMeans::nothing, make<QvModule_CLAF_WaveSlider>(), [] (auto& l)
         {
             auto s = styledSlider (l, "step", juce::Slider::LinearBarVertical);
             auto& slider = dynamic_cast<juce::Slider&> (*s);
             slider.setValue (0.7, juce::dontSendNotification);
             slider.setTextValueSuffix ("2");
             slider.setColour (juce::Slider::thumbColourId, base);
             return s;
         });

    add ("QvCLAF_TooltipLabel", 220, 17, OnMeans::nothing, make<QvCLAF_TooltipLabel>(),
         label ("Level  :  adjusts the input level", juce::Colour (0x00ffffff), juce::Colour (0xafffffff)));
    add ("QvTarvex_CLAF_SectionLabel", 100, 20, OnMeans::nothing, make<QvTarvex_CLAF_SectionLabel>(),
         label ("Randomizer", juce::Colour (0xff707070), juce::Colour (0xffbfbfbf)));
    add ("QvTarvex_CLAF_RndParamLabel", 80, 18, OnMeans::nothing, make<QvTarvex_CLAF_RndParamLabel>(),
         label ("Filter", base.withAlpha ((juce::uint8) 0x50), base.brighter (0.6f)));
    return rows;
}

// drawFittedText uses at most two lines and squeezes text down to 0.7 of its width before
// truncating it.
void drawTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (QvCLAF_Base::pointHeightFont ("Medium", 9.0f));
    g.drawFittedText (text, area, juce::Justification::centredLeft, 2, 0.7f);
}

// Paints the component into the gallery image at (x, y) in gallery units, scaled.
void paintAt (juce::Graphics& g, juce::Component& c, int x, int y)
{
    // Restores the transform and clip on return, so the next cell starts again from the gallery's
    // scaled transform. The translation is added after the scale, so x and y are scaled too.
    juce::Graphics::ScopedSaveState save (g);
    g.addTransform (juce::AffineTransform::translation ((float) x, (float) y));
    // Clips to the component's own size, so any overdraw stays inside its cell.
    g.reduceClipRegion (c.getLocalBounds());
    // false means the component's alpha is applied while painting.
    c.paintEntireComponent (g, false);
}

// Pop-up menu items of a menu look in four states: normal, highlighted, ticked, inactive.
void paintMenuRow (juce::Graphics& g, juce::LookAndFeel& look, int y)
{
    // Indexed by state column: column 1 is highlighted, column 2 ticked and column 3 inactive.
    const bool highlighted[] = { false, true, false, false };
    const bool ticked[] = { false, false, true, false };
    const bool active[] = { true, true, true, false };

    for (int state = 0; state < 4; ++state)
    {
        const auto x = titleWidth + state * cellWidth + gap;
        juce::Graphics::ScopedSaveState save (g);
        g.addTransform (juce::AffineTransform::translation ((float) x, (float) y));
        // A 160 by 84 box. Its items sit at y 2, 27 and 57 (25 tall), with a 5-tall separator at
        // 52, so the last item ends at 82.
        g.reduceClipRegion (0, 0, 160, 84);
        look.drawPopupMenuBackground (g, 160, 84);
        look.drawPopupMenuItem (g, { 0, 2, 160, 25 }, false, active[state], highlighted[state], ticked[state], false,
                                "Save as...", "", nullptr, nullptr);
        // Drawn with its submenu arrow in every column. It never takes the highlighted or ticked
        // state.
        look.drawPopupMenuItem (g, { 0, 27, 160, 25 }, false, active[state], false, false, true, "Resize", "", nullptr, nullptr);
        // The separator ignores the state arrays.
        look.drawPopupMenuItem (g, { 0, 52, 160, 5 }, true, true, false, false, false, "", "", nullptr, nullptr);
        look.drawPopupMenuItem (g, { 0, 57, 160, 25 }, false, active[state], false, false, false, "About", "Ctrl+A", nullptr, nullptr);
    }
}
} // namespace

int main (int argc, char** argv)
{
    // Exit codes: 2 for wrong usage, 1 if the image cannot be written, 0 on success.
    if (argc != 2)
    {
        std::cerr << "usage: qv_look_gallery OUT.png\n";
        return 2;
    }

    qvtest::internWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juceGui;
    // Everything in the block below is destroyed before juceGui: windows, looks, components and
    // the image. result carries the outcome out of the block.
    auto result = 0;

    {
        // The rig's window receives each control so that mouse events can reach it. The window is
        // 420 by 300 units, and controls are placed at (10, 10) inside it.
        qvtest::ScopedMainLook mainLook;
        qvtest::DesktopRig rig (420, 300);
        // Built after mainLook and destroyed before it, as locals are destroyed in reverse order.
        auto rows = controlRows();

        // Separate look instances, used only to paint their pop-up menus directly.
        QvCLAF_Tarvex_Main menuMain;
        QvCLAF_Tarvex_FlatMenu menuFlat;
        QvModule_CLAF_FlatMenu menuModule;   // in the envelope page's colours
        menuModule.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff121212));
        menuModule.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffdddddd));
        menuModule.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff010101));
        menuModule.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff9f9f9f));

        // The cast lets both looks share one braced list.
        for (auto* look : { (juce::LookAndFeel*) &menuMain, (juce::LookAndFeel*) &menuFlat })
        {
            look->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xbb000000));
            look->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffbbbbbb));
            look->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffb3b3b3));
            look->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff121212));
        }

        // The alert as the editor colours it.
        mainLook.look.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xb0040404));
        mainLook.look.setColour (juce::AlertWindow::textColourId, juce::Colour (0xbbffffff));
        mainLook.look.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0x80ffffff));
        mainLook.look.setColour (juce::TextButton::textColourOffId, juce::Colour (0xbbffffff));
        // Made now so that its height can be counted in the image height. It has two buttons and
        // no associated component, and the unique_ptr owns it.
        std::unique_ptr<juce::AlertWindow> alert (mainLook.look.createAlertWindow ("", "Overwrite existing file?", "OK", "Cancel", "",
                                                                                   juce::MessageBoxIconType::QuestionIcon, 2, nullptr));

        // The sum must match the advances of y below, or the bottom rows fall off the image. It
        // adds 24, then each row's height plus 10, then 3 * 94 for the menus, the alert plus 10,
        // and 30 + 10 for the tooltip.
        int height = headerHeight;

        for (const auto& row : rows)
            height += row.height + gap;

        const auto menuRowHeight = 84 + gap;
        height += 3 * menuRowHeight + alert->getHeight() + gap + 30 + gap;

        // 170 + 4 * 230 = 1090 units.
        const auto width = titleWidth + 4 * cellWidth;
        // true clears the new image before it is filled.
        juce::Image gallery (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
        juce::Graphics g (gallery);
        // Set once. All later coordinates are in gallery units.
        g.addTransform (juce::AffineTransform::scale (scale));
        g.fillAll (palette.colour2);

        const juce::Colour titleColour (0xffc8c8c8);
        const char* headers[] = { "normal", "hovered", "on / pressed", "disabled" };

        for (int state = 0; state < 4; ++state)
            drawTitle (g, headers[state], { titleWidth + state * cellWidth + gap, 0, cellWidth - gap, headerHeight }, titleColour);

        auto y = headerHeight;

        for (auto& row : rows)
        {
            drawTitle (g, row.title, { gap, y, titleWidth - gap, row.height }, titleColour);

            for (int state = 0; state < 4; ++state)
            {
                // A fresh control for each state, so a toggle, value or hover from one column
                // cannot leak into the next.
                auto control = row.make (*row.look);
                control->setEnabled (state != 3);
                // The control must sit in the rig's window before hover or press, as both act
                // through mouse events.
                rig.add (*control, { 10, 10, row.width, row.height });

                if (state == 1)
                    rig.hover (*control);

                if (state == 2)
                {
                    // Toggle rows take the state directly. Press rows first move a slider to 0.85,
                    // then hold the mouse down on the control.
                    if (row.on == OnMeans::toggle)
                    {
                        // A control that is not a Button stays off.
                        if (auto* b = dynamic_cast<juce::Button*> (control.get()))
                            b->setToggleState (true, juce::dontSendNotification);
                    }
                    else if (row.on == OnMeans::press)
                    {
                        if (auto* s = dynamic_cast<juce::Slider*> (control.get()))
                            s->setValue (0.85, juce::dontSendNotification);

                        rig.press (*control);
                    }
                }

                // Painted while the hover or press is still in effect.
                paintAt (g, *control, titleWidth + state * cellWidth + gap, y);

                // Undoes the mouse state, then takes the control out of the window and drops its
                // look, before the control is destroyed at the end of this iteration.
                rig.release (*control);
                rig.leave();
                rig.window.removeChildComponent (control.get());
                control->setLookAndFeel (nullptr);
            }

            // The same advance that the height sum counts for each row.
            y += row.height + gap;
        }

        // Each menu row advances by menuRowHeight, to match the 3 * menuRowHeight in the height
        // sum.
        drawTitle (g, "QvCLAF_Tarvex_Main menu", { gap, y, titleWidth - gap, 84 }, titleColour);
        paintMenuRow (g, menuMain, y);
        y += menuRowHeight;
        drawTitle (g, "QvCLAF_Tarvex_FlatMenu menu", { gap, y, titleWidth - gap, 84 }, titleColour);
        paintMenuRow (g, menuFlat, y);
        y += menuRowHeight;
        drawTitle (g, "QvModule_CLAF_FlatMenu menu", { gap, y, titleWidth - gap, 84 }, titleColour);
        paintMenuRow (g, menuModule, y);
        y += menuRowHeight;

        drawTitle (g, "QvCLAF_Tarvex_Main alert", { gap, y, titleWidth - gap, alert->getHeight() }, titleColour);
        // The alert is painted at its own size, next to its title.
        paintAt (g, *alert, titleWidth + gap, y);
        y += alert->getHeight() + gap;

        drawTitle (g, "QvCLAF_Tarvex_Main tooltip", { gap, y, titleWidth - gap, 30 }, titleColour);
        {
            juce::Graphics::ScopedSaveState save (g);
            // The tooltip colours are set only here, just before drawing, on the main look.
            mainLook.look.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff121212));
            mainLook.look.setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xff606060));
            mainLook.look.setColour (juce::TooltipWindow::textColourId, juce::Colour (0xffdddddd));
            const juce::String tip ("Color Selector  :  sets the base color of the user interface");
            // Only the width and height are used. The position and the 1000 by 1000 area serve
            // just to get a size.
            const auto bounds = mainLook.look.getTooltipBounds (tip, { 0, 0 }, { 0, 0, 1000, 1000 });
            g.addTransform (juce::AffineTransform::translation ((float) (titleWidth + gap), (float) y));
            g.reduceClipRegion (0, 0, bounds.getWidth(), bounds.getHeight());
            mainLook.look.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight());
        }

        // A relative OUT is resolved against the working directory.
        const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        out.getParentDirectory().createDirectory();
        // JUCE's FileOutputStream appends to an existing file, so any old file is deleted first.
        out.deleteFile();
        juce::FileOutputStream stream (out);
        juce::PNGImageFormat png;

        // The image is written only if the stream opened.
        if (! stream.openedOk() || ! png.writeImageToStream (gallery, stream))
        {
            std::cerr << "cannot write " << out.getFullPathName() << "\n";
            result = 1;
        }
        else
        {
            // Prints the image size in pixels, which is twice the gallery units.
            std::cout << out.getFullPathName() << " " << gallery.getWidth() << " x " << gallery.getHeight() << "\n";
        }
    }

    return result;
}
