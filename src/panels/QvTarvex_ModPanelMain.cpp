/*
 * The modulation section keeps one kind selector, one smoothing box and one unit panel per slot,
 * gives both slots the same bounds, and shows only the slot the unit selector picks. The selector
 * and kind Values feed valueChanged, which only schedules an asynchronous update.
 * handleAsyncUpdate reads the selectors, switches the shown slot's page and calls resized, which
 * sets visibility. The constructor chooses the first page before any layout, so only that page
 * gets made. The editor's forwarding calls reach a unit panel by index and fall back when it is
 * missing.
 */
#include "QvTarvex_ModPanelMain.h"
#include "QvPanelSetUp.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

// Parameter IDs by slot index: entry 0 for MOD1, entry 1 for MOD2.
constexpr const char* typeIds[] = { "m1_typ", "m2_typ" };
constexpr const char* smoothingIds[] = { "m1_smth", "m2_smth" };

// The unit panel's page index for the multi-point envelope, kind 4.
constexpr int envelopePage = 4;
} // namespace

QvTarvex_ModPanelMain::QvTarvex_ModPanelMain (juce::AudioProcessorValueTreeState& state,
                                              const QvTarvex_ModUnitPanel::PageMaker& makePage)
{
    addAndMakeVisible (unitSelector);
    unitSelector.attach (state, "mod_modunit");
    // Read after attach, so it reflects the parameter's current value.
    shownUnit = unitSelector.getSelectedIndex();

    unitValue.referTo (unitSelector.hiddenSlider.getValueObject());
    unitValue.addListener (this);

    // The listeners go on before the kind selectors are bound, so any value the binding writes
    // into a hidden slider still schedules an update.
    for (size_t i = 0; i < typeSelectors.size(); ++i)
    {
        addAndMakeVisible (typeSelectors[i]);
        typeValues[i].referTo (typeSelectors[i].hiddenSlider.getValueObject());
        typeValues[i].addListener (this);
    }

    for (size_t i = 0; i < typeSelectors.size(); ++i)
        typeSelectors[i].attach (state, typeIds[i]);

    for (size_t i = 0; i < smoothingBoxes.size(); ++i)
    {
        auto& box = smoothingBoxes[i];
        QvPanelSetUp::setupNumberBoxSlider (*this, box, numberBoxLook, "Smth",
                                            "Smooth  :  sets the smoothness of modulation signal output");
        // The component ID carries the parameter ID.
        box.setComponentID (smoothingIds[i]);
        smoothingAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, smoothingIds[i], box));
    }

    for (int i = 0; i < numUnits; ++i)
        addAndMakeVisible (unitPanels.add (new QvTarvex_ModUnitPanel (state, i, makePage)));

    // The shown slot's page is chosen before the first layout, which makes that page alone; the
    // asynchronous update that follows finds it in place.
    {
        // Clamped as in handleAsyncUpdate: a selector index of -1 picks slot 0, and 5 picks slot
        // 1.
        const auto unit = juce::jlimit (0, numUnits - 1, shownUnit);
        shownType[(size_t) unit] = pageForKind (typeSelectors[(size_t) unit].getSelectedIndex());
        unitPanels[unit]->selectedPage = shownType[(size_t) unit];
    }

    setOpaque (true);
    setBufferedToImage (true);
    // The first update sets shownUnit and the page from the bound selectors and lays the section
    // out.
    triggerAsyncUpdate();
    startTimer (1000);
}

QvTarvex_ModPanelMain::~QvTarvex_ModPanelMain()
{
    // The timer and any pending update stop before the members they touch are destroyed.
    stopTimer();
    cancelPendingUpdate();
    unitValue.removeListener (this);

    for (auto& v : typeValues)
        v.removeListener (this);

    // The attachments are dropped before the boxes lose their look.
    smoothingAttachments.clear();

    for (auto& box : smoothingBoxes)
        box.setLookAndFeel (nullptr);
}

QvTarvex_ModUnitPanel* QvTarvex_ModPanelMain::getUnitPanel (int index) const
{
    // An index of 2 or -1 gives null, and every forwarding operation below checks for it.
    return juce::isPositiveAndBelow (index, unitPanels.size()) ? unitPanels[index] : nullptr;
}

int QvTarvex_ModPanelMain::pageForKind (int kindIndex) noexcept
{
    // Kind 7 gives page 4, and kind -1 gives page 0.
    return juce::jlimit (0, QvTarvex_ModUnitPanel::numPages - 1, kindIndex);
}

void QvTarvex_ModPanelMain::paint (juce::Graphics& g)
{
    g.fillAll (colour2);

    // Frames around the kind and smoothing areas; the unit panel covers their right-hand part.
    const int right = trunc (0.35f * (float) getWidth());
    g.setColour (colour0);

    for (const auto& area : { smoothingArea, typeArea })
        g.drawRect (juce::Rectangle<int> (area.getX(), area.getY(), right - area.getX(), area.getHeight()).toFloat(), 4.0f);
}

void QvTarvex_ModPanelMain::resized()
{
    updateLayout();
    unitSelector.setBounds (selectorArea);

    for (int i = 0; i < numUnits; ++i)
    {
        auto* panel = getUnitPanel (i);

        if (panel == nullptr)
            continue;

        // Each slot is laid out every time with the same bounds; only the shown one is visible and
        // enabled, so the other slot's controls take no clicks.
        const bool shown = i == shownUnit;
        auto& type = typeSelectors[(size_t) i];
        auto& box = smoothingBoxes[(size_t) i];

        for (juce::Component* c : { static_cast<juce::Component*> (&type), static_cast<juce::Component*> (panel),
                                    static_cast<juce::Component*> (&box) })
        {
            c->setVisible (shown);
            c->setEnabled (shown);
        }

        // The kind selector sits 1 px inside its area at the top and bottom.
        type.setBounds (rect (typeArea.getX(), typeArea.getY() + 1, typeArea.getWidth(), typeArea.getHeight() - 2));
        panel->setBounds (unitArea);
        box.setBounds (smoothingBoxBounds);
    }
}

void QvTarvex_ModPanelMain::updateLayout()
{
    // Unchanged bounds skip the work, so the resized call after each asynchronous update only
    // places the children.
    if (localArea == getLocalBounds())
        return;

    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int width = getWidth();
    const auto w = (float) width, h = (float) getHeight();
    // For 1000 by 300: m 6, innerHeight 288, selectorArea (6, 6, 100, 84), unitArea (116, 6, 878,
    // 288), gap 6, typeArea (6, 96, 104, 156), smoothingArea (6, 262, 104, 32), and the box is
    // inset by 5.
    const int m = trunc (0.02f * h);
    const int innerHeight = juce::jmax (0, getHeight() - 2 * m);

    selectorArea = rect (m, m, trunc (0.1f * w), trunc (0.28f * h));

    const int unitLeft = selectorArea.getRight() + juce::jmax (1, trunc (0.01f * w));
    const int unitRight = width - m;
    // jmin keeps the x from passing unitRight on a narrow panel.
    unitArea = rect (juce::jmin (unitLeft, unitRight), m, unitRight - unitLeft, innerHeight);

    // The kind column reaches to a small gap left of the unit panel.
    const int gap = juce::jmax (1, trunc (0.006f * w));
    const int typeX = juce::jmin (m, unitArea.getX() - gap);
    typeArea = rect (typeX, selectorArea.getBottom() + juce::jmax (1, m), (unitArea.getX() - gap) - typeX, trunc (0.52f * h));

    const int smoothingTop = typeArea.getBottom() + juce::jmax (1, trunc (0.035f * h));
    const int bottom = m + innerHeight;
    // jmin keeps the top from passing the bottom when there is little height left below the kind
    // area.
    smoothingArea = rect (typeArea.getX(), juce::jmin (smoothingTop, bottom), typeArea.getWidth(), bottom - smoothingTop);
    smoothingBoxBounds = QvLayoutMath::inset (smoothingArea, juce::jmax (1, trunc (0.018f * h)));
}

void QvTarvex_ModPanelMain::applyColours()
{
    for (auto* panel : unitPanels)
        panel->setBaseColour (baseColour);

    unitSelector.setBaseColour (baseColour);

    for (auto& type : typeSelectors)
        type.setBaseColour (baseColour);

    for (auto& box : smoothingBoxes)
        box.setColour (juce::Slider::textBoxTextColourId, baseColour.brighter (0.2f));
}

void QvTarvex_ModPanelMain::valueChanged (juce::Value&)
{
    // All three Values share one asynchronous update, so several changes in one message cycle
    // switch the section once.
    triggerAsyncUpdate();
}

void QvTarvex_ModPanelMain::handleAsyncUpdate()
{
    // A slot's page follows its kind only while the slot is on display; it catches up when shown.
    shownUnit = juce::jlimit (0, numUnits - 1, unitSelector.getSelectedIndex());
    shownType[(size_t) shownUnit] = pageForKind (typeSelectors[(size_t) shownUnit].getSelectedIndex());

    if (auto* panel = getUnitPanel (shownUnit))
        panel->showPage (shownType[(size_t) shownUnit]);

    // resized places the children and shows or hides the slots for the new shownUnit.
    resized();
}

void QvTarvex_ModPanelMain::timerCallback()
{
    // Only the shown slot's buttons are brought back in step; the other slot's are checked once it
    // becomes the shown one.
    typeSelectors[(size_t) shownUnit].refreshSelection();
}

bool QvTarvex_ModPanelMain::hasEnvelopePage (int index) const
{
    // hasOwnPage asks for the page through getPage, so this call makes the envelope page if it was
    // not made yet.
    auto* panel = getUnitPanel (index);
    return panel != nullptr && panel->hasOwnPage (envelopePage);
}

bool QvTarvex_ModPanelMain::hasBuiltEnvelopePage (int index) const
{
    auto* panel = getUnitPanel (index);
    // isPageBuilt is tested first, so hasOwnPage runs only on a page that already exists and
    // nothing gets made.
    return panel != nullptr && panel->isPageBuilt (envelopePage) && panel->hasOwnPage (envelopePage);
}

juce::String QvTarvex_ModPanelMain::getModPresetFolder (int kind) const
{
    // The folder is read from the MOD1 panel alone; setModPresetFolder writes to every panel, so
    // all panels hold the same folders.
    if (auto* panel = getUnitPanel (0))
        return panel->getPresetFolder (kind);

    return {};
}

void QvTarvex_ModPanelMain::setModPresetFolder (int kind, const juce::String& folder)
{
    for (auto* panel : unitPanels)
        panel->setPresetFolder (kind, folder);
}

void QvTarvex_ModPanelMain::runMpEnvCommand (int index, int command)
{
    if (auto* panel = getUnitPanel (index))
        panel->runEnvelopeCommand (command);
}

juce::ValueTree QvTarvex_ModPanelMain::getModSlotTree (int index)
{
    if (auto* panel = getUnitPanel (index))
        return panel->getEnvelopeTree();

    return fallbackTree;
}

bool QvTarvex_ModPanelMain::takeModSlotTreeChange (int index)
{
    auto* panel = getUnitPanel (index);
    // Gives true once per user edit, because the panel updates its snapshot when it reports one.
    return panel != nullptr && panel->takeEnvelopeChange();
}

void QvTarvex_ModPanelMain::setModSlotTree (int index, const juce::ValueTree& tree)
{
    if (auto* panel = getUnitPanel (index))
        panel->setEnvelopeTree (tree);
}

void QvTarvex_ModPanelMain::setMpEnvUnit (int index, QvMod_MPEnv* unit)
{
    if (auto* panel = getUnitPanel (index))
        panel->setEnvelopeUnit (unit);
}

void QvTarvex_ModPanelMain::bindLfoDisplay (juce::Value value, int index)
{
    if (auto* panel = getUnitPanel (index))
        panel->bindOutputValue (value);
}

void QvTarvex_ModPanelMain::bindModUnitValue (juce::Value value, int index, int page)
{
    if (auto* panel = getUnitPanel (index))
        panel->bindDisplayValue (value, page);
}
