/*
 * Builds the envelope page's three-button preset strip. The constructor styles the previous, next
 * and name buttons once; layoutChildren works out their rectangles from the strip's size, and
 * resized applies them. valueChanged puts a preset name that is not empty on the middle button.
 * The destructor removes this panel as a listener of nameValue and clears each button's look
 * pointer.
 */
#include "QvMPE_PresetPanel.h"
#include "QvModulePageSetup.h"
#include "editor/QvLayoutMath.h"

QvMPE_PresetPanel::QvMPE_PresetPanel()
{
    const char* const texts[] = { "<", ">", "Preset" };
    const char* const ids[] = { "<", ">", "preset" };
    const char* const tooltips[] = { "Arrow  :  loads the previous preset file", "Arrow  :  loads the next preset file",
                                     "Menu  :  opens the preset menu" };

    for (int i = 0; i < 3; ++i)
    {
        auto& b = presetButtons[i];
        addAndMakeVisible (b);
        b.setName ("Preset Buttons");
        b.setLookAndFeel (&presetButtonLook);
        // The left arrow is marked as touching a neighbour on its right, the right arrow on its
        // left, and the name button on both sides.
        b.setConnectedEdges (i == 0 ? juce::Button::ConnectedOnRight
                                    : i == 1 ? juce::Button::ConnectedOnLeft
                                             : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        b.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        QvPanelSetUp::setButtonColours (b, QvModulePageSetup::lightPushColours);
        b.setButtonText (texts[i]);
        b.setComponentID (ids[i]);
        b.setTooltip (tooltips[i]);
    }

    setOpaque (true);
}

QvMPE_PresetPanel::~QvMPE_PresetPanel()
{
    nameValue.removeListener (this);

    for (auto& b : presetButtons)
        b.setLookAndFeel (nullptr);
}

void QvMPE_PresetPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void QvMPE_PresetPanel::layoutChildren()
{
    using QvLayoutMath::trunc;
    storeLayoutBounds();
    const auto W = getWidth(), H = getHeight();
    // Worked example for a 300 x 30 strip: e = 3, inner = 24, g = 36 and l = 9. So "<" gets {9, 3,
    // 36, 24} and ">" gets {255, 3, 36, 24}.
    const auto e = juce::jmax (1, trunc (0.1f * (float) H));
    const auto inner = juce::jmax (0, H - 2 * e);
    const auto g = trunc (0.12f * (float) W);
    const auto l = juce::jmax (1, trunc (0.03f * (float) W));

    buttonAreas[0] = { l, e, g, inner };
    buttonAreas[1] = { W - g - l, e, g, inner };
    // The name button spans from the left arrow's right edge to the right arrow's left edge: {45,
    // 3, 210, 24} in the 300 x 30 example. jmin and jmax keep it non-negative on a tiny strip: at
    // W = 1, g = 0 and l = 1 give x 0 and width 0.
    buttonAreas[2] = { juce::jmin (l + g, W - g - l), e, juce::jmax (0, W - 2 * (g + l)), inner };
}

void QvMPE_PresetPanel::resized()
{
    layoutChildren();

    for (int i = 0; i < 3; ++i)
        presetButtons[i].setBounds (buttonAreas[i]);
}

void QvMPE_PresetPanel::valueChanged (juce::Value& value)
{
    const auto name = value.toString();

    // An empty name leaves whatever text the button already shows, such as "Preset" after
    // construction.
    if (name.isNotEmpty())
        presetButtons[2].setButtonText (name);
}
