#pragma once

#include "editor/QvTarvex_GuiCommon.h"
#include "modulators_gui/qvModulator_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class QvMod_MPEnv;

// The five modulator pages of one modulator slot (0 MOD1, 1 MOD2), indexed by modulator kind (0 LFO,
// 1 step LFO, 2 step sequencer, 3 envelope follower, 4 multi-point envelope), of which it shows one:
// the selected page covers the panel; the others stay owned, hidden and disabled, and are not even
// children, so they neither paint nor take clicks.
//
// A page is made when it is first needed: when it is shown (not while a parent hides the panel), or
// when getPage or an operation that reads it asks for it. Building the pages makes up most of the
// time an editor takes to open, and most are never shown. The panel keeps what the editor hands over
// (display values, the envelope unit and its state tree, the three module preset folders, the
// colour) and gives it to a page right after making it and binding it to its slot's parameters, in
// the order the editor hands them over; until then a preset folder handed over comes back from the
// panel. Message thread only.
class QvTarvex_ModUnitPanel : public QvTarvex_GuiCommon
{
public:
    static constexpr int numPages = 5;

    // Makes the page of a modulator kind; null leaves that kind without a page.
    using PageMaker = std::function<std::unique_ptr<qvModulator_GuiCommon> (int kind)>;
    static std::unique_ptr<qvModulator_GuiCommon> makeStandardPage (int kind);

    QvTarvex_ModUnitPanel (juce::AudioProcessorValueTreeState& state, int modSlot, const PageMaker& makePage = makeStandardPage);
    ~QvTarvex_ModUnitPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

    // Preset-folder kinds: 0 step LFO, 1 step sequencer, 2 multi-point envelope. A stand-in page
    // keeps no folder, so the panel keeps the one it is given in its place: what the editor hands
    // over at opening comes back at closing.
    juce::String getPresetFolder (int kind) const;
    void setPresetFolder (int kind, const juce::String& folder);

    void runEnvelopeCommand (int command);
    juce::ValueTree getEnvelopeTree();
    void setEnvelopeTree (const juce::ValueTree& tree);
    // True when the envelope page's tree differs from what the page made of the tree it last received
    // or from what this last reported: the user changed it since. The tree held is then the one
    // reported. False while the page is not made.
    bool takeEnvelopeChange();
    void setEnvelopeUnit (QvMod_MPEnv* unit);

    void bindOutputValue (juce::Value value);
    void bindDisplayValue (juce::Value value, int page);

    // Selects the page to show (an index outside the pages shows none) and lays the panel out.
    void showPage (int index);

    // The page of that index, made now if it was not yet, or null.
    qvModulator_GuiCommon* getPage (int index) const;

    // True once the page of that index has been made (and the maker gave one): an envelope page never
    // made holds nothing the editor has not handed it.
    bool isPageBuilt (int index) const;

    // True when that index holds a page of its own class, not the bare page base that stands in for a
    // page not yet built: only a page proper keeps a preset folder or an envelope.
    bool hasOwnPage (int index) const;

    const int modSlot;

    // Null where a page is not yet made.
    juce::OwnedArray<qvModulator_GuiCommon> pages;
    std::array<juce::String, 3> standInFolders;
    int selectedPage = 0;
    juce::ValueTree emptyTree;

private:
    static int pageOfPresetKind (int kind);

    // Makes the page of that index if it was not yet made and hands it what the panel keeps.
    qvModulator_GuiCommon* makePageNow (int index);
    void visibilityChanged() override;

    juce::AudioProcessorValueTreeState& state;
    PageMaker makePage;
    std::array<bool, numPages> made {};

    // What the editor handed over, for the pages made later.
    std::array<juce::Value, numPages> displayValues;
    std::array<bool, numPages> displayBound {};
    juce::Value outputValue;
    bool outputBound = false;
    QvMod_MPEnv* envelopeUnit = nullptr;
    bool envelopeUnitSet = false;
    juce::ValueTree envelopeTree;
    bool envelopeTreeSet = false;
    juce::ValueTree envelopeReported;   // the envelope page's tree as received or last reported
    std::array<bool, 3> folderHanded {};
    bool coloursApplied = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_ModUnitPanel)
};
