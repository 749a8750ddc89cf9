/*
 * Does the work behind a step page's controls on a QvStepPageParts bundle, in which the rate row
 * is null for a page without one. build adds the parts to the page, colours them and makes the
 * page their listener, and release removes the page again. buttonClicked dispatches on the clicked
 * button's component ID: it randomizes or clears one family of steps, shifts the window, records a
 * lock or opens the preset menu. Randomize, clear and shift work only within the strip's start and
 * size, and randomize and clear skip locked steps.
 */
#include "QvStepPageOps.h"

namespace QvStepPageOps
{
namespace
{
// The rate row joins between the lock row and the on/off row only when the page has one.
std::vector<qvModulator_GuiCommon*> partsInColourOrder (const QvStepPageParts& p)
{
    std::vector<qvModulator_GuiCommon*> list { &p.grid, &p.waveSelect, &p.lockRow };

    if (p.rateRow != nullptr)
        list.push_back (p.rateRow);

    list.push_back (&p.onOffRow);
    list.push_back (&p.strip);
    return list;
}

void randomizeValues (const QvStepPageParts& p, juce::Random& random, bool clear)
{
    const auto [start, size] = p.strip.getStartAndSize();

    // Each unlocked step of the window takes two draws in step order, value then waveform.
    QvStepColumns::forEachWindowStep (start, size, [&] (int, int step)
                                      {
                                          // A locked step costs no draw.
                                          if (p.lockRow.isStepLocked (step))
                                              return;

                                          // selectLock is called for every unlocked step but acts
                                          // only while "Lock" is not yet on. With every step
                                          // locked, the selection stays as it is.
                                          if (p.valueEditsSelectLock)
                                              p.waveSelect.selectLock();

                                          if (clear)
                                          {
                                              p.grid.setStep (0.0f, 0, step);
                                          }
                                          else
                                          {
                                              const auto value = random.nextFloat();
                                              // nextInt (13) gives 0..12, one of the thirteen step
                                              // waveforms, never "Lock".
                                              const auto wave = random.nextInt (13);
                                              p.grid.setStep (value, wave, step);
                                          }
                                      });
}

void randomizeOnOff (const QvStepPageParts& p, juce::Random& random, bool clear)
{
    const auto [start, size] = p.strip.getStartAndSize();

    QvStepColumns::forEachWindowStep (start, size, [&] (int, int step)
                                      {
                                          if (! p.lockRow.isStepLocked (step))
                                              p.onOffRow.setStepOn (clear || random.nextFloat() > 0.3f, step);
                                      });
}

void randomizeRates (const QvStepPageParts& p, juce::Random& random, bool clear)
{
    if (p.rateRow == nullptr)
        return;

    const auto [start, size] = p.strip.getStartAndSize();

    QvStepColumns::forEachWindowStep (start, size, [&] (int, int step)
                                      {
                                          if (! p.lockRow.isStepLocked (step))
                                              p.rateRow->setStepRate (clear ? 0.5f : random.nextFloat(), ! clear, step);
                                      });
}

void shift (const QvStepPageParts& p, bool toRight)
{
    const auto [start, size] = p.strip.getStartAndSize();
    p.grid.rotateSteps (toRight, start, size);
    // The lock row shifts with the grid, so each lock stays with its step's waveform.
    p.lockRow.rotateSteps (toRight, start, size);

    if (p.rateRow != nullptr)
        p.rateRow->rotateSteps (toRight, start, size);

    p.onOffRow.rotateSteps (toRight, start, size);
}
} // namespace

void build (const QvStepPageParts& p)
{
    const auto colour = p.page.baseColour;

    p.page.addAndMakeVisible (p.waveSelect);
    p.waveSelect.setBaseColour (colour);

    p.page.addAndMakeVisible (p.grid);
    p.grid.setWaveSelectPanel (&p.waveSelect);
    p.grid.setBaseColour (colour);

    p.page.addAndMakeVisible (p.lockRow);
    p.lockRow.addLockListener (&p.page);
    p.lockRow.setBaseColour (colour);

    if (p.rateRow != nullptr)
    {
        p.page.addAndMakeVisible (*p.rateRow);
        p.rateRow->setBaseColour (colour);
    }

    p.page.addAndMakeVisible (p.onOffRow);
    p.onOffRow.setBaseColour (colour);

    p.page.addAndMakeVisible (p.strip);
    p.strip.setBaseColour (colour);
    p.strip.addPageListener (&p.page);

    p.strip.startBox.addListener (&p.page);
    p.strip.sizeBox.addListener (&p.page);

    // The grid is bound to the hidden slider's Value, so it follows the selection also when the
    // parameter changes it.
    p.grid.bindWaveSelectValue (p.waveSelect.hiddenSlider.getValueObject());
}

void release (const QvStepPageParts& p)
{
    // Removes the page from every button and box it listens to, so none of them calls the page
    // while it is being destroyed.
    p.strip.startBox.removeListener (&p.page);
    p.strip.sizeBox.removeListener (&p.page);

    for (auto* b : p.lockRow.stepButtons)
        b->removeListener (&p.page);

    // The strip's menu button may be null.
    if (p.strip.menuButton != nullptr)
        p.strip.menuButton->removeListener (&p.page);

    p.strip.shiftLeft.removeListener (&p.page);
    p.strip.shiftRight.removeListener (&p.page);

    for (auto* pair : p.strip.pairs())
        for (auto& b : pair->buttons)
            b.removeListener (&p.page);
}

void passBaseColour (const QvStepPageParts& p, juce::Colour colour)
{
    for (auto* part : partsInColourOrder (p))
        part->setBaseColour (colour);
}

void showActiveRange (const QvStepPageParts& p)
{
    const auto [start, size] = p.strip.getStartAndSize();
    p.grid.showActiveRange (start, size);
    p.lockRow.showActiveRange (start, size);

    if (p.rateRow != nullptr)
        p.rateRow->showActiveRange (start, size);

    p.onOffRow.showActiveRange (start, size);
}

void buttonClicked (const QvStepPageParts& p, juce::Button& button, juce::Random& random)
{
    const auto id = button.getComponentID();

    // Each ID pair picks one family of steps, and its "rst_" member clears instead of randomizing.
    if (id == "rnd_stepval" || id == "rst_stepval")
    {
        randomizeValues (p, random, id == "rst_stepval");
    }
    else if (id == "rnd_steponoff" || id == "rst_steponoff")
    {
        randomizeOnOff (p, random, id == "rst_steponoff");
    }
    else if (id == "rnd_steprate" || id == "rst_steprate")
    {
        randomizeRates (p, random, id == "rst_steprate");
    }
    else if (id == "arrow_left" || id == "arrow_right")
    {
        shift (p, id == "arrow_right");
    }
    else if (id.startsWith ("lock"))
    {
        const auto number = id.substring (4);

        // Only a plain number from 1 to 16 counts. "lock16" is taken, while "lock17" (16 > 15) and
        // "lock07" (which reads back as "7") are ignored.
        if (number == juce::String (number.getIntValue()) && juce::isPositiveAndNotGreaterThan (number.getIntValue() - 1, 15))
            p.grid.stepLocks.set (number, button.getToggleState());
    }
    else if (id == "preset")
    {
        p.presets.showPresetMenu (button, p.page, p.page.presetMenuWidthRatio, p.page.presetMenuItemHeightRatio);
    }
}

juce::Rectangle<int> downTo (int x, int y, int width, int bottom)
{
    // When y lies below bottom, the top becomes bottom and the height 0, and a negative width
    // becomes 0. For example, downTo (9, 372, 982, 410) gives a height of 38.
    const auto top = juce::jmin (y, bottom);
    return { x, top, juce::jmax (0, width), bottom - top };
}
} // namespace QvStepPageOps
