#pragma once

#include "WaveIconSet.h"
#include <juce_gui_basics/juce_gui_basics.h>

// Root of every look-and-feel of the editor, the panels and the modulator pages.
//
// Fonts are always requested by typeface name ("Bold", "Medium", "Black", "Aglaia", ...). The framework
// resolves every font through the desktop's default look-and-feel, so the name-to-embedded-face mapping
// of getTypefaceForFont takes effect while the editor's main look (a QvCLAF_Base) is the default.
// Sizes given as point heights go through pointHeightFont.
//
// Each look holds one reference on the process's single WaveIconSet; the first look built creates it
// and the last one destroyed frees it. Looks are created, used and destroyed on the message thread.
class QvCLAF_Base : public juce::LookAndFeel_V4
{
public:
    QvCLAF_Base();
    ~QvCLAF_Base() override;

    // A new typeface from the embedded face the font's typeface name selects (style and height ignored).
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;
    juce::Font getSliderPopupFont (juce::Slider& slider) override;
    void drawLasso (juce::Graphics& g, juce::Component& lasso) override;

    // The font of that typeface name with the bold flag, sized to the point height p (the height is p
    // divided by the typeface's height-to-points factor).
    static juce::Font pointHeightFont (const juce::String& typefaceName, float pointHeight);

    // Stroke width of the value bubble's outline for a body of that height.
    static float bubbleOutlineThickness (float bodyHeight) noexcept;

    juce::SharedResourcePointer<WaveIconSet> waveIcons;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_Base)
};
