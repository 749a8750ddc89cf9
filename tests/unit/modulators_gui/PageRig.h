#pragma once

// The real processor with modulator pages built on it directly, as the modulation-unit panel builds
// them: each page attached to one slot's parameters and given the engine's display values and
// envelope unit, as the editor gives them.
#include "modulators_gui/QvEnvF_Main.h"
#include "modulators_gui/QvLfo_Main.h"
#include "modulators_gui/QvMPE_MainPanel.h"
#include "processor/QvtarvexAudioProcessor.h"
#include "support/LookRig.h"
#include "unit/editor/EditorRig.h"

#include <gtest/gtest.h>

namespace qvtest
{
class PageRig : public ::testing::Test
{
public:
    void SetUp() override
    {
        scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qv-pages-test", {});
        scratch.createDirectory();
        processor = std::make_unique<QvtarvexAudioProcessor>();
    }

    void TearDown() override
    {
        closeAllPopups();
        pages.clear();
        processor.reset();
        pumpMessages (10);
        scratch.deleteRecursively();
    }

    // A page of that kind on the slot, bound as the editor binds it, at the given size.
    template <typename Page>
    Page& makePage (int slot, int width = 600, int height = 200)
    {
        auto* page = new Page();
        pages.add (page);
        page->attachToModulator (processor->getValueTreeState(), slot);

        if constexpr (std::is_same_v<Page, QvLfo_Main>)
        {
            page->bindDisplayValue (processor->getModUnitValue (slot, 0));
            page->bindOutputValue (processor->getModSlotValue (slot));
        }
        else if constexpr (std::is_same_v<Page, QvEnvF_Main>)
        {
            page->bindDisplayValue (processor->getModUnitValue (slot, 3));
        }
        else if constexpr (std::is_same_v<Page, QvMPE_MainPanel>)
        {
            page->setEngineUnit (processor->getMpEnvUnit (slot));
        }

        page->setBaseColour (juce::Colour (0xff59bed2));
        page->setBounds (0, 0, width, height);
        page->setVisible (true);
        settle();
        return *page;
    }

    // Lets what the last change set going arrive: value notices and the updates they trigger.
    static void settle()
    {
        pumpMessages (5);
        deliverPendingMessages();
    }

    float param (const juce::String& id) const { return processor->getValueTreeState().getParameter (id)->getValue(); }
    void setParam (const juce::String& id, float v) { processor->getValueTreeState().getParameter (id)->setValueNotifyingHost (v); }

    // Writes a picture for review by eye when QV_PAGE_PNG_DIR names a folder.
    static void keepPicture (juce::Component& c, const juce::String& name)
    {
        if (juce::SystemStats::getEnvironmentVariable ("QV_PAGE_PNG_DIR", {}).isNotEmpty())
            keepForReview (paintToImage (c, 2.0f), name);
    }

    ScopedMainLook look;
    juce::File scratch;
    std::unique_ptr<QvtarvexAudioProcessor> processor;
    juce::OwnedArray<juce::Component> pages;
};
} // namespace qvtest
