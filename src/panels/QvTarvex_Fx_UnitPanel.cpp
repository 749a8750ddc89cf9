/*
 * Builds one effect slot's panel: four knobs with a switch under each, a mix slider, a power
 * button and a type menu, all bound to the "fx<slot>_" parameters. Every change of the menu's
 * selected id reaches two handlers. valueChanged relabels the controls from typeInfo and enables
 * only the ones the type uses while power is on. comboBoxChanged schedules handleAsyncUpdate,
 * which sets the value bubbles and the sync text. Only a pick made by the user also runs
 * restoreTypeControls, which writes the slot's remembered values for that type back into the
 * parameters; it needs setFxSlot to have been called first. The power button reaches
 * setUnitEnabled through buttonClicked, and updateLayout returns early when the size is unchanged.
 */
#include "QvTarvex_Fx_UnitPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"
#include "effects/QvFxLib_FxSlotUnit.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

// Maps 0..1 to a byte and clamps anything outside that range. For example, 0.5 gives 127.998,
// which becomes 127.
juce::uint8 alphaByte (float f)
{
    return f <= 0.0f ? 0 : (f >= 1.0f ? 255 : (juce::uint8) (int) (f * 255.996f));
}

juce::Colour alpha (juce::Colour c, int byte)
{
    return c.withAlpha ((juce::uint8) byte);
}

// The captions that give a knob a value bubble.
bool hasBubble (const juce::String& caption)
{
    // Exact, case-sensitive matches only; any other caption gets no bubble.
    return caption == "Time" || caption == "Ping" || caption == "Pong" || caption == "Vowel" || caption == "Mode";
}
} // namespace

QvTarvex_Fx_UnitPanel::QvTarvex_Fx_UnitPanel (juce::AudioProcessorValueTreeState& state, int slot)
    : slotIndex (slot)
{
    // Maps each effect type to the popup kind its bubble knobs use. A type missing from the map
    // leaves a knob's kind as it was.
    for (const auto& [type, kind] : { std::pair { (int) fxSimpleDelay, (int) QvFxLib_PopupSlider::simpleDelay },
                                      std::pair { (int) fxPingPongDelay, (int) QvFxLib_PopupSlider::pingPongDelay },
                                      std::pair { (int) fxReverseDelay, (int) QvFxLib_PopupSlider::reverseDelay },
                                      std::pair { (int) fxMultiTapDelay, (int) QvFxLib_PopupSlider::multiTapDelay },
                                      std::pair { (int) fxFormant, (int) QvFxLib_PopupSlider::formantVowel },
                                      std::pair { (int) fxBitCrusher, (int) QvFxLib_PopupSlider::crusherMode } })
        popupKindMap.set (type, kind);

    const auto base = baseColour;
    const auto offAlpha = alphaByte (offTextAlpha);

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        QvPanelSetUp::setupFxKnob (*this, knob, knobLook);
        // "Param1" to "Param4" stand until valueChanged names the knobs after the selected type.
        knob.setName ("Param" + juce::String ((int) i + 1));
        knob.setTooltip ("FX Knob");
        knob.setComponentID ("param" + juce::String ((int) i + 1));
    }

    addAndMakeVisible (mixSlider);
    mixSlider.setLookAndFeel (&mixLook);
    mixSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    mixSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The mix runs from 0 to 1 in steps of 0.01, and a double-click returns it to 0.5.
    mixSlider.setRange (0.0, 1.0, 0.01);
    mixSlider.setValue (0.5, juce::dontSendNotification);   // no notice: see QvPanelSetUp::setupFxKnob
    mixSlider.setDoubleClickReturnValue (true, 0.5);
    mixSlider.setComponentID ("fxmix");
    mixSlider.setTooltip ("Mix/DryWet  :  set the mix(dry/wet) value");
    mixSlider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff404040));
    mixSlider.setColour (juce::Slider::trackColourId, base);
    mixSlider.setColour (juce::Slider::thumbColourId, base);

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = buttons[i];
        addAndMakeVisible (button);
        button.setClickingTogglesState (true);
        button.setLookAndFeel (&buttonLook);
        QvPanelSetUp::setButtonColours (button, { base, base.withAlpha (offAlpha), juce::Colour (0xff080808), base.withAlpha (offAlpha) });
        button.setComponentID ("button" + juce::String ((int) i + 1));
        button.addListener (this);
        button.setTooltip ("FX Button");
    }

    QvPanelSetUp::setupUnitMenu (*this, typeMenu, menuLook, "Track Output Note", "FX Type  :  selects the fx type");
    typeMenu.addListener (this);
    // Item id t + 1 stands for type t, so a pick of id 3 restores type 2. Only a pick made by the
    // user reaches this callback.
    typeMenu.onUserPick = [this] (int itemId) { restoreTypeControls (itemId - 1); };
    typeMenu.setComponentID ("fxmenu");
    typeMenu.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff161616));
    typeMenu.setColour (juce::ComboBox::textColourId, base.brighter (0.2f));
    typeMenu.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
    menuLook.setColour (juce::PopupMenu::backgroundColourId, alpha (base.darker (0.3f), 0xcc));
    menuLook.setColour (juce::PopupMenu::textColourId, alpha (base.brighter (0.6f), 0xcc));
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, alpha (base.darker (0.3f), 0xcc));
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, alpha (base.brighter (0.6f), 0xcc));

    // The items before the attachment, which maps a value to an item by its position.
    for (int t = 0; t < numFxTypes; ++t)
        if (typeInfo->typeName[(size_t) t].isNotEmpty())
            typeMenu.addItem (typeInfo->typeName[(size_t) t], t + 1);

    // typeMenuValue follows the menu's selected id, so valueChanged runs on every selection
    // change, including those made by the attachment.
    typeMenuValue.referTo (typeMenu.getSelectedIdAsValue());
    typeMenuValue.addListener (this);

    powerButton.setLookAndFeel (&powerLook);
    powerButton.setTooltip ("Power Button  :  toggles the on/off state of the fx unit");
    powerButton.addListener (this);
    powerButton.setComponentID ("onoff");
    powerButton.setClickingTogglesState (true);
    QvPanelSetUp::setButtonColours (powerButton, { base.brighter (0.15f), alpha (base, 0x4c), base, alpha (base, 0xb3) });
    addAndMakeVisible (powerButton);

    // Binding brings every control to its parameter: the type menu's change relabels and schedules a
    // type update (which restores nothing: no user picked), a power parameter that is on
    // reaches setUnitEnabled through buttonClicked.
    const auto prefix = "fx" + juce::String (slotIndex + 1) + "_";

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto n = juce::String ((int) i + 1);
        // Slot 0 binds "fx1_k1" to "fx1_k4" and "fx1_b1" to "fx1_b4"; slot 1 uses the "fx2_"
        // prefix.
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, prefix + "k" + n, knobs[i]));
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, prefix + "b" + n, buttons[i]));
    }

    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, prefix + "mix", mixSlider));
    mixSlider.setDoubleClickReturnValue (true, 0.5);

    // The parameters of the remembered record's fields, in field order.
    const char* const fieldSuffixes[FxTypeParamValues::numFields] { "k1", "k2", "k3", "k4", "b1", "b2", "b3", "b4", "mix" };

    // A name the state does not know stores null, and restoreTypeControls skips such entries.
    for (size_t f = 0; f < recordParameters.size(); ++f)
        recordParameters[f] = state.getParameter (prefix + fieldSuffixes[f]);

    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, prefix + "on", powerButton));
    // The menu is bound after the power button, so the relabelling its first sync triggers already
    // sees the bound power state.
    menuAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, prefix + "typ", typeMenu);

    setOpaque (true);
    setBufferedToImage (true);
    // A power parameter that is off sends no click, so the enabled states are set here from the
    // bound state.
    setUnitEnabled (powerButton.getToggleState());
}

QvTarvex_Fx_UnitPanel::~QvTarvex_Fx_UnitPanel()
{
    // The async update and the Value listener are removed before the attachments go, so neither
    // can fire into a half-torn-down panel.
    cancelPendingUpdate();
    typeMenuValue.removeListener (this);

    menuAttachment.reset();
    buttonAttachments.clear();
    sliderAttachments.clear();

    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);

    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);

    mixSlider.setLookAndFeel (nullptr);
    powerButton.setLookAndFeel (nullptr);
    typeMenu.setLookAndFeel (nullptr);
}

void QvTarvex_Fx_UnitPanel::setFxSlot (QvFxLib_FxSlotUnit* slot)
{
    // A null argument leaves the slot already set in place.
    if (slot != nullptr)
        fxSlot = slot;
}

void QvTarvex_Fx_UnitPanel::applyPopupRule (int i, int type)
{
    auto& knob = knobs[(size_t) i];

    if (hasBubble (typeInfo->knobLabel[(size_t) type][(size_t) i]))
    {
        // The bubble shows on drag and on hover, is parented to this panel, and hides after 2000
        // ms.
        knob.setPopupDisplayEnabled (true, true, this, 2000);

        if (popupKindMap.contains (type))
            knob.kind = popupKindMap[type];
    }
    else
    {
        knob.setPopupDisplayEnabled (false, false, this, 2000);
    }
}

void QvTarvex_Fx_UnitPanel::valueChanged (juce::Value&)
{
    // No item selected (id 0) names no type.
    const auto type = (int) typeMenuValue.getValue() - 1;

    if (! isValidType (type))
        return;

    const auto on = powerButton.getToggleState();
    const auto& row = *typeInfo;

    for (int i = 0; i < numFxKnobs; ++i)
    {
        auto& knob = knobs[(size_t) i];
        const auto& caption = row.knobLabel[(size_t) type][(size_t) i];
        knob.setName (caption);
        applyPopupRule (i, type);
        // A knob is enabled only if the type uses it and power is on. With power off, all four are
        // disabled whatever the type.
        knob.setEnabled (caption != FxTypeInfoTable::unusedLabel && on);
        knob.repaint();

        auto& button = buttons[(size_t) i];
        const auto& kind = row.buttonKind[(size_t) type][(size_t) i];

        // The text is set only when it differs from the current text.
        if (button.getButtonText() != kind)
            button.setButtonText (kind);

        button.setEnabled (kind != FxTypeInfoTable::unusedLabel && on);
        button.repaint();
    }

    mixSlider.setName (row.mixLabel[(size_t) type]);
    mixSlider.repaint();
}

void QvTarvex_Fx_UnitPanel::comboBoxChanged (juce::ComboBox* box)
{
    // The type is stored for the async handler. Cancelling and then triggering folds quick
    // successive changes into one update that reads the latest type.
    currentType = box->getSelectedId() - 1;
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QvTarvex_Fx_UnitPanel::handleAsyncUpdate()
{
    if (! isValidType (currentType))
        return;

    const auto type = currentType;

    for (int i = 0; i < numFxKnobs; ++i)
    {
        applyPopupRule (i, type);

        // For a bubble knob, syncText is refreshed from the toggle of the switch under it,
        // whatever that switch's text says.
        if (hasBubble (typeInfo->knobLabel[(size_t) type][(size_t) i]))
            knobs[(size_t) i].syncText = buttons[(size_t) i].getToggleState();
    }

    mixSlider.setName (typeInfo->mixLabel[(size_t) type]);
}

void QvTarvex_Fx_UnitPanel::restoreTypeControls (int type)
{
    // With no slot handed in yet, or no valid type, nothing is written.
    if (fxSlot == nullptr || ! isValidType (type))
        return;

    // Read whole first: each write below lands in the record of the type now selected, this one.
    const auto& record = fxSlot->getParamValues (type);
    std::array<float, FxTypeParamValues::numFields> values {};

    for (size_t f = 0; f < values.size(); ++f)
        values[f] = record.get ((FxTypeParamValues::Field) f);

    // Each parameter at once, as a complete edit, to the very value remembered (a switch or a slider that
    // already shows it would write nothing); the controls follow their parameters.
    for (size_t f = 0; f < values.size(); ++f)
    {
        auto* param = recordParameters[f];

        // Missing parameters and values already in place are skipped. A stored 0.5 with the
        // parameter already at 0.5 starts no gesture.
        if (param == nullptr || param->getValue() == values[f])
            continue;

        // Wrapping each write in a begin and end gesture lets the host record it as one edit.
        param->beginChangeGesture();
        param->setValueNotifyingHost (values[f]);
        param->endChangeGesture();
    }
}

void QvTarvex_Fx_UnitPanel::buttonClicked (juce::Button* button)
{
    if (button == &powerButton)
    {
        setUnitEnabled (powerButton.getToggleState());
        return;
    }

    // A sync switch decides whether the knob above it shows a note length or a time.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (button == &buttons[i])
        {
            // Only a switch labelled "sync" changes its knob's syncText; any other switch only
            // toggles its own parameter.
            if (button->getButtonText() == "sync")
                knobs[i].syncText = buttons[i].getToggleState();

            return;
        }
}

void QvTarvex_Fx_UnitPanel::setUnitEnabled (bool on)
{
    // With no item selected, id 0 gives -1, which is clamped to 0, so type 0's labels decide which
    // controls are used.
    const auto type = juce::jlimit (0, (int) numFxTypes - 1, typeMenu.getSelectedId() - 1);

    for (int i = 0; i < numFxKnobs; ++i)
    {
        knobs[(size_t) i].setEnabled (typeInfo->knobLabel[(size_t) type][(size_t) i] != FxTypeInfoTable::unusedLabel && on);

        auto& button = buttons[(size_t) i];
        const auto& kind = typeInfo->buttonKind[(size_t) type][(size_t) i];

        if (button.getButtonText() != kind)
        {
            button.setButtonText (kind);
            button.repaint();
        }

        button.setEnabled (kind != FxTypeInfoTable::unusedLabel && on);
        button.repaint();
    }

    // The menu and the mix follow the power state alone, whatever the type.
    typeMenu.setEnabled (on);
    mixSlider.setEnabled (on);
}

void QvTarvex_Fx_UnitPanel::paint (juce::Graphics& g)
{
    const auto b = baseColour;
    const auto h = cachedAreaF.getHeight();

    g.fillAll (colour0);

    // The panel draws a faint body fill, then the grid, then the brighter outline on top.
    g.setColour (alpha (b.darker (0.3f), 0x19));
    g.fillRoundedRectangle (cachedAreaF, 4.0f);

    g.setColour (alpha (b.darker (0.3f), 0x2e));
    // The grid stroke is 0.5% of the height, with a floor of 0.3 px.
    g.strokePath (gridPath, juce::PathStrokeType (juce::jmax (h * 0.005f, 0.3f), juce::PathStrokeType::mitered,
                                                  juce::PathStrokeType::butt));

    g.setColour (alpha (b.brighter (0.55f), 0x47));
    g.drawRoundedRectangle (cachedAreaF, 4.0f, 2.0f);
}

void QvTarvex_Fx_UnitPanel::resized()
{
    updateLayout();

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i].setBounds (knobArea[i]);
        buttons[i].setBounds (buttonArea[i]);
    }

    powerButton.setBounds (powerArea);
    typeMenu.setBounds (menuArea);
    mixSlider.setBounds (mixArea);
}

void QvTarvex_Fx_UnitPanel::updateLayout()
{
    if (cachedArea == getLocalBounds())
        return;

    cachedArea = getLocalBounds();
    cachedAreaF = cachedArea.toFloat();

    const int W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;

    const int m = trunc (w * 0.02f);
    const int iw = juce::jmax (W - 2 * m, 0);
    const int kw = trunc ((float) iw * 0.22f);
    const int kh = trunc ((float) iw * 0.25f);
    const int g = juce::jmax (trunc ((float) iw * 0.032f), 1);
    const int y0 = trunc (h * 0.08f);
    const int inset = trunc (w * 0.01f);

    for (int i = 0; i < numFxKnobs; ++i)
    {
        // The four knobs are centred in the inner width. For example, iw = 490, kw = 107 and g =
        // 15 leave 490 - 45 - 428 = 17 px spare. Knob 0 then starts at m + 8, and each following
        // knob starts 122 px further right.
        const int x = m + (iw - 3 * g - 4 * kw) / 2 + i * (kw + g);
        knobArea[(size_t) i] = rect (x, y0, kw, kh);
        // Each switch sits under its knob, inset by 1% of the width on both sides, with a gap of
        // at least 1 px.
        buttonArea[(size_t) i] = rect (x + inset, y0 + kh + juce::jmax (trunc (h * 0.032f), 1), kw - 2 * inset, trunc (h * 0.118f));
    }

    const int e = trunc (w * 0.04f);
    const int top = buttonArea[0].getBottom() + juce::jmax (trunc (h * 0.09f), 1);
    const int limit = trunc (h * 0.94f);
    const int s = juce::jmax (limit - top, 0);
    // The power square's side runs from below the switches down to 94% of the height. jmin keeps
    // its top no lower than that limit, and the side never goes below zero.
    const auto power = rect (e, juce::jmin (limit, top), s, s);

    const int g2 = juce::jmax (trunc (w * 0.03f), 1);
    // The menu sits right of the power square, is 39.3% of the width inside the side margins, and
    // is 1 px shorter at the top and bottom.
    menuArea = rect (e + s + g2, power.getY() + 1, trunc ((float) juce::jmax (W - 2 * e, 0) * 0.393f), s - 2);

    const int right = trunc (w * 0.967f);
    const int left = menuArea.getRight() + g2;
    // The mix slider fills from the menu to 96.7% of the width, on the menu's row.
    mixArea = rect (juce::jmin (right, left), menuArea.getY(), right - left, menuArea.getHeight());

    powerArea = QvLayoutMath::inset (power, juce::jmax (trunc (h * 0.02f), 1));

    gridPath.clear();

    // The grid has 49 horizontal lines every 2% of the height and 99 vertical lines every 1% of
    // the width, each kept 1 px from the edges.
    for (int i = 1; i <= 49; ++i)
    {
        const auto y = (float) i * (h * 0.02f);
        gridPath.startNewSubPath (1.0f, y);
        gridPath.lineTo (w - 1.0f, y);
    }

    for (int j = 1; j <= 99; ++j)
    {
        const auto x = (float) j * (w * 0.01f);
        gridPath.startNewSubPath (x, 1.0f);
        gridPath.lineTo (x, h - 1.0f);
    }
}

void QvTarvex_Fx_UnitPanel::applyColours()
{
    const auto b = baseColour;
    const auto offAlpha = alphaByte (offTextAlpha);

    knobLook.setColour (juce::BubbleComponent::backgroundColourId, alpha (b.darker (0.7f), 0xbf));
    knobLook.setColour (juce::BubbleComponent::outlineColourId, alpha (b.brighter (0.5f), 0x59));
    knobLook.setColour (juce::TooltipWindow::textColourId, alpha (b.brighter (0.8f), 0xb3));

    for (auto& knob : knobs)
    {
        knob.setColour (juce::Slider::thumbColourId, b.brighter (0.35f));
        knob.setColour (juce::Slider::textBoxOutlineColourId, alpha (b, 0x38));
        knob.setColour (juce::Slider::trackColourId, alpha (b.brighter (0.4f), 0x8c));
        knob.setColour (juce::Slider::textBoxTextColourId, alpha (b, 0x94));
        knob.setColour (juce::Slider::textBoxHighlightColourId, alpha (b, 0xb3));
    }

    for (auto& button : buttons)
        QvPanelSetUp::setButtonColours (button, { alpha (b.brighter (0.4f), 0x8c), alpha (b, 0x3f),
                                                  juce::Colour (0xff080808), b.withAlpha (offAlpha) });

    QvPanelSetUp::setButtonColours (powerButton, { alpha (b.brighter (0.3f), 0x99), alpha (b, 0x38), b, alpha (b, 0xb3) });

    typeMenu.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00161616));
    typeMenu.setColour (juce::ComboBox::textColourId, alpha (b.brighter (0.35f), 0xa6));
    typeMenu.setColour (juce::ComboBox::outlineColourId, alpha (b, 0x4c));
    // The shared helper sets the popup menu's colours from the base colour.
    QvPanelSetUp::setPopupMenuColours (menuLook, b);

    mixSlider.setColour (juce::Slider::backgroundColourId, alpha (b, 0x3f));
    mixSlider.setColour (juce::Slider::trackColourId, alpha (b.brighter (0.3f), 0x8c));
    mixSlider.setColour (juce::Slider::thumbColourId, alpha (b.brighter (0.3f), 0x8c));

    // The panel is repainted here so its body, grid and outline take the new base colour.
    repaint();
}
