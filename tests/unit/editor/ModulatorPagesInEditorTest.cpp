// The modulator pages inside the real editor: what the editor hands them when it opens and while it is
// open (engine display values, envelope units and trees, envelope requests, preset folders), and
// parameter values a host sets, shown by the pages' controls.
#include "EditorRig.h"
#include "modulators_gui/QvEnvF_Main.h"
#include "modulators_gui/QvLfo_Main.h"
#include "modulators_gui/QvMPE_MainPanel.h"
#include "engine/QvMod_MPEnv.h"
#include "support/LookRig.h"

#include <thread>

namespace
{
using qvtest::EditorRig;
using qvtest::pumpMessages;
using qvtest::waitUntil;

juce::ValueTree peakTree (const juce::String& name)
{
    juce::ValueTree tree ("parent");
    tree.setProperty ("presetname", name, nullptr);

    for (const auto& [x, y] : { std::pair { 0.0, 1.0 }, { 0.5, 0.0 } })
        tree.appendChild (juce::ValueTree ("poinst").setProperty ("xfactor", x, nullptr)
                              .setProperty ("yfactor", y, nullptr).setProperty ("breakflag", true, nullptr), nullptr);

    return tree;
}

template <typename Page>
Page& pageOf (QvtarvexAudioProcessorEditor& e, int slot, int kind)
{
    return dynamic_cast<Page&> (*e.mainPanel->modSection->unitPanels[slot]->getPage (kind));
}

// The value a slider of a page shows, on a slot.
template <typename Page, typename Control>
std::function<double (QvtarvexAudioProcessorEditor&, int)> valueOf (int kind, Control Page::*control)
{
    return [kind, control] (QvtarvexAudioProcessorEditor& e, int slot) { return (pageOf<Page> (e, slot, kind).*control).getValue(); };
}
} // namespace

TEST_F (EditorRig, MainPanelHandsOverToTheRealPages)
{
    auto& p = makeProcessor();
    p.mpEnvPresetFolder = "/envelopes";
    p.setModSlotTree (peakTree ("drawn"), 0);
    auto& e = openEditor();
    auto& panel = *e.mainPanel;

    for (int slot = 0; slot < 2; ++slot)
    {
        EXPECT_TRUE (panel.hasModUnitPanel (slot));
        EXPECT_TRUE (panel.hasEnvelopePage (slot));
    }

    EXPECT_FALSE (panel.hasModUnitPanel (2));
    EXPECT_FALSE (panel.getModSlotTree (2).isValid());

    // The stored envelope reached MOD1's page, and its unit plays it once the page is drawn; MOD2's page
    // holds its one point at the bottom.
    EXPECT_EQ (panel.getModSlotTree (0).getNumChildren(), 2);
    EXPECT_EQ (panel.getModSlotTree (0)["presetname"].toString(), "drawn");
    EXPECT_EQ (panel.getModSlotTree (1).getNumChildren(), 1);
    EXPECT_EQ (panel.getModSlotTree (1)["presetname"].toString(), "Preset");

    setParam ("m1_typ", 1.0f);
    ASSERT_TRUE (waitUntil ([&] { return panel.modSection->unitPanels[0]->selectedPage == 4; }, 10000));
    auto& envelope = pageOf<QvMPE_MainPanel> (e, 0, 4);
    qvtest::paintToImage (envelope);
    std::array<float, QvMod_MPEnv::tableSize> played {};
    EXPECT_TRUE (waitUntil ([&]
                            {
                                return QvMod_MPEnv::decodeTable (p.getMpEnvUnit (0)->getStateString(), played)
                                       && *std::max_element (played.begin(), played.end()) > 0.95f;
                            }, 10000));
    ASSERT_TRUE (QvMod_MPEnv::decodeTable (p.getMpEnvUnit (0)->getStateString(), played));
    EXPECT_GT (*std::max_element (played.begin(), played.end()), 0.95f) << "the peak reached the unit";
    EXPECT_EQ (played[512], envelope.envPanel.pointsField.getTable()[512]);

    // The processor's envelope requests run on the slot's page, and the editor's two-second copy takes
    // the result into the plug-in state.
    p.mpEnvRequestValue = 3;
    EXPECT_TRUE (waitUntil ([&] { return panel.getModSlotTree (1)["presetname"].toString() == "init*"; }, 10000));
    p.mpEnvRequestValue = 0;
    EXPECT_TRUE (waitUntil ([&] { return panel.getModSlotTree (0)["presetname"].toString().endsWith ("*"); }, 10000));
    EXPECT_EQ (panel.getModSlotTree (0)["presetname"].toString().length(), 9);
    EXPECT_TRUE (waitUntil ([&] { return p.getModSlotTree (1)["presetname"].toString() == "init*"; }, 10000));

    // Display values: the shown LFO's dot follows the engine's phase, the follower's trace its level and
    // the envelope's bar its loop phase, on either slot.
    for (int slot = 0; slot < 2; ++slot)
    {
        SCOPED_TRACE (slot);
        const auto typ = "m" + juce::String (slot + 1) + "_typ";
        setParam ("mod_modunit", (float) slot);
        setParam (typ, 0.0f);
        auto& lfo = pageOf<QvLfo_Main> (e, slot, 0);
        ASSERT_TRUE (waitUntil ([&] { return lfo.isVisible() && lfo.getParentComponent() != nullptr; }, 10000));
        auto phase = p.getModUnitValue (slot, 0);
        phase = 0.1;
        qvtest::deliverPendingMessages();   // the display hears of the value
        const auto dot = lfo.waveformDisplay.getDotCentre();
        phase = 0.6;
        EXPECT_TRUE (waitUntil ([&] { return lfo.waveformDisplay.getDotCentre().x > dot.x + 10.0f; }, 10000));

        setParam (typ, 0.75f);
        auto& follower = pageOf<QvEnvF_Main> (e, slot, 3);
        ASSERT_TRUE (waitUntil ([&] { return follower.isVisible() && follower.getParentComponent() != nullptr; }, 10000));
        auto level = p.getModUnitValue (slot, 3);
        const auto points = follower.signalDisplay.getPointIndex();
        level = 0.4;
        EXPECT_TRUE (waitUntil ([&] { return follower.signalDisplay.getPointIndex() != points; }, 10000));

        setParam (typ, 1.0f);
        auto& mpe = pageOf<QvMPE_MainPanel> (e, slot, 4);
        ASSERT_TRUE (waitUntil ([&] { return mpe.isVisible() && mpe.getParentComponent() != nullptr; }, 10000));
        auto loop = p.getMpEnvUnit (slot)->getUnitDisplayValue();
        loop = 0.5;
        EXPECT_TRUE (waitUntil ([&] { return mpe.envPanel.posBarBounds.getX() == (int) (0.5f * (float) mpe.envPanel.fieldBounds.getWidth()); }, 10000));
    }

    // Folders: the envelope's came from the settings; one set meanwhile reaches them when the editor closes.
    EXPECT_EQ (panel.getModPresetFolder (2), "/envelopes");
    EXPECT_EQ (panel.getModPresetFolder (0), p.stepLfoPresetFolder);
    EXPECT_EQ (panel.getModPresetFolder (3), "");
    panel.setModPresetFolder (0, "/steps");
    closeEditor();
    EXPECT_EQ (p.stepLfoPresetFolder, "/steps");
    EXPECT_EQ (p.mpEnvPresetFolder, "/envelopes");
}

TEST_F (EditorRig, HostSetParametersShowInThePagesControls)
{
    auto& e = openEditor();

    struct Case
    {
        int kind;
        const char* suffix;
        float normalised;
        std::function<double (QvtarvexAudioProcessorEditor&, int slot)> shown;
        double expected;
    };

    const Case cases[] = {
        { 0, "_lfo_rate", 0.8f, valueOf (0, &QvLfo_Main::rateKnob), 0.8 },
        { 0, "_lfo_ph", 0.3f, valueOf (0, &QvLfo_Main::phaseKnob), 0.3 },
        { 0, "_lfo_sync", 1.0f, [] (QvtarvexAudioProcessorEditor& ed, int s) { return (double) pageOf<QvLfo_Main> (ed, s, 0).syncButton.getToggleState(); }, 1.0 },
        { 0, "_lfo_wave", 3.0f / 7.0f, [] (QvtarvexAudioProcessorEditor& ed, int s) { return (double) pageOf<QvLfo_Main> (ed, s, 0).waveformButton->getSelectedIndex(); }, 3.0 },
        { 3, "_envf_atk", 0.7f, valueOf (3, &QvEnvF_Main::attackKnob), 0.7 },
        { 3, "_envf_gn", 0.25f, valueOf (3, &QvEnvF_Main::gainKnob), 0.25 },
        { 3, "_envf_lev", 0.9f, valueOf (3, &QvEnvF_Main::levelKnob), 0.9 },
        { 4, "_mpenv_frate", 0.35f, valueOf (4, &QvMPE_MainPanel::loopSpeedSlider), 0.35 },
        { 4, "_mpenv_srate", 12.0f / 27.0f, [] (QvtarvexAudioProcessorEditor& ed, int s) { return (double) pageOf<QvMPE_MainPanel> (ed, s, 4).syncRateMenu.getSelectedId(); }, 13.0 },
        { 4, "_mpenv_sync", 1.0f, [] (QvtarvexAudioProcessorEditor& ed, int s) { auto& m = pageOf<QvMPE_MainPanel> (ed, s, 4); return m.syncRateMenu.isVisible() && ! m.loopSpeedSlider.isVisible() ? 1.0 : 0.0; }, 1.0 },
    };

    for (int slot = 0; slot < 2; ++slot)
    {
        for (const auto& c : cases)
        {
            const auto id = "m" + juce::String (slot + 1) + c.suffix;
            SCOPED_TRACE (id);
            auto* parameter = processor->getValueTreeState().getParameter (id);
            ASSERT_NE (parameter, nullptr);
            std::thread host ([parameter, &c] { parameter->setValueNotifyingHost (c.normalised); });
            host.join();
            EXPECT_TRUE (waitUntil ([&] { return std::abs (c.shown (e, slot) - c.expected) < 1e-6; }, 10000))
                << c.shown (e, slot) << " shown for " << c.expected;
        }
    }
}

TEST_F (EditorRig, OpeningMakesOnlyTheShownPageAndClosingKeepsWhatItWasHanded)
{
    auto& p = makeProcessor();
    setParam ("m1_typ", 0.5f);
    p.stepSeqPresetFolder = "/sequences";
    p.mpEnvPresetFolder = "/envelopes";
    p.setModSlotTree (peakTree ("drawn"), 0);
    p.setModSlotTree (peakTree ("other"), 1);
    auto& e = openEditor();

    // MOD1 shows its step sequencer: that page alone is made; MOD2, hidden, makes none.
    auto& section = *e.mainPanel->modSection;
    EXPECT_TRUE (waitUntil ([&] { return section.unitPanels[0]->isPageBuilt (2); }, 10000));
    qvtest::deliverPendingMessages();

    for (int slot = 0; slot < 2; ++slot)
        for (int kind = 0; kind < 5; ++kind)
            EXPECT_EQ (section.unitPanels[slot]->isPageBuilt (kind), slot == 0 && kind == 2) << slot << " " << kind;

    // The two-second copy and the close take back no envelope from a page never made, and the folders
    // come back as they went.
    pumpMessages (2500);
    EXPECT_FALSE (section.unitPanels[0]->isPageBuilt (4));
    closeEditor();
    EXPECT_EQ (p.stepSeqPresetFolder, "/sequences");
    EXPECT_EQ (p.mpEnvPresetFolder, "/envelopes");
    EXPECT_EQ (p.getModSlotTree (0)["presetname"].toString(), "drawn");
    EXPECT_EQ (p.getModSlotTree (0).getNumChildren(), 2);
    EXPECT_EQ (p.getModSlotTree (1)["presetname"].toString(), "other");
}
