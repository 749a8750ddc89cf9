// The step pages under the pointer, on the desktop: painting the grid, the wheel, the pop-up wave
// selector, dragging across the rows, and the module preset menu and clipboard. They share the
// display's pointer, focus and clipboard, so they run one at a time with the other editor tests.
#include "StepRig.h"

namespace
{
using namespace qvtest;

class StepPointer : public StepRig
{
public:
    // The middle of step k's column (from 1) at a share of the grid's height from the top.
    static juce::Point<int> onStep (QvStepGrid& grid, int k, float fromTop = 0.5f)
    {
        const auto cell = grid.cellBounds[(size_t) (k - 1)];
        return { cell.getCentreX(), (int) ((float) cell.getHeight() * fromTop) };
    }

    // The value a column takes from a press at y: its track runs between the thumb's indents.
    static float valueAt (QvStepGrid& grid, int y)
    {
        auto& s = *grid.valueSliders[0];
        const auto indent = juce::jmin (12, s.getWidth() / 2);
        return juce::jlimit (0.0f, 1.0f, 1.0f - (float) (y - indent) / (float) (s.getHeight() - 2 * indent));
    }

    static QvPopUpBox* openCallOut() { return dynamic_cast<QvPopUpBox*> (currentModal()); }

    static qvModulator_PopupWaveSelector* openSelector()
    {
        if (auto* box = openCallOut())
            for (auto* c : box->getChildren())
                if (auto* selector = dynamic_cast<qvModulator_PopupWaveSelector*> (c))
                    return selector;

        return nullptr;
    }

    void resetSteps (const juce::String& prefix, float value, float wave)
    {
        for (int k = 1; k <= 16; ++k)
        {
            setRaw (prefix + "_vl" + step (k), value);
            setRaw (prefix + "_w" + step (k), wave);
            setRaw (prefix + "_lk" + step (k), 0.0f);
        }

        deliverPendingMessages();
    }
};

TEST_F (StepPointer, APressSetsTheStepUnderThePointer)
{
    auto& page = makeStepPage<QvStepSEQ_Main> (0);
    showOnScreen (page);
    auto& grid = page.stepPanel;
    const auto h = grid.getHeight();

    struct Case
    {
        const char* what;
        juce::Point<int> at;   // in the grid
        int selection;         // raw value of the wave selection
        int lockedStep;        // 0: none
        int step;              // the step that takes the press
        bool takesWave;
    };

    // Columns at 1000 x 600: 59 wide from x 4, 61 apart, so the gap after step 1 is x 63 and 64.
    const Case cases[] = {
        { "middle of step 5", onStep (grid, 5), 2, 0, 5, true },
        { "top of step 9", onStep (grid, 9, 0.0f), 10, 0, 9, true },
        { "left of step 1", { 0, h / 3 }, 4, 0, 1, true },
        { "right of step 16", { grid.getWidth() - 1, h / 4 }, 12, 0, 16, true },
        { "first pixel of a gap", { 63, h / 2 }, 7, 0, 2, true },
        { "second pixel of a gap", { 64, h / 5 }, 1, 0, 2, true },
        { "\"Lock\" selected", onStep (grid, 7, 0.8f), 13, 0, 7, false },
        { "locked step", onStep (grid, 8, 0.3f), 4, 8, 8, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        resetSteps ("m1_sseq", 0.25f, 9.0f);
        setRaw ("m1_sseq_wave", (float) c.selection);

        if (c.lockedStep > 0)
            setRaw ("m1_sseq_lk" + step (c.lockedStep), 1.0f);

        deliverPendingMessages();
        click (grid, c.at);
        deliverPendingMessages();

        for (int k = 1; k <= 16; ++k)
        {
            const auto hit = k == c.step;
            EXPECT_NEAR (raw ("m1_sseq_vl" + step (k)), hit ? valueAt (grid, c.at.y) : 0.25f, 1.0e-5f) << k;
            EXPECT_EQ (raw ("m1_sseq_w" + step (k)), hit && c.takesWave ? (float) c.selection : 9.0f) << k;
            EXPECT_EQ (grid.valueSliders[k - 1]->getTextValueSuffix(), hit && c.takesWave ? juce::String (c.selection) : "9") << k;
        }
    }
}

TEST_F (StepPointer, ADragSetsEachStepItsEventsLandOn)
{
    auto& page = makeStepPage<QvStepSEQ_Main> (1);
    showOnScreen (page);
    auto& grid = page.stepPanel;
    resetSteps ("m2_sseq", 0.25f, 9.0f);
    setRaw ("m2_sseq_wave", 3.0f);
    deliverPendingMessages();

    // Step 5 lies between two events and is not filled in.
    const std::pair<int, float> path[] = { { 2, 0.2f }, { 3, 0.4f }, { 4, 0.6f }, { 6, 0.9f } };
    const auto left = juce::ModifierKeys::leftButtonModifier;
    press (grid, onStep (grid, path[0].first, path[0].second));

    for (const auto& [k, y] : path)
        pointerTo (grid, onStep (grid, k, y), left);

    release (grid, onStep (grid, 6, 0.9f));
    deliverPendingMessages();

    for (const auto& [k, y] : path)
    {
        EXPECT_NEAR (raw ("m2_sseq_vl" + step (k)), valueAt (grid, onStep (grid, k, y).y), 1.0e-5f) << k;
        EXPECT_EQ (raw ("m2_sseq_w" + step (k)), 3.0f) << k;
    }

    EXPECT_EQ (raw ("m2_sseq_vl5"), 0.25f);
    EXPECT_EQ (raw ("m2_sseq_w5"), 9.0f);

    // Hovering afterwards changes nothing.
    pointerTo (grid, onStep (grid, 10, 0.1f));
    EXPECT_EQ (raw ("m2_sseq_vl10"), 0.25f);
}

TEST_F (StepPointer, ARightClickOpensThePopUpOnLock)
{
    auto& page = makeStepPage<QvStepSEQ_Main> (0);
    showOnScreen (page);
    auto& grid = page.stepPanel;
    resetSteps ("m1_sseq", 0.25f, 9.0f);
    setRaw ("m1_sseq_w3", 4.0f);
    setRaw ("m1_sseq_wave", 2.0f);
    deliverPendingMessages();

    rightClick (grid, onStep (grid, 3));

    // The selection stands on "Lock" at once, and so does its parameter; the step keeps its icon.
    EXPECT_EQ (page.waveSelectPanel.getCurrentIndex(), 13);
    EXPECT_EQ (raw ("m1_sseq_wave"), 13.0f);
    EXPECT_EQ (grid.valueSliders[2]->getTextValueSuffix(), "4");
    ASSERT_TRUE (waitUntil ([] { return openSelector() != nullptr; }, 10000));
    auto* selector = openSelector();

    // It opens on the step's waveform ("Up") and writes nothing by that.
    ASSERT_TRUE (waitUntil ([selector] { return selector->buttons[4]->getToggleState(); }, 10000));
    EXPECT_EQ (raw ("m1_sseq_w3"), 4.0f);
    EXPECT_EQ (raw ("m1_sseq_vl3"), 0.25f);
    EXPECT_EQ (grid.paintWave, 13);

    // "Bias" sets the step's waveform and icon; the box stays open.
    selector->buttons[12]->triggerClick();
    EXPECT_TRUE (waitUntil ([this] { return raw ("m1_sseq_w3") == 12.0f; }, 10000));
    EXPECT_EQ (grid.valueSliders[2]->getTextValueSuffix(), "12");
    EXPECT_EQ (openSelector(), selector);
    EXPECT_EQ (selector->getBounds().getWidth(), grid.popupSize.getWidth());
    keepPicture (*openCallOut(), "step-popup");

    // A press on step 5 only closes the pop-up, and its release reaches nothing; then painting goes on,
    // values only.
    press (grid, onStep (grid, 5, 0.5f));
    pointerTo (grid, onStep (grid, 5, 0.2f), juce::ModifierKeys::leftButtonModifier);
    release (grid, onStep (grid, 5, 0.2f));
    EXPECT_TRUE (waitUntil ([] { return openCallOut() == nullptr; }, 10000)) << "the pop-up outlived the press that closed it";
    EXPECT_EQ (raw ("m1_sseq_vl5"), 0.25f);
    click (grid, onStep (grid, 5, 0.5f));
    EXPECT_NEAR (raw ("m1_sseq_vl5"), 0.5f, 1.0e-5f);
    EXPECT_EQ (raw ("m1_sseq_w5"), 9.0f);

    // On the pop-up's own step painting goes on at once.
    rightClick (grid, onStep (grid, 16));
    ASSERT_TRUE (waitUntil ([] { return openSelector() != nullptr; }, 10000));
    closeAllPopups();
    click (grid, onStep (grid, 16, 0.5f));
    EXPECT_NEAR (raw ("m1_sseq_vl16"), 0.5f, 1.0e-5f);
}

TEST_F (StepPointer, APopUpLeftOpenNeverWritesToAGridThatWent)
{
    auto& page = makeStepPage<QvStepSEQ_Main> (0);
    showOnScreen (page);
    rightClick (page.stepPanel, onStep (page.stepPanel, 6));
    ASSERT_TRUE (waitUntil ([] { return openSelector() != nullptr; }, 10000));
    juce::Component::SafePointer<qvModulator_PopupWaveSelector> selector (openSelector());
    EXPECT_EQ (selector->stepWaveSlider.getComponent(), page.stepPanel.waveSliders[5]);

    // The host closes the editor with the box open; a choice made before the box goes writes nowhere.
    const auto before = raw ("m1_sseq_w6");
    pages.clear();
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->stepWaveSlider.getComponent(), nullptr);
    EXPECT_EQ (selector->stepDisplaySlider.getComponent(), nullptr);
    selector->chooseIndex (12);
    deliverPendingMessages();
    EXPECT_EQ (raw ("m1_sseq_w6"), before);

    // The box closes with the grid.
    EXPECT_TRUE (waitUntil ([&] { return selector == nullptr && currentModal() == nullptr; }, 10000));
}

TEST_F (StepPointer, DimmedStepLfoStepsIgnorePaintingAndTheWheel)
{
    auto& page = makeStepPage<QvStepLfo_Main> (0);
    showOnScreen (page);
    auto& grid = page.stepPanel;
    resetSteps ("m1_slfo", 0.25f, 9.0f);
    setRaw ("m1_slfo_start", 0.0f);
    setRaw ("m1_slfo_size", 3.0f);
    setRaw ("m1_slfo_wave", 13.0f);
    deliverPendingMessages();

    click (grid, onStep (grid, 8, 0.1f));
    wheel (grid, onStep (grid, 8), 1.0f);
    deliverPendingMessages();
    EXPECT_EQ (raw ("m1_slfo_vl8"), 0.25f);

    // Inside the window both work: the wheel nudges the step up.
    wheel (grid, onStep (grid, 2), 1.0f);
    deliverPendingMessages();
    EXPECT_GT (raw ("m1_slfo_vl2"), 0.25f);
    click (grid, onStep (grid, 3, 0.5f));
    EXPECT_NEAR (raw ("m1_slfo_vl3"), 0.5f, 1.0e-5f);

    // The step sequencer's dimmed steps stay editable.
    auto& seq = makeStepPage<QvStepSEQ_Main> (0);
    showOnScreen (seq);
    resetSteps ("m1_sseq", 0.25f, 9.0f);
    setRaw ("m1_sseq_size", 3.0f);
    deliverPendingMessages();
    click (seq.stepPanel, onStep (seq.stepPanel, 8, 0.5f));
    EXPECT_NEAR (raw ("m1_sseq_vl8"), 0.5f, 1.0e-5f);
}

TEST_F (StepPointer, RowsToggleEachButtonThePointerEnters)
{
    auto& page = makeStepPage<QvStepSEQ_Main> (0);
    showOnScreen (page);
    auto& row = page.lockPanel;
    const auto left = juce::ModifierKeys::leftButtonModifier;
    auto centreOf = [&row] (int k) { return row.stepButtons[k - 1]->getBounds().getCentre(); };
    auto locks = [this]
    {
        juce::String s;

        for (int k = 1; k <= 16; ++k)
            s << (raw ("m1_sseq_lk" + step (k)) > 0.5f ? "L" : "-");

        return s;
    };

    // A drag from button 2 to button 6 toggles five.
    press (row, centreOf (2));

    for (int k = 3; k <= 6; ++k)
        pointerTo (row, centreOf (k), left);

    // Back into 5 toggles it again.
    pointerTo (row, centreOf (5), left);
    release (row, centreOf (5));
    deliverPendingMessages();
    EXPECT_EQ (locks(), "-LLL-L----------");
    EXPECT_FALSE (page.stepPanel.stepLocks["5"]);
    EXPECT_TRUE (page.stepPanel.stepLocks["6"]);

    // Leaving button 3 into the gap and coming back toggles it a second time; a press on a gap clicks nothing.
    const auto gapAfter3 = row.stepButtons[2]->getRight();
    press (row, centreOf (3));
    pointerTo (row, { gapAfter3, centreOf (3).y }, left);
    pointerTo (row, centreOf (3), left);
    release (row, centreOf (3));
    click (row, { gapAfter3 + 1, centreOf (3).y });
    deliverPendingMessages();
    EXPECT_EQ (locks(), "-LLL-L----------");

    // The on/off row works the same way.
    auto& onOff = page.onOffPanel;
    press (onOff, onOff.stepButtons[9]->getBounds().getCentre());
    pointerTo (onOff, onOff.stepButtons[10]->getBounds().getCentre(), left);
    release (onOff, onOff.stepButtons[10]->getBounds().getCentre());
    deliverPendingMessages();
    EXPECT_EQ (raw ("m1_sseq_on10"), 0.0f);
    EXPECT_EQ (raw ("m1_sseq_on11"), 0.0f);
    EXPECT_EQ (raw ("m1_sseq_on12"), 1.0f);
}

TEST_F (StepPointer, ThePresetButtonOpensTheModuleMenu)
{
    auto& page = makeStepPage<QvStepLfo_Main> (0);
    showOnScreen (page);
    page.setPresetFolder (scratch.getFullPathName());
    auto& button = *page.controlPanel.menuButton;

    auto menuWindow = []() -> juce::Component*
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != nullptr && juce::String (typeid (*c).name()).contains ("MenuWindow"))
                return c;

        return nullptr;
    };

    click (button, button.getLocalBounds().getCentre());
    ASSERT_TRUE (waitUntil ([&] { return menuWindow() != nullptr; }, 10000));
    EXPECT_GE (menuWindow()->getWidth(), juce::roundToInt (0.13f * (float) window->getWidth()));
    closeAllPopups();
    EXPECT_EQ (menuWindow(), nullptr);
}

TEST_F (StepPointer, ClipboardCopyAndPasteCarryEveryPanel)
{
    auto& mod1 = makeStepPage<QvStepLfo_Main> (0);
    auto& mod2 = makeStepPage<QvStepLfo_Main> (1);
    showOnScreen (mod1);

    juce::StringArray stepFamilies { "vl", "w", "lk", "on", "m1_r", "m2_r" };
    juce::StringArray strip { "spd", "start", "size", "swg", "stepratemode" };
    juce::Random random (7);

    for (int k = 1; k <= 16; ++k)
    {
        setRaw ("m1_slfo_vl" + step (k), random.nextFloat());
        setRaw ("m1_slfo_w" + step (k), (float) random.nextInt (13));
        setRaw ("m1_slfo_lk" + step (k), (float) random.nextInt (2));
        setRaw ("m1_slfo_on" + step (k), (float) random.nextInt (2));
        setRaw ("m1_slfo_m1_r" + step (k), (float) random.nextInt (26));
        setRaw ("m1_slfo_m2_r" + step (k), random.nextFloat());
    }

    setRaw ("m1_slfo_spd", 17.0f);
    setRaw ("m1_slfo_start", 4.0f);
    setRaw ("m1_slfo_size", 9.0f);
    setRaw ("m1_slfo_swg", 0.6f);
    setRaw ("m1_slfo_stepratemode", 1.0f);
    deliverPendingMessages();

    mod1.presetNameValue = "groove";
    mod1.handlePresetCommand (QvModulePresetHandler::copyItem, &mod1);
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE (text.startsWith ("<steplfo presetname=\"groove\""));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    mod2.handlePresetCommand (QvModulePresetHandler::pasteItem, &mod2);
    deliverPendingMessages();

    for (int k = 1; k <= 16; ++k)
        for (const auto& family : stepFamilies)
            EXPECT_EQ (raw ("m2_slfo_" + family + step (k)), raw ("m1_slfo_" + family + step (k))) << family << k;

    for (const auto& name : strip)
        EXPECT_EQ (raw ("m2_slfo_" + name), raw ("m1_slfo_" + name)) << name;

    EXPECT_EQ (mod2.presetNameValue.toString(), "groove");

    // Text that is not a preset changes nothing.
    const auto before = allParameters();

    for (const auto* bad : { "", "hello <", "<steplfo", "<steplfo presetname=\"x\"><stepwave wf_step1=\"0.5\"" })
    {
        juce::SystemClipboard::copyTextToClipboard (bad);
        mod2.handlePresetCommand (QvModulePresetHandler::pasteItem, &mod2);
        deliverPendingMessages();
        EXPECT_EQ (allParameters(), before) << bad;
        EXPECT_EQ (mod2.presetNameValue.toString(), "groove");
    }

    // A preset with waveforms that name no shape pastes clamped.
    juce::SystemClipboard::copyTextToClipboard (R"(<steplfo presetname="odd"><stepwave wf_step1="0.5" wf_wave1="99" wf_wave2="x"/></steplfo>)");
    mod2.handlePresetCommand (QvModulePresetHandler::pasteItem, &mod2);
    deliverPendingMessages();
    EXPECT_EQ (raw ("m2_slfo_w1"), 12.0f);
    EXPECT_EQ (raw ("m2_slfo_w2"), 0.0f);
    EXPECT_EQ (mod2.stepPanel.valueSliders[0]->getTextValueSuffix(), "12");
    EXPECT_EQ (mod2.presetNameValue.toString(), "odd");
}
} // namespace
