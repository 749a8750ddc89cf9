#include "QvTarvex_ModUnitPanel.h"
#include "modulators_gui/QvEnvF_Main.h"
#include "modulators_gui/QvLfo_Main.h"
#include "modulators_gui/QvMPE_MainPanel.h"
#include "modulators_gui/QvStepLfo_Main.h"
#include "modulators_gui/QvStepSEQ_Main.h"

#include <typeinfo>

namespace
{
enum Page { lfoPage = 0, stepLfoPage, stepSeqPage, envFollowerPage, envelopePage };
} // namespace

std::unique_ptr<qvModulator_GuiCommon> QvTarvex_ModUnitPanel::makeStandardPage (int kind)
{
    switch (kind)
    {
        case lfoPage: return std::make_unique<QvLfo_Main>();
        case stepLfoPage: return std::make_unique<QvStepLfo_Main>();
        case stepSeqPage: return std::make_unique<QvStepSEQ_Main>();
        case envFollowerPage: return std::make_unique<QvEnvF_Main>();
        case envelopePage: return std::make_unique<QvMPE_MainPanel>();
        default: return nullptr;
    }
}

QvTarvex_ModUnitPanel::QvTarvex_ModUnitPanel (juce::AudioProcessorValueTreeState& state, int slot, const PageMaker& makePage)
    : modSlot (slot)
{
    for (int kind = 0; kind < numPages; ++kind)
    {
        auto* page = pages.add (makePage (kind).release());

        if (page != nullptr)
            page->attachToModulator (state, modSlot);
    }

    for (auto* page : pages)
    {
        if (page != nullptr)
        {
            addAndMakeVisible (page);
            page->setInterceptsMouseClicks (true, true);
        }
    }

    setOpaque (true);
    setBufferedToImage (true);
}

QvTarvex_ModUnitPanel::~QvTarvex_ModUnitPanel() = default;

qvModulator_GuiCommon* QvTarvex_ModUnitPanel::getPage (int index) const
{
    return juce::isPositiveAndBelow (index, pages.size()) ? pages[index] : nullptr;
}

bool QvTarvex_ModUnitPanel::hasOwnPage (int index) const
{
    auto* page = getPage (index);
    return page != nullptr && typeid (*page) != typeid (qvModulator_GuiCommon);
}

void QvTarvex_ModUnitPanel::paint (juce::Graphics& g)
{
    g.fillAll (colour2);
}

void QvTarvex_ModUnitPanel::updateLayout()
{
    if (localArea != getLocalBounds())
    {
        localArea = getLocalBounds();
        localAreaF = localArea.toFloat();
    }
}

void QvTarvex_ModUnitPanel::resized()
{
    updateLayout();

    for (int i = 0; i < pages.size(); ++i)
    {
        if (auto* page = pages[i])
        {
            page->setVisible (i == selectedPage);
            page->setEnabled (i == selectedPage);
            removeChildComponent (page);
        }
    }

    if (auto* page = getPage (selectedPage))
    {
        addChildComponent (page);
        page->toFront (true);
        page->setBounds (localArea);
    }
}

void QvTarvex_ModUnitPanel::applyColours()
{
    // Hidden pages too, so that a page shows the current colour when it comes back.
    for (auto* page : pages)
        if (page != nullptr)
            page->setBaseColour (baseColour);

    repaint();
}

void QvTarvex_ModUnitPanel::showPage (int index)
{
    selectedPage = index;
    resized();
}

int QvTarvex_ModUnitPanel::pageOfPresetKind (int kind)
{
    constexpr int pageOfKind[] = { stepLfoPage, stepSeqPage, envelopePage };
    return juce::isPositiveAndBelow (kind, (int) std::size (pageOfKind)) ? pageOfKind[kind] : -1;
}

juce::String QvTarvex_ModUnitPanel::getPresetFolder (int kind) const
{
    const auto index = pageOfPresetKind (kind);

    if (hasOwnPage (index))
        return getPage (index)->getPresetFolder();

    return getPage (index) != nullptr ? standInFolders[(size_t) kind] : juce::String();
}

void QvTarvex_ModUnitPanel::setPresetFolder (int kind, const juce::String& folder)
{
    const auto index = pageOfPresetKind (kind);

    if (hasOwnPage (index))
        getPage (index)->setPresetFolder (folder);
    else if (getPage (index) != nullptr)
        standInFolders[(size_t) kind] = folder;
}

void QvTarvex_ModUnitPanel::runEnvelopeCommand (int command)
{
    if (auto* page = getPage (envelopePage))
        page->runEnvelopeCommand (command);
}

juce::ValueTree QvTarvex_ModUnitPanel::getEnvelopeTree()
{
    if (auto* page = getPage (envelopePage))
        return page->getState();

    return emptyTree;
}

void QvTarvex_ModUnitPanel::setEnvelopeTree (const juce::ValueTree& tree)
{
    if (auto* page = getPage (envelopePage))
        page->setState (tree);
}

void QvTarvex_ModUnitPanel::setEnvelopeUnit (QvMod_MPEnv* unit)
{
    if (auto* page = getPage (envelopePage))
        page->setEngineUnit (unit);
}

void QvTarvex_ModUnitPanel::bindOutputValue (juce::Value value)
{
    if (auto* page = getPage (lfoPage))
        page->bindOutputValue (value);
}

void QvTarvex_ModUnitPanel::bindDisplayValue (juce::Value value, int index)
{
    if (auto* page = getPage (index))
        page->bindDisplayValue (value);
}
