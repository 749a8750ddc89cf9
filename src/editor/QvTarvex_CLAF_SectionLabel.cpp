/*
 * Paints section titles: a one-pixel outline in the background colour, then the text centred
 * inside the label's border at the size textFont gives. getLabelFont returns the label's own font,
 * so callers asking the look for a font do not get the size drawLabel uses.
 */
#include "QvTarvex_CLAF_SectionLabel.h"

juce::Font QvTarvex_CLAF_SectionLabel::textFont (const juce::Label& label)
{
    const auto factor = label.getText() == "Randomizer" ? 0.49f : 0.6f;
    // The size is rounded to whole points: a label 25 high gives 15, or 12 for "Randomizer" (12.25
    // rounded).
    return pointHeightFont ("Medium", (float) juce::roundToInt (factor * (float) label.getHeight()));
}

void QvTarvex_CLAF_SectionLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) label.getWidth(), (float) label.getHeight()), 1.0f);

    g.setFont (textFont (label));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.drawFittedText (label.getText(), label.getBorderSize().subtractedFrom (label.getLocalBounds()),
                      juce::Justification::centred, 1, 0.3f);
}

juce::Font QvTarvex_CLAF_SectionLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
