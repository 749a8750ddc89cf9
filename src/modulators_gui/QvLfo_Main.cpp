/*
 * Builds the LFO page of one modulator slot and keeps its texts, colours and waveform picture in
 * step with the parameters. attachToModulator binds the knobs, the Sync toggle and the waveform
 * row to the slot's parameters. Knob moves and Sync clicks rebuild the value texts through
 * updateValueText, and paint draws those texts into rectangles that layoutChildren computes. The
 * display learns the chosen waveform only by polling the button row from timerCallback, and
 * updatePolling runs that poll only while the page is visible and enabled.
 */
#include "QvLfo_Main.h"
#include "QvModulePageSetup.h"
#include "editor/QvLayoutMath.h"
#include "editor/QvValueText.h"
#include "shared_dsp/ValueCurves.h"

namespace
{
using QvLayoutMath::trunc;
// Period of the poll that updatePolling starts, so a newly picked waveform reaches the display at
// most this many milliseconds late.
constexpr int pollPeriodMs = 333;
} // namespace

// rateText picks an entry as the knob value times 26, truncated and limited to 0..26, so these 27
// names run in knob order and the last is reached only at exactly 1.
const juce::StringArray QvLfo_Main::lfoRateNames {
    "16/1", "8/1", "4/1", "2/1D", "4/1T", "2/1", "1/1D", "2/1T", "1/1", "1/2D", "1/1T", "1/2", "1/4D", "1/2T",
    "1/4", "1/8D", "1/4T", "1/8", "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/64D", "1/32T", "1/64"
};

QvLfo_Main::QvLfo_Main()
{
    // Created before anything reads it, because the display's first waveform is taken from its
    // selected index a few steps below.
    waveformButton = std::make_unique<QvLfo_WaveformButton>();
    addAndMakeVisible (*waveformButton);

    QvModulePageSetup::setUpPageKnob (*this, rateKnob, knobLook, "Rate", "Rate  :  sets the lfo speed", baseColour);
    // sliderValueChanged compares these component IDs to choose which text to rebuild.
    rateKnob.setComponentID ("rate");
    rateKnob.addListener (this);
    QvModulePageSetup::setUpPageKnob (*this, phaseKnob, knobLook, "Phase",
                                      "Phase  :  sets the start postion of current selected waveform", baseColour);
    phaseKnob.setComponentID ("phase");
    phaseKnob.addListener (this);

    syncButton.setButtonText ("Sync");
    syncButton.setLookAndFeel (&flatButtonLook);
    syncButton.setClickingTogglesState (true);
    syncButton.addListener (this);
    syncButton.setTooltip ("Sync  :   toggles the sync state on/off,  if sync is active,  lfo speed will be synced to host tempo");
    setSyncColours();
    addAndMakeVisible (syncButton);

    addAndMakeVisible (waveformDisplay);
    waveformDisplay.setWaveform (waveformButton->getSelectedIndex());
    waveformDisplay.setBaseColour (baseColour);

    // Replaces the default texts with ones built from the knobs' current values and the Sync
    // state.
    updateValueText (0);
    updateValueText (1);

    setOpaque (true);
    setBufferedToImage (true);
}

QvLfo_Main::~QvLfo_Main()
{
    // With the poll stopped and any queued colour pass cancelled, neither the timer nor the async
    // update can run during teardown. The attachments are dropped while the knobs and button they
    // listen to still exist.
    stopTimer();
    cancelPendingUpdate();
    sliderAttachments.clear();
    buttonAttachments.clear();
    rateKnob.setLookAndFeel (nullptr);
    phaseKnob.setLookAndFeel (nullptr);
    syncButton.setLookAndFeel (nullptr);
}

void QvLfo_Main::attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot)
{
    // Parameter IDs carry the one-based slot number, so slot 0 binds "m1_lfo_rate", "m1_lfo_ph",
    // "m1_lfo_sync" and "m1_lfo_wave".
    const auto prefix = "m" + juce::String (modSlot + 1);
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, prefix + "_lfo_rate", rateKnob));
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, prefix + "_lfo_ph", phaseKnob));
    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, prefix + "_lfo_sync", syncButton));

    if (waveformButton != nullptr)
        waveformButton->attachWave (state, prefix + "_lfo_wave");
}

void QvLfo_Main::bindDisplayValue (juce::Value value)
{
    waveformDisplay.bindPhaseValue (value);
}

void QvLfo_Main::bindOutputValue (juce::Value value)
{
    waveformDisplay.bindLevelValue (value);
}

juce::String QvLfo_Main::rateText (double value, bool synced)
{
    // Synced, the value picks a note name: 0.5 × 26 = 13 gives "1/2T", 1.0 gives "1/64", and
    // values outside 0..1 are limited to the first or last name. Unsynced, the value goes through
    // curveLogRange with the bounds 0.01 and 20 and is shown in hertz.
    if (synced)
        return lfoRateNames[juce::jlimit (0, lfoRateNames.size() - 1, (int) ((float) value * 26.0f))];

    return QvValueText::hertz (curveLogRange ((float) value, 0.01f, 20.0f));
}

juce::String QvLfo_Main::phaseText (double value)
{
    // The 0..1 value is multiplied by 100 and truncated, so 0.5 gives threeDigits (50) followed by
    // "%".
    return QvValueText::threeDigits ((int) ((float) value * 100.0f)) + "%";
}

void QvLfo_Main::updateValueText (int which)
{
    // Only the changed text's area is repainted; any other value of which does nothing.
    if (which == 0)
    {
        rateTextShown = rateText (rateKnob.getValue(), syncButton.getToggleState());
        repaint (rateTextArea);
    }
    else if (which == 1)
    {
        phaseTextShown = phaseText (phaseKnob.getValue());
        repaint (phaseTextArea);
    }
}

void QvLfo_Main::sliderValueChanged (juce::Slider* slider)
{
    if (slider->getComponentID() == "rate")
        updateValueText (0);
    else if (slider->getComponentID() == "phase")
        updateValueText (1);
}

// Sync changes only the rate text, switching it between hertz and a note name.
void QvLfo_Main::buttonClicked (juce::Button*)
{
    updateValueText (0);
}

void QvLfo_Main::visibilityChanged()
{
    updatePolling();
}

void QvLfo_Main::enablementChanged()
{
    updatePolling();
}

void QvLfo_Main::updatePolling()
{
    // A page that is not shown polls nothing; shown again, it catches up at once.
    if (! isVisible() || ! isEnabled())
        stopTimer();
    else if (! isTimerRunning())
    {
        timerCallback();
        // Started only when no timer is running, so repeated visibility or enablement calls keep
        // one timer without resetting its period.
        startTimer (pollPeriodMs);
    }
}

void QvLfo_Main::timerCallback()
{
    // setWaveform returns at once when the index is unchanged, so a poll with nothing new costs
    // little.
    if (waveformButton != nullptr)
        waveformDisplay.setWaveform (waveformButton->getSelectedIndex());
}

void QvLfo_Main::setSyncColours()
{
    syncButton.setColour (juce::TextButton::buttonOnColourId, baseColour.brighter (0.15f));
    syncButton.setColour (juce::TextButton::buttonColourId, baseColour.withAlpha ((juce::uint8) 0x26));
    syncButton.setColour (juce::TextButton::textColourOnId, colour0);
    syncButton.setColour (juce::TextButton::textColourOffId, baseColour.withAlpha ((juce::uint8) 0xb3));
}

void QvLfo_Main::refreshColours()
{
    // Cancelling and then triggering folds any number of colour changes made before the next
    // message-loop turn into one pass.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QvLfo_Main::handleAsyncUpdate()
{
    if (waveformButton != nullptr)
        waveformButton->setBaseColour (baseColour);

    waveformDisplay.setBaseColour (baseColour);

    for (auto* knob : { &rateKnob, &phaseKnob })
        QvModulePageSetup::pageKnobColours (*knob, baseColour);

    setSyncColours();
    // The whole page is repainted because paint derives its own frame and text colours from
    // baseColour.
    repaint();
}

void QvLfo_Main::layoutChildren()
{
    // Every rectangle derives from the width and height. For 400 × 200: m1 = 6, leftArea = {6, 0,
    // 234, 200}, x0 = 240 + 5 = 245 and rightArea = {245, 0, 154, 200}; trimming 11 from the top
    // and bottom and 4 from the right leaves {245, 11, 150, 178}.
    storeLayoutBounds();
    const auto W = getWidth(), H = getHeight();
    const auto w = (float) W;

    const auto m1 = juce::jmax (1, trunc (0.015f * w));
    leftArea = { m1, 0, W - m1 - trunc (0.4f * w), H };
    const auto& A = leftArea;

    const auto x0 = A.getRight() + juce::jmax (1, trunc (0.013f * w));
    rightArea = { x0, 0, W - x0 - 1, H };
    const auto trimV = trunc (0.055f * (float) rightArea.getHeight());
    rightArea = rightArea.withTrimmedTop (trimV).withTrimmedBottom (trimV);
    rightArea = rightArea.withTrimmedRight (trunc (0.03f * (float) rightArea.getWidth()));
    const auto& B = rightArea;
    const auto ah = (float) A.getHeight(), bw = (float) B.getWidth(), bh = (float) B.getHeight();

    // The button row keeps the left area's height less 5% above and 80% below, so a 200-high area
    // gives 200 − 2 − 10 − 160 = 28. The display fills the space under the row down to 95.8% of
    // that height.
    waveButtonArea = QvLayoutMath::rect (A.getX() + 1, A.getY() + 1 + trunc (0.05f * ah), A.getWidth() - 2,
                                         A.getHeight() - 2 - trunc (0.05f * ah) - trunc (0.8f * ah));
    const auto& C = waveButtonArea;

    const auto e = juce::jmax (1, trunc (0.02f * (float) H));
    const auto top = C.getBottom() + juce::jmax (1, trunc (0.04f * ah));
    displayArea = QvLayoutMath::rect (A.getX() + 1 + e, top, A.getWidth() - 2 - 2 * e, trunc (0.958f * ah) - top);

    // Two knobs of width k with a gap g are centred in the right area. For width 150, k = 51 and g
    // = 19, and the rate knob starts trunc ((150 − 102 − 19) / 2) = 14 in. The phase knob sits one
    // knob and one gap to the right and 14.5% of the height lower.
    const auto k = trunc (0.34f * bw), g = trunc (0.13f * bw);
    rateKnobArea = QvLayoutMath::rect (B.getX() + trunc ((float) (B.getWidth() - 2 * k - g) / 2.0f),
                                       B.getY() + trunc (0.094f * bh), k, trunc (1.08f * (float) k));
    const auto& D = rateKnobArea;
    phaseKnobArea = QvLayoutMath::rect (D.getX() + k + g, D.getY() + trunc (0.145f * bh), k, D.getHeight());

    const auto p = juce::jmax (1, trunc (0.025f * bw));
    syncArea = QvLayoutMath::rect (D.getX() + p, D.getBottom() + juce::jmax (1, trunc (0.03f * bh)), D.getWidth() - 2 * p,
                                   trunc (0.105f * bh));
    const auto& F = syncArea;

    const auto n = trunc (0.05f * bw);
    const auto stripTop = F.getBottom() + trunc (0.065f * bh);
    const auto stripBottom = B.getBottom() - trunc (0.1f * bh);
    textStrip = QvLayoutMath::rect (B.getX() + n, stripTop, B.getWidth() - 2 * n, stripBottom - stripTop);
    const auto& T = textStrip;

    // half is the larger half of an odd strip width. Each text box is that less 20% of the strip,
    // centred under its own knob.
    const auto half = T.getWidth() - trunc (0.5f * (float) T.getWidth());
    const auto tw = juce::jmax (0, half - 2 * trunc (0.1f * (float) T.getWidth()));
    const auto th = juce::jmax (0, T.getHeight() - 2 * trunc (0.2f * (float) T.getHeight()));
    const auto ty = T.getY() + trunc (0.2f * (float) T.getHeight());
    rateTextArea = { D.getX() + D.getWidth() / 2 - tw / 2, ty, tw, th };
    phaseTextArea = { phaseKnobArea.getX() + phaseKnobArea.getWidth() / 2 - tw / 2, ty, tw, th };
}

void QvLfo_Main::resized()
{
    // Computed first because paint also draws from rightArea, textStrip and the text areas.
    layoutChildren();

    if (waveformButton != nullptr)
        waveformButton->setBounds (waveButtonArea);

    rateKnob.setBounds (rateKnobArea);
    phaseKnob.setBounds (phaseKnobArea);
    syncButton.setBounds (syncArea);
    waveformDisplay.setBounds (displayArea);
}

void QvLfo_Main::paint (juce::Graphics& g)
{
    // Layers are drawn in order: background, a faint frame inside the right area, the text strip,
    // then both texts at 90% of the box height.
    g.fillAll (colour0);

    const auto H = (float) getHeight();
    const auto dx = juce::jmax (1, trunc (0.033f * H)), dy = juce::jmax (1, trunc (0.05f * H));
    g.setColour (baseColour.brighter (0.6f).withAlpha ((juce::uint8) 0x3a));
    g.drawRoundedRectangle (rightArea.reduced (dx, dy).toFloat(), 4.0f, 1.0f);

    g.setColour (baseColour.brighter (0.7f).withAlpha ((juce::uint8) 0x1e));
    g.fillRoundedRectangle (QvLayoutMath::rect (textStrip.getX() + 1, textStrip.getY(), textStrip.getWidth() - 2,
                                                textStrip.getHeight()).toFloat(), 4.0f);

    g.setColour (baseColour.brighter (0.6f).withAlpha ((juce::uint8) 0xb3));
    g.setFont (g.getCurrentFont().withHeight (0.9f * (float) rateTextArea.getHeight()));
    g.drawFittedText (rateTextShown, rateTextArea, juce::Justification::centred, 1, 0.3f);
    g.drawFittedText (phaseTextShown, phaseTextArea, juce::Justification::centred, 1, 0.3f);
}
