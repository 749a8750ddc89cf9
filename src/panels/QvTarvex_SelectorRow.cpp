/*
 * Drives every selector kind from one style table indexed by Kind. The constructor reads the
 * kind's row to pick a look, build the buttons with their texts and tooltips, and colour them.
 * resized calls updateLayout, which converts the row's margin, button size and gap into pixels
 * with lengthOf and centres the buttons along a row or a column, and then applies buttonAreas.
 * paint fills the background and draws the optional frame over localAreaF. applyColours recomputes
 * the colours with the applied flag set.
 */
#include "QvTarvex_SelectorRow.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

namespace
{
using Kind = QvTarvex_SelectorRow::Kind;
using Of = QvTarvex_SelectorRow::Of;
using ColourSet = QvTarvex_SelectorRow::ColourSet;
using Frame = QvTarvex_SelectorRow::Frame;
using QvLayoutMath::trunc;

constexpr const char* fxUnitTip = "FX Unit Select  :  changes the fx unit window";
constexpr const char* fxRouteTip = "FX Unit Routing  :  changes the order of fx processing";
constexpr const char* modUnitTip = "Mod Unit Select  :  changes the modulation unit display";
constexpr const char* modTypeTip = "Mod Engine  :  changes the active modulation engine";
constexpr const char* resoTip = "Mode  :  selects the filter mode";
constexpr const char* dualTypeTip = "Type  :  sets the filter type";
constexpr const char* dualSlopeTip = "Slope  :  sets the filter slope";

// One row per kind, in Kind order. Margins, button sizes and gaps are shares of the panel's width (w)
// or height (h) or of its inner width (W) or height (H), truncated.
// clang-format off
const QvTarvex_SelectorRow::Style styles[] = {
    // filterMode
    { 5, { "SVF", "Reso", "Xover", "Dual", "Formant" }, {}, "Mod Type", 5.0, true, false, true, false,
      ColourSet::mode, false, Frame::dark, true,
      { Of::width, 0.075f, 1 }, { Of::height, 0.166f, 0 }, { Of::innerHeight, 0.02f, 1 }, 0.0f },
    // fxUnit
    { 2, { "FX1", "FX2" }, { fxUnitTip, fxUnitTip }, "FX Unit", 1.0, true, true, true, false,
      ColourSet::unit, false, Frame::none, false,
      { Of::height, 0.128f, 1 }, { Of::innerWidth, 0.46f, 0 }, { Of::innerWidth, 0.047f, 1 }, 0.0f },
    // fxRoute
    { 2, { "FX1 > FX2", "FX2 > FX1" }, { fxRouteTip, fxRouteTip }, "FX Unit", 1.0, true, true, true, false,
      ColourSet::unit, false, Frame::none, false,
      { Of::height, 0.128f, 1 }, { Of::innerWidth, 0.475f, 0 }, { Of::innerWidth, 0.03f, 1 }, 0.0f },
    // modUnit
    { 2, { "MOD1", "MOD2" }, { modUnitTip, modUnitTip }, "Mod Unit", -1.0, true, true, false, false,
      ColourSet::unit, false, Frame::none, true,
      { Of::width, 0.05f, 1 }, { Of::innerHeight, 0.43f, 0 }, { Of::innerHeight, 0.1f, 1 }, 0.0f },
    // modType
    { 5, { "LFO", "Step LFO", "Step SEQ", "EnvF", "MPEnv" }, { modTypeTip, modTypeTip, modTypeTip, modTypeTip, modTypeTip },
      "Mod Unit", -1.0, true, false, false, true,
      ColourSet::mode, true, Frame::none, true,
      { Of::width, 0.06f, 1 }, { Of::innerHeight, 0.175f, 0 }, { Of::innerHeight, 0.026f, 1 }, 0.035f },
    // resoMode
    { 3, { "Mode 1", "Mode 2", "Mode 3" }, { resoTip, resoTip, resoTip }, "ctrlSlider", 5.0, true, false, false, false,
      ColourSet::mode, false, Frame::black, false,
      { Of::width, 0.0235f, 1 }, { Of::width, 0.305f, 0 }, { Of::innerWidth, 0.029f, 1 }, 0.0f },
    // dualRouting
    { 2, { "Serial", "Parallel" }, {}, "ctrlSlider", 5.0, true, false, false, false,
      ColourSet::routing, false, Frame::none, false,
      { Of::none, 0.0f, 1 }, { Of::width, 0.47f, 0 }, { Of::innerWidth, 0.05f, 1 }, 0.0f },
    // dualType
    { 2, { "LP", "HP" }, { dualTypeTip, dualTypeTip }, "ctrlSlider", 5.0, true, false, false, false,
      ColourSet::dual, false, Frame::black, false,
      { Of::none, 0.0f, 1 }, { Of::width, 0.46f, 0 }, { Of::innerWidth, 0.01f, 1 }, 0.0f },
    // dualSlope
    { 2, { "2Pole", "4Pole" }, { dualSlopeTip, dualSlopeTip }, "ctrlSlider", 5.0, true, false, false, false,
      ColourSet::dual, false, Frame::black, false,
      { Of::none, 0.0f, 1 }, { Of::width, 0.46f, 0 }, { Of::innerWidth, 0.01f, 1 }, 0.0f },
    // svfType (the typo in the tooltips is the texts users know)
    { 2, { "Type1", "Type2" }, { "SVF Type1  :  sharp resonace curve", "SVF Type2  :  gentle resonace curve" },
      "ctrlSlider", 5.0, true, false, false, false,
      ColourSet::type, false, Frame::none, false,
      { Of::width, 0.01f, 1 }, { Of::width, 0.475f, 0 }, { Of::innerWidth, 0.06f, 1 }, 0.0f },
    // prePost: the parent sets the tooltip
    { 2, { "Pre", "Post" }, {}, "ctrlSlider", 5.0, true, false, false, false,
      ColourSet::type, false, Frame::none, false,
      { Of::width, 0.01f, 1 }, { Of::width, 0.475f, 0 }, { Of::innerWidth, 0.06f, 1 }, 0.0f },
    // xoverToggles: three independent switches
    { 3, { "M", "S", "B" }, { "Mute  :  toggles the mute state", "Solo  :  toggles the solo state", "Bypass  :  toggles the bypass state" },
      nullptr, -1.0, false, false, false, false,
      ColourSet::routing, false, Frame::none, false,
      { Of::none, 0.0f, 1 }, { Of::width, 0.305f, 0 }, { Of::innerWidth, 0.02f, 1 }, 0.0f },
};
// clang-format on

static_assert (std::size (styles) == (size_t) Kind::xoverToggles + 1, "one style per kind");

// A measure's k scales w, h, innerW or innerH, and the result is truncated and raised to atLeast.
// For example {width, 0.075, 1} gives 15 at w 200, but 1 at w 10 because trunc (0.75) is 0. With
// none, k is ignored and the result is atLeast.
int lengthOf (const QvTarvex_SelectorRow::Measure& m, int w, int h, int innerW, int innerH)
{
    float of = 0.0f;

    switch (m.of)
    {
        case Of::none:        return m.atLeast;
        case Of::width:       of = (float) w; break;
        case Of::height:      of = (float) h; break;
        case Of::innerWidth:  of = (float) innerW; break;
        case Of::innerHeight: of = (float) innerH; break;
    }

    return juce::jmax (m.atLeast, trunc (m.k * of));
}

// The unit selectors' text turns brighter once the user's colour is applied than at construction.
QvPanelSetUp::ButtonColours coloursOf (ColourSet set, const QvTarvex_CommonColor& palette, bool applied)
{
    // Only the unit set passes the applied flag on. Every other set derives its first and third
    // entries from the base colour alone, so for those sets construction and applyColours produce
    // the same colours.
    const auto base = palette.baseColour;

    switch (set)
    {
        case ColourSet::mode:
            return { base.brighter (0.1f).withAlpha ((juce::uint8) 0x7f), juce::Colour (0xff363636),
                     base.brighter (0.1f), juce::Colour (0xff454545) };
        case ColourSet::unit:
            return QvPanelSetUp::unitSwitchColours (palette, applied);
        case ColourSet::routing:
            return { base.brighter (0.2f).withAlpha ((juce::uint8) 0xd9), juce::Colour (0xff505050),
                     base.brighter (0.2f), juce::Colour (0xff606060) };
        case ColourSet::type:
            return { base.brighter (0.1f).withAlpha ((juce::uint8) 0xd9), juce::Colour (0xff656565),
                     base.brighter (0.1f), juce::Colour (0xff757575) };
        case ColourSet::dual:
            // Both of the first two entries have zero alpha here.
            return { base.brighter (0.1f).withAlpha ((juce::uint8) 0x00), juce::Colour (0x00656565),
                     base.brighter (0.1f), base.darker (0.1f).withAlpha ((juce::uint8) 0x4c) };
    }

    // This is reached only for a value outside ColourSet's enumerators.
    return {};
}
} // namespace

const QvTarvex_SelectorRow::Style& QvTarvex_SelectorRow::styleOf (Kind k)
{
    // k must be one of Kind's enumerators. The static_assert ties the table's length to the last
    // one.
    return styles[(size_t) k];
}

// style refers into the static table, so it stays valid for the panel's whole life.
QvTarvex_SelectorRow::QvTarvex_SelectorRow (Kind k)
    : kind (k), style (styleOf (k))
{
    // Only fxUnit, fxRoute and modUnit set secondLook. Every other kind uses the buttonLook
    // member.
    if (style.secondLook)
        secondButtonLook = std::make_unique<QvCLAF_FlatButton2>();

    juce::LookAndFeel& look = secondButtonLook != nullptr ? static_cast<juce::LookAndFeel&> (*secondButtonLook)
                                                          : static_cast<juce::LookAndFeel&> (buttonLook);
    // At construction the applied flag is false. applyColours later passes true.
    const auto colours = coloursOf (style.colours, *this, false);

    // numButtons must not exceed 5, the size of texts, tooltips and buttonAreas.
    for (int i = 0; i < style.numButtons; ++i)
    {
        auto* button = buttons.add (new juce::TextButton());
        QvPanelSetUp::setupSelectorButton (*this, *button, look, style.radio, colours);

        // An empty tooltips entry leaves every pointer null, so those buttons get no tooltip here.
        if (auto* tip = style.tooltips[(size_t) i])
            button->setTooltip (tip);

        button->setButtonText (style.texts[(size_t) i]);
    }

    setOpaque (true);

    // Of the table's rows, only modType sets bufferedToImage.
    if (style.bufferedToImage)
        setBufferedToImage (true);
}

QvTarvex_SelectorRow::~QvTarvex_SelectorRow() = default;

void QvTarvex_SelectorRow::paint (juce::Graphics& g)
{
    // darkBackground is set only for modType.
    g.fillAll (style.darkBackground ? colour3 : colour2);

    if (style.frame != Frame::none)
    {
        // A dark frame paints in palette entry 3 and a black frame in opaque black. Both cover
        // localAreaF as of the last updateLayout.
        g.setColour (style.frame == Frame::dark ? colour3 : juce::Colour (0xff000000));
        g.fillRoundedRectangle (localAreaF, 4.0f);
    }
}

void QvTarvex_SelectorRow::resized()
{
    updateLayout();

    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (buttonAreas[(size_t) i]);
}

void QvTarvex_SelectorRow::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int w = getWidth(), h = getHeight();
    // The margin is measured before the inner area exists, so zeros are passed for it. A margin
    // given as a share of the inner size would therefore come out as atLeast.
    const int m = lengthOf (style.margin, w, h, 0, 0);
    const int innerW = juce::jmax (0, w - 2 * m), innerH = juce::jmax (0, h - 2 * m);
    const int b = lengthOf (style.buttonSize, w, h, innerW, innerH);
    const int gap = lengthOf (style.gap, w, h, innerW, innerH);
    const int n = style.numButtons;

    frameArea = QvLayoutMath::rect (m, m, innerW, innerH);

    // Integer division truncates toward zero, so a negative remainder overlaps both margins evenly.
    const int start = m + (((style.column ? innerH : innerW) - n * b - (n - 1) * gap) / 2);

    // Example, fxUnit at 200 x 40: m 5, innerW 190, innerH 30, b 87, gap 8, and start = 5 + (190 -
    // 174 - 8) / 2 = 9. The buttons are 87 x 30 at x 9 and x 104, at y 5.
    for (int i = 0; i < n; ++i)
    {
        const int along = start + i * (b + gap);

        if (! style.column)
        {
            buttonAreas[(size_t) i] = QvLayoutMath::rect (along, m, b, innerH);
        }
        else if (style.indent > 0.0f)
        {
            // Example, modType 120 wide: m 7, so x = 7 + trunc (4.2) = 11 and the width is 120 - 1
            // - 11 = 108. Capping x at w - 1 keeps the width from going negative.
            const int x = juce::jmin (m + trunc (style.indent * (float) w), w - 1);
            buttonAreas[(size_t) i] = QvLayoutMath::rect (x, along, w - 1 - x, b);
        }
        else
        {
            // A column with no indent fills the inner width.
            buttonAreas[(size_t) i] = QvLayoutMath::rect (m, along, innerW, b);
        }
    }
}

void QvTarvex_SelectorRow::applyColours()
{
    // The colours are computed once here and applied to every button.
    const auto colours = coloursOf (style.colours, *this, true);

    for (auto* button : buttons)
        QvPanelSetUp::setButtonColours (*button, colours);

    repaint();
}
