/*
 * Builds one formant unit panel. The constructor clamps the unit number to 0..2, forms the
 * parameter prefix from it, creates the vowel, pan and level knob units and binds the resonance
 * knob, smoothing box, power switch and character menu. sliderValueChanged turns the vowel knob's
 * value into an entry of vowelSymbols, and paint draws that entry through the embedded phonetic
 * font in the symbol field. resized needs updateLayout to fill the area members first, and the
 * destructor releases the attachments and look-and-feel pointers before any member is destroyed.
 */
#include "QvTarvex_FilterMode_Vowel_UnitPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvEmbeddedFonts.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

// In unit order: vowel, pan, level. The panel listens to the vowel knob.
const QvTarvex_KnobUnitWithModPanel::Row unitRows[] = {
    { "Vowel", "Vowel :  sets vowel frequencies", false, "vowel", "vowel" },
    { "Pan", "Pan :  sets the panning position of filter output", true, "pan", nullptr },
    { "Level", "Level  :  sets the output level", true, "lev", nullptr },
};
} // namespace

// Out-of-range unit numbers are clamped, so -1 builds unit 0 and 5 builds unit 2.
QvTarvex_FilterMode_Vowel_UnitPanel::QvTarvex_FilterMode_Vowel_UnitPanel (juce::AudioProcessorValueTreeState& state, int unit)
    : unitIndex (juce::jlimit (0, 2, unit))
{
    const auto n = juce::String (unitIndex + 1);
    // Unit 0 gives "vowel_v1_", so its resonance is bound to "vowel_v1_reso".
    const auto prefix = "vowel_v" + n + "_";

    QvTarvex_KnobUnitWithModPanel::addUnits (*this, knobUnits, state, prefix, unitRows, this);

    addKnob (resoKnob, &knobLook, "Reso", "Reso  :  sets the resonance at the cutoff frequency");
    // Slider attachments share one owned array, so the destructor can drop them all in one clear.
    attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, prefix + "reso", resoKnob));

    QvPanelSetUp::setupNumberBoxSlider (*this, smoothBox, numberBoxLook, "Percent", "Smooth  :  sets the smoothess of the cutoff changes");
    attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, prefix + "smth", smoothBox));

    QvPanelSetUp::setupSectionLabel (*this, titleLabel, labelLook, "Formant " + n);

    QvPanelSetUp::setupPowerButton (*this, powerButton, powerLook, "Power  :  toggles the on/off state of the filter unit");
    QvPanelSetUp::applyPowerButtonColours (powerButton, *this);
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, prefix + "onoff", powerButton);

    // The items before the attachment, which maps the parameter's 0..2 to them by position.
    QvPanelSetUp::setupUnitMenu (*this, characterMenu, menuLook);
    characterMenu.setTooltip ("Character  :  changes the sound character");
    // Item IDs start at 1 because a ComboBox treats ID 0 as no selection.
    characterMenu.addItemList ({ "1", "2", "3" }, 1);
    characterAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, prefix + "char", characterMenu);

    setOpaque (true);
    // The drawing is cached as an image and redrawn only on a repaint, such as the symbol-field
    // repaint after a vowel change.
    setBufferedToImage (true);
}

QvTarvex_FilterMode_Vowel_UnitPanel::~QvTarvex_FilterMode_Vowel_UnitPanel()
{
    // Attachments go first, so none is still linked to a control whose look is being detached.
    characterAttachment.reset();
    powerAttachment.reset();
    attachments.clear();

    for (juce::Component* c : { (juce::Component*) &resoKnob, (juce::Component*) &smoothBox, (juce::Component*) &powerButton,
                                (juce::Component*) &characterMenu, (juce::Component*) &titleLabel })
        c->setLookAndFeel (nullptr);
}

void QvTarvex_FilterMode_Vowel_UnitPanel::sliderValueChanged (juce::Slider* slider)
{
    // Only the slider with component ID "vowel" changes the symbol; the cast truncates, so a value
    // of 3.7 shows entry 3.
    if (slider->getComponentID() == "vowel")
        showVowelName ((int) slider->getValue());
}

void QvTarvex_FilterMode_Vowel_UnitPanel::showVowelName (int index)
{
    // The index is clamped to the table: -1 shows the first entry, 12 the last.
    shownSymbol = vowelSymbols[juce::jlimit (0, (int) std::size (vowelSymbols) - 1, index)];
    repaint (symbolArea);
}

void QvTarvex_FilterMode_Vowel_UnitPanel::paint (juce::Graphics& g)
{
    const auto b = baseColour;

    g.fillAll (colour2);

    g.setColour (colour0);
    g.strokePath (headerLine, juce::PathStrokeType (1.2f));

    const auto symbol = symbolArea.toFloat();
    g.setColour (juce::Colour (0xff000000));
    // A black rounded field, then a half-transparent, darker shade of the base colour inset by
    // 0.5% of the height but at least 1 pixel, which leaves a thin black rim.
    g.fillRoundedRectangle (symbol, 4.0f);
    g.setColour (b.darker (0.3f).withAlpha ((juce::uint8) 0x7f));
    g.fillRoundedRectangle (symbol.reduced (juce::jmax (localAreaF.getHeight() * 0.005f, 1.0f)), 4.0f);

    // The point height is 65% of the field's height, truncated: a 100-pixel field gets 65.
    g.setFont (QvCLAF_Base::pointHeightFont ("Aglaia", (float) trunc (0.65f * (float) symbolArea.getHeight())));
    g.setColour (b.brighter (0.7f).withAlpha ((juce::uint8) 0xb3));
    // One line with a minimum scale of 0.3, so a wide glyph is squeezed to fit rather than
    // wrapped.
    g.drawFittedText (QvEmbeddedFonts::phoneticSymbolFor (shownSymbol), symbolArea, juce::Justification::centred, 1, 0.3f);

    const QvPanelSetUp::Caption captions[] = { { "Character", captionArea[0] }, { "Smooth", captionArea[1] } };
    QvPanelSetUp::drawCaptions (g, *this, captions, 0.63f);
}

void QvTarvex_FilterMode_Vowel_UnitPanel::resized()
{
    updateLayout();
    titleLabel.setBounds (titleArea);
    powerButton.setBounds (powerArea);

    for (int i = 0; i < knobUnits.size(); ++i)
        knobUnits[i]->setBounds (unitArea[(size_t) i]);

    resoKnob.setBounds (resoArea);
    characterMenu.setBounds (menuArea);
    smoothBox.setBounds (smoothArea);
}

void QvTarvex_FilterMode_Vowel_UnitPanel::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;

    const int bodyHeight = trunc (h * 0.85f);
    // The header is what truncating 85% leaves: H = 200 gives a body of 170 and a header of 30.
    const int hh = H - bodyHeight;
    headerArea = rect (0, 0, W, hh);
    bodyArea = rect (0, hh, W, bodyHeight);
    headerLine.clear();
    headerLine.startNewSubPath (0.0f, (float) hh);
    headerLine.lineTo (w, (float) hh);

    // Header: "Character" caption, menu, "Smooth" caption, smoothing box.
    const auto hf = (float) hh;
    const int captionTop = trunc (hf * 0.065f);
    captionArea[0] = rect (trunc (w * 0.016f), captionTop, trunc (w * 0.25f), trunc (hf * 0.53f) - captionTop);
    const int menuTop = trunc (hf * 0.3f);
    menuArea = rect (captionArea[0].getRight() + trunc (w * 0.035f), menuTop, trunc (w * 0.17f), trunc (hf * 0.805f) - menuTop);
    captionArea[1] = rect (menuArea.getRight() + trunc (w * 0.045f), captionTop, trunc ((float) trunc (w * 0.25f) * 0.88f),
                           captionArea[0].getHeight());
    const int smoothLeft = captionArea[1].getRight() + trunc (w * 0.035f);
    const int smoothRight = trunc (w * 0.96f);
    // The box's left edge is held at or before 96% of the width.
    smoothArea = rect (juce::jmin (smoothLeft, smoothRight), menuTop, smoothRight - smoothLeft, menuArea.getHeight());

    // Title row: the power switch, a square centred in the row's height, then the title.
    const auto bh = (float) bodyHeight;
    const int E = trunc (h * 0.105f);
    const auto row = rect (trunc (w * 0.035f), hh + trunc (bh * 0.055f), W - 2 * trunc (w * 0.23f), E);
    // The switch is a square two pixels smaller than the row, centred in it: E = 21 gives G = 19
    // and a top offset of 10 - 9 = 1; rows under 3 pixels get a zero-size switch.
    const int G = E >= 3 ? E - 2 : 0;
    powerArea = rect (row.getX(), row.getY() + E / 2 - G / 2, G, G);
    // The title starts one gap right of the switch but never past the row's end, so its width
    // can't go negative.
    const int titleX = juce::jmin (row.getX() + G + juce::jmax (trunc (w * 0.035f), 1), row.getRight());
    titleArea = rect (titleX, row.getY(), row.getRight() - titleX, E);

    const int M = trunc (w * 0.338f);
    // The middle column lies between margins of 33.8% each and is zero when they overlap; the
    // vowel unit is 1.53 times as tall as wide: W = 300 gives M 101, K 98, P 149.
    const int K = juce::jmax (W - 2 * M, 0);
    const int P = trunc ((float) K * 1.53f);
    unitArea[0] = rect (M, hh + trunc (bh * 0.26f), K, P);
    // The side units are 79% by 80% of the centre one, both at 64% of the height; index 1 sits
    // left at the inset, index 2 mirrored on the right.
    const int sideWidth = trunc ((float) K * 0.79f), sideHeight = trunc ((float) P * 0.8f);
    const int inset = trunc (w * 0.033f), sideTop = trunc (h * 0.64f);
    unitArea[1] = rect (inset, sideTop, sideWidth, sideHeight);
    unitArea[2] = rect (W - sideWidth - inset, sideTop, sideWidth, sideHeight);

    const int narrow = trunc (w * 0.03f);
    const int symbolTop = unitArea[0].getBottom() + trunc (bh * 0.05f);
    const int symbolBottom = trunc (h * 0.968f);
    // The symbol field sits under the vowel unit, narrowed on both sides and ending at 96.8% of
    // the height; its top is held at or above that end.
    symbolArea = rect (M + narrow, juce::jmin (symbolTop, symbolBottom), K - 2 * narrow, symbolBottom - symbolTop);

    // The resonance knob column starts one pixel right of the middle column and is inset by 2% of
    // the height, at least 1 pixel.
    resoArea = QvLayoutMath::inset (rect (M + K + 1, hh + trunc (h * 0.055f), K, trunc ((float) K * 1.1f)),
                                    juce::jmax (trunc (h * 0.02f), 1));
}

void QvTarvex_FilterMode_Vowel_UnitPanel::applyColours()
{
    const auto b = baseColour;

    for (auto* unit : knobUnits)
        unit->setBaseColour (b);

    QvPanelSetUp::applyMainKnobColours (resoKnob, b);
    QvPanelSetUp::applyUnitMenuColours (characterMenu, b);
    QvPanelSetUp::setPopupMenuColours (menuLook, b);
    QvPanelSetUp::applyNumberBoxColours (smoothBox, b);
    // Power button colours are taken from the panel, so they are set again whenever the base
    // colour changes.
    QvPanelSetUp::applyPowerButtonColours (powerButton, *this);
    repaint();
}
