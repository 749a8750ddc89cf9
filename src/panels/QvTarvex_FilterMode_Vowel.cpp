/*
 * Holds three formant unit panels side by side: the constructor creates them for unit numbers 0 to
 * 2, resized places each in the area updateLayout computed, and applyColours passes the base
 * colour down before repainting. paint draws only the frame and the two vertical lines between
 * columns.
 */
#include "QvTarvex_FilterMode_Vowel.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

QvTarvex_FilterMode_Vowel::QvTarvex_FilterMode_Vowel (juce::AudioProcessorValueTreeState& state)
{
    for (int unit = 0; unit < 3; ++unit)
        addAndMakeVisible (unitPanels.add (new QvTarvex_FilterMode_Vowel_UnitPanel (state, unit)));

    setOpaque (true);
}

QvTarvex_FilterMode_Vowel::~QvTarvex_FilterMode_Vowel() = default;

void QvTarvex_FilterMode_Vowel::paint (juce::Graphics& g)
{
    QvPanelSetUp::paintPanelFrame (g, *this, separatorPath);
}

void QvTarvex_FilterMode_Vowel::resized()
{
    updateLayout();

    for (int i = 0; i < unitPanels.size(); ++i)
        unitPanels[i]->setBounds (unitAreas[(size_t) i]);
}

void QvTarvex_FilterMode_Vowel::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth(), H = getHeight();
    // Slightly over a third: the last unit takes what truncation leaves, ending a pixel inside.
    const int w3 = QvLayoutMath::trunc (0.333334f * (float) W);

    separatorPath.clear();

    for (int i = 0; i < 3; ++i)
    {
        const auto column = QvLayoutMath::rect (i * w3, 0, w3, H);
        // The unit area lies 2 inside its column, which leaves the column edge for the separator.
        unitAreas[(size_t) i] = QvLayoutMath::inset (column, 2);

        if (i < 2)
        {
            // Lines go only on the right edges of the first two columns.
            separatorPath.startNewSubPath ((float) column.getRight(), 0.0f);
            separatorPath.lineTo ((float) column.getRight(), (float) H);
        }
    }

    // W = 301 gives w3 = 100, so the columns start at 0, 100 and 200, and the last unit's right
    // edge is set to 300 whatever truncation left; a narrow panel gets width 0, not a negative
    // one.
    unitAreas[2].setWidth (juce::jmax (0, W - 1 - unitAreas[2].getX()));
}

void QvTarvex_FilterMode_Vowel::applyColours()
{
    for (auto* unit : unitPanels)
        unit->setBaseColour (baseColour);

    repaint();
}
