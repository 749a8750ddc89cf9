#include "QvColorChangeButton.h"

QvColorChangeButton::QvColorChangeButton()
    : juce::TextButton (juce::String())
{
}

QvColorChangeButton::~QvColorChangeButton()
{
    closeSelector();
}

void QvColorChangeButton::closeSelector()
{
    if (selector != nullptr)
        selector->removeChangeListener (this);

    // The box deletes itself with its selector once it has left the modal state; from now on it reports
    // to nobody.
    if (callOut != nullptr)
        callOut->close();

    selector = nullptr;
    callOut = nullptr;
}

void QvColorChangeButton::clicked()
{
    auto colourSelector = std::make_unique<juce::ColourSelector> (selectorFlags);
    colourSelector->setName ("background");
    colourSelector->setCurrentColour (currentColour, juce::dontSendNotification);
    colourSelector->addChangeListener (this);
    colourSelector->setColour (juce::ColourSelector::backgroundColourId, juce::Colour (0x00000000));
    colourSelector->setSize (300, 400);

    // A box left open from an earlier click goes first: one selector reports at a time.
    closeSelector();
    selector = colourSelector.get();
    callOut = &QvPopUpBox::launch (std::move (colourSelector), getScreenBounds(), *this);
}

void QvColorChangeButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* colourSelector = dynamic_cast<juce::ColourSelector*> (source);

    if (colourSelector == nullptr)
        return;

    auto colour = colourSelector->getCurrentColour();

    if ((selectorFlags & juce::ColourSelector::showAlphaChannel) == 0)
        colour = colour.withAlpha ((juce::uint8) 255);

    showColour (colour);
    colourValue = (int) colour.getARGB();
}

void QvColorChangeButton::showColour (juce::Colour colour)
{
    currentColour = colour;
    setColour (juce::TextButton::buttonOnColourId, colour);
    setColour (juce::TextButton::buttonColourId, colour.withAlpha ((juce::uint8) 0x7f));
}
