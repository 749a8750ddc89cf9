/*
 * Builds the resonator panel from row tables: band-pass knobs, modulated knob units, menus and
 * number boxes, each bound to its parameter. The menu items are added before the combo-box
 * attachments so the values map by position. The sync switch picks which of the two rate controls
 * is visible, both sitting in the same area. The routing line is chosen by shownMode, which a
 * one-shot timer 500 ms after construction refreshes. updateLayout derives every area from the
 * width and height, and resized() applies them.
 */
#include "QvTarvex_FilterMode_Reso.h"
#include "QvPanelSetUp.h"
#include "editor/QvCLAF_Base.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;
using Panel = QvTarvex_FilterMode_Reso;

// A display name, a tooltip, and a parameter ID that is also used as the component ID.
struct ControlRow
{
    const char* name;
    const char* tooltip;
    const char* parameter;
};

const ControlRow bandKnobRows[] = {
    { "BP1", "BP1  :  sets the cutoff frequency of the bandpass filter unit1", "reso_bp1" },
    { "BP2", "BP2  :  sets the cutoff frequency of the bandpass filter unit2", "reso_bp2" },
    { "BP3", "BP3  :  sets the cutoff frequency of the bandpass filter unit3", "reso_bp3" },
};

// In the order of numberBoxes(); the number-box look writes each box's text by its name.
const ControlRow numberBoxRows[] = {
    { "LFO Rate", "Rate  :  set the lfo speed", "reso_lfo_rate" },
    { "Percent", "Phase  :  set the start points of lfo waveform", "reso_lfo_phase" },
    { "Attack", "Attack  :   sets the attack time of the envelope follower", "reso_envf_atk" },
    { "Release", "Release  :   sets the release time of the envelope follower", "reso_envf_rel" },
    { "Gain", "Gain  :  controls the gain level of the envelope follower output", "reso_envf_gain" },
    { "Gain", "Level  :  control the drive level", "reso_drive_drive" },
    { "Cutoff Smooth", "Smooth  :   controls the cutoff change smoothness", "reso_cfsmooth" },
};

// These suffixes are passed to addUnits with the prefix "reso_". Their order is the order of
// knobUnits and unitAreas.
const QvTarvex_KnobUnitWithModPanel::Row unitRows[] = {
    { "Reso", "Reso  :  sets the resonance at the cutoff frequency", false, "reso", nullptr },
    { "Spread", "Spread  :  sets the cutoff frequency of the bandpass filter unit2", false, "sprd", nullptr },
    { "LFO", "LFO  :  sets the level of modulation from the lfo to bandpass cutoff freq", false, "lfo_dep", nullptr },
    { "EnvF", "EnvF  :  sets the level of modulation from the envelope follower to bandpass cutoff freq", true, "envf_dep", nullptr },
};

// The member pointer lets one loop set up both menus.
struct MenuRow
{
    QvPanelSetUp::FixedLookMenu Panel::*menu;
    const char* name;
    const char* tooltip;
    const char* parameter;
    juce::StringArray items;   // parameter value n is item n + 1
};

// The wave menu has 8 items and the sync-rate menu 27. Item n + 1 shows parameter value n.
const MenuRow menuRows[] = {
    { &Panel::lfoWaveBox, "LFO Wave", "Waveform  :  sets the waveform of the lfo", "reso_lfo_wave",
      { "Sin", "Tri", "Up", "Down", "Curve1", "Curve2", "Rect", "Rnd" } },
    { &Panel::lfoSyncRateBox, "LFO SyncRate", "Sync Speed  :  toggles the bpm sync state of the lfo speedd", "reso_lfo_syncrate",
      { "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D", "1/8", "1/4T", "1/8D", "1/4", "1/2T",
        "1/4D", "1/2", "1/1T", "1/2D", "1/1", "2/1T", "1/1D", "2/1", "4/1T", "2/1D", "4/1", "8/1", "16/1" } },
};

// In the order of groupLabels and groupLabelAreas.
const char* const groupTitles[] = { "LFO", "EnvF", "Drive" };
// Index i is the caption over controlAreas[i].
const char* const captionTexts[] = { "Wave", "Rate", "Phase", "Attack", "Release", "Gain", "Level" };

// The first two colours are fully transparent versions of the base, and the third is the base
// brightened by 0.1.
QvPanelSetUp::ButtonColours syncColours (juce::Colour base)
{
    return { base.brighter (0.1f).withAlpha ((juce::uint8) 0x00), base.withAlpha ((juce::uint8) 0x00), base.brighter (0.1f),
             juce::Colour (0xff757575) };
}
} // namespace

// paint() indexes this by shownMode clamped to 0..2.
const char* const QvTarvex_FilterMode_Reso::routingTexts[3] = {
    "LFO1(+) > BP1,  LFO1(+) > BP2,  LFO1(+) > BP3",
    "LFO1(+) > BP1,  LFO2(+/-) > BP2,  LFO1(-) > BP3",
    "LFO1(+) > BP1,  LFO1(-) > BP2,  LFO2(+/-) > BP3",
};

QvTarvex_FilterMode_Reso::QvTarvex_FilterMode_Reso (juce::AudioProcessorValueTreeState& state)
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    for (size_t i = 0; i < bandKnobs.size(); ++i)
    {
        addKnob (bandKnobs[i], &knobLook, bandKnobRows[i].name, bandKnobRows[i].tooltip);
        bandKnobs[i].setComponentID (bandKnobRows[i].parameter);
    }

    // The band-knob attachments go into sliderAttachments first (entries 0 to 2), and the
    // number-box attachments follow.
    for (size_t i = 0; i < bandKnobs.size(); ++i)
        sliderAttachments.add (new SliderAttachment (state, bandKnobRows[i].parameter, bandKnobs[i]));

    // Binding tells this panel the mode to caption.
    addAndMakeVisible (modeSelector);
    modeSelector.setComponentID ("reso_mode");
    modeSelector.attach (state, "reso_mode");

    // Four knob units are built from unitRows, with parameter names under "reso_".
    QvTarvex_KnobUnitWithModPanel::addUnits (*this, knobUnits, state, "reso_", unitRows);

    for (size_t i = 0; i < groupLabels.size(); ++i)
        QvPanelSetUp::setupSectionLabel (*this, groupLabels[i], labelLook, groupTitles[i]);

    for (const auto& row : menuRows)
    {
        // The menus get items from ID 1 and the parameter ID as component ID. Both are in place
        // before the attachments near the end of the constructor.
        QvPanelSetUp::setupUnitMenu (*this, this->*row.menu, menuLook, row.name, row.tooltip);
        (this->*row.menu).addItemList (row.items, 1);
        (this->*row.menu).setComponentID (row.parameter);
    }

    // The box at index i is paired with numberBoxRows[i] in each loop below.
    const auto boxes = numberBoxes();

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        QvPanelSetUp::setupNumberBoxSlider (*this, *boxes[i], numberBoxLook, numberBoxRows[i].name, numberBoxRows[i].tooltip);
        boxes[i]->setComponentID (numberBoxRows[i].parameter);
    }

    QvPanelSetUp::setupSelectorButton (*this, lfoSyncButton, buttonLook, false, syncColours (baseColour));
    lfoSyncButton.setButtonText ("Sync");
    // "lfosync" is the ID that buttonClicked tests. It differs from the parameter ID
    // "reso_lfo_sync".
    lfoSyncButton.setComponentID ("lfosync");

    QvPanelSetUp::setupPowerButton (*this, driveOnButton, powerLook, "Drive OnOff  :   switches drive process on/off");
    QvPanelSetUp::applyPowerButtonColours (driveOnButton, *this);
    driveOnButton.setComponentID ("reso_drive_onoff");

    for (size_t i = 0; i < boxes.size(); ++i)
        sliderAttachments.add (new SliderAttachment (state, numberBoxRows[i].parameter, *boxes[i]));

    driveOnAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "reso_drive_onoff", driveOnButton);
    lfoSyncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "reso_lfo_sync", lfoSyncButton);

    // The items are in place: the attachments map the parameters' values to them by position.
    lfoWaveAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "reso_lfo_wave", lfoWaveBox);
    // The sync-rate items must already be there so the stored value selects the right entry.
    lfoSyncRateAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "reso_lfo_syncrate",
                                                                                                     lfoSyncRateBox);

    // Run after the sync attachment has set the toggle, so the visible rate control matches the
    // stored sync state.
    showRateControl();
    // The timer fires once, because timerCallback stops it before doing anything else.
    startTimer (500);
    setOpaque (true);
}

QvTarvex_FilterMode_Reso::~QvTarvex_FilterMode_Reso()
{
    // The timer is stopped first so no callback runs during teardown. The attachments then go
    // before the components they drive.
    stopTimer();
    lfoSyncRateAttachment.reset();
    lfoWaveAttachment.reset();
    lfoSyncAttachment.reset();
    driveOnAttachment.reset();
    sliderAttachments.clear();

    for (auto& knob : bandKnobs)
        knob.setLookAndFeel (nullptr);

    for (auto* box : numberBoxes())
        box->setLookAndFeel (nullptr);

    for (auto& label : groupLabels)
        label.setLookAndFeel (nullptr);

    for (juce::Component* c : { (juce::Component*) &lfoWaveBox, (juce::Component*) &lfoSyncRateBox,
                                (juce::Component*) &lfoSyncButton, (juce::Component*) &driveOnButton })
        c->setLookAndFeel (nullptr);
}

// The order matches numberBoxRows row by row. The number boxes sit in controlAreas 1 to 6, and
// cfSmoothBox has its own area.
std::array<juce::Slider*, 7> QvTarvex_FilterMode_Reso::numberBoxes()
{
    return { &lfoRateBox, &lfoPhaseBox, &envFollowerBoxes[0], &envFollowerBoxes[1], &envFollowerBoxes[2], &driveLevelBox,
             &cfSmoothBox };
}

void QvTarvex_FilterMode_Reso::showRateControl()
{
    // Exactly one of the two controls is visible, since they share controlAreas[1].
    const auto synced = lfoSyncButton.getToggleState();
    lfoRateBox.setVisible (! synced);
    lfoSyncRateBox.setVisible (synced);
}

// Any other button's click is ignored.
void QvTarvex_FilterMode_Reso::buttonClicked (juce::Button* button)
{
    // The switch's attachment reports a host's change as a click too.
    if (button->getComponentID() == "lfosync")
        showRateControl();
}

void QvTarvex_FilterMode_Reso::timerCallback()
{
    stopTimer();

    // A repaint is needed only when the selection differs, since the routing line is drawn from
    // shownMode.
    if (modeSelector.getSelectedIndex() != shownMode)
    {
        shownMode = modeSelector.getSelectedIndex();
        repaint();
    }
}

void QvTarvex_FilterMode_Reso::paint (juce::Graphics& g)
{
    QvPanelSetUp::paintPanelFrame (g, *this, separatorPath);

    // Each caption text is paired with the area of the same index.
    QvPanelSetUp::Caption captions[std::size (captionTexts)];

    for (size_t i = 0; i < std::size (captions); ++i)
        captions[i] = { captionTexts[i], captionAreas[i] };

    QvPanelSetUp::drawCaptions (g, *this, captions, 0.68f);

    g.setColour (juce::Colour (0xffb0b0b0));
    // The font height is 60% of the routing area's height, truncated. For a height of 30 that is
    // 18.
    g.setFont (QvCLAF_Base::pointHeightFont ("Bold", (float) trunc (0.6f * (float) routingTextArea.getHeight())));
    // The clamp keeps any shownMode in 0..2, so -1 shows mode 0's text. The line is fitted on one
    // row, squeezed down to 30% width at most.
    g.drawFittedText (routingTexts[juce::jlimit (0, 2, shownMode)], routingTextArea, juce::Justification::centred, 1, 0.3f);
}

void QvTarvex_FilterMode_Reso::resized()
{
    updateLayout();

    for (size_t i = 0; i < groupLabels.size(); ++i)
        groupLabels[i].setBounds (groupLabelAreas[i]);

    lfoWaveBox.setBounds (controlAreas[0]);
    lfoRateBox.setBounds (controlAreas[1]);
    // The two controls share one area, and showRateControl decides which of them shows.
    lfoSyncRateBox.setBounds (controlAreas[1]);
    lfoPhaseBox.setBounds (controlAreas[2]);

    for (size_t i = 0; i < envFollowerBoxes.size(); ++i)
        envFollowerBoxes[i].setBounds (controlAreas[3 + i]);

    driveLevelBox.setBounds (controlAreas[6]);
    lfoSyncButton.setBounds (syncArea);
    driveOnButton.setBounds (driveOnArea);

    for (size_t i = 0; i < bandKnobs.size(); ++i)
        bandKnobs[i].setBounds (bandKnobAreas[i]);

    modeSelector.setBounds (modeSelectorArea);

    for (int i = 0; i < knobUnits.size(); ++i)
        knobUnits[i]->setBounds (unitAreas[(size_t) i]);

    cfSmoothBox.setBounds (cfSmoothArea);
}

void QvTarvex_FilterMode_Reso::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;
    // The upper strip is H minus 70% of H. With H = 400: ht = 120, bh = 280.
    const int ht = H - trunc (0.7f * h);
    const int bh = H - ht;
    const auto t = (float) ht, b = (float) bh;

    // The path is rebuilt on every layout so the lines never stack up.
    separatorPath.clear();
    separatorPath.startNewSubPath (0.0f, t);
    separatorPath.lineTo (w, t);

    // The upper strip: a group label, then the group's captions with their controls under them.
    const int labelY = trunc (0.09f * t);
    // The label width is what is left of W after two 1% margins and 89.5% of W. With W = 1000: 980
    // - 895 = 85. With t = 120, labelY = 10 and lh = 51 - 10 = 41.
    const int lw = (W - 2 * trunc (0.01f * w)) - trunc (0.895f * w);
    const int lh = trunc (0.43f * t) - labelY;
    groupLabelAreas[0] = rect (trunc (0.013f * w), labelY, lw, lh);

    // Continuing: left = 13 + 85 + 10 = 108, rw = 380 - 108 = 272, regionY = 24, and rh = 103 - 24
    // = 79.
    const int left = groupLabelAreas[0].getRight() + juce::jmax (1, trunc (0.01f * w));
    const int regionX = juce::jmin (left, trunc (0.38f * w));
    const int rw = trunc (0.38f * w) - left;
    const int regionY = trunc (0.2f * t);
    const int rh = trunc (0.86f * t) - regionY;
    // In the example: cw = 84, ch = 79 - 48 = 31, g = 8, and controlY = 24 + 31 + 14 = 69.
    const int cw = trunc (0.31f * (float) rw);
    const int ch = rh - trunc (0.62f * (float) rh);
    const int g = juce::jmax (1, trunc (0.03f * (float) rw));
    const int controlY = regionY + ch + juce::jmax (1, trunc (0.18f * (float) rh));
    const int groupGap = trunc (0.018f * w), captionGap = trunc (0.016f * w);

    // Lays out count columns from x, stepping cw + g. Each column has a caption at regionY and a
    // control that runs from controlY to the region bottom, 103 - 69 = 34 px in the example.
    const auto captionRow = [&] (size_t first, size_t count, int x)
    {
        for (size_t i = first; i < first + count; ++i, x += cw + g)
        {
            captionAreas[i] = rect (x, regionY, cw, ch);
            controlAreas[i] = rect (x, controlY, cw, regionY + rh - controlY);
        }
    };

    // The LFO columns are centred in the region. In the example 272 - 16 - 252 = 4, so they start
    // at 108 + 2 = 110.
    captionRow (0, 3, regionX + trunc (0.5f * (float) (rw - 2 * g - 3 * cw)));
    // Each later group's label follows the previous group's last caption plus groupGap. The
    // label's captions then start captionGap past the label's right edge.
    groupLabelAreas[1] = groupLabelAreas[0].withX (captionAreas[2].getRight() + groupGap);
    captionRow (3, 3, groupLabelAreas[1].getRight() + captionGap);
    groupLabelAreas[2] = groupLabelAreas[0].withX (captionAreas[5].getRight() + groupGap);
    captionRow (6, 1, groupLabelAreas[2].getRight() + captionGap);

    const auto& lfoLabel = groupLabelAreas[0];
    // The sync button sits under the LFO label, inset 10% of the label's width and height on each
    // side. With lw = 85 and lh = 41 it is 69 by 33.
    syncArea = rect (lfoLabel.getX() + trunc (0.1f * (float) lw), lfoLabel.getBottom() + trunc (0.15f * t),
                     lw - 2 * trunc (0.1f * (float) lw), lh - 2 * trunc (0.1f * (float) lh));

    const int s = groupLabelAreas[2].getHeight();
    // The switch is a square as tall as the Drive label, centred on the label horizontally and on
    // 72% of t vertically.
    driveOnArea = rect (groupLabelAreas[2].getX() + (groupLabelAreas[2].getWidth() / 2 - s / 2), trunc (0.72f * t) - s / 2, s, s);

    // The band-pass knobs in the middle, the mode selector and the routing line under them.
    const int middleX = trunc (0.295f * w);
    // The middle column is W minus twice middleX. With W = 1000: 1000 - 590 = 410.
    const int middleW = W - 2 * middleX;
    const int knobY = ht + juce::jmax (1, trunc (0.07f * b));
    const int kh = (bh - 2 * trunc (0.12f * b)) - trunc (0.23f * b);
    const int kw = trunc (0.31f * (float) middleW);
    const int g2 = trunc (0.05f * (float) middleW);
    // The three knobs and their two gaps are centred within middleW.
    const int firstX = middleX + trunc (0.5f * (float) (middleW - 2 * g2 - 3 * kw));

    for (int i = 0; i < 3; ++i)
        bandKnobAreas[(size_t) i] = rect (firstX + i * (kw + g2), knobY, kw, kh);

    const int selectorInset = trunc (0.009f * w);
    // The selector is 6% of kh below the knobs and inset by selectorInset on each side.
    modeSelectorArea = rect (middleX + selectorInset, knobY + kh + trunc (0.06f * (float) kh), middleW - 2 * selectorInset,
                             trunc (0.196f * b));
    const int textY = modeSelectorArea.getBottom() + juce::jmax (1, trunc (0.03f * b));
    // The routing text fills the space from under the selector down to 98.3% of H.
    routingTextArea = rect (modeSelectorArea.getX(), textY, modeSelectorArea.getWidth(), trunc (0.983f * h) - textY);

    // Two knob units left of the middle (set higher), two right of it.
    const int e = trunc (0.09f * b);
    // LW is the width left of middleX after a margin e on each side. off centres the two units and
    // their gap in it.
    const int LW = (middleX - e) - e;
    const int unitY = ht + trunc (0.171f * b);
    const int LH = bh - 2 * trunc (0.171f * b);
    const int uw = trunc (0.48f * (float) LW);
    const int g3 = juce::jmax (1, trunc (0.06f * (float) LW));
    const int off = trunc (0.5f * (float) ((LW - 2 * uw) - g3));
    // The left pair starts at 0.1 of bh and the right pair at 0.171 of bh, so the left pair sits
    // higher. Both pairs have the same height LH.
    const int leftY = ht + trunc (0.1f * b);
    // The right pair starts e + off past the third band knob, mirroring the left pair's offset
    // from the panel edge.
    const int rightX = bandKnobAreas[2].getRight() + e + off;

    unitAreas[0] = rect (e + off, leftY, uw, LH);
    unitAreas[1] = rect (e + off + uw + g3, leftY, uw, LH);
    unitAreas[2] = rect (rightX, unitY, uw, LH);
    unitAreas[3] = rect (rightX + uw + g3, unitY, uw, LH);

    const int smoothY = unitAreas[0].getBottom() + juce::jmax (1, trunc (0.05f * h));
    // The smoothing box spans both left units, from 5% of H below unit 0 down to 96.5% of H.
    cfSmoothArea = rect (unitAreas[0].getX(), smoothY, unitAreas[1].getRight() - unitAreas[0].getX(), trunc (0.965f * h) - smoothY);
}

void QvTarvex_FilterMode_Reso::applyColours()
{
    const auto base = baseColour;

    for (auto& knob : bandKnobs)
        QvPanelSetUp::applyMainKnobColours (knob, base);

    for (auto* unit : knobUnits)
        unit->setBaseColour (base);

    modeSelector.setBaseColour (base);
    // syncColours is reused here so the sync button's colours follow the new base colour.
    QvPanelSetUp::setButtonColours (lfoSyncButton, syncColours (base));

    for (auto* menu : { &lfoWaveBox, &lfoSyncRateBox })
        QvPanelSetUp::applyUnitMenuColours (*menu, base);

    QvPanelSetUp::setPopupMenuColours (menuLook, base);

    for (auto* box : numberBoxes())
        QvPanelSetUp::applyNumberBoxColours (*box, base);

    QvPanelSetUp::applyPowerButtonColours (driveOnButton, *this);
    repaint();
}
