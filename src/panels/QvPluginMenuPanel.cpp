#include "QvPluginMenuPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"
#include "editor/QvtarvexAudioProcessorEditor.h"

namespace
{
using QvLayoutMath::nearest;
using QvLayoutMath::rect;

// How far a button of the strip sits from the one before it.
enum class Gap
{
    stripStart,     // the first: x = nearest(0.003 W)
    afterVersion,   // gapA, an empty slot, gapA
    wide,           // gapA = max(1, nearest(0.006 W))
    narrow          // gapB = max(1, nearest(0.004 W))
};

struct TopRow
{
    const char* text;
    const char* componentId;   // nullptr: the version, which reports nothing
    const char* tooltip;
    float width;               // nearest(width W)
    Gap gap;
};

// Along the strip, left to right. The tooltips are the texts users know, typing slips included. The
// next-preset arrow is the previous one's "<" drawn mirrored.
const TopRow topRows[] = {
    { "ver " JucePlugin_VersionString, nullptr, nullptr, 0.095f, Gap::stripStart },
    { "Menu", "menu", "Menu  :  opens the plugin menu", 0.06f, Gap::afterVersion },
    { "Preset", "preset", "Preset  :  opens preset select menu", 0.255f, Gap::wide },
    { "<", "preset_left", nullptr, 0.023f, Gap::narrow },
    { "<", "preset_right", nullptr, 0.023f, Gap::narrow },
    { "Save", "save", "Save  :  overwrites current active preset", 0.059f, Gap::wide },
    { "Save As", "saveas", "Save as  :  creats a preset with a new name", 0.077f, Gap::wide },
};

constexpr size_t presetButton = 2, nextPresetButton = 4;

struct UndoRow
{
    const char* text;
    const char* componentId;
    const char* tooltip;
};

const UndoRow undoRows[] = {
    { "Undo", "undo", "Undo  :  negates the last edit" },
    { "Redo", "redo", "Redo  :  negates the last redo" },
};
} // namespace

QvPluginMenuPanel::QvPluginMenuPanel (juce::Button::Listener* buttonListener, juce::Value presetName)
{
    const QvPanelSetUp::ButtonColours buttonColours { juce::Colour (0xddffffff), colour0, juce::Colour (0xff121212), colour1 };

    auto setUp = [&] (juce::TextButton& button, const char* text, const char* componentId, const char* tooltip)
    {
        addAndMakeVisible (button);
        button.setButtonText (text);
        button.setLookAndFeel (&menuLook);
        QvPanelSetUp::setButtonColours (button, buttonColours);

        if (componentId != nullptr)
        {
            button.setComponentID (componentId);

            if (buttonListener != nullptr)
                button.addListener (buttonListener);
        }

        if (tooltip != nullptr)
            button.setTooltip (tooltip);
    };

    for (size_t i = 0; i < topButtons.size(); ++i)
    {
        setUp (topButtons[i], topRows[i].text, topRows[i].componentId, topRows[i].tooltip);
        topButtons[i].setOpaque (true);
        topButtons[i].setBufferedToImage (true);
    }

    topButtons[0].setInterceptsMouseClicks (false, false);

    addAndMakeVisible (modDepExpToggle);
    modDepExpToggle.setButtonText ("Mod Dep Exp");
    modDepExpToggle.setLookAndFeel (&toggleLook);
    modDepExpToggle.setClickingTogglesState (true);
    QvPanelSetUp::setButtonColours (modDepExpToggle, { juce::Colour (0xffcccccc), colour0, juce::Colour (0xff121212),
                                                       juce::Colour (0xff585858) });
    modDepExpToggle.setOpaque (true);
    modDepExpToggle.setBufferedToImage (true);
    modDepExpToggle.onClick = [this] { toggleClicked(); };

    for (size_t i = 0; i < undoButtons.size(); ++i)
        setUp (undoButtons[i], undoRows[i].text, undoRows[i].componentId, undoRows[i].tooltip);

    presetNameValue.referTo (presetName);
    presetNameValue.addListener (this);
    valueChanged (presetNameValue);

    setOpaque (true);
    setBufferedToImage (true);
}

QvPluginMenuPanel::~QvPluginMenuPanel()
{
    presetNameValue.removeListener (this);

    for (auto& b : topButtons)
        b.setLookAndFeel (nullptr);

    for (auto& b : undoButtons)
        b.setLookAndFeel (nullptr);

    modDepExpToggle.setLookAndFeel (nullptr);
}

void QvPluginMenuPanel::paint (juce::Graphics& g)
{
    g.fillAll (colour0);
}

void QvPluginMenuPanel::resized()
{
    if (localArea != getLocalBounds())
    {
        localArea = getLocalBounds();
        localAreaF = localArea.toFloat();

        // This strip rounds to the nearest pixel, halves to even.
        const int width = getWidth(), height = getHeight();
        const auto w = (float) width;
        const int gapA = juce::jmax (1, nearest (0.006f * w));
        const int gapB = juce::jmax (1, nearest (0.004f * w));
        const int slot = nearest (0.1f * w);
        const int rowHeight = juce::jmax (0, height - 2);

        int right = 0;

        for (size_t i = 0; i < topAreas.size(); ++i)
        {
            const auto& row = topRows[i];
            const int x = row.gap == Gap::stripStart   ? nearest (0.003f * w)
                        : row.gap == Gap::afterVersion ? right + gapA + slot + gapA
                        : row.gap == Gap::wide         ? right + gapA
                                                       : right + gapB;
            topAreas[i] = rect (x, 1, nearest (row.width * w), rowHeight);
            right = topAreas[i].getRight();
        }

        toggleArea = rect (right + juce::jmax (gapA, QvLayoutMath::trunc (0.35f * (float) slot)), 1, slot, rowHeight);

        // Undo and redo sit at the right end, a pixel lower and shorter than the rest.
        const int c = nearest (0.05f * w);
        undoAreas[0] = rect (width - 1 - 2 * c - gapA, 2, c, height - 3);
        undoAreas[1] = rect (undoAreas[0].getRight() + gapA, 2, c, height - 3);
    }

    for (size_t i = 0; i < topButtons.size(); ++i)
    {
        if (i == nextPresetButton)
        {
            const auto& r = topAreas[i];
            topButtons[i].setTransform (juce::AffineTransform::scale (-1.0f, 1.0f, (float) (r.getX() + r.getWidth() / 2),
                                                                      (float) (r.getY() + r.getHeight() / 2)));
        }

        topButtons[i].setBounds (topAreas[i]);
    }

    modDepExpToggle.setBounds (toggleArea);

    for (size_t i = 0; i < undoButtons.size(); ++i)
        undoButtons[i].setBounds (undoAreas[i]);
}

void QvPluginMenuPanel::valueChanged (juce::Value&)
{
    // An empty name leaves the one shown.
    const auto name = presetNameValue.toString();

    if (name.isNotEmpty())
        topButtons[presetButton].setButtonText (name);
}

void QvPluginMenuPanel::setModDepExpState (bool on)
{
    modDepExpToggle.setToggleState (on, juce::dontSendNotification);
}

void QvPluginMenuPanel::toggleClicked()
{
    // Only inside an editor is there a processor to tell.
    auto* editor = findParentComponentOfClass<QvtarvexAudioProcessorEditor>();

    if (editor == nullptr)
        return;

    const bool on = modDepExpToggle.getToggleState();
    auto& processor = editor->audioProcessor;

    if (processor.modDepExp.load() == on)
        return;

    // The flag is saved but is no parameter: only this notice lets the host know the project changed.
    processor.setModDepExp (on);
    processor.tellHostStateChanged();
}
