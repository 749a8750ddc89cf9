// The filter section on the real processor: which mode panel shows, every control against its
// parameter in both directions (the host side through parameter changes from another thread, the
// user side through clicks and drags), the panels' own rules, and the base colour.
#include "PanelTestHelpers.h"
#include "WidgetRig.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"
#include "panels/QvTarvex_FilterMode_Dual.h"
#include "panels/QvTarvex_FilterMode_Reso.h"
#include "panels/QvTarvex_FilterMode_SVF.h"
#include "panels/QvTarvex_FilterMode_Vowel.h"
#include "panels/QvTarvex_FilterMode_Xover.h"
#include "panels/QvTarvex_FilterPanelMain.h"
#include "processor/QvParamTable.h"
#include "support/LookRig.h"

namespace
{
using qvtest::WidgetRig;
using qvtest::waitUntil;
using Unit = QvTarvex_KnobUnitWithModPanel;

// True when mode panel `mode` alone is visible and enabled; a panel not built yet shows nothing.
bool showsOnly (QvTarvex_FilterPanelMain& section, int mode)
{
    for (int i = 0; i < QvTarvex_FilterPanelMain::numModes; ++i)
    {
        auto* panel = section.builtModePanel (i);
        const bool shown = panel != nullptr && panel->isVisible(), enabled = panel != nullptr && panel->isEnabled();

        if (shown != (i == mode) || enabled != (i == mode))
            return false;
    }

    return true;
}

int numShownAndEnabled (QvTarvex_FilterPanelMain& section)
{
    int n = 0;

    for (int i = 0; i < QvTarvex_FilterPanelMain::numModes; ++i)
        if (auto* panel = section.builtModePanel (i))
            n += (panel->isVisible() && panel->isEnabled()) ? 1 : 0;

    return n;
}

// Counts every parameter change, whatever the parameter.
struct AllParameterWrites : juce::AudioProcessorParameter::Listener
{
    explicit AllParameterWrites (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~AllParameterWrites() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int index, float) override
    {
        ++count;
        last = index;
    }

    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessor& processor;
    std::atomic<int> count { 0 };
    int last = -1;
};

bool closeTo (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) <= 1 && std::abs (a.getGreen() - b.getGreen()) <= 1
        && std::abs (a.getBlue() - b.getBlue()) <= 1 && a.getAlpha() == b.getAlpha();
}

// A translucent colour over an opaque one.
juce::Colour over (juce::Colour top, juce::Colour bottom)
{
    return bottom.overlaidWith (top);
}

class FilterSectionRig : public WidgetRig
{
public:
    void SetUp() override
    {
        WidgetRig::SetUp();
        section = std::make_unique<QvTarvex_FilterPanelMain> (state());
        section->setSize (1188, 272);
    }

    void TearDown() override
    {
        section.reset();
        WidgetRig::TearDown();
    }

    // Shows the mode's panel as a user would see it switch: the parameter changes, the section follows.
    void showMode (int mode)
    {
        setRawFromHost ("filt_mode", (float) mode);
        ASSERT_TRUE (waitUntil ([&] { return showsOnly (*section, mode); }, 10000)) << mode;
    }

    template <typename Panel>
    Panel& modePanel (int mode)
    {
        return *dynamic_cast<Panel*> (&section->modePanel (mode));
    }

    std::unique_ptr<QvTarvex_FilterPanelMain> section;
};
} // namespace

TEST_F (FilterSectionRig, ShowsTheSelectedModesPanelOnly)
{
    EXPECT_EQ (section->getTimerInterval(), 300);
    EXPECT_TRUE (showsOnly (*section, 0));

    // Opening builds the shown mode's panel only; the others are built when first shown or asked for.
    for (int mode = 1; mode < QvTarvex_FilterPanelMain::numModes; ++mode)
        EXPECT_EQ (section->builtModePanel (mode), nullptr) << mode;

    EXPECT_NE (dynamic_cast<QvTarvex_FilterMode_SVF*> (&section->modePanel (0)), nullptr);
    EXPECT_NE (dynamic_cast<QvTarvex_FilterMode_Reso*> (&section->modePanel (1)), nullptr);
    EXPECT_NE (dynamic_cast<QvTarvex_FilterMode_Xover*> (&section->modePanel (2)), nullptr);
    EXPECT_NE (dynamic_cast<QvTarvex_FilterMode_Dual*> (&section->modePanel (3)), nullptr);
    EXPECT_NE (dynamic_cast<QvTarvex_FilterMode_Vowel*> (&section->modePanel (4)), nullptr);

    // From a host's thread: never two panels at once, never none, until the new one shows.
    for (const int mode : { 3, 1, 4, 2, 0 })
    {
        SCOPED_TRACE (mode);
        setRawFromHost ("filt_mode", (float) mode);
        bool alwaysOne = true;
        EXPECT_TRUE (waitUntil ([&] { alwaysOne = alwaysOne && numShownAndEnabled (*section) == 1; return showsOnly (*section, mode); }, 10000));
        EXPECT_TRUE (alwaysOne);
        EXPECT_EQ (section->shownMode, mode);
    }

    // A click on a mode button writes the parameter; the panel follows.
    auto* xover = qvtest::findButton (section->selector, "Xover");
    ASSERT_NE (xover, nullptr);
    xover->triggerClick();
    EXPECT_TRUE (waitUntil ([&] { return raw ("filt_mode") == 2.0f && showsOnly (*section, 2); }, 10000));

    // A section built while a mode is set shows that mode's panel at once.
    setRaw ("filt_mode", 3.0f);
    QvTarvex_FilterPanelMain another (state());
    EXPECT_TRUE (showsOnly (another, 3));
}

TEST_F (FilterSectionRig, APanelBuiltOnItsFirstShowingLooksAsIfBuiltAtOpening)
{
    // Colours and place of the vowel panel built when the host switches to it, against one built with
    // the section: every slider's and button's colours, and the panel's bounds.
    const auto colour = juce::Colour (0xff30a070);
    section->setBaseColour (colour);
    ASSERT_EQ (section->builtModePanel (4), nullptr);
    setRawFromHost ("filt_mode", 4.0f);
    ASSERT_TRUE (waitUntil ([&] { return showsOnly (*section, 4); }, 10000));

    QvTarvex_FilterPanelMain atOpening (state());
    atOpening.setSize (section->getWidth(), section->getHeight());
    atOpening.setBaseColour (colour);
    ASSERT_NE (atOpening.builtModePanel (4), nullptr);

    auto coloursOf = [] (juce::Component& panel)
    {
        std::vector<juce::uint32> colours;
        std::vector<juce::Slider*> sliders;
        std::vector<juce::Button*> buttons;
        qvtest::collect (panel, sliders);
        qvtest::collect (panel, buttons);

        for (auto* slider : sliders)
            for (auto id : { juce::Slider::rotarySliderFillColourId, juce::Slider::rotarySliderOutlineColourId, juce::Slider::thumbColourId })
                colours.push_back (slider->findColour (id).getARGB());

        for (auto* button : buttons)
            for (auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId, juce::TextButton::textColourOnId })
                colours.push_back (button->findColour (id).getARGB());

        return colours;
    };

    auto& late = *section->builtModePanel (4);
    auto& early = *atOpening.builtModePanel (4);
    EXPECT_EQ (late.getBounds(), early.getBounds());
    EXPECT_FALSE (coloursOf (late).empty());
    EXPECT_EQ (coloursOf (late), coloursOf (early));
}

TEST_F (FilterSectionRig, SwitchesOnTheTickAfterAChangeAndNotForAChangeUndoneWithinIt)
{
    // The ticks are driven by hand here, so that "within one period" is exact.
    section->stopTimer();

    setRawFromHost ("filt_mode", 2.0f);
    ASSERT_TRUE (waitUntil ([&] { return section->selector.getSelectedIndex() == 2; }, 10000));
    setRawFromHost ("filt_mode", 0.0f);
    ASSERT_TRUE (waitUntil ([&] { return section->selector.getSelectedIndex() == 0; }, 10000));
    section->timerCallback();
    EXPECT_FALSE (section->isUpdatePending());
    qvtest::pumpMessages (20);
    EXPECT_TRUE (showsOnly (*section, 0));

    // A change that holds: the tick notes it, the next turn of the message loop shows it.
    setRawFromHost ("filt_mode", 4.0f);
    ASSERT_TRUE (waitUntil ([&] { return section->selector.getSelectedIndex() == 4; }, 10000));
    EXPECT_TRUE (showsOnly (*section, 0)) << "before the tick";
    section->timerCallback();
    EXPECT_TRUE (showsOnly (*section, 0)) << "the tick itself switches nothing";
    EXPECT_TRUE (section->isUpdatePending());
    qvtest::deliverPendingMessages();
    EXPECT_TRUE (showsOnly (*section, 4));
}

TEST_F (WidgetRig, BuildingTheSectionWritesNoParameterAndNoUndoStep)
{
    // Values away from the defaults, so that binding has something to show.
    for (const auto& [id, value] : { std::pair<const char*, float> { "filt_mode", 3.0f }, { "dual_route", 1.0f }, { "reso_lfo_sync", 1.0f },
                                     { "reso_mode", 2.0f }, { "svf_offset_range", 2.0f }, { "svf_ftype", 1.0f }, { "eq_on", 1.0f },
                                     { "reso_lfo_syncrate", 26.0f }, { "filt_dw", 0.3f }, { "vowel_v2_char", 2.0f } })
        setRaw (id, value);

    ASSERT_TRUE (waitUntil ([&] { return processor->isUndoHistorySettled(); }, 10000));
    processor->undoManager.clearUndoHistory();
    AllParameterWrites writes (*processor);

    {
        QvTarvex_FilterPanelMain section (state());
        section.setSize (1188, 272);
        section.setBaseColour (juce::Colour (0xff8040c0));
        EXPECT_TRUE (waitUntil ([&] { return showsOnly (section, 3); }, 10000));
        qvtest::pumpMessages (100);   // room for a stray write before the count below

        EXPECT_EQ (dynamic_cast<QvTarvex_FilterMode_SVF&> (section.modePanel (0)).offsetRangeBox.getText(), "3 Oct");
        EXPECT_EQ (dynamic_cast<QvTarvex_FilterMode_Reso&> (section.modePanel (1)).lfoSyncRateBox.getText(), "16/1");
    }

    qvtest::pumpMessages (50);
    EXPECT_EQ (writes.count.load(), 0) << "last written: " << writes.last;
    EXPECT_FALSE (processor->undoManager.canUndo());
    EXPECT_EQ (processor->undoManager.getNumActionsInCurrentTransaction(), 0);
}

TEST_F (FilterSectionRig, EveryKnobUnitBindsItsParameterAndItsTwoDepths)
{
    // Every modulatable parameter has a knob unit in the section; its two depth parameters are the
    // table's next two rows (for the resonator's LFO and envelope-follower depths, "reso_lfodep_mod1"...).
    const QvParamTable table;
    std::vector<Unit*> units;

    for (int mode = 0; mode < QvTarvex_FilterPanelMain::numModes; ++mode)
        section->modePanel (mode);

    qvtest::collect (*section, units);
    EXPECT_EQ (units.size(), 43u);

    struct Bound
    {
        Unit* unit;
        juce::String id, depth1, depth2;
        int mode;   // -1: amp/pan
    };

    std::vector<Bound> bound;

    for (auto* unit : units)
    {
        const auto id = unit->getComponentID();
        const auto row = table.paramIds.indexOf (id);
        ASSERT_GE (row, 0) << id;
        int mode = -1;

        for (int m = 0; m < QvTarvex_FilterPanelMain::numModes; ++m)
            if (section->modePanel (m).isParentOf (unit))
                mode = m;

        bound.push_back ({ unit, id, table.paramIds[row + 1], table.paramIds[row + 2], mode });
        EXPECT_TRUE (bound.back().depth1.endsWith ("1") && bound.back().depth2.endsWith ("2")) << id;
    }

    EXPECT_EQ (std::count_if (bound.begin(), bound.end(), [] (const Bound& b) { return b.id == "reso_lfo_dep" && b.depth1 == "reso_lfodep_mod1"; }), 1);
    EXPECT_EQ (std::count_if (bound.begin(), bound.end(), [] (const Bound& b) { return b.id == "filt_amp" && b.depth2 == "filt_amp_m2"; }), 1);

    // The vowel knobs step through the ten vowels; the others are continuous.
    const auto stepped = [&] (const Bound& b) { return parameter (b.id).getNormalisableRange().end > 1.0f; };

    // Host to knobs, while the SVF panel shows: the hidden panels follow too.
    for (const auto& b : bound)
    {
        SCOPED_TRACE (b.id);
        const auto value = stepped (b) ? 2.0 : 0.25;
        setRawFromHost (b.id, (float) value);
        setRawFromHost (b.depth1, 0.75f);
        setRawFromHost (b.depth2, 0.125f);
        EXPECT_TRUE (waitUntil ([&] { return b.unit->knob->getValue() == value && b.unit->depthPanel->knobs[0].getValue() == 0.75
                                             && b.unit->depthPanel->knobs[1].getValue() == 0.125; }, 10000));
    }

    // Knobs to parameters, each mode's panel shown in turn: every drag moves its own parameter only.
    for (int mode = 0; mode < 5; ++mode)
    {
        showMode (mode);

        for (const auto& b : bound)
        {
            if (b.mode != mode && ! (b.mode == -1 && mode == 0))
                continue;

            SCOPED_TRACE (b.id);
            const auto dragged = stepped (b) ? 3.0f : 0.35f;   // a tenth of the range further
            qvtest::dragBy (*b.unit->knob, 25.0f, 0.0f);
            EXPECT_FLOAT_EQ (raw (b.id), dragged);
            qvtest::dragBy (b.unit->depthPanel->knobs[0], 0.0f, 25.0f);
            EXPECT_FLOAT_EQ (raw (b.depth1), 0.65f);
            qvtest::dragBy (b.unit->depthPanel->knobs[1], -25.0f, 0.0f);
            EXPECT_FLOAT_EQ (raw (b.depth2), 0.025f);
            EXPECT_FLOAT_EQ (raw (b.id), dragged);
        }
    }
}

TEST_F (FilterSectionRig, EveryOtherControlBindsItsParameterBothWays)
{
    enum class Kind { slider, selector, toggle, menu };

    struct Row
    {
        int mode;            // the panel that must show for a click or drag; -1 always shown
        const char* id;
        Kind kind;
        const char* componentId = nullptr;   // when it is not the parameter's ID
    };

    const Row rows[] = {
        { -1, "filt_dw", Kind::slider }, { -1, "eq_low_g", Kind::slider }, { -1, "eq_mid_g", Kind::slider },
        { -1, "eq_hi_g", Kind::slider }, { -1, "eq_low_f", Kind::slider }, { -1, "eq_mid_f", Kind::slider },
        { -1, "eq_hi_f", Kind::slider }, { -1, "eq_on", Kind::toggle },
        { 0, "svf_ftype", Kind::selector }, { 0, "svf_drive_prepost", Kind::selector }, { 0, "svf_cf_smth", Kind::slider },
        { 0, "svf_offset_range", Kind::menu },
        { 1, "reso_bp1", Kind::slider }, { 1, "reso_bp2", Kind::slider }, { 1, "reso_bp3", Kind::slider },
        { 1, "reso_mode", Kind::selector }, { 1, "reso_lfo_wave", Kind::menu }, { 1, "reso_lfo_syncrate", Kind::menu },
        { 1, "reso_lfo_rate", Kind::slider }, { 1, "reso_lfo_phase", Kind::slider }, { 1, "reso_envf_atk", Kind::slider },
        { 1, "reso_envf_rel", Kind::slider }, { 1, "reso_envf_gain", Kind::slider }, { 1, "reso_drive_drive", Kind::slider },
        { 1, "reso_cfsmooth", Kind::slider }, { 1, "reso_lfo_sync", Kind::toggle, "lfosync" },
        { 1, "reso_drive_onoff", Kind::toggle },
        { 3, "dual_route", Kind::selector }, { 3, "dual_offset_range", Kind::menu },
    };

    const auto control = [&] (const Row& r) { return qvtest::findById<juce::Component> (*section, r.componentId != nullptr ? r.componentId : r.id); };

    // Host to controls, all at once while the SVF panel shows; every mode's panel is built, as after
    // each has shown once, and the hidden ones keep following.
    for (int mode = 0; mode < QvTarvex_FilterPanelMain::numModes; ++mode)
        section->modePanel (mode);

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.id);
        auto* c = control (r);
        ASSERT_NE (c, nullptr);

        switch (r.kind)
        {
            case Kind::slider:
            {
                auto& s = dynamic_cast<juce::Slider&> (*c);
                setRawFromHost (r.id, 0.25f);
                EXPECT_TRUE (waitUntil ([&] { return s.getValue() == 0.25; }, 10000));
                break;
            }
            case Kind::selector:
            {
                auto& s = dynamic_cast<QvTarvex_ChoiceSelector&> (*c);
                setRawFromHost (r.id, 1.0f);
                EXPECT_TRUE (waitUntil ([&] { return s.getSelectedIndex() == 1 && s.buttons[1]->getToggleState()
                                                     && ! s.buttons[0]->getToggleState(); }, 10000));
                break;
            }
            case Kind::toggle:
            {
                auto& b = dynamic_cast<juce::Button&> (*c);
                setRawFromHost (r.id, 1.0f);
                EXPECT_TRUE (waitUntil ([&] { return b.getToggleState(); }, 10000));
                break;
            }
            case Kind::menu:
            {
                auto& m = dynamic_cast<juce::ComboBox&> (*c);
                setRawFromHost (r.id, 2.0f);
                EXPECT_TRUE (waitUntil ([&] { return m.getSelectedItemIndex() == 2; }, 10000));
                break;
            }
        }
    }

    // Controls to parameters, each in its panel as shown.
    for (const int mode : { 0, 1, 3 })
    {
        showMode (mode);

        for (const auto& r : rows)
        {
            if (r.mode != mode && ! (r.mode == -1 && mode == 0))
                continue;

            SCOPED_TRACE (r.id);
            auto* c = control (r);

            switch (r.kind)
            {
                case Kind::slider:
                    qvtest::dragBy (dynamic_cast<juce::Slider&> (*c), 25.0f, 0.0f);
                    EXPECT_FLOAT_EQ (raw (r.id), 0.35f);
                    break;
                case Kind::selector:
                    dynamic_cast<QvTarvex_ChoiceSelector&> (*c).buttons[0]->triggerClick();
                    EXPECT_TRUE (waitUntil ([&] { return raw (r.id) == 0.0f; }, 10000));
                    break;
                case Kind::toggle:
                    dynamic_cast<juce::Button&> (*c).triggerClick();
                    EXPECT_TRUE (waitUntil ([&] { return raw (r.id) == 0.0f; }, 10000));
                    break;
                case Kind::menu:
                    // As a pick from its pop-up list.
                    dynamic_cast<juce::ComboBox&> (*c).setSelectedItemIndex (1, juce::sendNotificationSync);
                    EXPECT_TRUE (waitUntil ([&] { return raw (r.id) == 1.0f; }, 10000));
                    break;
            }
        }
    }

    // What the number boxes show comes from their names.
    struct BoxText
    {
        const char* id;
        float value;
        const char* text;
    };

    for (const auto& t : { BoxText { "filt_dw", 1.0f, "100%" }, BoxText { "svf_cf_smth", 0.5f, "50%" },
                           BoxText { "reso_lfo_rate", 0.5f, "0.447Hz" }, BoxText { "reso_lfo_phase", 0.29f, "29%" },
                           BoxText { "reso_envf_atk", 0.5f, "50" }, BoxText { "reso_drive_drive", 0.125f, "12" },
                           BoxText { "reso_cfsmooth", 0.5f, "Cutoff Smooth  :  050%" } })
    {
        auto* box = qvtest::findById<juce::Slider> (*section, t.id);
        ASSERT_NE (box, nullptr) << t.id;
        setRawFromHost (t.id, t.value);
        EXPECT_TRUE (waitUntil ([&] { return box->getValue() == (double) t.value; }, 10000)) << t.id;
        EXPECT_EQ (QvTarvex_CLAF_NumbBoxSlider::valueText (box->getName(), box->getValue()), t.text) << t.id;
        EXPECT_EQ (box->getTextBoxPosition(), juce::Slider::NoTextBox) << t.id;
    }

    EXPECT_EQ (section->dryWetBox.getTooltip(), "Dry /  Wet  :  sets the balance between input signal and filter output signal");
}

TEST_F (FilterSectionRig, MenusListTheirItems)
{
    const auto items = [] (juce::ComboBox& m)
    {
        juce::StringArray texts;

        for (int i = 0; i < m.getNumItems(); ++i)
        {
            EXPECT_EQ (m.getItemId (i), i + 1);
            texts.add (m.getItemText (i));
        }

        return texts;
    };

    auto& svf = modePanel<QvTarvex_FilterMode_SVF> (0);
    auto& reso = modePanel<QvTarvex_FilterMode_Reso> (1);
    auto& dual = modePanel<QvTarvex_FilterMode_Dual> (3);
    const juce::StringArray octaves { "1 Oct", "2 Oct", "3 Oct" };

    EXPECT_EQ (items (svf.offsetRangeBox), octaves);
    EXPECT_EQ (svf.offsetRangeBox.getName(), "Offset Range");
    EXPECT_EQ (svf.offsetRangeBox.getTooltip(), "Offset range  :  set the range of cutoff offset (1oct to 3oct)");
    EXPECT_EQ (items (dual.offsetRangeBox), octaves);
    EXPECT_EQ (dual.offsetRangeBox.getName(), "Offset Range");
    EXPECT_TRUE (dual.offsetRangeBox.getTooltip().isEmpty());
    EXPECT_EQ (items (reso.lfoWaveBox), juce::StringArray ({ "Sin", "Tri", "Up", "Down", "Curve1", "Curve2", "Rect", "Rnd" }));
    EXPECT_EQ (reso.lfoWaveBox.getName(), "LFO Wave");
    EXPECT_EQ (reso.lfoSyncRateBox.getName(), "LFO SyncRate");
    EXPECT_EQ (reso.lfoSyncRateBox.getNumItems(), 27);

    struct Case
    {
        juce::ComboBox& menu;
        const char* id;
        float value;
        const char* text;
    };

    for (const auto& c : { Case { reso.lfoSyncRateBox, "reso_lfo_syncrate", 26.0f, "16/1" }, Case { reso.lfoSyncRateBox, "reso_lfo_syncrate", 0.0f, "1/64" },
                           Case { reso.lfoSyncRateBox, "reso_lfo_syncrate", 18.0f, "1/1" }, Case { reso.lfoSyncRateBox, "reso_lfo_syncrate", 19.0f, "2/1T" },
                           Case { reso.lfoWaveBox, "reso_lfo_wave", 7.0f, "Rnd" }, Case { svf.offsetRangeBox, "svf_offset_range", 2.0f, "3 Oct" },
                           Case { dual.offsetRangeBox, "dual_offset_range", 1.0f, "2 Oct" } })
    {
        setRawFromHost (c.id, c.value);
        EXPECT_TRUE (waitUntil ([&] { return c.menu.getText() == c.text; }, 10000)) << c.id << " " << c.value << ": " << c.menu.getText();
    }
}

TEST_F (FilterSectionRig, EveryResonanceKnobTellsWhatItSets)
{
    for (int mode = 0; mode < QvTarvex_FilterPanelMain::numModes; ++mode)
        section->modePanel (mode);

    std::vector<juce::SettableTooltipClient*> clients;
    qvtest::collect (*section, clients);
    int resonanceKnobs = 0;

    for (auto* client : clients)
    {
        if (client->getTooltip().startsWith ("Reso  :"))
        {
            ++resonanceKnobs;
            EXPECT_EQ (client->getTooltip(), "Reso  :  sets the resonance at the cutoff frequency")
                << dynamic_cast<juce::Component*> (client)->getParentComponent()->getComponentID();
        }
    }

    // The state-variable mode, the resonator, the dual-filter mode's two units and the vowel mode's three.
    EXPECT_EQ (resonanceKnobs, 7);
}

TEST_F (FilterSectionRig, CentreDetentsOfTheEqualiserPanAndDepthKnobs)
{
    struct Case
    {
        float pixels;     // 250 pixels span the range
        float expected;
    };

    const Case detent[] = { { 5.0f, 0.5f }, { -7.0f, 0.5f }, { 8.0f, 0.532f }, { -8.0f, 0.468f } };
    const Case none[] = { { 5.0f, 0.52f }, { -7.0f, 0.472f } };

    const auto drag = [&] (juce::Slider& knob, const char* id, const Case& c)
    {
        setRaw (id, 0.5f);
        ASSERT_TRUE (waitUntil ([&] { return knob.getValue() == 0.5; }, 10000));
        qvtest::dragBy (knob, c.pixels, 0.0f);
        EXPECT_NEAR (raw (id), c.expected, 1e-6) << id << " " << c.pixels;
    };

    for (auto& knob : section->eqPanel->knobs)
        for (const auto& c : detent)
            drag (knob, knob.getComponentID().toRawUTF8(), c);

    for (const auto& c : detent)
        drag (*section->levelPanPanel->knobUnits[1]->knob, "filt_pan", c);

    for (const auto& c : none)
        drag (*section->levelPanPanel->knobUnits[0]->knob, "filt_amp", c);

    // The depth knobs' own band: 0.5004 lands on the centre, 0.5011 stays.
    auto& depth = section->levelPanPanel->knobUnits[0]->depthPanel->knobs[0];

    for (const auto& c : { Case { 0.1f, 0.5f }, Case { 0.275f, 0.5011f }, Case { -0.1f, 0.5f } })
    {
        drag (depth, "filt_amp_m1", c);

        if (c.expected == 0.5f)
        {
            EXPECT_EQ (raw ("filt_amp_m1"), 0.5f);
        }
    }
}

TEST_F (FilterSectionRig, ResoSyncSwitchExchangesRateAndSyncRate)
{
    showMode (1);
    auto& reso = modePanel<QvTarvex_FilterMode_Reso> (1);
    const auto free = [&] { return reso.lfoRateBox.isVisible() && ! reso.lfoSyncRateBox.isVisible(); };
    const auto synced = [&] { return ! reso.lfoRateBox.isVisible() && reso.lfoSyncRateBox.isVisible(); };

    EXPECT_TRUE (free());
    EXPECT_EQ (reso.lfoSyncButton.getButtonText(), "Sync");

    // A click, then the host both ways.
    reso.lfoSyncButton.triggerClick();
    EXPECT_TRUE (waitUntil ([&] { return synced() && raw ("reso_lfo_sync") == 1.0f; }, 10000));
    setRawFromHost ("reso_lfo_sync", 0.0f);
    EXPECT_TRUE (waitUntil (free, 10000));
    setRawFromHost ("reso_lfo_sync", 1.0f);
    EXPECT_TRUE (waitUntil (synced, 10000));
    reso.lfoSyncButton.triggerClick();
    EXPECT_TRUE (waitUntil ([&] { return free() && raw ("reso_lfo_sync") == 0.0f; }, 10000));

    // Built while synced, it shows the sync-rate menu.
    setRaw ("reso_lfo_sync", 1.0f);
    QvTarvex_FilterMode_Reso built (state());
    EXPECT_FALSE (built.lfoRateBox.isVisible());
    EXPECT_TRUE (built.lfoSyncRateBox.isVisible());
}

TEST_F (FilterSectionRig, ResoRoutingLineFollowsTheMode)
{
    auto& reso = modePanel<QvTarvex_FilterMode_Reso> (1);
    EXPECT_EQ (reso.shownMode, 0);

    // From the host while hidden, and from a click while shown.
    for (const int mode : { 2, 1, 0 })
    {
        setRawFromHost ("reso_mode", (float) mode);
        EXPECT_TRUE (waitUntil ([&] { return reso.shownMode == mode; }, 10000)) << mode;
    }

    showMode (1);
    qvtest::findButton (reso.modeSelector, "Mode 3")->triggerClick();
    EXPECT_TRUE (waitUntil ([&] { return reso.shownMode == 2 && raw ("reso_mode") == 2.0f; }, 10000));
    EXPECT_STREQ (QvTarvex_FilterMode_Reso::routingTexts[2], "LFO1(+) > BP1,  LFO1(-) > BP2,  LFO2(+/-) > BP3");

    // A panel built with the mode set captions it from the start; its one-shot check then stops.
    QvTarvex_FilterMode_Reso built (state());
    EXPECT_EQ (built.shownMode, 2);
    EXPECT_TRUE (built.isTimerRunning());
    EXPECT_TRUE (waitUntil ([&] { return ! built.isTimerRunning(); }, 10000));
    EXPECT_EQ (built.shownMode, 2);
}

TEST_F (FilterSectionRig, DualBalanceIsUsableInParallelRoutingOnly)
{
    auto& dual = modePanel<QvTarvex_FilterMode_Dual> (3);
    auto& balance = dual.balanceSlider;
    const auto usable = [&] { return balance.isEnabled() && balance.getAlpha() == 1.0f; };
    // The framework keeps opacity in a byte: 0.25 reads back as 64 / 255.
    const auto faint = [&] { return ! balance.isEnabled() && std::abs (balance.getAlpha() - 0.25f) < 0.005f; };

    EXPECT_TRUE (faint()) << "built in serial routing";
    showMode (3);

    // Clicks.
    qvtest::findButton (dual.routingSelector, "Parallel")->triggerClick();
    EXPECT_TRUE (waitUntil ([&] { return usable() && raw ("dual_route") == 1.0f; }, 10000));
    qvtest::findButton (dual.routingSelector, "Serial")->triggerClick();
    EXPECT_TRUE (waitUntil ([&] { return faint() && raw ("dual_route") == 0.0f; }, 10000));

    // Automation.
    setRawFromHost ("dual_route", 1.0f);
    EXPECT_TRUE (waitUntil (usable, 10000));
    setRawFromHost ("dual_route", 0.0f);
    EXPECT_TRUE (waitUntil (faint, 10000));

    // Undo and redo, each step closed before the next move.
    ASSERT_TRUE (waitUntil ([&] { return processor->isUndoHistorySettled(); }, 10000));
    const auto routeIndex = processor->paramIdList.indexOf ("dual_route");
    processor->beginNewTransaction();
    processor->setParameterValue (routeIndex, 1.0f);
    EXPECT_TRUE (waitUntil (usable, 10000));
    ASSERT_TRUE (waitUntil ([&] { return processor->isUndoHistorySettled(); }, 10000));
    processor->undo();
    EXPECT_TRUE (waitUntil (faint, 10000));
    processor->redo();
    EXPECT_TRUE (waitUntil (usable, 10000));

    // A preset in parallel routing loaded over serial routing.
    const auto parallelPreset = processor->createStateXml();
    setRawFromHost ("dual_route", 0.0f);
    ASSERT_TRUE (waitUntil (faint, 10000));
    ASSERT_TRUE (processor->setStateFromXml (parallelPreset.get()));
    EXPECT_TRUE (waitUntil (usable, 10000));
    showMode (3);   // the preset's filter mode

    // Usable indeed: a drag moves the balance, a double-click puts it back in the middle.
    setRawFromHost ("dual_route_mixbal", 0.5f);
    ASSERT_TRUE (waitUntil ([&] { return balance.getValue() == 0.5; }, 10000));
    qvtest::dragBy (balance, 30.0f, 0.0f);
    EXPECT_GT (raw ("dual_route_mixbal"), 0.5f);
    const auto centre = balance.getLocalBounds().getCentre().toFloat();
    balance.mouseDoubleClick (qvtest::mouseEventOn (balance, centre, centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), false));
    EXPECT_EQ (raw ("dual_route_mixbal"), 0.5f);

    EXPECT_EQ (balance.getName(), "Balance");
    EXPECT_EQ (balance.getTooltip(), "mix balance of filter1/filter2");
    EXPECT_EQ (balance.getSliderStyle(), juce::Slider::LinearHorizontal);
}

TEST_F (FilterSectionRig, BaseColourRecoloursTheSection)
{
    auto& svf = modePanel<QvTarvex_FilterMode_SVF> (0);
    auto& reso = modePanel<QvTarvex_FilterMode_Reso> (1);
    auto& xover = modePanel<QvTarvex_FilterMode_Xover> (2);
    auto& dual = modePanel<QvTarvex_FilterMode_Dual> (3);
    auto& vowel = modePanel<QvTarvex_FilterMode_Vowel> (4);
    const juce::Colour base (0xff59bed2), b (0xffd28a59);
    const auto popupBackground = [] (juce::ComboBox& m) { return m.getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId); };

    // Built: the SVF pop-up takes the shades at once, the resonator's and dual's keep their look's own.
    EXPECT_EQ (popupBackground (svf.offsetRangeBox), base.darker (0.6f).withAlpha ((juce::uint8) 0xcc));
    EXPECT_NE (popupBackground (reso.lfoWaveBox), base.darker (0.6f).withAlpha ((juce::uint8) 0xcc));
    EXPECT_NE (popupBackground (dual.offsetRangeBox), base.darker (0.6f).withAlpha ((juce::uint8) 0xcc));
    EXPECT_EQ (svf.prePostSelector.buttons[0]->findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xd968c3d6u);

    section->setBaseColour (b);
    const auto b1 = b.brighter (0.1f), b2 = b.brighter (0.2f);

    // The section's own.
    EXPECT_EQ (section->selector.buttons[2]->findColour (juce::TextButton::textColourOnId), b1);
    EXPECT_EQ (section->dryWetBox.findColour (juce::Slider::textBoxTextColourId), b2);

    for (auto& knob : section->eqPanel->knobs)
    {
        EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), b);
        EXPECT_EQ (knob.findColour (juce::Slider::textBoxOutlineColourId), b);
    }

    EXPECT_EQ (section->eqPanel->powerButton.findColour (juce::TextButton::buttonOnColourId), b.brighter (0.15f));
    EXPECT_EQ (section->eqPanel->powerButton.findColour (juce::TextButton::textColourOffId), b.withAlpha ((juce::uint8) 0xb3));
    EXPECT_EQ (section->levelPanPanel->knobUnits[1]->knob->findColour (juce::Slider::thumbColourId), b);
    EXPECT_EQ (section->levelPanPanel->knobUnits[0]->depthPanel->knobs[1].findColour (juce::Slider::trackColourId), b1);

    // SVF.
    EXPECT_EQ (svf.knobUnits[4]->knob->findColour (juce::Slider::thumbColourId), b);
    EXPECT_EQ (svf.prePostSelector.buttons[1]->findColour (juce::TextButton::buttonOnColourId), b1.withAlpha ((juce::uint8) 0xd9));
    EXPECT_EQ (svf.typeSelector.buttons[0]->findColour (juce::TextButton::textColourOnId), b1);
    EXPECT_EQ (svf.cfSmoothBox.findColour (juce::Slider::textBoxTextColourId), b2);
    EXPECT_EQ (svf.offsetRangeBox.findColour (juce::ComboBox::textColourId), b2);
    EXPECT_EQ (popupBackground (svf.offsetRangeBox), b.darker (0.6f).withAlpha ((juce::uint8) 0xcc));

    // Resonator.
    for (auto& knob : reso.bandKnobs)
        EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), b);

    EXPECT_EQ (reso.knobUnits[3]->knob->findColour (juce::Slider::thumbColourId), b);
    EXPECT_EQ (reso.modeSelector.buttons[0]->findColour (juce::TextButton::buttonOnColourId), b1.withAlpha ((juce::uint8) 0x7f));
    EXPECT_EQ (reso.lfoSyncButton.findColour (juce::TextButton::textColourOnId), b1);
    EXPECT_EQ (reso.lfoSyncButton.findColour (juce::TextButton::buttonColourId), b.withAlpha ((juce::uint8) 0));
    EXPECT_EQ (reso.lfoSyncRateBox.findColour (juce::ComboBox::textColourId), b2);
    EXPECT_EQ (popupBackground (reso.lfoWaveBox), b.darker (0.6f).withAlpha ((juce::uint8) 0xcc));
    EXPECT_EQ (reso.lfoWaveBox.getLookAndFeel().findColour (juce::PopupMenu::highlightedBackgroundColourId),
               b.brighter (0.6f).withAlpha ((juce::uint8) 0xcc));

    for (auto* box : { &reso.lfoRateBox, &reso.lfoPhaseBox, &reso.envFollowerBoxes[2], &reso.driveLevelBox, &reso.cfSmoothBox })
        EXPECT_EQ (box->findColour (juce::Slider::textBoxTextColourId), b2);

    EXPECT_EQ (reso.driveOnButton.findColour (juce::TextButton::buttonOnColourId), b.brighter (0.15f));

    // Crossover, dual and vowel hand the colour on.
    for (auto* band : xover.bandUnits)
        EXPECT_EQ (band->baseColour, b);

    EXPECT_EQ (xover.crossoverPanel.baseColour, b);
    EXPECT_EQ (dual.routingSelector.buttons[1]->findColour (juce::TextButton::textColourOnId), b2);
    EXPECT_EQ (dual.offsetRangeBox.findColour (juce::ComboBox::textColourId), b2);
    EXPECT_EQ (popupBackground (dual.offsetRangeBox), b.darker (0.6f).withAlpha ((juce::uint8) 0xcc));
    EXPECT_EQ (dual.balanceSlider.findColour (juce::Slider::thumbColourId), b);
    EXPECT_EQ (dual.balanceSlider.findColour (juce::Slider::textBoxOutlineColourId), b);
    EXPECT_EQ (dual.unitPanels[1]->baseColour, b);

    for (auto* unit : vowel.unitPanels)
        EXPECT_EQ (unit->baseColour, b);

    // The labels stay grey on grey.
    for (auto* label : { &svf.settingsLabel, &reso.groupLabels[0], &reso.groupLabels[2], &section->eqPanel->titleLabel })
    {
        EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), 0xffbfbfbfu) << label->getText();
        EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getARGB(), 0xff707070u) << label->getText();
    }

    // The captions are painted in the new shades.
    qvtest::ScopedMainLook look;
    EXPECT_EQ (base.brighter (0.95f).withAlpha ((juce::uint8) 0x68).getARGB(), 0x68a9dde7u);
    EXPECT_EQ (juce::Colour (0xff2f3337).darker (0.17f).getARGB(), 0xff282b2fu);
    const auto captionFill = over (b.brighter (0.95f).withAlpha ((juce::uint8) 0x68), juce::Colour (0xff2f3337));

    for (auto* panel : { (QvTarvex_GuiCommon*) &svf, (QvTarvex_GuiCommon*) &reso, (QvTarvex_GuiCommon*) &dual })
    {
        const auto image = qvtest::paintToImage (*panel);
        const auto corner = panel == &svf    ? svf.captionAreas[2].getTopLeft()
                          : panel == &reso   ? reso.captionAreas[6].getTopLeft()
                                             : dual.offsetCaptionArea.getTopLeft();
        EXPECT_TRUE (closeTo (image.getPixelAt (corner.x + 1, corner.y + 1), captionFill))
            << image.getPixelAt (corner.x + 1, corner.y + 1).toDisplayString (true) << " vs " << captionFill.toDisplayString (true);
    }

    const auto image = qvtest::paintToImage (*section);
    const auto corner = section->dryWetCaptionArea.getTopLeft();
    EXPECT_TRUE (closeTo (image.getPixelAt (corner.x + 1, corner.y + 1), captionFill));
}
