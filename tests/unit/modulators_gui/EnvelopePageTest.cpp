#include "MouseEvents.h"
#include "PageRig.h"
#include "engine/QvMod_MPEnv.h"

#include <thread>

namespace
{
using qvtest::PageRig;
using qvtest::pumpMessages;
using qvtest::waitUntil;

juce::String pointsOf (QvMPE_MainPanel& page)
{
    auto& field = page.envPanel.pointsField;
    juce::StringArray parts;

    for (int i = 0; i < field.getNumPoints(); ++i)
    {
        const auto* p = field.getPoint (i);
        parts.add ((p->breakflag ? "B(" : "C(") + juce::String (p->xfactor, 4) + "," + juce::String (p->yfactor, 4) + ")");
    }

    return parts.joinIntoString (" ");
}

void rightClick (QvMPE_MainPanel& page, float x, float y)
{
    auto& field = page.envPanel.pointsField;
    qvtest::click (field, { x * (float) field.getWidth(), y * (float) field.getHeight() }, qvtest::rightButton);
}

TEST_F (PageRig, ANewEnvelopePageShowsTheKnobAPresetButtonAndOnePoint)
{
    auto& p = makePage<QvMPE_MainPanel> (0, 692, 252);
    settle();

    EXPECT_TRUE (p.loopSpeedSlider.isVisible());
    EXPECT_FALSE (p.syncRateMenu.isVisible());
    EXPECT_EQ (p.presetPanel.presetButtons[2].getButtonText(), "Preset");
    EXPECT_EQ (pointsOf (p), "B(0.0000,1.0000)");
    EXPECT_EQ (p.getPresetFolder(), "/Library/Audio/Presets/QV-Plugins/QV-Menkal");

    // The sync-rate menu: 28 note values, IDs 1 to 28.
    ASSERT_EQ (p.syncRateMenu.getNumItems(), 28);
    EXPECT_EQ (p.syncRateMenu.getItemText (0), "1/64");
    EXPECT_EQ (p.syncRateMenu.getItemId (0), 1);
    EXPECT_EQ (p.syncRateMenu.getItemText (12), "1/4");
    EXPECT_EQ (p.syncRateMenu.getItemText (27), "32/1");
    EXPECT_EQ (p.syncRateMenu.getItemId (27), 28);

    // The menu and the loop-speed box follow their parameters.
    setParam ("m1_mpenv_srate", 12.0f / 27.0f);
    EXPECT_EQ (p.syncRateMenu.getSelectedId(), 13);
    p.syncRateMenu.setSelectedId (28, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (param ("m1_mpenv_srate"), 1.0f);

    for (const auto& [v, text] : { std::pair<float, const char*> { 0.0f, "0.01Hz" }, { 1.0f, "10Hz" }, { 0.5f, "0.316Hz" } })
    {
        setParam ("m1_mpenv_frate", v);
        EXPECT_EQ (QvModule_CLAF_NumbBoxSlider::valueText (p.loopSpeedSlider.getName(), p.loopSpeedSlider.getValue()), text);
    }

    // The action buttons.
    const char* texts[] = { "R", "C", "<", ">" };
    const char* ids[] = { "rnd", "rst", "left", "right" };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (p.actionButtons[i].getButtonText(), texts[i]);
        EXPECT_EQ (p.actionButtons[i].getComponentID(), ids[i]);
    }
}

TEST_F (PageRig, SyncSwapsTheKnobAndTheMenuAlsoOnAHostChange)
{
    auto& p = makePage<QvMPE_MainPanel> (1, 692, 252);

    auto shows = [&] (bool synced)
    {
        return p.syncRateMenu.isVisible() == synced && p.loopSpeedSlider.isVisible() == ! synced
            && p.syncRateMenu.getBounds() == p.loopSpeedSlider.getBounds();
    };

    // The user's click.
    p.syncButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (shows (true));
    EXPECT_FLOAT_EQ (param ("m2_mpenv_sync"), 1.0f);
    p.syncButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (shows (false));

    // The host, from its own thread, and the message thread.
    auto* sync = processor->getValueTreeState().getParameter ("m2_mpenv_sync");
    std::thread host ([sync] { sync->setValueNotifyingHost (1.0f); });
    host.join();
    EXPECT_TRUE (waitUntil ([&] { return shows (true); }, 10000));
    setParam ("m2_mpenv_sync", 0.0f);
    EXPECT_TRUE (waitUntil ([&] { return shows (false); }, 10000));

    // The other slot's page is not touched.
    auto& other = makePage<QvMPE_MainPanel> (0, 692, 252);
    setParam ("m2_mpenv_sync", 1.0f);
    EXPECT_TRUE (waitUntil ([&] { return shows (true); }, 10000));
    EXPECT_TRUE (other.loopSpeedSlider.isVisible());
}

TEST_F (PageRig, ActionButtonsAndEnvelopeCommands)
{
    auto& p = makePage<QvMPE_MainPanel> (0, 692, 252);

    p.actionButtons[0].triggerClick();
    EXPECT_TRUE (waitUntil ([&] { return p.envPanel.pointsField.getNumPoints() >= 3; }, 10000));
    EXPECT_TRUE (waitUntil ([&] { return p.presetPanel.presetButtons[2].getButtonText().endsWith ("*"); }, 10000));
    EXPECT_EQ (p.presetPanel.presetButtons[2].getButtonText().length(), 9);

    p.actionButtons[1].triggerClick();
    EXPECT_TRUE (waitUntil ([&] { return pointsOf (p) == "B(0.0000,1.0000)"; }, 10000));
    EXPECT_TRUE (waitUntil ([&] { return p.presetPanel.presetButtons[2].getButtonText() == "init*"; }, 10000));

    // Shift right and left by a hundredth of the width, wrapping.
    p.actionButtons[3].triggerClick();
    EXPECT_TRUE (waitUntil ([&] { return pointsOf (p) == "B(0.0100,0.9999)"; }, 10000));
    p.actionButtons[2].triggerClick();
    p.actionButtons[2].triggerClick();
    EXPECT_TRUE (waitUntil ([&] { return pointsOf (p) == "B(0.9900,0.9999)"; }, 10000));

    // The processor's requests.
    p.runEnvelopeCommand (0);
    EXPECT_GE (p.envPanel.pointsField.getNumPoints(), 3);
    p.runEnvelopeCommand (1);
    EXPECT_EQ (pointsOf (p), "B(0.0000,1.0000)");
    rightClick (p, 0.5f, 0.5f);
    const auto before = pointsOf (p);

    for (const auto other : { -1, 2, 7 })
        p.runEnvelopeCommand (other);

    EXPECT_EQ (pointsOf (p), before);
}

TEST_F (PageRig, StateOfOnePageRestoresAnotherPage)
{
    const auto preset = scratch.getChildFile ("kept.qvmpe");
    preset.replaceWithText ("<parent/>");

    auto& a = makePage<QvMPE_MainPanel> (0, 692, 252);
    auto& b = makePage<QvMPE_MainPanel> (1, 692, 252);
    rightClick (a, 0.3f, 0.2f);
    rightClick (a, 0.6f, 0.7f);
    rightClick (a, 0.6f, 0.7f);
    a.presetNameValue = "drawn";
    a.currentPresetFile = preset.getFullPathName();

    const auto& tree = a.getState();
    EXPECT_EQ (tree.getType().toString(), "parent");
    EXPECT_EQ (tree["presetname"].toString(), "drawn");
    EXPECT_EQ (tree["loadedpresetpath"].toString(), preset.getFullPathName());

    b.setState (tree);
    EXPECT_EQ (pointsOf (b), pointsOf (a));
    EXPECT_EQ (b.presetNameValue.toString(), "drawn");
    EXPECT_EQ (b.currentPresetFile, preset.getFullPathName());
    EXPECT_TRUE (waitUntil ([&] { return b.presetPanel.presetButtons[2].getButtonText() == "drawn"; }, 10000));

    // A tree without name, path or points: "Preset", no file, the points kept.
    b.setState (juce::ValueTree ("parent"));
    EXPECT_EQ (b.presetNameValue.toString(), "Preset");
    EXPECT_TRUE (b.currentPresetFile.isEmpty());
    EXPECT_EQ (pointsOf (b), pointsOf (a));
}

TEST_F (PageRig, AStoredPresetPathIsTakenOnlyWhenItNamesAnEnvelopePreset)
{
    // "Save" rewrites the page's current file: a state from a project, a preset or the clipboard may
    // name any file at all.
    const auto good = scratch.getChildFile ("good.qvmpe");
    good.replaceWithText ("<parent/>");
    const auto upper = scratch.getChildFile ("UP.QVMPE");
    upper.replaceWithText ("<parent/>");
    const auto text = scratch.getChildFile ("notes.txt");
    text.replaceWithText ("x");
    const auto folder = scratch.getChildFile ("folder.qvmpe");
    folder.createDirectory();
    const auto link = scratch.getChildFile ("link.qvmpe");
    good.createSymbolicLink (link, true);

    struct Case
    {
        juce::String path;
        bool accepted;
    };

    const Case cases[] = {
        { good.getFullPathName(), true },
        { upper.getFullPathName(), true },
        { text.getFullPathName(), false },
        { folder.getFullPathName(), false },
        { link.getFullPathName(), false },
        { scratch.getChildFile ("missing.qvmpe").getFullPathName(), false },
        { "relative/good.qvmpe", false },
        { "/etc/passwd", false },
        { {}, false },
    };

    auto& p = makePage<QvMPE_MainPanel> (0, 692, 252);

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("parent");
        tree.setProperty ("loadedpresetpath", c.path, nullptr);
        p.currentPresetFile = "before";
        p.setState (tree);
        EXPECT_EQ (p.currentPresetFile, c.accepted ? c.path : juce::String()) << c.path;
    }
}

TEST_F (PageRig, ADrawingSurvivesTheStateIntoANewInstance)
{
    // As the editor does it: the page's tree goes to the processor (every two seconds and on closing),
    // the host saves the state, and a new instance restores it.
    auto& page = makePage<QvMPE_MainPanel> (0, 692, 252);
    page.setVisible (true);
    rightClick (page, 0.5f, 0.0f);
    rightClick (page, 1.0f, 1.0f);
    page.presetNameValue = "peak";
    qvtest::paintToImage (page);
    settle();

    const auto drawn = page.envPanel.pointsField.getTable();
    processor->setModSlotTree (page.getState(), 0);
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);

    QvtarvexAudioProcessor second;
    second.setStateInformation (chunk.getData(), (int) chunk.getSize());

    // The new instance's unit plays the drawing.
    std::array<float, QvMod_MPEnv::tableSize> restored {};
    ASSERT_TRUE (QvMod_MPEnv::decodeTable (second.getMpEnvUnit (0)->getStateString(), restored));

    for (int i = 0; i < QvMod_MPEnv::tableSize; i += 31)
        EXPECT_FLOAT_EQ (restored[(size_t) i], drawn[i]) << i;

    auto* unit = second.getMpEnvUnit (0);
    unit->prepare ({ 48000.0, 512, 2 });
    unit->setParameter (unit->getIdList().indexOf ("m1_mpenv_frate"), 1.0f);   // 10 Hz: 4800 samples a loop
    juce::AudioBuffer<float> audio (2, 512);
    audio.clear();
    juce::dsp::AudioBlock<float> block (audio);
    const juce::dsp::ProcessContextReplacing<float> context (block);
    std::vector<float> out (512 * 10);

    for (int b = 0; b < 10; ++b)
        unit->process (out.data() + 512 * b, context, 0.0f, false, 512);

    // Up to the top halfway through the loop and back down.
    const auto peak = std::max_element (out.begin(), out.begin() + 4800);
    EXPECT_NEAR (*peak, 1.0f, 0.02f);
    EXPECT_NEAR ((double) std::distance (out.begin(), peak), 2400.0, 60.0);
    EXPECT_LT (out[100], 0.1f);

    // A page opened on the new instance shows the points and the name.
    QvMPE_MainPanel reopened;
    reopened.setBounds (0, 0, 692, 252);
    reopened.setState (second.getModSlotTree (0));
    EXPECT_EQ (pointsOf (reopened), pointsOf (page));
    EXPECT_EQ (reopened.presetNameValue.toString(), "peak");
}
} // namespace
