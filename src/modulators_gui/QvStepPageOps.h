#pragma once

#include "QvModulePresetHandler.h"
#include "QvStepControlStrip.h"
#include "QvStepGrid.h"
#include "QvStepLfo_LockButtonPanel.h"
#include "QvStepLfo_StepRatePanel.h"
#include "QvStepLfo_WaveSelectPanel.h"
#include "QvStepSEQ_StepOnOffPanel.h"

// The work the two step pages share behind their controls. A page names its parts once; these
// operations wire them, show the active window and answer the clicks of the strip and the lock row
// by component ID.
struct QvStepPageParts
{
    qvModulator_GuiCommon& page;
    QvModulePresetHandler& presets;
    QvStepLfo_WaveSelectPanel& waveSelect;
    QvStepGrid& grid;
    QvStepLfo_LockButtonPanel& lockRow;
    QvStepLfo_StepRatePanel* rateRow;   // the step LFO's only
    QvStepSEQ_StepOnOffPanel& onOffRow;
    QvStepControlStrip& strip;
    bool valueEditsSelectLock;          // the step LFO's randomize and clear of values switch the selection to "Lock"
};

namespace QvStepPageOps
{
// Adds the parts to the page, colours them, hands the grid the wave selection and registers the
// page with the lock row, the strip's buttons and its start and size boxes.
void build (const QvStepPageParts& parts);

// Takes the page's listeners off the parts, which outlive it.
void release (const QvStepPageParts& parts);

// The page's base colour, handed to every part.
void passBaseColour (const QvStepPageParts& parts, juce::Colour colour);

// Dims everything outside the window that the start and size boxes give.
void showActiveRange (const QvStepPageParts& parts);

// A click of the strip or the lock row: randomize and clear of the window's unlocked steps, the shift
// arrows, the lock entries of the grid and the preset menu.
void buttonClicked (const QvStepPageParts& parts, juce::Button& button, juce::Random& random);

// The rectangle from y down to bottom; a top below the bottom moves up to it.
juce::Rectangle<int> downTo (int x, int y, int width, int bottom);
} // namespace QvStepPageOps
