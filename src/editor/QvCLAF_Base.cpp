/*
 * Shared drawing for every look. Fonts come from embedded faces chosen by typeface name. Value
 * bubbles are sharp boxes with a faint dark underlay. The lasso is a filled rectangle with a
 * 1-pixel frame. The two static helpers let subclasses size text and strokes the same way.
 */
#include "QvCLAF_Base.h"
#include "QvEmbeddedFonts.h"

QvCLAF_Base::QvCLAF_Base() = default;

QvCLAF_Base::~QvCLAF_Base() = default;

juce::Typeface::Ptr QvCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    const auto face = QvEmbeddedFonts::faceFor (font.getTypefaceName());
    // Each call builds a new typeface from the embedded bytes of the selected face.
    return juce::Typeface::createSystemTypefaceFor (face.data, (size_t) face.size);
}

void QvCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                              const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    // Inset by half a pixel so that a stroke centred on the edge stays within the body; width and
    // height are clamped at zero for bodies narrower than 1 pixel.
    const juce::Rectangle<float> inner (body.getX() + 0.5f, body.getY() + 0.5f,
                                        juce::jmax (0.0f, body.getWidth() - 1.0f),
                                        juce::jmax (0.0f, body.getHeight() - 1.0f));

    // Corner size and arrow width 0: a plain sharp-cornered box.
    juce::Path p;
    p.addBubble (inner, inner, tip, 0.0f, 0.0f);

    // A translucent black fill goes under the background colour, so a background with partial
    // alpha still shows a dark tint.
    g.setColour (juce::Colour (0x1c000000));
    g.fillPath (p);
    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (p);
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (p, juce::PathStrokeType (bubbleOutlineThickness (body.getHeight())));
}

float QvCLAF_Base::bubbleOutlineThickness (float bodyHeight) noexcept
{
    // 5% of the body height, at least 1: a 40-pixel body gives 2, a 10-pixel body gives 1.
    return juce::jmax (0.05f * bodyHeight, 1.0f);
}

juce::Font QvCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // The height is 21% of the slider height rounded to whole pixels: a 60-pixel slider gives
    // 12.6, which becomes 13.
    return { "Bold", (float) juce::roundToInt ((float) slider.getHeight() * 0.21f), juce::Font::bold };
}

void QvCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    g.fillAll (lasso.findColour (juce::LassoComponent<int>::lassoFillColourId));
    g.setColour (lasso.findColour (juce::LassoComponent<int>::lassoOutlineColourId));
    g.drawRect (lasso.getLocalBounds(), 1);
}

juce::Font QvCLAF_Base::pointHeightFont (const juce::String& typefaceName, float pointHeight)
{
    // Built at height 1 and then resized by withPointHeight, so the starting height has no effect
    // on the result.
    return juce::Font (typefaceName, 1.0f, juce::Font::bold).withPointHeight (pointHeight);
}
