/*
 * Stateless helpers that the flat button look calls from its paint overrides to get a text
 * rectangle, an outline path and a fill colour from the button's state. Each takes the button and
 * reads its size, connected edges, focus and enabled flags, so the helpers can be called in any
 * order.
 */
#include "QvButtonDrawing.h"

namespace QvButtonDrawing
{
juce::Rectangle<int> textArea (const juce::Button& button) noexcept
{
    return { 2, 1, juce::jmax (button.getWidth() - 4, 0), juce::jmax (button.getHeight() - 2, 0) };
}

bool outline (juce::Path& path, const juce::Button& button)
{
    path.clear();
    const auto width = button.getWidth(), height = button.getHeight();

    // The inset rectangle would have zero or negative size here; for example, a width of 1 gives
    // width - 1 = 0.
    if (width - 1 <= 0 || height - 1 <= 0)
        return false;

    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    // A corner stays round only when neither of its two sides is connected, so the top-left corner
    // turns square as soon as the button joins on the left or on the top.
    path.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 4.0f, 4.0f,
                              ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
    return true;
}

juce::Colour stateColour (juce::Colour background, const juce::Button& button, bool highlighted, bool down,
                          float disabledAlpha)
{
    const auto alphaFactor = button.isEnabled() ? 1.0f : disabledAlpha;
    const auto saturationFactor = button.hasKeyboardFocus (true) ? 1.3f : 1.0f;

    auto colour = background.withMultipliedSaturation (saturationFactor).withMultipliedAlpha (alphaFactor);

    if (down)
        colour = colour.contrasting (0.2f);
    else if (highlighted)
        colour = colour.contrasting (0.1f);

    return colour;
}
} // namespace QvButtonDrawing
