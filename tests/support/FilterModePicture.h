#pragma once

// The filter section's mode panel as a picture of the editor window at 100 % shows it: each mode's panel
// is recognised by its frame lines and label frames, never by text.
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>

namespace qvtest
{
struct ModePicture
{
    static inline const juce::Colour panelFace { 0xff2f3337 };

    // The mode panels' place in the window at 100 %.
    static inline const juce::Rectangle<int> modeArea { 142, 46, 681, 264 };

    const juce::Image& image;

    juce::Colour at (int x, int y) const { return image.getPixelAt (modeArea.getX() + x, modeArea.getY() + y); }

    static int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

    // A dark line one or two pixels wide through (x, y) of the panel, with the panel's face either side.
    bool verticalLine (int x, int y) const
    {
        const auto darkest = juce::jmin (brightness (at (x - 1, y)), brightness (at (x, y)), brightness (at (x + 1, y)));
        return at (x - 3, y) == panelFace && at (x + 3, y) == panelFace && darkest < brightness (panelFace) - 30;
    }

    bool horizontalLine (int x, int y) const
    {
        const auto darkest = juce::jmin (brightness (at (x, y - 1)), brightness (at (x, y)), brightness (at (x, y + 1)));
        return at (x, y - 3) == panelFace && at (x, y + 3) == panelFace && darkest < brightness (panelFace) - 30;
    }

    // The right edge of a section label's grey frame at (x, y), the panel's face beyond it.
    bool labelEdge (int x, int y) const { return at (x, y) == juce::Colour (0xff707070) && at (x + 2, y) == panelFace; }
};

struct FilterModeView
{
    const char* name;
    const char* normalised;   // "filt_mode" as the host sets it
    std::function<bool (const ModePicture&)> shown;
};

// Where each panel's frame lines and labels lie at 681 x 264, by mode: SVF, Reso, Xover, Dual, Vowel.
inline const std::array<FilterModeView, 5>& filterModeViews()
{
    static const std::array<FilterModeView, 5> views { {
        { "SVF", "0", [] (const ModePicture& p) { return p.horizontalLine (340, 80) && p.labelEdge (111, 20); } },
        { "Reso", "0.25", [] (const ModePicture& p) { return p.horizontalLine (340, 80) && p.labelEdge (67, 20); } },
        { "Xover", "0.5", [] (const ModePicture& p) { return p.horizontalLine (300, 53) && p.verticalLine (226, 150); } },
        { "Dual", "0.75", [] (const ModePicture& p) { return p.horizontalLine (600, 40) && p.verticalLine (342, 150); } },
        { "Vowel", "1", [] (const ModePicture& p) { return p.verticalLine (227, 30) && p.verticalLine (454, 30); } },
    } };

    return views;
}

// True when a picture of the editor window at 100 % shows the panel of that filter mode (0 SVF .. 4 Vowel).
inline bool showsFilterMode (const juce::Image& editorPicture, int mode)
{
    return editorPicture.isValid() && editorPicture.getWidth() >= ModePicture::modeArea.getRight()
        && editorPicture.getHeight() >= ModePicture::modeArea.getBottom()
        && filterModeViews()[(size_t) juce::jlimit (0, 4, mode)].shown (ModePicture { editorPicture });
}
} // namespace qvtest
