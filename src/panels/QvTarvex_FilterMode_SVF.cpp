/*
 * Builds and lays out the state-variable filter panel. The constructor creates the five
 * modulatable knob units from unitRows and binds the settings controls to their parameters.
 * resized calls updateLayout and then places each child in the rectangles it computed, and
 * applyColours pushes the base colour to the knob units, selectors and boxes. Knob units are kept
 * in unitRows order but placed by knobPosition, so their on-screen order differs from their order
 * in the array. The destructor body releases the attachments and look-and-feel pointers before any
 * member is destroyed.
 */
#include "QvTarvex_FilterMode_SVF.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

// In the order of knobUnits.
const QvTarvex_KnobUnitWithModPanel::Row unitRows[] = {
    { "Cutoff", "Cutoff :  sets the cutoff frequency of the filter", false, "cf", nullptr },
    { "SVF_MODE", "Filter output :  sets the filter output", false, "mode", nullptr },
    { "Drive", "Drive  :  sets the drive level", false, "drive", nullptr },
    { "Reso", "Reso  :  sets the resonance at the cutoff frequency", false, "reso", nullptr },
    { "Offset", "Offset  :  sets the frequency offset between left and right", true, "offset", nullptr },
};

// Where each unit sits in the knob row, counted from the left: drive, filter output, cutoff,
// resonance, offset.
constexpr int knobPosition[] = { 2, 1, 0, 3, 4 };

// Keeps resized's lookup knobAreas[knobPosition[i]] tied to the row count: a row added without a
// position fails to compile, though the position values themselves must stay within 0..4 by hand.
static_assert (std::size (unitRows) == QvTarvex_FilterMode_SVF::numKnobs && std::size (knobPosition) == std::size (unitRows),
               "one position per knob");
} // namespace

QvTarvex_FilterMode_SVF::QvTarvex_FilterMode_SVF (juce::AudioProcessorValueTreeState& state)
{
    // Fills knobUnits in unitRows order, which the header's index note and knobPosition both rely
    // on.
    QvTarvex_KnobUnitWithModPanel::addUnits (*this, knobUnits, state, "svf_", unitRows);

    QvPanelSetUp::setupSectionLabel (*this, settingsLabel, labelLook, "Settings");
    QvPanelSetUp::setPopupMenuColours (menuLook, baseColour);

    // The items before the attachment, which maps the parameter's 0..2 to them by position.
    QvPanelSetUp::setupUnitMenu (*this, offsetRangeBox, menuLook, "Offset Range",
                                 "Offset range  :  set the range of cutoff offset (1oct to 3oct)");
    // Item IDs start at 1 because a ComboBox treats ID 0 as no selection.
    offsetRangeBox.addItemList ({ "1 Oct", "2 Oct", "3 Oct" }, 1);
    offsetRangeBox.setComponentID ("svf_offset_range");
    offsetRangeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "svf_offset_range",
                                                                                                     offsetRangeBox);

    addAndMakeVisible (prePostSelector);
    prePostSelector.setComponentID ("svf_drive_prepost");
    prePostSelector.attach (state, "svf_drive_prepost");
    prePostSelector.setButtonTooltip ("Pre/Post  : drive before / after filter process");

    QvPanelSetUp::setupNumberBoxSlider (*this, cfSmoothBox, numberBoxLook, "Percent",
                                        "CF Smooth  :  smoothen the change of filter cutoff");
    cfSmoothBox.setComponentID ("svf_cf_smth");
    cfSmoothAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "svf_cf_smth", cfSmoothBox);

    addAndMakeVisible (typeSelector);
    typeSelector.setComponentID ("svf_ftype");
    typeSelector.attach (state, "svf_ftype");

    setOpaque (true);
}

QvTarvex_FilterMode_SVF::~QvTarvex_FilterMode_SVF()
{
    // Destroying the attachments first ends their link to the slider and combo box whatever the
    // member order is.
    offsetRangeAttachment.reset();
    cfSmoothAttachment.reset();

    // Clears each control's look-and-feel pointer so none still points at this panel's look
    // members when they are destroyed.
    for (juce::Component* c : { (juce::Component*) &settingsLabel, (juce::Component*) &cfSmoothBox,
                                (juce::Component*) &offsetRangeBox })
        c->setLookAndFeel (nullptr);
}

void QvTarvex_FilterMode_SVF::paint (juce::Graphics& g)
{
    QvPanelSetUp::paintPanelFrame (g, *this, separatorPath);

    // Each caption sits above the control in the same column: pre/post, cutoff smoothing, offset
    // range.
    const QvPanelSetUp::Caption captions[] = {
        { "Drive", captionAreas[0] }, { "CF Smooth", captionAreas[1] }, { "Offset Range", captionAreas[2] }
    };
    QvPanelSetUp::drawCaptions (g, *this, captions, 0.68f);
}

void QvTarvex_FilterMode_SVF::resized()
{
    updateLayout();
    settingsLabel.setBounds (labelArea);
    typeSelector.setBounds (typeArea);
    prePostSelector.setBounds (controlAreas[0]);
    cfSmoothBox.setBounds (controlAreas[1]);
    offsetRangeBox.setBounds (controlAreas[2]);

    // Unit i goes to slot knobPosition[i]: unit 0, the cutoff, lands in knobAreas[2], the third
    // slot from the left.
    for (int i = 0; i < knobUnits.size(); ++i)
        knobUnits[i]->setBounds (knobAreas[(size_t) knobPosition[i]]);
}

void QvTarvex_FilterMode_SVF::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;
    // The strip's height is what truncating 70% leaves: H = 200 gives ht = 60, leaving 140 for the
    // knob row.
    const int ht = H - trunc (0.7f * h);
    const auto t = (float) ht;

    topArea = rect (0, 0, W, ht);
    knobArea = rect (0, ht, W, H - ht);
    separatorPath.clear();
    separatorPath.startNewSubPath (0.0f, t);
    separatorPath.lineTo (w, t);

    // "Settings" with the type selector under it; a selector reaching the knobs is cut short.
    const int labelY = trunc (0.09f * t);
    labelArea = rect (trunc (0.013f * w), labelY, (W - 2 * trunc (0.01f * w)) - trunc (0.83f * w), trunc (0.48f * t) - labelY);
    const int typeY = labelArea.getBottom() + juce::jmax (1, trunc (0.1f * t));
    typeArea = rect (labelArea.getX(), typeY, labelArea.getWidth(), trunc (0.8f * (float) labelArea.getHeight()));

    // On short panels truncation can push the selector to or past the separator at ht; it is then
    // cut to end at 97% of the strip, and its height becomes zero rather than negative when its
    // top already lies lower.
    if (typeArea.getBottom() >= ht)
    {
        const int bottom = trunc (0.97f * t);
        const int y = juce::jmin (typeArea.getY(), bottom);
        typeArea = rect (typeArea.getX(), y, typeArea.getWidth(), bottom - y);
    }

    // Three captioned controls in columns right of the label.
    const int left = labelArea.getRight() + juce::jmax (1, trunc (0.04f * w));
    const int regionX = juce::jmin (left, trunc (0.97f * w));
    const int CW = trunc (0.97f * w) - left;
    const int regionY = trunc (0.157f * t);
    const int RH = trunc (0.95f * t) - regionY;
    const int bw = trunc (0.25f * (float) CW), g = trunc (0.07f * (float) CW);
    // Centres three columns (three bw plus two gaps) in CW: CW = 200 gives bw 50, g 14, and x0 =
    // regionX + trunc(0.5 × 22) = regionX + 11.
    const int x0 = regionX + trunc (0.5f * (float) (CW - 2 * g - 3 * bw));
    const int ch = trunc (0.34f * (float) RH);
    const int rowGap = trunc (0.128f * (float) RH);
    // The space below the caption and row gap down to the region's last pixel; each control then
    // loses 15% of it at top and bottom.
    const int provisionalHeight = (regionY + RH - 1) - (regionY + ch + rowGap);
    const int inset = trunc (0.1f * (float) bw);

    for (size_t i = 0; i < 3; ++i)
    {
        // The same inset narrows caption and control on both sides, so each pair stays aligned.
        const int x = x0 + (int) i * (bw + g) + inset;
        captionAreas[i] = rect (x, regionY, bw - 2 * inset, ch);
        controlAreas[i] = rect (x, regionY + ch + trunc (0.12f * (float) ch) + rowGap, bw - 2 * inset,
                                provisionalHeight - 2 * trunc (0.15f * (float) provisionalHeight));
    }

    // The knob row.
    const int rowMargin = trunc (0.073f * h);
    // The knob row's height minus a margin above and below.
    const int KH = (H - ht) - 2 * rowMargin;
    const int kw = trunc (0.68f * (float) KH);
    const int gap = trunc (0.046f * w);
    // Centres five knobs and four gaps in W - 2 pixels, starting one pixel in: W = 600 and KH =
    // 120 give kw 81, gap 27 and firstX = 1 + trunc(0.5 × 85) = 43.
    const int firstX = 1 + trunc (0.5f * (float) ((W - 2) - 4 * gap - 5 * kw));

    for (int j = 0; j < numKnobs; ++j)
        knobAreas[(size_t) j] = rect (firstX + j * (kw + gap), ht + rowMargin, kw, KH);
}

void QvTarvex_FilterMode_SVF::applyColours()
{
    for (auto* unit : knobUnits)
        unit->setBaseColour (baseColour);

    QvPanelSetUp::setPopupMenuColours (menuLook, baseColour);
    prePostSelector.setBaseColour (baseColour);
    // Both text colours are a brighter shade of the base colour rather than the base itself.
    cfSmoothBox.setColour (juce::Slider::textBoxTextColourId, baseColour.brighter (0.2f));
    offsetRangeBox.setColour (juce::ComboBox::textColourId, baseColour.brighter (0.2f));
    typeSelector.setBaseColour (baseColour);
    repaint();
}
