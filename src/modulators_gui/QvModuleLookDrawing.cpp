/*
 * Holds the drawing steps that the modulator pages' looks share: the arrow outlines, built once as
 * paths, one-line fitted text, push-button and toggle text, and the flat toggle cell with its text
 * colour. Text areas, outlines and state colours come from QvButtonDrawing and fonts from
 * QvCLAF_Base. These functions only choose colours, sizes and placement.
 */
#include "QvModuleLookDrawing.h"
#include "editor/QvButtonDrawing.h"
#include "editor/QvCLAF_Base.h"

namespace QvModuleLookDrawing
{
namespace
{
// Traces one closed outline of straight lines and quadratic corner curves. The two shapes mirror
// each other in x across the 582-wide box: each right-pointing x is 582 minus the left one, so the
// notch at 179 becomes 403.
juce::Path buildChevron (bool pointsRight)
{
    juce::Path p;

    if (! pointsRight)
    {
        p.startNewSubPath (582.0f, 83.0f);
        p.quadraticTo (582.0f, 96.0f, 572.0f, 106.0f);
        p.lineTo (179.0f, 499.0f);
        p.lineTo (572.0f, 892.0f);
        p.quadraticTo (582.0f, 902.0f, 582.0f, 915.0f);
        p.quadraticTo (582.0f, 928.0f, 572.0f, 938.0f);
        p.lineTo (522.0f, 988.0f);
        p.quadraticTo (512.0f, 998.0f, 499.0f, 998.0f);
        p.quadraticTo (486.0f, 998.0f, 476.0f, 988.0f);
        p.lineTo (10.0f, 522.0f);
        p.quadraticTo (0.0f, 512.0f, 0.0f, 499.0f);
        p.quadraticTo (0.0f, 486.0f, 10.0f, 476.0f);
        p.lineTo (476.0f, 10.0f);
        p.quadraticTo (486.0f, 0.0f, 499.0f, 0.0f);
        p.quadraticTo (512.0f, 0.0f, 522.0f, 10.0f);
        p.lineTo (572.0f, 60.0f);
        p.quadraticTo (582.0f, 70.0f, 582.0f, 83.0f);
    }
    else
    {
        p.startNewSubPath (582.0f, 499.0f);
        p.quadraticTo (582.0f, 512.0f, 572.0f, 522.0f);
        p.lineTo (106.0f, 988.0f);
        p.quadraticTo (96.0f, 998.0f, 83.0f, 998.0f);
        p.quadraticTo (70.0f, 998.0f, 60.0f, 988.0f);
        p.lineTo (10.0f, 938.0f);
        p.quadraticTo (0.0f, 928.0f, 0.0f, 915.0f);
        p.quadraticTo (0.0f, 902.0f, 10.0f, 892.0f);
        p.lineTo (403.0f, 499.0f);
        p.lineTo (10.0f, 106.0f);
        p.quadraticTo (0.0f, 96.0f, 0.0f, 83.0f);
        p.quadraticTo (0.0f, 70.0f, 10.0f, 60.0f);
        p.lineTo (60.0f, 10.0f);
        p.quadraticTo (70.0f, 0.0f, 83.0f, 0.0f);
        p.quadraticTo (96.0f, 0.0f, 106.0f, 10.0f);
        p.lineTo (572.0f, 476.0f);
        p.quadraticTo (582.0f, 486.0f, 582.0f, 499.0f);
    }

    p.closeSubPath();
    p.setUsingNonZeroWinding (true);
    return p;
}
} // namespace

const juce::Path& chevron (bool pointsRight)
{
    // Function-local statics are built on the first call, with initialisation the language makes
    // thread-safe. The returned references stay valid for the rest of the program.
    static const juce::Path left = buildChevron (false);
    static const juce::Path right = buildChevron (true);
    return pointsRight ? right : left;
}

void drawFitted (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    // At most one line, and the text may be squeezed horizontally to 30 percent of its natural
    // width before it no longer fits.
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
}

void drawPushText (juce::Graphics& g, const juce::Button& button, juce::Colour colour, float pointShare,
                   float insetShare)
{
    const auto area = QvButtonDrawing::textArea (button);
    const auto text = button.getButtonText();
    g.setColour (colour);

    if (text == "<" || text == ">")
    {
        // Example: a text area 20 high with insetShare 0.25 gives inset 5. The target starts at x
        // 2 and y 6 and is 10 high, as wide as the text area.
        const auto inset = (int) (insetShare * (float) area.getHeight());
        const juce::Rectangle<float> target (2.0f, (float) (inset + 1), (float) area.getWidth(),
                                             (float) juce::jmax (0, area.getHeight() - 2 * inset));
        const auto& shape = chevron (text == ">");
        // Scaling keeps the 582 x 998 proportions and centres the shape in the target. A 20 x 10
        // target scales by 10/998, so the arrow is about 5.8 wide in the middle.
        g.fillPath (shape, shape.getTransformToScaleToFit (target, true));
        return;
    }

    // Here the point size keeps its fraction; drawToggleText truncates its own.
    g.setFont (QvCLAF_Base::pointHeightFont ("Bold", pointShare * (float) area.getHeight()));
    drawFitted (g, text, area);
}

void drawToggleText (juce::Graphics& g, const juce::Button& button, float pointShare)
{
    const auto area = QvButtonDrawing::textArea (button);
    // The cast truncates: a share of 0.45 with a text area 21 high gives 9.45, so the font is 9
    // points.
    g.setFont (QvCLAF_Base::pointHeightFont ("Bold", (float) (int) (pointShare * (float) area.getHeight())));
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));
    drawFitted (g, button.getButtonText(), area);
}

void drawFlatCell (juce::Graphics& g, juce::Button& button, juce::Colour background, bool highlighted, bool down,
                   juce::uint8 hoverOutlineAlpha)
{
    // The black fill comes first, so everything outside the rounded outline is black. When no
    // outline can be built, the cell stays plain black.
    g.fillAll (juce::Colour (0xff000000));
    juce::Path outline;

    if (! QvButtonDrawing::outline (outline, button))
        return;

    g.setColour (QvButtonDrawing::stateColour (background, button, highlighted, down, 0.5f));
    g.fillPath (outline);

    if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).withAlpha (hoverOutlineAlpha));
        // A 1-pixel stroke with mitered joins traces the hover outline over the fill.
        g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

juce::Colour flatTextColour (const juce::Button& button, bool highlighted)
{
    if (button.getToggleState())
        return button.findColour (juce::TextButton::textColourOnId);

    // brighter(0.0) leaves the colour unchanged; the toggle state takes precedence over the
    // highlight.
    return button.findColour (juce::TextButton::textColourOffId).brighter (highlighted ? 0.7f : 0.0f);
}
} // namespace QvModuleLookDrawing
