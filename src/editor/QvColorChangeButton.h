#pragma once

#include "QvPopUpBox.h"

#include <juce_gui_extra/juce_gui_extra.h>

// The button with which the user picks the base colour of the whole interface. A click opens the
// framework's colour selector in a pop-up box (QvPopUpBox); every change the selector reports (each drag
// step) is shown on the button and published through colourValue, which the main panel turns into a
// recolouring of the panel tree, so the interface follows the drag live.
class QvColorChangeButton : public juce::TextButton,
                            public juce::ChangeListener
{
public:
    QvColorChangeButton();
    ~QvColorChangeButton() override;

    using juce::TextButton::clicked;
    void clicked() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Shows a colour on the button as a chosen one does: the on colour is the colour itself, the off
    // colour the same at half opacity.
    void showColour (juce::Colour colour);

    // The selector's options: alpha slider, colour swatch at the top, sliders and the colour space.
    static constexpr int selectorFlags = juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop
                                       | juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace;

    juce::Value colourValue;                      // the chosen colour's ARGB bits as an int
    juce::Colour currentColour { 0xff121212 };

private:
    void closeSelector();

    // The box lives on the desktop, outside the editor: it goes when the button goes, so its selector
    // never reports to a button that no longer exists.
    juce::Component::SafePointer<QvPopUpBox> callOut;
    juce::Component::SafePointer<juce::ColourSelector> selector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvColorChangeButton)
};
