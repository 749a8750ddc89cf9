#pragma once

// The views of the real editor a user can bring up (every filter mode, every modulator kind in each
// slot, each effect unit) and a walk over every slider of its component tree, each in the first view
// that lets the user reach it.
#include "EditorRig.h"
#include "panels/QvTarvex_FilterPanelMain.h"
#include "panels/QvTarvex_FxPanelMain.h"
#include "panels/QvTarvex_Fx_UnitPanel.h"
#include "panels/QvTarvex_ModPanelMain.h"
#include "panels/QvTarvex_ModUnitPanel.h"
#include "unit/panels/PanelTestHelpers.h"

#include <set>

namespace qvtest
{
// A view the user can bring up: the filter mode (0 SVF .. 4 Vowel), the modulator slot shown, each slot's
// kind (0 LFO .. 4 envelope), the effect unit shown and the step LFO's rate row (0 menus, 1 number boxes).
struct View
{
    int mode, modUnit, m1Kind, m2Kind, fxUnit, stepRateMode;
};

// Every filter mode, every modulator kind in each slot, each effect unit, both rate rows.
inline const View views[] = {
    { 0, 0, 0, 0, 0, 0 }, { 1, 0, 1, 0, 1, 0 }, { 2, 0, 2, 0, 0, 0 }, { 3, 0, 3, 0, 1, 0 }, { 4, 0, 4, 0, 0, 0 },
    { 0, 1, 0, 0, 1, 0 }, { 1, 1, 0, 1, 0, 0 }, { 2, 1, 0, 2, 1, 0 }, { 3, 1, 0, 3, 0, 0 }, { 4, 1, 0, 4, 1, 0 },
    { 0, 0, 1, 1, 0, 1 }, { 0, 1, 1, 1, 0, 1 },
};

inline void show (EditorRig& rig, QvtarvexAudioProcessorEditor& e, const View& v)
{
    rig.setParam ("filt_mode", (float) v.mode / 4.0f);
    rig.setParam ("mod_modunit", (float) v.modUnit);
    rig.setParam ("m1_typ", (float) v.m1Kind / 4.0f);
    rig.setParam ("m2_typ", (float) v.m2Kind / 4.0f);
    rig.setParam ("fx_unitsel", (float) v.fxUnit);
    rig.setParam ("m1_slfo_stepratemode", (float) v.stepRateMode);
    rig.setParam ("m2_slfo_stepratemode", (float) v.stepRateMode);
    // Every control in use: both effect units on, the dual mode's units in parallel (its balance slider).
    rig.setParam ("fx1_on", 1.0f);
    rig.setParam ("fx2_on", 1.0f);
    rig.setParam ("dual_route", 1.0f);

    auto& filter = dynamic_cast<QvTarvex_FilterPanelMain&> (*e.mainPanel->filterSection);
    auto& mod = *e.mainPanel->modSection;
    auto& fx = *e.mainPanel->fxSection;
    const auto kind = v.modUnit == 0 ? v.m1Kind : v.m2Kind;

    // The step LFO page shows its rate row's number boxes (named for the look) only in the second mode.
    const auto rateRowShown = [&] (juce::Component& page)
    {
        std::vector<juce::Slider*> sliders;
        collect (page, sliders);

        for (auto* s : sliders)
            if (s->getName() == "stepratemode2" && s->isVisible() != (v.stepRateMode == 1))
                return false;

        return true;
    };

    const auto allEnabled = [] (juce::Component& panel)
    {
        std::vector<juce::Slider*> sliders;
        collect (panel, sliders);
        return std::all_of (sliders.begin(), sliders.end(), [] (juce::Slider* s) { return s->isEnabled(); });
    };

    ASSERT_TRUE (waitUntil ([&]
                            {
                                auto* unit = mod.unitPanels[v.modUnit];
                                auto* fxUnit = fx.unitPanels[v.fxUnit];
                                return filter.shownMode == v.mode && allEnabled (filter.modePanel (v.mode)) && unit->isVisible()
                                       && unit->selectedPage == kind && unit->getPage (kind)->isVisible()
                                       && rateRowShown (*unit->getPage (kind)) && fxUnit->isVisible() && allEnabled (*fxUnit);
                            }, 10000));
    deliverPendingMessages();
}

// A slider the user can reach in the view shown: it and every parent up to the editor shown, and enabled.
inline bool reachable (juce::Slider& s, juce::Component& editor)
{
    for (juce::Component* c = &s; c != nullptr && c != &editor; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    return s.isEnabled() && ! s.getLocalBounds().isEmpty();
}

// Where the slider sits in the tree, for messages: the names and IDs of it and its parents.
inline juce::String pathOf (juce::Component& c)
{
    juce::StringArray parts;

    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
    {
        auto part = p->getComponentID().isNotEmpty() ? p->getComponentID() : p->getName();

        if (part.isEmpty())
            part = juce::String (typeid (*p).name()).fromLastOccurrenceOf ("N", false, false);

        parts.insert (0, part);
    }

    return parts.joinIntoString ("/");
}

// Runs the check on every slider of the editor once, in the first view that shows it; every slider any
// view's tree holds must have been reached. A page that is not shown leaves the tree.
inline void forEachSlider (EditorRig& rig, QvtarvexAudioProcessorEditor& e, const std::function<void (juce::Slider&)>& check)
{
    std::set<juce::Slider*> all, done;

    for (const auto& v : views)
    {
        show (rig, e, v);
        std::vector<juce::Slider*> sliders;
        collect (e, sliders);

        for (auto* s : sliders)
        {
            all.insert (s);

            if (done.count (s) == 0 && reachable (*s, e))
            {
                done.insert (s);
                check (*s);
            }
        }
    }

    juce::StringArray missed;

    for (auto* s : all)
        if (done.count (s) == 0)
            missed.add (pathOf (*s));

    EXPECT_EQ (missed.joinIntoString ("\n"), "") << "never reachable";
    EXPECT_GT (all.size(), 250u);
}

} // namespace qvtest
