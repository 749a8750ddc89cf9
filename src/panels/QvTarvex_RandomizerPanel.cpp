/*
 * Builds the randomizer section from two tables. Each entry of sectionRows gives one column: a
 * pair of buttons whose clicks go to buttonListener, a range box bound to its parameter, and a
 * caption. Each entry of optionRows gives a toggle bound to its parameter. resized calls
 * updateLayout, which derives every area from the current size, and then applies those areas.
 * applyColours recolours everything from baseColour. The destructor removes the attachments before
 * it detaches the looks.
 */
#include "QvTarvex_RandomizerPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

struct SectionRow
{
    const char* caption;
    const char* section;       // the pair's componentIDs are "rnd_" and "clr_" followed by this
    const char* parameterId;   // the range
};

// Left to right.
const SectionRow sectionRows[] = {
    { "Filter", "filt", "rndrg_f" },
    { "AmpPan", "amp", "rndrg_a" },
    { "Mod1", "mod1", "rndrg_m1" },
    { "Mod2", "mod2", "rndrg_m2" },
    { "FX1", "fx1", "rndrg_f1" },
    { "FX2", "fx2", "rndrg_f2" },
};

// The constructor, resized and updateLayout all index sectionRows up to numSections, so the table
// and the constant must stay the same size.
static_assert (std::size (sectionRows) == QvTarvex_RandomizerPanel::numSections, "one row per section");

struct OptionRow
{
    const char* text;
    const char* parameterId;
    const char* tooltip;
};

const OptionRow optionRows[] = {
    { "Mod Depth", "rndopt_m", "Rnd Option Button  :  toggles whether modulation depth knobs will be affected by randomize" },
    { "FX Type", "rndopt_f", "Rnd Option Button  :  toggles whether fx type will be affected by randomize" },
};

// A switch shows only its text: grey when off, the light accent when on.
QvPanelSetUp::ButtonColours optionColours (juce::Colour base)
{
    const auto accent = base.brighter (0.1f);
    // Both fills have zero alpha, so only the text colour tells on from off.
    return { accent.withAlpha ((juce::uint8) 0), base.withAlpha ((juce::uint8) 0), accent, juce::Colour (0xff757575) };
}
} // namespace

QvTarvex_RandomizerPanel::QvTarvex_RandomizerPanel (juce::AudioProcessorValueTreeState& state,
                                                    juce::Slider::Listener* sliderListener,
                                                    juce::Button::Listener* buttonListener)
{
    QvPanelSetUp::setupSectionLabel (*this, title, titleLook, "Randomizer");

    for (int i = 0; i < numSections; ++i)
    {
        const auto& row = sectionRows[i];
        auto& pair = sectionButtons[(size_t) i];
        addAndMakeVisible (pair);
        // For the first row the IDs are "rnd_filt" and "clr_filt".
        pair.setButtonIds (juce::String ("rnd_") + row.section, juce::String ("clr_") + row.section);
        pair.addButtonListener (buttonListener);

        auto& box = rangeBoxes[(size_t) i];
        QvPanelSetUp::setupNumberBoxSlider (*this, box, rangeLook, "Rnd Range",
                                            "Rnd Range  :  sets the randomize range of the target section");
        box.setOpaque (true);
        box.setMouseCursor (juce::MouseCursor::NoCursor);
        // applyColours later replaces this background with a fully transparent colour.
        box.setColour (juce::Slider::backgroundColourId, colour2);
        box.setColour (juce::Slider::textBoxOutlineColourId, baseColour);
        box.setColour (juce::Slider::textBoxTextColourId, baseColour.brighter (0.2f));
        // For the first row this is "rndrange_filt", which is not the parameter ID "rndrg_f".
        box.setComponentID (juce::String ("rndrange_") + row.section);

        // The slider listener is optional and is skipped when null.
        if (sliderListener != nullptr)
            box.addListener (sliderListener);

        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, row.parameterId, box));
    }

    for (size_t i = 0; i < optionSwitches.size(); ++i)
    {
        auto& button = optionSwitches[i];
        QvPanelSetUp::setupSelectorButton (*this, button, optionLook, false, optionColours (baseColour));
        button.setButtonText (optionRows[i].text);
        button.setTooltip (optionRows[i].tooltip);
        button.setComponentID (optionRows[i].parameterId);
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, optionRows[i].parameterId, button));
    }

    for (int i = 0; i < numSections; ++i)
    {
        auto& caption = captions[(size_t) i];
        // Every caption uses the one shared look, reached through the SharedResourcePointer.
        QvPanelSetUp::setupLabel (*this, caption, *captionLook, sectionRows[i].caption,
                                  colour2.darker (0.1f), baseColour.brighter (0.3f));
        caption.setOpaque (true);
        caption.setBufferedToImage (true);
    }

    setOpaque (true);
    setBufferedToImage (true);
}

QvTarvex_RandomizerPanel::~QvTarvex_RandomizerPanel()
{
    // Attachments are removed first, while the sliders and buttons they are bound to are still
    // alive.
    buttonAttachments.clear();
    sliderAttachments.clear();

    // Each control drops its look before the members are destroyed.
    for (auto& box : rangeBoxes)
        box.setLookAndFeel (nullptr);

    for (auto& caption : captions)
        caption.setLookAndFeel (nullptr);

    for (auto& button : optionSwitches)
        button.setLookAndFeel (nullptr);

    title.setLookAndFeel (nullptr);
}

void QvTarvex_RandomizerPanel::paint (juce::Graphics& g)
{
    g.fillAll (colour2);
}

void QvTarvex_RandomizerPanel::resized()
{
    // The areas must be recomputed before any bounds are set, because every setBounds below reads
    // them.
    updateLayout();

    title.setBounds (titleArea);

    for (size_t i = 0; i < (size_t) numSections; ++i)
    {
        sectionButtons[i].setBounds (pairAreas[i]);
        rangeBoxes[i].setBounds (rangeAreas[i]);
        captions[i].setBounds (captionAreas[i]);
    }

    for (size_t i = 0; i < optionSwitches.size(); ++i)
        optionSwitches[i].setBounds (optionAreas[i]);
}

void QvTarvex_RandomizerPanel::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int width = getWidth();
    const auto w = (float) width, h = (float) getHeight();

    // For a 1000 x 100 panel: titleArea is x 12, y 11, width 990 - 800 = 190, height 46 - 11 = 35,
    // so it spans x 12 to 202 and y 11 to 46.
    titleArea = rect (trunc (0.012f * w), trunc (0.11f * h),
                      juce::jmax (0, width - 2 * trunc (0.005f * w)) - trunc (0.8f * w),
                      juce::jmax (0, trunc (0.46f * h) - trunc (0.11f * h)));

    // The two options share the space below the title.
    const int optionTop = titleArea.getBottom() + trunc (0.06f * h);
    // Continuing the example: optionTop = 46 + 6 = 52, space = 99 - 52 = 47, and optionHeight =
    // 22.
    const auto space = (float) juce::jmax (0, trunc (0.99f * h) - optionTop);
    const int optionHeight = trunc (0.47f * space);
    const int optionX = titleArea.getX() + trunc (0.03f * w);
    const int optionWidth = titleArea.getWidth() - 2 * trunc (0.03f * w);
    optionAreas[0] = rect (optionX, optionTop, optionWidth, optionHeight);
    // In the example both options are at x 42 and 130 wide. The first is at y 52 and the second at
    // 52 + 22 + 1 = 75.
    optionAreas[1] = rect (optionX, optionTop + optionHeight + trunc (0.03f * space), optionWidth, optionHeight);

    // Six equal columns, centred between the title and the right edge.
    const int columnsStart = titleArea.getRight() + juce::jmax (1, trunc (0.023f * w));
    const int columnsSpan = juce::jmax (0, trunc (0.988f * w) - columnsStart);
    const auto span = (float) columnsSpan;
    const int columnWidth = trunc (0.153f * span);
    const int columnGap = juce::jmax (1, trunc (0.015f * span));
    // Continuing the example: columnsStart 225, columnsSpan 763, columnWidth 116, columnGap 11. x0
    // = 225 + trunc (0.5 * (763 - 55 - 696)) = 231, so the sixth column ends at 982.
    const int x0 = columnsStart + trunc (0.5f * (float) (columnsSpan - 5 * columnGap - 6 * columnWidth));

    const int captionY = trunc (0.13f * h), captionHeight = trunc (0.22f * h);
    const int pairY = captionY + captionHeight + juce::jmax (1, trunc (0.08f * h));
    const int pairHeight = trunc (0.215f * h);
    const int rangeBottom = trunc (0.92f * h);
    // In the example: captions at y 13 and 22 high, pairs at y 43 and 21 high, range boxes from y
    // 76 to 92.
    const int rangeTop = pairY + pairHeight + juce::jmax (1, trunc (0.12f * h));

    for (int i = 0; i < numSections; ++i)
    {
        const int x = x0 + i * (columnWidth + columnGap);
        captionAreas[(size_t) i] = rect (x, captionY, columnWidth, captionHeight);
        pairAreas[(size_t) i] = rect (x, pairY, columnWidth, pairHeight);
        // When rangeTop passes rangeBottom on a short panel, the box starts at rangeBottom.
        rangeAreas[(size_t) i] = rect (x, juce::jmin (rangeTop, rangeBottom), columnWidth, rangeBottom - rangeTop);
    }
}

void QvTarvex_RandomizerPanel::applyColours()
{
    for (size_t i = 0; i < (size_t) numSections; ++i)
    {
        sectionButtons[i].setBaseColour (baseColour);

        auto& box = rangeBoxes[i];
        // The alpha is zero here, unlike the opaque colour2 set at construction.
        box.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00161616));
        box.setColour (juce::Slider::textBoxOutlineColourId, baseColour);
        box.setColour (juce::Slider::textBoxTextColourId, baseColour.brighter (0.2f));

        // The caption's background takes the lighter accent and its text the darkened palette
        // entry 2.
        captions[i].setColour (juce::Label::backgroundColourId, baseColour.brighter (0.3f));
        captions[i].setColour (juce::Label::textColourId, colour2.darker (0.1f));
    }

    for (auto& button : optionSwitches)
        QvPanelSetUp::setButtonColours (button, optionColours (baseColour));

    // The panel is buffered to an image, so a repaint is needed for the new colours to show.
    repaint();
}
