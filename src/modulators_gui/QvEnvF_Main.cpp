/*
 * The envelope-follower page of one modulator slot. It builds six knobs on two shared
 * look-and-feels, attaches them to parameters named after the slot, and lays out the display and
 * the knob row from fractions of its own size. Colour changes are deferred to one async update,
 * and several changes arriving together are merged into it.
 */
#include "QvEnvF_Main.h"
#include "QvModulePageSetup.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::trunc;
}

QvEnvF_Main::QvEnvF_Main()
{
    // Only the Gain knob takes the bipolar look.
    setUpKnob (hpKnob, "HP", "HP :  sets the cutoff frequency of the highpass filter", false);
    setUpKnob (lpKnob, "LP", "LP :  sets the cutoff frequency of the lowpass filter", false);
    setUpKnob (attackKnob, "Attack", "Attack :  sets the attack time of the envelope follower", false);
    setUpKnob (releaseKnob, "Release", "Release :  sets the release time of the envelope follower", false);
    setUpKnob (gainKnob, "Gain", "Gain :  sets the gain level", true);
    setUpKnob (levelKnob, "Level", "Level :  sets the output level of the envelope follower", false);

    addAndMakeVisible (signalDisplay);
    setOpaque (true);
    setBufferedToImage (true);
}

QvEnvF_Main::~QvEnvF_Main()
{
    // The attachments are removed first, then each knob drops its pointer to knobLook or
    // biKnobLook before those members are destroyed.
    sliderAttachments.clear();

    for (auto* knob : knobs)
        knob->setLookAndFeel (nullptr);
}

void QvEnvF_Main::setUpKnob (juce::Slider& slider, const juce::String& name, const juce::String& tooltip, bool bipolar)
{
    QvModulePageSetup::setUpPageKnob (*this, slider, bipolar ? static_cast<juce::LookAndFeel&> (biKnobLook) : knobLook,
                                      name, tooltip, baseColour);
}

void QvEnvF_Main::attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot)
{
    // Slot 0 gives the prefix "m1", so ids run "m1_envf_hp" and so on; the suffix order must match
    // the knobs array.
    const auto prefix = "m" + juce::String (modSlot + 1);
    const char* const suffixes[] = { "_envf_hp", "_envf_lp", "_envf_atk", "_envf_rel", "_envf_gn", "_envf_lev" };

    for (int i = 0; i < 6; ++i)
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, prefix + suffixes[i], *knobs[i]));
}

void QvEnvF_Main::bindDisplayValue (juce::Value value)
{
    signalDisplay.bindLevelValue (value);
}

void QvEnvF_Main::refreshColours()
{
    // Cancelling first merges several refresh calls made before the message loop runs into one
    // handleAsyncUpdate.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QvEnvF_Main::handleAsyncUpdate()
{
    for (auto* knob : knobs)
        QvModulePageSetup::pageKnobColours (*knob, baseColour);

    signalDisplay.setTraceColours (baseColour);
}

void QvEnvF_Main::layoutChildren()
{
    storeLayoutBounds();
    const auto W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;

    // The display is inset 7% horizontally and 8% vertically, and the lowest 37% of the height is
    // left for the knobs. Example at 400 x 300: the display is (28, 24, 344, 141).
    displayArea = QvLayoutMath::rect (trunc (0.07f * w), trunc (0.08f * h), W - 2 * trunc (0.07f * w),
                                      H - 2 * trunc (0.08f * h) - trunc (0.37f * h));

    // The knob row starts at least 1 pixel below the display and ends at 96.5% of the height; at
    // 400 x 300 it runs from y 180 to 289.
    const auto top = displayArea.getBottom() + juce::jmax (1, trunc (0.05f * h));
    const auto bottom = trunc (0.965f * h);
    knobRow = QvLayoutMath::rect (trunc (0.05f * w), top, W - 2 * trunc (0.05f * w), bottom - top);

    // Each knob is 11.5% of the row width, 1.1 times as tall, and the six knobs are centred with
    // 5% gaps. Example: a 360-wide row gives k 41, kh 45, gap 20 and x0 = 20 + 7 = 27.
    const auto k = trunc (0.115f * (float) knobRow.getWidth());
    const auto kh = trunc (1.1f * (float) k);
    const auto gap = juce::jmax (1, trunc (0.05f * w));
    const auto x0 = knobRow.getX() + trunc ((float) (knobRow.getWidth() - 5 * gap - 6 * k) * 0.5f);

    for (int i = 0; i < 6; ++i)
        knobAreas[i] = QvLayoutMath::rect (x0 + i * (k + gap), knobRow.getY() + knobRow.getHeight() / 2 - kh / 2, k, kh);
}

void QvEnvF_Main::resized()
{
    // The areas must be computed before they are applied.
    layoutChildren();
    signalDisplay.setBounds (displayArea);

    for (int i = 0; i < 6; ++i)
        knobs[i]->setBounds (knobAreas[i]);
}

void QvEnvF_Main::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}
