/*
 * Tests the base look and the helpers built on it: mapping typeface names to embedded faces, font
 * sizes for slider popups and labels, bubble outline thickness, lasso drawing, the phonetic symbol
 * table, and sharing one WaveIconSet among all live looks. Tests that build fonts without an
 * explicit look install ScopedMainLook first, so those fonts resolve through this look. The
 * sharing test creates and destroys random mixes of look types and checks the live count after
 * each step.
 */
#include "editor/QvCLAF_Base.h"
#include "editor/QvCLAF_ColorButton.h"
#include "editor/QvCLAF_Tarvex_FlatMenu.h"
#include "editor/QvCLAF_TooltipLabel.h"
#include "editor/QvEmbeddedFonts.h"
#include "editor/QvTarvex_CLAF_ModKnob.h"
#include "editor/QvTarvex_CLAF_NormalKnob.h"
#include "editor/QvTarvex_CLAF_RndParamLabel.h"
#include "editor/QvTarvex_CLAF_SectionLabel.h"
#include "support/LookRig.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

namespace
{
// Names that exactly match a weight, or "Aglaia", pick that face, and "Aglaia" selects a different
// family in Regular. Any other name falls back to the default family in Medium. This covers a
// wrong case, a partial match, a placeholder and an empty string.
TEST (QvCLAF_Base, TypefaceOfEveryName)
{
    struct Case
    {
        const char* name;
        const char* family;
        const char* style;
    };

    const Case cases[] = {
        { "Thin", "Roboto", "Thin" },
        { "Light", "Roboto", "Light" },
        { "Regular", "Roboto", "Regular" },
        { "Medium", "Roboto", "Medium" },
        { "Bold", "Roboto", "Bold" },
        { "Bold Italic", "Roboto", "Bold Italic" }, // the whole name, although "Bold" is tested first
        { "Black", "Roboto", "Black" },
        { "Gloria", "Roboto", "Medium" },
        { "Aglaia", "Doulos SIL", "Regular" },
        { "bold", "Roboto", "Medium" }, // names are case-sensitive
        { "Exo2 Medium", "Roboto", "Medium" },
        { "Robot Bold", "Roboto", "Medium" },
        { "<Sans-Serif>", "Roboto", "Medium" },
        { "", "Roboto", "Medium" },
    };

    QvCLAF_Base look;

    for (const auto& c : cases)
    {
        // Each name is tried as plain, bold and bold-italic and must give the same face, so the
        // font's style flags never change the lookup. The casts to int let all three flags share
        // one initializer list.
        for (const auto style : { (int) juce::Font::plain, (int) juce::Font::bold, (int) (juce::Font::bold | juce::Font::italic) })
        {
            const auto typeface = look.getTypefaceForFont (juce::Font (c.name, 12.0f, style));
            // Stops this test before a null typeface would be dereferenced below.
            ASSERT_NE (typeface, nullptr) << c.name;
            EXPECT_EQ (typeface->getName(), c.family) << c.name;
            EXPECT_EQ (typeface->getStyle(), c.style) << c.name;
        }
    }
}

TEST (QvCLAF_Base, DefaultFontResolvesToMediumThroughTheDefaultLook)
{
    qvtest::ScopedMainLook main;
    // A font built from a height alone has no typeface name. With the main look installed, it must
    // still resolve to the Medium style.
    const auto typeface = juce::Font (14.0f).getTypefacePtr();
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Roboto");
    EXPECT_EQ (typeface->getStyle(), "Medium");
}

TEST (QvCLAF_Base, FontsByPointHeight)
{
    qvtest::ScopedMainLook main;

    for (const auto* name : { "Bold", "Medium", "Black", "Aglaia" })
        for (const auto points : { 5.0f, 12.0f, 16.24f })
        {
            // pointHeightFont keeps the given name as the typeface name and always sets bold. It
            // matches a fractional point height such as 16.24 to within 1e-3.
            const auto font = QvCLAF_Base::pointHeightFont (name, points);
            EXPECT_NEAR (font.getHeightInPoints(), points, 1.0e-3f) << name;
            EXPECT_TRUE (font.isBold()) << name;
            EXPECT_EQ (font.getTypefaceName(), name);
        }
}

TEST (QvCLAF_Base, SliderPopupFontAndBubbleOutline)
{
    struct PopupCase
    {
        int sliderHeight;
        float fontHeight;
    };

    QvCLAF_Base look;
    // The rows are (slider height, popup font height), and they fit round(0.21 × height). For
    // example, 31 gives 6.51, which rounds to 7, and 24 gives 5.04, which rounds to 5.
    const PopupCase popups[] = { { 24, 5.0f }, { 100, 21.0f }, { 10, 2.0f }, { 31, 7.0f } };

    for (const auto& c : popups)
    {
        juce::Slider slider;
        slider.setSize (40, c.sliderHeight);
        const auto font = look.getSliderPopupFont (slider);
        // Exact equality, so the popup font height must come out whole.
        EXPECT_EQ (font.getHeight(), c.fontHeight) << c.sliderHeight;
        EXPECT_EQ (font.getTypefaceName(), "Bold");
        EXPECT_TRUE (font.isBold());
    }

    // The rows are (body height, outline thickness), and they fit 0.05 of the height with a floor
    // of 1. 30 gives 1.5, while 10 (0.5) and 0 both rise to 1.
    const std::pair<float, float> outlines[] = { { 10.0f, 1.0f }, { 40.0f, 2.0f }, { 0.0f, 1.0f }, { 30.0f, 1.5f } };

    for (const auto& [bodyHeight, thickness] : outlines)
        EXPECT_FLOAT_EQ (QvCLAF_Base::bubbleOutlineThickness (bodyHeight), thickness) << bodyHeight;
}

TEST (QvCLAF_Base, LabelFonts)
{
    qvtest::ScopedMainLook main;

    struct Case
    {
        const char* look;
        int height;
        const char* text;
        const char* typeface;
        float points;
    };

    // Section labels shrink long text: at height 20, "Randomizer" gets 10 points while "Input" and
    // the lowercase "randomizer" keep 12. Tooltip sizes fit round(0.8 × height), so 8 gives 6.4,
    // which rounds to 6. Randomizer labels keep 0.63 × 20 = 12.6 unrounded.
    const Case cases[] = {
        { "section", 20, "Input", "Medium", 12.0f },
        { "section", 20, "Randomizer", "Medium", 10.0f }, // 9.8 rounded
        { "section", 20, "randomizer", "Medium", 12.0f },
        { "tooltip", 17, "Level  :  adjusts the input level", "Bold", 14.0f }, // round (13.6)
        { "tooltip", 8, "x", "Bold", 6.0f },
        { "randomizer", 20, "Filter", "Bold", 12.6f }, // not rounded
    };

    for (const auto& c : cases)
    {
        juce::Label label;
        label.setSize (100, c.height);
        label.setText (c.text, juce::dontSendNotification);

        const juce::String which (c.look);
        // The case's look column picks which label helper computes the font.
        const auto font = which == "section" ? QvTarvex_CLAF_SectionLabel::textFont (label)
                        : which == "tooltip" ? QvCLAF_TooltipLabel::textFont (label)
                                             : QvTarvex_CLAF_RndParamLabel::textFont (label);

        EXPECT_EQ (font.getTypefaceName(), c.typeface) << c.look << " " << c.text;
        EXPECT_NEAR (font.getHeightInPoints(), c.points, 1.0e-3f) << c.look << " " << c.text;
    }
}

TEST (QvCLAF_Base, TooltipLabelTooNarrowDrawsNothing)
{
    qvtest::ScopedMainLook main;
    // A 2-pixel-wide tooltip label paints nothing. The background is set fully transparent and the
    // text colour is not, so any painted pixel could only come from the text.
    QvCLAF_TooltipLabel look;
    juce::Label label ("tooltip", "Level  :  adjusts the input level");
    label.setLookAndFeel (&look);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    label.setColour (juce::Label::textColourId, juce::Colour (0xafffffff));
    label.setSize (2, 17);

    const auto image = qvtest::paintToImage (label);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;

    // Detaches the look from the label before the test ends.
    label.setLookAndFeel (nullptr);
}

TEST (QvCLAF_Base, LassoFillsAndOutlines)
{
    // drawLasso reads both colours from the component it is given, so a plain Component set up
    // with the lasso colour ids is enough.
    QvCLAF_Base look;
    juce::Component lasso;
    lasso.setSize (10, 8);
    lasso.setColour (juce::LassoComponent<int>::lassoFillColourId, juce::Colour (0xff0000ff));
    lasso.setColour (juce::LassoComponent<int>::lassoOutlineColourId, juce::Colour (0xffff0000));

    // The image is cleared and matches the component's 10×8 size, so (0, 0) and (9, 7) are the
    // lasso's corners.
    juce::Image image (juce::Image::ARGB, 10, 8, true);
    juce::Graphics g (image);
    look.drawLasso (g, lasso);

    // The corners carry the outline colour and the centre carries the fill colour, both fully
    // opaque.
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (9, 7).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (5, 4).getARGB(), 0xff0000ffu);
}

TEST (QvEmbeddedFonts, PhoneticStandInsMapToIpaVowels)
{
    // Each single key letter maps to exactly one code point from this table.
    const std::pair<const char*, juce::juce_wchar> cases[] = {
        { "i", 0x0069 }, { "Y", 0x026a }, { "U", 0x025b }, { "A", 0x00e6 }, { "a", 0x0251 },
        { "o", 0x0254 }, { "H", 0x028a }, { "u", 0x0075 }, { "V", 0x028c }, { "C", 0x025d },
    };

    for (const auto& [standIn, ipa] : cases)
    {
        const auto symbol = QvEmbeddedFonts::phoneticSymbolFor (standIn);
        // Checking the length first stops symbol[0] being read from an empty result.
        ASSERT_EQ (symbol.length(), 1) << standIn;
        EXPECT_EQ (symbol[0], ipa) << standIn;
    }

    // A letter outside the table comes back unchanged.
    EXPECT_EQ (QvEmbeddedFonts::phoneticSymbolFor ("x"), "x");

    // Every symbol has a glyph of its own in the phonetic face.
    QvCLAF_Base look;
    // "Aglaia" selects the phonetic face, as the typeface test above expects.
    const auto face = look.getTypefaceForFont (juce::Font ("Aglaia", 20.0f, juce::Font::bold));

    // For every table entry, the face must map the symbol to exactly one glyph with a positive
    // index and a non-empty outline, so it draws a real shape.
    for (const auto& s : QvEmbeddedFonts::phoneticSymbols)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        face->getGlyphPositions (juce::String::charToString (s.ipa), glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1) << s.standIn;
        EXPECT_GT (glyphs[0], 0) << s.standIn;

        juce::Path outline;
        face->getOutlineForGlyph (glyphs[0], outline);
        EXPECT_FALSE (outline.isEmpty()) << s.standIn;
    }
}

// One icon set exists while any look exists, whatever the order of creation and destruction.
TEST (WaveIconSetSharing, OneSetWhileAnyLookExistsAndNoneAfter)
{
    // Starts from no live icon set, so no look may outlive an earlier test.
    ASSERT_EQ (WaveIconSet::getLiveCount(), 0);

    // A fixed seed makes every round's mix of looks and destruction order repeat from run to run.
    std::mt19937 random (20240515);

    for (int round = 0; round < 20; ++round)
    {
        std::vector<std::unique_ptr<QvCLAF_Base>> looks;
        const WaveIconSet* shared = nullptr;
        // Each round creates between 1 and 6 looks.
        const auto count = 1 + (int) (random() % 6);

        for (int i = 0; i < count; ++i)
        {
            // The look types are chosen at random. Every type must join the same shared set rather
            // than make one of its own.
            switch (random() % 5)
            {
                case 0: looks.push_back (std::make_unique<QvCLAF_Base>()); break;
                case 1: looks.push_back (std::make_unique<QvCLAF_ColorButton>()); break;
                case 2: looks.push_back (std::make_unique<QvTarvex_CLAF_NormalKnob>()); break;
                case 3: looks.push_back (std::make_unique<QvCLAF_Tarvex_FlatMenu>()); break;
                default: looks.push_back (std::make_unique<QvTarvex_CLAF_ModKnob>()); break;
            }

            // However many looks exist, exactly one set is alive.
            EXPECT_EQ (WaveIconSet::getLiveCount(), 1);

            // The first look's set address is recorded, and each later look must return that same
            // address.
            if (shared == nullptr)
                shared = &looks.back()->waveIcons.get();

            EXPECT_EQ (&looks.back()->waveIcons.get(), shared);
        }

        // Shuffling makes the destruction order unrelated to the creation order.
        std::shuffle (looks.begin(), looks.end(), random);

        while (! looks.empty())
        {
            looks.pop_back();
            // The count stays at 1 until the last look is destroyed, and then drops to 0.
            EXPECT_EQ (WaveIconSet::getLiveCount(), looks.empty() ? 0 : 1);
        }
    }
}
} // namespace
