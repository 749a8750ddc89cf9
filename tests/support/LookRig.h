#pragma once

// Helpers for tests and the gallery that paint the editor's looks: the main look as the desktop
// default (so fonts resolve to the embedded faces), painting a component into an image, and a
// desktop window that makes a component hovered or pressed through synthetic mouse events.
// Needs an X display (the tests run under Xvfb) with the atoms of XServerAtoms.h interned.
#include "editor/QvCLAF_Tarvex_Main.h"
#include "PeerPointer.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace qvtest
{
class ScopedMainLook
{
public:
    ScopedMainLook()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        juce::Typeface::clearTypefaceCache();
    }

    ~ScopedMainLook()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    QvCLAF_Tarvex_Main look;
};

// Paints the component and its children into a transparent image of its size.
inline juce::Image paintToImage (juce::Component& c, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                       juce::roundToInt ((float) c.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, false);
    return image;
}

// Writes the picture into the folder QV_PAGE_PNG_DIR names, for review by eye; without it, nothing.
inline void keepForReview (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("QV_PAGE_PNG_DIR", {});

    if (folder.isEmpty())
        return;

    const auto file = juce::File (folder).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// A window on the desktop holding the components under test, so that they can be hovered and pressed.
class DesktopRig
{
public:
    explicit DesktopRig (int width = 400, int height = 300)
    {
        window.setOpaque (false);
        window.setBounds (0, 0, width, height);
        window.setVisible (true);
        window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    }

    ~DesktopRig()
    {
        leave();
        window.removeFromDesktop();
    }

    void add (juce::Component& c, juce::Rectangle<int> bounds)
    {
        c.setBounds (bounds);
        window.addAndMakeVisible (c);
    }

    // Moves the mouse over the centre of the component.
    void hover (juce::Component& c) { send (centreOf (c), {}); }

    // Presses the left button on the component (and keeps it down until release or leave).
    void press (juce::Component& c) { send (centreOf (c), juce::ModifierKeys::leftButtonModifier); }

    void release (juce::Component& c) { send (centreOf (c), {}); }

    // Moves the mouse off the window.
    void leave() { send ({ (float) window.getWidth() + 50.0f, (float) window.getHeight() + 50.0f }, {}); }

    juce::Component window;

private:
    juce::Point<float> centreOf (juce::Component& c) const
    {
        return window.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    void send (juce::Point<float> position, juce::ModifierKeys buttons) { sendPointer (window, position, buttons); }
};

// A text button in a look, in four colours that tell its parts apart: off fill blue, on fill red, off
// text white, on text green.
struct LookButton
{
    static inline const juce::Colour offColour { 0xff0000ff }, onColour { 0xffff0000 }, textOff { 0xffffffff }, textOn { 0xff00ff00 };

    LookButton (juce::LookAndFeel& look, const juce::String& text, int width, int height, bool on = false)
        : button (text)
    {
        button.setLookAndFeel (&look);
        button.setColour (juce::TextButton::buttonColourId, offColour);
        button.setColour (juce::TextButton::buttonOnColourId, onColour);
        button.setColour (juce::TextButton::textColourOffId, textOff);
        button.setColour (juce::TextButton::textColourOnId, textOn);
        button.setClickingTogglesState (true);
        button.setToggleState (on, juce::dontSendNotification);
        button.setSize (width, height);
    }

    ~LookButton() { button.setLookAndFeel (nullptr); }

    // The button as it paints itself.
    juce::Image paint() { return paintToImage (button); }

    // The look's background and text for a state, as the framework paints them.
    juce::Image paintState (bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        auto& look = button.getLookAndFeel();
        look.drawButtonBackground (g, button, button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                                                          : juce::TextButton::buttonColourId),
                                   highlighted, down);
        look.drawButtonText (g, button, highlighted, down);
        return image;
    }

    juce::TextButton button;
};

// A knob as the panels and pages set one up (rotary, no text box, 1.3 pi to 2.7 pi, range 0..1), in
// colours that tell its parts apart: background black, rotary outline and track red, thumb the default
// base colour darkened, text grey, text-box outline blue, highlight green.
struct LookKnob
{
    LookKnob (juce::LookAndFeel& look, int width, int height, double value, const juce::String& name = {})
    {
        slider.setLookAndFeel (&look);
        slider.setName (name);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, false);
        slider.setRange (0.0, 1.0, 0.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff000000));
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xffff0000));
        slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xff50acbe));
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff808080));
        slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff0000ff));
        slider.setColour (juce::Slider::trackColourId, juce::Colour (0xffff0000));
        slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff00ff00));
        slider.setSize (width, height);
    }

    ~LookKnob() { slider.setLookAndFeel (nullptr); }

    juce::Image paint() { return paintToImage (slider); }

    juce::Slider slider;
};

// Red, green, blue and alpha of a pixel, for comparisons with a tolerance.
inline bool isNear (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}
} // namespace qvtest
