/*
 * Implements a level section for derived panels such as the input panel: a title, a level knob, a
 * meter and a lock toggle. The subclass passes in the IDs and a Geometry of width fractions. The
 * constructor makes the attachments, and the destructor clears them before removing the looks.
 * updateLayout derives each area from the one before it: the knob sits right of the title, the
 * meter right of the knob, and the lock under the title.
 */
#include "QvTarvex_LevelPanelBase.h"
#include "QvIconData.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

// The icons carry one fill, which each state replaces by its own shade.
std::unique_ptr<juce::Drawable> lockIcon (const char* svg, int size, juce::Colour fill)
{
    // A parse that fails gives a null icon, which is returned as it is. The constructor then
    // leaves the button without images.
    auto icon = juce::Drawable::createFromImageData (svg, (size_t) size);

    if (icon != nullptr)
        icon->replaceColour (juce::Colour (0xff4b4b4b), fill);

    return icon;
}
} // namespace

QvTarvex_LevelPanelBase::QvTarvex_LevelPanelBase (juce::AudioProcessorValueTreeState& state, const Controls& controls,
                                                  const Geometry& g)
    : geometry (g)
{
    addKnob (levelKnob, &knobLook, "Level", controls.levelTooltip);
    levelKnob.setComponentID (controls.levelId);
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, controls.levelId, levelKnob));

    QvPanelSetUp::setupSectionLabel (*this, title, titleLook, controls.title);
    addAndMakeVisible (meter);

    addAndMakeVisible (lockButton);
    lockButton.setComponentID (controls.lockId);
    lockButton.setClickingTogglesState (true);
    lockButton.setEdgeIndent (1);
    // Transparent backgrounds in both states leave the icon as the only sign of the lock state.
    lockButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0x00000000));
    lockButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0x00000000));
    lockButton.setTooltip ("Lock  :  toggles the lock state,  if lock is active, param values of this section will not "
                           "affected by preset changes");

    openLockIcon = lockIcon (QvIconData::lockopen_svg, QvIconData::lockopen_svgSize, juce::Colour (0xff535353));
    closedLockIcon = lockIcon (QvIconData::lockclosed_svg, QvIconData::lockclosed_svgSize, juce::Colour (0xffdddddd));

    if (openLockIcon != nullptr && closedLockIcon != nullptr)
        lockButton.setImages (openLockIcon.get(), nullptr, nullptr, nullptr, closedLockIcon.get());

    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, controls.lockId, lockButton));

    setOpaque (true);
    setBufferedToImage (true);
}

QvTarvex_LevelPanelBase::~QvTarvex_LevelPanelBase()
{
    // The attachments are cleared first, so none acts on a control while its look is being
    // removed.
    buttonAttachments.clear();
    sliderAttachments.clear();
    levelKnob.setLookAndFeel (nullptr);
    title.setLookAndFeel (nullptr);
}

void QvTarvex_LevelPanelBase::paint (juce::Graphics& g)
{
    g.fillAll (colour2);
}

void QvTarvex_LevelPanelBase::resized()
{
    updateLayout();

    title.setBounds (titleArea);
    levelKnob.setBounds (knobArea);
    meter.setBounds (meterArea);
    lockButton.setBounds (lockArea);
}

void QvTarvex_LevelPanelBase::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int width = getWidth(), height = getHeight();
    const auto w = (float) width, h = (float) height;

    // The title width is the panel width minus twice the margin, floored at 0, then minus the cut.
    // For a 400-wide panel with a 0.05 margin and a 0.1 cut, that is 400 - 40 - 40 = 320.
    const int titleWidth = juce::jmax (0, width - 2 * trunc (geometry.titleMargin * w)) - trunc (geometry.titleCut * w);
    titleArea = rect (trunc (geometry.titleX * w), trunc (0.11f * h), titleWidth,
                      juce::jmax (0, trunc (0.49f * h) - trunc (0.11f * h)));

    const int knobHeight = juce::jmax (0, height - 2 * trunc (0.09f * h));
    knobArea = rect (titleArea.getRight() + trunc (geometry.knobGap * w), trunc (0.11f * h),
                     trunc (0.901f * (float) knobHeight), knobHeight);

    const int meterEnd = trunc (geometry.meterEnd * w);
    // The meter starts a gap after the x that layOutMiddle gives for the knob's right edge.
    // Capping it at meterEnd keeps the meter's width at 0 or more.
    const int meterX = juce::jmin (meterEnd, layOutMiddle (knobArea.getRight()) + juce::jmax (1, trunc (geometry.meterGap * w)));
    meterArea = rect (meterX, knobArea.getY(), meterEnd - meterX, knobArea.getHeight());

    // The lock's side inset follows the height, so a tall narrow panel leaves it no width.
    const int lockBottom = trunc (0.87f * h);
    const int inset = trunc (0.1f * h);
    // The lock starts 13% of the height below the title, at least 1 pixel, and ends at 87% of the
    // height. The jmin keeps its top from passing its bottom, so its height is never negative.
    const int lockY = juce::jmin (lockBottom, titleArea.getBottom() + juce::jmax (1, trunc (0.13f * h)));
    lockArea = rect (titleArea.getX() + inset, lockY, titleArea.getWidth() - 2 * inset, lockBottom - lockY);
}

void QvTarvex_LevelPanelBase::applyColours()
{
    // The level knob takes the base colour with the extra argument 0.1, while the meter takes the
    // base colour as it is.
    QvPanelSetUp::applyMainKnobColours (levelKnob, baseColour, 0.1f);
    meter.setBaseColour (baseColour);
}
