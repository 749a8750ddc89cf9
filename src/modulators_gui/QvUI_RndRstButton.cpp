/*
 * Sets up the two randomize/clear push buttons with one shared look, names them after a target,
 * hands their clicks to a listener, and splits the width into two buttons around a gap.
 */
#include "QvUI_RndRstButton.h"
#include "QvModulePageSetup.h"
#include "editor/QvLayoutMath.h"

QvUI_RndRstButton::QvUI_RndRstButton()
{
    const char* texts[] = { "R", "C" };
    const char* tooltips[] = { "Randomize  :   randomize target param velues", "Clear  :   initialize target param velues" };

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        b.setLookAndFeel (&buttonLook);
        b.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        QvPanelSetUp::setButtonColours (b, QvModulePageSetup::lightPushColours);
        b.setButtonText (texts[i]);
        b.setTooltip (tooltips[i]);
    }

    setOpaque (true);
}

QvUI_RndRstButton::~QvUI_RndRstButton()
{
    // Reset while buttonLook still exists.
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void QvUI_RndRstButton::setTarget (juce::Button::Listener* listener, const juce::String& target)
{
    buttons[0].setComponentID ("rnd_" + target);
    buttons[1].setComponentID ("rst_" + target);

    if (listener != nullptr)
        for (auto& b : buttons)
            b.addListener (listener);
}

void QvUI_RndRstButton::layoutChildren()
{
    storeLayoutBounds();
    const auto W = getWidth(), H = getHeight();
    // For a width of 200, b is 96 and g is 10, so x0 = trunc(−2 × 0.5) = −1 and x1 = 105; the
    // buttons span −1 to 95 and 105 to 200.
    const auto b = QvLayoutMath::trunc ((float) W * 0.48f);
    const auto g = juce::jmax (1, QvLayoutMath::trunc ((float) W * 0.05f));
    // Slightly left of the edge on wide panels, where the two buttons and the gap exceed the width.
    const auto x0 = QvLayoutMath::trunc ((float) (W - 2 * b - g) * 0.5f);
    // The cap keeps the second width, W − x1, from going negative.
    const auto x1 = juce::jmin (x0 + b + g, W);

    buttonAreas[0] = QvLayoutMath::rect (x0, 0, b, H);
    buttonAreas[1] = QvLayoutMath::rect (x1, 0, W - x1, H);
}

void QvUI_RndRstButton::resized()
{
    layoutChildren();

    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i].setBounds (buttonAreas[i]);
}

void QvUI_RndRstButton::paint (juce::Graphics& g)
{
    g.fillAll (colour0);
}
