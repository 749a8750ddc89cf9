/*
 * Builds the randomize and clear pair for one section: two columns each just under half the width,
 * with a gap between them, centred in the component. resized recomputes the areas through
 * updateLayout on every call and then places the buttons. applyColours derives both buttons'
 * colours from baseColour and colour2 and repaints. The parent sets the IDs and the listener after
 * construction.
 */
#include "QvRndRstButton.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

QvRndRstButton::QvRndRstButton()
{
    const char* texts[] = { "R", "C" };
    const char* tooltips[] = { "Randomize  :  randomize the parameter values of the target section",
                               "Clear  :  initialize the parameter values of the target section" };

    // The array order fixes the roles: index 0 is "R" and index 1 is "C", the same order
    // setButtonIds names them in.
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = buttons[i];
        addAndMakeVisible (button);
        button.setLookAndFeel (&buttonLook);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setButtonText (texts[i]);
        button.setTooltip (tooltips[i]);
    }

    applyColours();
    setOpaque (true);
}

QvRndRstButton::~QvRndRstButton()
{
    // Each button drops buttonLook so that none keeps pointing at it.
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void QvRndRstButton::setButtonIds (const juce::String& randomizeId, const juce::String& clearId)
{
    buttons[0].setComponentID (randomizeId);
    buttons[1].setComponentID (clearId);
}

void QvRndRstButton::addButtonListener (juce::Button::Listener* listener)
{
    // A null listener is skipped, so no button gets one.
    if (listener != nullptr)
        for (auto& button : buttons)
            button.addListener (listener);
}

void QvRndRstButton::paint (juce::Graphics& g)
{
    g.fillAll (colour2);
}

void QvRndRstButton::resized()
{
    updateLayout();

    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i].setBounds (buttonAreas[i]);
}

void QvRndRstButton::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int w = getWidth(), h = getHeight();
    // Example at 200 wide: b is 94, gap is 10 and x is half of 200 - 188 - 10, which is 1. The
    // buttons then span 1 to 95 and 105 to 199, one pixel in from each side.
    const int b = QvLayoutMath::trunc (0.47f * (float) w);
    const int gap = juce::jmax (1, QvLayoutMath::trunc (0.05f * (float) w));
    const int x = QvLayoutMath::trunc ((float) (w - 2 * b - gap) * 0.5f);

    buttonAreas[0] = QvLayoutMath::rect (x, 0, b, h);
    buttonAreas[1] = QvLayoutMath::rect (x + b + gap, 0, b, h);
}

void QvRndRstButton::applyColours()
{
    // The off fill lets the section's background show through.
    const QvPanelSetUp::ButtonColours colours { baseColour.brighter (0.2f), baseColour.withAlpha ((juce::uint8) 0x66),
                                                colour2.darker (0.1f).withAlpha (colour2.getAlpha()),
                                                baseColour.withAlpha ((juce::uint8) 0xb3) };

    // Both buttons get the same colour set.
    for (auto& button : buttons)
        QvPanelSetUp::setButtonColours (button, colours);

    repaint();
}
