/*
 * Owns up to five modulator pages for one slot and makes each one through the page maker the first
 * time it is needed. At that moment it hands the page whatever the editor gave the panel earlier.
 * The made flags decide whether an incoming value goes straight to a page or is kept for later.
 * pages is a fixed five-slot array with null where no page exists. resized picks the selected
 * page, makes it only when the panel is visible and has a size, and keeps only that page as a
 * child. The envelope page's state is compared with a snapshot, so each user edit is reported
 * once.
 */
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

// Kinds 0 to 4 follow the Page order; any other kind gives null and leaves that kind without a
// page.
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

QvTarvex_ModUnitPanel::QvTarvex_ModUnitPanel (juce::AudioProcessorValueTreeState& s, int slot, const PageMaker& maker)
    : modSlot (slot), state (s), makePage (maker)
{
    // Five null slots, so reading pages[index] and calling pages.set are valid for every index.
    for (int kind = 0; kind < numPages; ++kind)
        pages.add (nullptr);

    setOpaque (true);
    setBufferedToImage (true);
}

QvTarvex_ModUnitPanel::~QvTarvex_ModUnitPanel() = default;

qvModulator_GuiCommon* QvTarvex_ModUnitPanel::makePageNow (int index)
{
    if (! juce::isPositiveAndBelow (index, numPages))
        return nullptr;

    if (made[(size_t) index])
        return pages[index];

    // The flag is set before the maker runs, so a maker that gives null is not asked again. It
    // also makes the hasOwnPage call below, which comes back here through getPage, return this
    // page instead of making another.
    made[(size_t) index] = true;
    auto* page = makePage != nullptr ? makePage (index).release() : nullptr;
    pages.set (index, page);

    if (page == nullptr)
        return nullptr;

    // The page is bound to its slot's parameters before it receives anything the panel kept.
    page->attachToModulator (state, modSlot);
    page->setInterceptsMouseClicks (true, true);

    // Made hidden and apart, as a page not shown is; the layout adds the shown one.
    page->setVisible (false);
    page->setEnabled (false);

    if (coloursApplied)
        page->setBaseColour (baseColour);

    if (displayBound[(size_t) index])
        page->bindDisplayValue (displayValues[(size_t) index]);

    if (index == lfoPage && outputBound)
        page->bindOutputValue (outputValue);

    if (index == envelopePage)
    {
        if (envelopeUnitSet)
            page->setEngineUnit (envelopeUnit);

        if (envelopeTreeSet)
            page->setState (envelopeTree);

        // The snapshot is the page's own reading of the tree, so takeEnvelopeChange reports only
        // edits made after this point.
        envelopeReported = page->getState().createCopy();
    }

    // For preset kind 2 this finds page 4; a bare base page gets no folder, and the folder stays
    // in standInFolders.
    for (int kind = 0; kind < (int) folderHanded.size(); ++kind)
        if (pageOfPresetKind (kind) == index && folderHanded[(size_t) kind] && hasOwnPage (index))
            page->setPresetFolder (standInFolders[(size_t) kind]);

    return page;
}

qvModulator_GuiCommon* QvTarvex_ModUnitPanel::getPage (int index) const
{
    // Making a page on demand changes nothing a caller can see but the time it takes.
    return const_cast<QvTarvex_ModUnitPanel*> (this)->makePageNow (index);
}

bool QvTarvex_ModUnitPanel::isPageBuilt (int index) const
{
    return juce::isPositiveAndBelow (index, numPages) && pages[index] != nullptr;
}

bool QvTarvex_ModUnitPanel::hasOwnPage (int index) const
{
    auto* page = getPage (index);
    // This compares the dynamic type, so a page whose most derived class is qvModulator_GuiCommon
    // itself gives false; the getPage call makes the page if needed.
    return page != nullptr && typeid (*page) != typeid (qvModulator_GuiCommon);
}

void QvTarvex_ModUnitPanel::paint (juce::Graphics& g)
{
    g.fillAll (colour2);
}

void QvTarvex_ModUnitPanel::updateLayout()
{
    // This only records the bounds; the page is placed in resized.
    if (localArea != getLocalBounds())
    {
        localArea = getLocalBounds();
        localAreaF = localArea.toFloat();
    }
}

void QvTarvex_ModUnitPanel::resized()
{
    updateLayout();

    // A panel its parent hides, or not yet given a size, makes no page: it makes the selected one when
    // it is shown with a size.
    const bool hiddenByParent = getParentComponent() != nullptr && ! isVisible();
    const bool mayMake = ! hiddenByParent && ! localArea.isEmpty();
    // When the panel may not make a page, only a page already made is shown.
    auto* page = mayMake ? getPage (selectedPage) : (isPageBuilt (selectedPage) ? pages[selectedPage] : nullptr);

    // Only the selected page stays a child. One that already is stays where it is: taking it out and
    // back in would tell its whole tree of a new parent, and every menu in it would build its text
    // label again.
    for (int i = 0; i < pages.size(); ++i)
    {
        if (auto* other = pages[i]; other != nullptr && other != page)
        {
            other->setVisible (false);
            other->setEnabled (false);
            removeChildComponent (other);
        }
    }

    if (page != nullptr)
    {
        page->setVisible (true);
        page->setEnabled (true);

        if (page->getParentComponent() != this)
            addChildComponent (page);

        // The page is raised above the panel's other children, asks for keyboard focus and fills
        // the panel.
        page->toFront (true);
        page->setBounds (localArea);
    }
}

void QvTarvex_ModUnitPanel::visibilityChanged()
{
    // This covers a panel that becomes visible after a resize that made nothing; once the selected
    // page exists, nothing happens here.
    if (isVisible() && ! isPageBuilt (selectedPage))
        resized();
}

void QvTarvex_ModUnitPanel::applyColours()
{
    // Remembered so that pages made later get the colour in makePageNow.
    coloursApplied = true;

    // Hidden pages too, so that a page shows the current colour when it comes back.
    for (auto* page : pages)
        if (page != nullptr)
            page->setBaseColour (baseColour);

    repaint();
}

void QvTarvex_ModUnitPanel::showPage (int index)
{
    selectedPage = index;
    // An index outside 0..4 makes getPage give null, so resized removes every page.
    resized();
}

int QvTarvex_ModUnitPanel::pageOfPresetKind (int kind)
{
    // Preset kind 0 maps to page 1, kind 1 to page 2 and kind 2 to page 4; any other kind gives
    // -1, and the folder calls then do nothing or return an empty string.
    constexpr int pageOfKind[] = { stepLfoPage, stepSeqPage, envelopePage };
    return juce::isPositiveAndBelow (kind, (int) std::size (pageOfKind)) ? pageOfKind[kind] : -1;
}

juce::String QvTarvex_ModUnitPanel::getPresetFolder (int kind) const
{
    const auto index = pageOfPresetKind (kind);

    if (index < 0)
        return {};

    // A folder handed over to a page not yet made comes back as it went.
    if (! made[(size_t) index] && folderHanded[(size_t) kind])
        return standInFolders[(size_t) kind];

    // From here on, asking makes the page if it was not made: a page of its own class answers
    // itself, a bare base page gives the kept folder, and a missing page gives an empty string.
    if (hasOwnPage (index))
        return getPage (index)->getPresetFolder();

    return getPage (index) != nullptr ? standInFolders[(size_t) kind] : juce::String();
}

void QvTarvex_ModUnitPanel::setPresetFolder (int kind, const juce::String& folder)
{
    const auto index = pageOfPresetKind (kind);

    if (index < 0)
        return;

    // Before the page is made, the folder is kept and flagged so makePageNow hands it over. After
    // that, a page of its own class takes the folder, a bare base page leaves it with the panel,
    // and a missing page drops it.
    if (! made[(size_t) index])
    {
        standInFolders[(size_t) kind] = folder;
        folderHanded[(size_t) kind] = true;
    }
    else if (hasOwnPage (index))
        getPage (index)->setPresetFolder (folder);
    else if (getPage (index) != nullptr)
        standInFolders[(size_t) kind] = folder;
}

void QvTarvex_ModUnitPanel::runEnvelopeCommand (int command)
{
    // getPage makes the envelope page if it is not there yet, and getEnvelopeTree does the same.
    if (auto* page = getPage (envelopePage))
        page->runEnvelopeCommand (command);
}

juce::ValueTree QvTarvex_ModUnitPanel::getEnvelopeTree()
{
    if (auto* page = getPage (envelopePage))
        return page->getState();

    // Returned when the maker gives no envelope page.
    return emptyTree;
}

void QvTarvex_ModUnitPanel::setEnvelopeTree (const juce::ValueTree& tree)
{
    // Kept for a page made later, even when a page already exists.
    envelopeTree = tree;
    envelopeTreeSet = true;

    if (isPageBuilt (envelopePage))
    {
        pages[envelopePage]->setState (tree);
        // The snapshot is taken again so the tree just set is not reported as a user change.
        envelopeReported = pages[envelopePage]->getState().createCopy();
    }
}

bool QvTarvex_ModUnitPanel::takeEnvelopeChange()
{
    if (! isPageBuilt (envelopePage))
        return false;

    const auto& tree = pages[envelopePage]->getState();

    // After setEnvelopeTree, an unedited page matches the snapshot and gives false; after an edit
    // it gives true once, then false until the next edit.
    if (tree.isEquivalentTo (envelopeReported))
        return false;

    envelopeReported = tree.createCopy();
    return true;
}

void QvTarvex_ModUnitPanel::setEnvelopeUnit (QvMod_MPEnv* unit)
{
    // Kept and flagged so a page made later gets it, and passed on now if the page exists;
    // bindOutputValue and bindDisplayValue follow the same pattern.
    envelopeUnit = unit;
    envelopeUnitSet = true;

    if (isPageBuilt (envelopePage))
        pages[envelopePage]->setEngineUnit (unit);
}

void QvTarvex_ModUnitPanel::bindOutputValue (juce::Value value)
{
    // referTo makes the kept Value share the caller's underlying value, so a page bound later sees
    // the same source.
    outputValue.referTo (value);
    outputBound = true;

    if (isPageBuilt (lfoPage))
        pages[lfoPage]->bindOutputValue (value);
}

void QvTarvex_ModUnitPanel::bindDisplayValue (juce::Value value, int index)
{
    // A page index outside 0..4 is ignored.
    if (! juce::isPositiveAndBelow (index, numPages))
        return;

    displayValues[(size_t) index].referTo (value);
    displayBound[(size_t) index] = true;

    if (isPageBuilt (index))
        pages[index]->bindDisplayValue (value);
}
