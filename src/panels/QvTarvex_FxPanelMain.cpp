/*
 * Builds the effects section: two selectors bound to fx_unitsel and fx_rout, and two unit panels,
 * one per slot, of which only shownUnit's is visible and enabled. A click on the unit selector
 * reaches buttonClicked, which picks the unit from the button's ID. A 500 ms timer compares the
 * visible panel with the selector's index to catch changes made elsewhere. Both paths call
 * showUnit and then resized, and resized places only the shown panel. updateLayout recomputes
 * every area on each call.
 */
#include "QvTarvex_FxPanelMain.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;
} // namespace

QvTarvex_FxPanelMain::QvTarvex_FxPanelMain (juce::AudioProcessorValueTreeState& state)
{
    addAndMakeVisible (unitSelector);
    unitSelector.attach (state, "fx_unitsel");
    // This also gives the buttons the IDs "fx1" and "fx2", which buttonClicked tells apart.
    unitSelector.addButtonListener (this);

    addAndMakeVisible (routeSelector);
    routeSelector.attach (state, "fx_rout");

    // The first panel shows at first, whatever fx_unitsel holds: the first poll follows it.
    for (int i = 0; i < numUnits; ++i)
    {
        // The panel's position in unitPanels is its slot index, which it uses to bind its own
        // parameters.
        auto* panel = unitPanels.add (new QvTarvex_Fx_UnitPanel (state, i));
        addAndMakeVisible (panel);
        panel->setVisible (i == shownUnit);
        panel->setEnabled (i == shownUnit);
    }

    setOpaque (true);
    setBufferedToImage (true);
    startTimer (500);
}

QvTarvex_FxPanelMain::~QvTarvex_FxPanelMain()
{
    stopTimer();
    // The panels are freed only after the timer has stopped, so no poll can reach them.
    unitPanels.clear();
}

void QvTarvex_FxPanelMain::paint (juce::Graphics& g)
{
    g.fillAll (colour2);
    g.setColour (colour0);
    // A 2 px frame in colour0 surrounds the unit area.
    g.drawRect (unitArea.toFloat(), 2.0f);
}

void QvTarvex_FxPanelMain::resized()
{
    updateLayout();

    unitSelector.setBounds (unitSelectorBounds);
    routeSelector.setBounds (routeSelectorBounds);

    // The hidden panel keeps its old bounds until it is shown.
    if (auto* panel = unitPanels[shownUnit])
        panel->setBounds (unitPanelBounds);
}

void QvTarvex_FxPanelMain::updateLayout()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const auto w = (float) getWidth(), h = (float) getHeight();
    // The margin m is 2% of the height, and the inner area is inset by m on every side.
    const int m = trunc (0.02f * h);
    innerArea = rect (m, m, getWidth() - 2 * m, getHeight() - 2 * m);
    const int innerRight = innerArea.getRight(), innerBottom = innerArea.getBottom();

    // The unit selector is 35% of the width wide. Its height is the inner height minus 81.5% of
    // the height: for h = 310, m = 6 leaves 298, and 298 - 252 = 46.
    selectorArea = rect (m, trunc (0.01f * h), trunc (0.35f * w), innerArea.getHeight() - trunc (0.815f * h));

    // The route selector starts at least 1 px (7% of the inner width) right of the unit selector
    // and ends at the inner right edge. jmin keeps its x no further right than that edge.
    const int routeLeft = selectorArea.getRight() + juce::jmax (1, trunc (0.07f * (float) innerArea.getWidth()));
    routeArea = rect (juce::jmin (routeLeft, innerRight), selectorArea.getY(), innerRight - routeLeft, selectorArea.getHeight());

    const int unitTop = selectorArea.getBottom() + juce::jmax (1, trunc (0.012f * h));
    // The unit frame runs from just below the selector row to the inner bottom, across the full
    // inner width.
    unitArea = rect (m, juce::jmin (unitTop, innerBottom), innerArea.getWidth(), innerBottom - unitTop);

    const int px = juce::jmax (2, trunc (0.022f * h)), py = juce::jmax (2, trunc (0.035f * h));
    // The panel sits inside the frame, inset by at least 2 px on each side, which clears the 2 px
    // frame line.
    unitPanelBounds = rect (unitArea.getX() + px, unitArea.getY() + py, unitArea.getWidth() - 2 * px, unitArea.getHeight() - 2 * py);

    const int ex = juce::jmax (1, trunc (0.02f * (float) selectorArea.getWidth()));
    const int ey = juce::jmax (1, trunc (0.008f * (float) selectorArea.getHeight()));
    const int ty = trunc (0.013f * h);
    // Both selectors share the top ty and the same insets inside their areas.
    unitSelectorBounds = rect (selectorArea.getX() + ex, ty, selectorArea.getWidth() - 2 * ex, selectorArea.getHeight() - 2 * ey);
    routeSelectorBounds = rect (routeArea.getX() + ex, ty, routeArea.getWidth() - 2 * ex, routeArea.getHeight() - 2 * ey);
}

void QvTarvex_FxPanelMain::applyColours()
{
    for (auto* panel : unitPanels)
        panel->setBaseColour (baseColour);

    unitSelector.setBaseColour (baseColour);
    routeSelector.setBaseColour (baseColour);
}

void QvTarvex_FxPanelMain::showUnit (int unit)
{
    shownUnit = unit;

    for (int i = 0; i < unitPanels.size(); ++i)
    {
        unitPanels[i]->setVisible (i == unit);
        unitPanels[i]->setEnabled (i == unit);
    }
}

void QvTarvex_FxPanelMain::buttonClicked (juce::Button* button)
{
    // Only the unit selector's buttons report here.
    const int unit = button->getComponentID() == "fx1" ? 0 : 1;

    if (unit != shownUnit)
        showUnit (unit);

    // The newly shown panel may still carry stale bounds, because resized skips hidden panels.
    resized();
}

void QvTarvex_FxPanelMain::timerCallback()
{
    // The shown unit is read from panel 0's visibility, not from shownUnit: 0 when panel 0 is
    // visible, 1 otherwise.
    const int shown = (unitPanels.size() > 0 && ! unitPanels[0]->isVisible()) ? 1 : 0;
    const int selected = unitSelector.getSelectedIndex();

    if (shown == selected)
        return;

    showUnit (selected);
    resized();
}

void QvTarvex_FxPanelMain::setUnitPanelFxSlot (int index, QvFxLib_FxSlotUnit* slot)
{
    // A null slot or an index outside the array leaves the panel's current slot in place.
    if (slot != nullptr && juce::isPositiveAndBelow (index, unitPanels.size()))
        unitPanels[index]->setFxSlot (slot);
}
