/*
 * Builds the output section on top of the level panel base: the base gets the caption, level
 * parameter, tooltip, lock parameter and a set of layout shares, and this class adds two toggles
 * bound to parameters through button attachments. layOutMiddle, the override that receives the
 * knob's right edge, computes columnArea and switchAreas and returns the column's right edge.
 * resized lets the base run first and then places the switches from switchAreas. Construction
 * colours the switches with the applied flag false, and applyColours later recolours them with it
 * true.
 */
#include "QvTarvex_OutputPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

struct SwitchRow
{
    const char* text;
    const char* parameterId;
    const char* tooltip;
};

// The tooltips are the texts users know, typing slips included.
const SwitchRow switchRows[] = {
    { "Limiter", "out_lim", "Limiter  :  toggles the limiter on/off stateio" },
    { "Bypass", "out_byp", "Bypass  :  toggles the bypass state" },
};
} // namespace

QvTarvex_OutputPanel::QvTarvex_OutputPanel (juce::AudioProcessorValueTreeState& state)
    : QvTarvex_LevelPanelBase (state, { "Output", "out_lev", "Level  :  adjusts the main output level", "out_lock" },
                               { 0.026f, 0.005f, 0.78f, 0.059f, 0.051f, 0.96f })
{
    // switches and switchRows both hold two entries, and index i pairs each button with its row.
    for (size_t i = 0; i < switches.size(); ++i)
    {
        auto& button = switches[i];
        const auto& row = switchRows[i];
        QvPanelSetUp::setupSelectorButton (*this, button, switchLook, false, QvPanelSetUp::unitSwitchColours (*this, false));
        button.setButtonText (row.text);
        button.setTooltip (row.tooltip);
        button.setComponentID (row.parameterId);
        // The attachment keeps the toggle and the parameter in step; switchAttachments owns it.
        switchAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, row.parameterId, button));
    }
}

QvTarvex_OutputPanel::~QvTarvex_OutputPanel()
{
    // The attachments go first, while the buttons they are bound to still exist.
    switchAttachments.clear();

    for (auto& button : switches)
        button.setLookAndFeel (nullptr);
}

int QvTarvex_OutputPanel::layOutMiddle (int knobRight)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const int columnWidth = trunc (0.215f * w);
    const int columnHeight = juce::jmax (0, getHeight() - 2 * trunc (0.02f * h));
    // For a 400 x 100 panel with knobRight 120: columnWidth 86, columnHeight 100 - 2 * 2 = 96, and
    // the column starts at x 148, y 2.
    columnArea = rect (knobRight + juce::jmax (1, trunc (0.07f * w)), trunc (0.02f * h), columnWidth, columnHeight);

    // Two equal switches with a gap, centred in the column, then shrunk a little on every side.
    const auto ch = (float) columnHeight;
    const int length = trunc (0.35f * ch), gap = trunc (0.1f * ch);
    const int insetX = trunc (0.06f * (float) columnWidth), insetY = trunc (0.01f * ch);
    // Continuing the example: length 33, gap 9, insetX 5, insetY 0, and y1 = 2 + trunc (0.5 * 21)
    // = 12. The switches are 76 wide at x 153, at y 12 and y 54.
    const int y1 = columnArea.getY() + trunc (0.5f * (float) (columnHeight - 2 * length - gap));

    for (size_t i = 0; i < switchAreas.size(); ++i)
        switchAreas[i] = rect (columnArea.getX() + insetX, y1 + (int) i * (length + gap) + insetY,
                               columnWidth - 2 * insetX, length - 2 * insetY);

    // In the example this is 148 + 86 = 234.
    return columnArea.getRight();
}

void QvTarvex_OutputPanel::resized()
{
    QvTarvex_LevelPanelBase::resized();

    for (size_t i = 0; i < switches.size(); ++i)
        switches[i].setBounds (switchAreas[i]);
}

void QvTarvex_OutputPanel::applyColours()
{
    QvTarvex_LevelPanelBase::applyColours();

    for (auto& button : switches)
        QvPanelSetUp::setButtonColours (button, QvPanelSetUp::unitSwitchColours (*this, true));
}
