/*
 * Builds the crossover panel: three band units for band numbers 0 to 2 and the crossover-frequency
 * panel bound to the two split-point parameters. resized places them in the areas updateLayout
 * computed, and applyColours passes the base colour down before repainting. paint draws the frame
 * with a line under the top strip and one between neighbouring bands.
 */
#include "QvTarvex_FilterMode_Xover.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;
} // namespace

QvTarvex_FilterMode_Xover::QvTarvex_FilterMode_Xover (juce::AudioProcessorValueTreeState& state)
{
    for (int band = 0; band < 3; ++band)
        addAndMakeVisible (bandUnits.add (new QvTarvex_FilterMode_Xover_BandUnit (state, band)));

    addAndMakeVisible (crossoverPanel);
    crossoverPanel.attach (state, "xover_xfreq_lowmid", "xover_xfreq_midhigh");

    setOpaque (true);
}

QvTarvex_FilterMode_Xover::~QvTarvex_FilterMode_Xover() = default;

void QvTarvex_FilterMode_Xover::paint (juce::Graphics& g)
{
    QvPanelSetUp::paintPanelFrame (g, *this, separatorPath);
}

void QvTarvex_FilterMode_Xover::resized()
{
    updateLayout();

    for (int i = 0; i < bandUnits.size(); ++i)
        bandUnits[i]->setBounds (bandAreas[(size_t) i]);

    crossoverPanel.setBounds (crossoverArea);
}

void QvTarvex_FilterMode_Xover::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int W = getWidth(), H = getHeight();
    // The top strip takes what truncating 80% leaves: H = 250 gives ht = 50.
    const int ht = H - trunc (0.8f * (float) H);

    topArea = rect (0, 0, W, ht);
    crossoverArea = rect (1, 1, W, ht - 4);
    lowerArea = rect (0, ht, W, H - ht);

    // Not a third: the middle band is a pixel wider than the low one and the high band takes the rest.
    const int w0 = trunc (0.333333f * (float) W);
    // W = 301 gives w0 = 100: cells start at 0, 100 and 201 with widths 100, 101 and 100.
    const juce::Rectangle<int> cells[] = { rect (0, ht + 2, w0, H - ht), rect (w0, ht + 2, w0 + 1, H - ht),
                                           rect (2 * w0 + 1, ht + 2, W - (2 * w0 + 1), H - ht) };

    for (size_t i = 0; i < bandAreas.size(); ++i)
        bandAreas[i] = rect (cells[i].getX() + 2, cells[i].getY() + 3, cells[i].getWidth() - 4, cells[i].getHeight() - 5);

    separatorPath.clear();
    separatorPath.startNewSubPath (0.0f, (float) ht);
    separatorPath.lineTo ((float) W, (float) ht);

    for (int i = 0; i < 2; ++i)
    {
        // Vertical lines on the right edges of the first two cells, at 100 and 201 in the example
        // above.
        const auto x = (float) cells[i].getRight();
        separatorPath.startNewSubPath (x, (float) (ht + 2));
        separatorPath.lineTo (x, (float) (H + 2));
    }
}

void QvTarvex_FilterMode_Xover::applyColours()
{
    for (auto* band : bandUnits)
        band->setBaseColour (baseColour);

    crossoverPanel.setBaseColour (baseColour);
    repaint();
}
