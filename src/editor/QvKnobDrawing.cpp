/*
 * Draws the parts shared by the knob looks and keeps the costly ones between paints.
 * ShadedKnobGeometry::update lays out the caption strip, knob area and brackets when the size
 * changes; the look then calls placeBody, and drawFrame and drawDiscsAndBody paint from the stored
 * geometry. drawKnobBody sends its drop shadow through KnobShadowCache, which blurs each distinct
 * mask once and reuses it. NumberBoxText remembers the widest text per box, so the font stays put
 * as the value moves.
 */
#include "QvKnobDrawing.h"
#include "QvCLAF_Base.h"
#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// The framework's blur of a single-channel image, which it keeps to itself: a shadow blurred here
// once has the very pixels of one the framework blurs on every paint.
void blurTriplets (juce::uint8* d, int num, int delta) noexcept
{
    // Each value becomes the rounded mean of itself and its two neighbours. last holds the
    // previous value from before it was overwritten, so every mean uses unblurred inputs. The ends
    // have one neighbour but still divide by three. Example: 0, 255, 0 becomes 85, 85, 85. Needs
    // num of at least 3.
    juce::uint32 last = d[0];
    d[0] = (juce::uint8) ((d[0] + d[delta] + 1) / 3);
    d += delta;
    num -= 2;

    do
    {
        const juce::uint32 newLast = d[0];
        d[0] = (juce::uint8) ((last + d[0] + d[delta] + 1) / 3);
        d += delta;
        last = newLast;
    }
    while (--num > 0);

    d[0] = (juce::uint8) ((last + d[0] + 1) / 3);
}

void blurSingleChannel (juce::Image& image, int radius)
{
    const juce::Image::BitmapData bm (image, juce::Image::BitmapData::readWrite);
    // One pass is a three-tap blur, so radius 4 means eight passes along every row, then eight
    // down every column.
    const auto repetitions = 2 * radius;

    for (int y = 0; y < bm.height; ++y)
        for (int i = repetitions; --i >= 0;)
            blurTriplets (bm.data + bm.lineStride * y, bm.width, 1);

    for (int x = 0; x < bm.width; ++x)
        for (int i = repetitions; --i >= 0;)
            blurTriplets (bm.data + x, bm.height, bm.lineStride);
}

// Enough for every knob size of a few open editors; more only follow changes of scale.
constexpr size_t maxCachedShadows = 64;
} // namespace

void KnobShadowCache::draw (juce::Graphics& g, const juce::Path& path, const juce::DropShadow& shadow)
{
    const auto bounds = path.getBounds();
    // Example: bounds (10,10,50,50), offset (5,7), radius 4 give the area (10,12,60,60): rounded
    // out, moved by the offset, grown by radius plus one.
    const auto area = (bounds.getSmallestIntegerContainer() + shadow.offset).expanded (shadow.radius + 1);

    // A clip that cuts into the shadow's area changes the blur near the cut: the framework draws those.
    if (! g.getClipBounds().expanded (shadow.radius + 1).contains (area))
    {
        shadow.drawForPath (g, path);
        return;
    }

    // This keeps blurTriplets at three or more pixels per row and column.
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    // Colour is not part of the key: the mask holds only coverage and is tinted when drawn.
    auto found = std::find_if (entries.begin(), entries.end(), [&] (const Entry& e)
    {
        return e.bounds == bounds && e.offset == shadow.offset && e.radius == shadow.radius;
    });

    if (found == entries.end())
    {
        // At the limit the whole cache is dropped and refilled on demand.
        if (entries.size() >= maxCachedShadows)
            entries.clear();

        juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);

        {
            juce::Graphics g2 (mask);
            g2.setColour (juce::Colours::white);
            g2.fillPath (path, juce::AffineTransform::translation ((float) (shadow.offset.x - area.getX()),
                                                                   (float) (shadow.offset.y - area.getY())));
        }

        blurSingleChannel (mask, shadow.radius);
        entries.push_back ({ bounds, shadow.offset, shadow.radius, mask });
        found = std::prev (entries.end());
    }

    g.setColour (shadow.colour);
    // With the last argument true the single-channel mask serves as alpha for the current colour,
    // painting the shadow in shadow.colour.
    g.drawImageAt (found->mask, area.getX(), area.getY(), true);
}

void setCornerBrackets (juce::Path& path, juce::Rectangle<float> area, float armLength)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto L = armLength;

    path.clear();
    path.startNewSubPath (x, y + L);
    path.lineTo (x, y);
    path.lineTo (x + L, y);
    path.startNewSubPath (x, y + h - L);
    path.lineTo (x, y + h);
    path.lineTo (x + L, y + h);
    path.startNewSubPath (x + w, y + L);
    path.lineTo (x + w, y);
    path.lineTo (x + w - L, y);
    path.startNewSubPath (x + w, y + h - L);
    path.lineTo (x + w, y + h);
    path.lineTo (x + w - L, y + h);
}

void NumberBoxText::draw (juce::Graphics& g, const juce::Slider& slider, juce::Rectangle<int> box, float edgeThickness,
                          juce::Font font, TextOf textOf)
{
    const auto name = slider.getName();
    const auto key = name + "|" + juce::String (slider.getMinimum()) + "|" + juce::String (slider.getMaximum());
    auto widest = widestTexts.find (key);

    if (widest == widestTexts.end())
    {
        // Digits are one width in the interface's faces, so a few hundred values meet every length.
        constexpr int samples = 256;
        juce::String text;
        auto width = -1.0f;

        for (int i = 0; i <= samples; ++i)
        {
            // i runs 0..256, so 257 evenly spaced values are tried, both ends included; the first
            // of greatest width wins ties.
            const auto candidate = textOf (name, slider.getMinimum() + (slider.getMaximum() - slider.getMinimum()) * i / samples);
            const auto w = font.getStringWidthFloat (candidate);

            if (w > width)
            {
                width = w;
                text = candidate;
            }
        }

        widest = widestTexts.emplace (key, text).first;
    }

    // The brackets' stroke is centred on the box's edge, so 0.9 of this lies inside it.
    const auto room = box.reduced ((int) std::ceil (1.8f * edgeThickness), 0);
    const auto widestWidth = font.getStringWidthFloat (widest->second);

    // Only ever shrinks: a widest text of 120 pixels in a 100-pixel room scales the height by
    // 100/120.
    if (widestWidth > (float) room.getWidth())
        font.setHeight (font.getHeight() * (float) room.getWidth() / widestWidth);

    g.setFont (font);
    g.drawFittedText (textOf (name, slider.getValue()), room, juce::Justification::centred, 1, 0.3f);
}

void drawKnobCornerFrame (juce::Path& path, juce::Rectangle<float> area, float fraction)
{
    // Example: a frame 100 wide with fraction 0.093 gets arms 9.3 long.
    setCornerBrackets (path, area, area.getWidth() * fraction);
}

void drawKnobBody (juce::Graphics& g, const juce::Path& body, juce::Colour capColour, KnobShadowCache& shadows)
{
    const auto b = body.getBounds();
    const auto w = b.getWidth(), h = b.getHeight();

    juce::Path shadow;
    shadow.addEllipse (b.getX() + 0.03f * w, b.getY() + 0.03f * w,
                       juce::jmax (0.0f, w - 0.06f * w), juce::jmax (0.0f, h - 0.06f * w));
    // Offset by 10% of the width and 15% of the height, truncated: a 60 by 60 body casts its
    // shadow 6 right and 9 down.
    shadows.draw (g, shadow, juce::DropShadow (juce::Colour (0x73000000), 4, { (int) (0.1f * w), (int) (0.15f * h) }));

    g.setColour (juce::Colour (0xff2a2a2a));
    g.fillEllipse (b);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xb32a2a2a), 0.5f * w, 0.5f * h,
                                             juce::Colour (0xb3000000), 0.5f * w, h, true));
    g.fillPath (body);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x0cffffff), 0.0f, 0.0f,
                                             juce::Colour (0x19000000), w, h, false));
    g.fillPath (body);

    // A black rim 7% in, and the cap a further 8% of the rim's width: a 100-wide body gets a rim
    // 86 and a cap about 72 across.
    const auto rim = b.reduced (0.07f * w);
    g.setColour (juce::Colour (0xff000000));
    g.fillEllipse (rim);

    g.setColour (capColour.darker (0.13f));
    g.fillEllipse (rim.reduced (0.08f * rim.getWidth()));
}

void drawKnobCaption (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour)
{
    // Text height is 83% of the area's height.
    g.setFont (QvCLAF_Base::pointHeightFont ("Bold", 0.83f * (float) area.getHeight()));
    g.setColour (colour);
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
}

bool ShadedKnobGeometry::update (int x, int, int w, int h, const juce::Slider& slider)
{
    // Only w and h are compared, so x and the slider's size are read just when those change.
    if (w == cachedWidth && h == cachedHeight)
        return false;

    cachedWidth = w;
    cachedHeight = h;

    const auto sw = slider.getWidth(), sh = slider.getHeight();
    // Example: slider height 100 gives a caption strip 18 high, a gap of 3, and a knob area
    // starting at 21, 79 high.
    const auto captionBottom = sh - (int) (0.82f * (float) sh);
    captionStrip = { 0, 0, sw, captionBottom };

    const auto gap = juce::jmax (1, (int) (0.03f * (float) sh));
    knobTop = juce::jmin (sh, captionBottom + gap);
    knobHeight = juce::jmax (0, sh - (captionBottom + gap));

    // The ring's radius is 37% of the draw height, centred across the draw area and in the knob
    // area's height.
    radius = (float) h * 0.74f * 0.5f;
    centreX = (float) x + 0.5f * (float) w;
    centreY = (float) (knobTop + knobHeight / 2);
    square = { centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius };

    const juce::Rectangle<float> frameArea (1.0f, (float) knobTop + 1.0f, (float) juce::jmax (0, sw - 2),
                                            (float) juce::jmax (0, knobHeight - 2));
    drawKnobCornerFrame (framePath, frameArea, 0.093f);
    frameThickness = juce::jmax (1.0f, 0.015f * frameArea.getWidth());
    return true;
}

void ShadedKnobGeometry::placeBody (const juce::Path& ring)
{
    // Example: a ring 100 wide gives disc A 84 and disc B 80.64 across.
    const auto sideA = 0.84f * ring.getBounds().getWidth();
    const auto sideB = 0.96f * sideA;
    discA = juce::Rectangle<float> (sideA, sideA).withCentre ({ centreX, centreY });
    discB = juce::Rectangle<float> (sideB, sideB).withCentre ({ centreX, centreY });
    bodyPath.clear();
    bodyPath.addEllipse (discB);
}

void ShadedKnobGeometry::drawFrame (juce::Graphics& g, juce::Colour thumb) const
{
    g.setColour (thumb.withAlpha ((juce::uint8) 0xcc));
    g.strokePath (framePath, juce::PathStrokeType (frameThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void ShadedKnobGeometry::drawDiscsAndBody (juce::Graphics& g, juce::Colour thumb) const
{
    g.setColour (juce::Colour (0xff070707));
    g.fillEllipse (discA);
    g.setColour (juce::Colour (0xff3a3a3a));
    g.fillEllipse (discB);
    drawKnobBody (g, bodyPath, thumb, shadows.getObject());
}
