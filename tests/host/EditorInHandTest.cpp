// Every control of the editor under a user's hand, through each format's real window: real X events
// (XTEST) at the control's point of the window, the parameter read back through the host right after,
// and what the plug-in told the host meanwhile. A control that edits any parameter but its own fails
// its row, whatever else it does.
#include "support/HostTouches.h"
#include "EditorInput.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace
{
using namespace qvtest;
using Kind = qvhost::HostEvent::Kind;

// What the editor shows: the filter mode's panel, the modulator slot on display and its kind's page,
// the effect slot on display. Set through the host; the editor follows within its polls.
struct View
{
    int filterMode = 0;   // filt_mode: 0 SVF, 1 Reso, 2 Xover, 3 Dual, 4 Vowel
    int modUnit = 0;      // mod_modunit: 0 MOD1, 1 MOD2
    int modKind = 0;      // that slot's m1_typ / m2_typ: 0 LFO, 1 step LFO, 2 step SEQ, 3 follower, 4 envelope
    int fxUnit = 0;       // fx_unitsel: 0 FX1, 1 FX2

    bool operator== (const View& other) const
    {
        return filterMode == other.filterMode && modUnit == other.modUnit && modKind == other.modKind && fxUnit == other.fxUnit;
    }
};

const View mainView;
const View resoView { 1 }, xoverView { 2 }, dualView { 3 }, vowelView { 4 };
const View stepLfoView { 0, 0, 1 }, stepSeqView { 0, 0, 2 }, followerView { 0, 0, 3 }, envelopeView { 0, 0, 4 };
const View mod2View { 0, 1, 0 }, fx2View { 0, 0, 0, 1 };

// How a control answers a drag: a knob or number box turns up as the pointer goes up (or right); a
// linear slider takes the point under the pointer, so a drag past its end starts at that end.
enum class Drag { turn, horizontal, vertical };

// How a control snaps to its centre, by the width of the band around 0.5 that it stores as 0.5: the
// section knobs (0.47 to 0.53), the follower's gain (0.48 to 0.52), the depth knobs (0.499 to 0.501).
enum class Snap { none, sectionKnob, modulatorKnob, depth };

float snapBand (Snap snap)
{
    switch (snap)
    {
        case Snap::sectionKnob:   return 0.03f;
        case Snap::modulatorKnob: return 0.02f;
        case Snap::depth:         return 0.001f;
        case Snap::none:          break;
    }

    return 0.0f;
}

// A control by its parameter and its point in the window at 100 %: a knob's middle, a box's or slider's
// middle; `reach` is the distance from there to either end of a linear slider's track.
struct Control
{
    juce::String id;
    int x, y;
    Snap snap = Snap::none;
    Drag drag = Drag::turn;
    int reach = 0;

    juce::Point<int> at() const { return { x, y }; }
};

struct Page
{
    const char* name;
    View view;
    std::vector<Control> controls;
};

constexpr auto centre = Snap::sectionKnob;
constexpr auto depth = Snap::depth;

// A knob with its two depth knobs below it.
std::vector<Control> withDepths (Control knob, const juce::String& depthStem, juce::Point<int> depth1, juce::Point<int> depth2)
{
    return { knob, { depthStem + "1", depth1.x, depth1.y, depth }, { depthStem + "2", depth2.x, depth2.y, depth } };
}

std::vector<Control> joined (std::initializer_list<std::vector<Control>> parts)
{
    std::vector<Control> all;

    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());

    return all;
}

const std::vector<Page>& pages()
{
    static const std::vector<Page> table {
        { "main window", mainView, joined ({
              { { "filt_dw", 72, 288 }, { "svf_cf_smth", 541, 101 } },
              withDepths ({ "svf_drive", 222, 199 }, "svf_drive_mod", { 201, 274 }, { 243, 274 }),
              withDepths ({ "svf_mode", 352, 199 }, "svf_mode_mod", { 331, 274 }, { 373, 274 }),
              withDepths ({ "svf_cf", 482, 199 }, "svf_cf_mod", { 461, 274 }, { 503, 274 }),
              withDepths ({ "svf_reso", 612, 199 }, "svf_reso_mod", { 591, 274 }, { 633, 274 }),
              withDepths ({ "svf_offset", 742, 199, centre }, "svf_offset_mod", { 721, 274 }, { 763, 274 }),
              withDepths ({ "filt_amp", 891, 96 }, "filt_amp_m", { 873, 158 }, { 908, 158 }),
              withDepths ({ "filt_pan", 891, 227, centre }, "filt_pan_m", { 873, 289 }, { 908, 289 }),
              { { "eq_low_g", 1001, 174, centre }, { "eq_mid_g", 1073, 174, centre }, { "eq_hi_g", 1145, 174, centre },
                { "eq_low_f", 1001, 258, centre }, { "eq_mid_f", 1073, 258, centre }, { "eq_hi_f", 1145, 258, centre },
                { "m1_smth", 53, 560 }, { "m1_lfo_rate", 591, 404 }, { "m1_lfo_ph", 712, 436 },
                { "fx1_k1", 861, 430 }, { "fx1_k2", 950, 430 }, { "fx1_k3", 1039, 430 }, { "fx1_k4", 1128, 430 },
                { "fx1_mix", 1090, 537, Snap::none, Drag::horizontal, 73 },
                { "rndrg_f", 142, 658 }, { "rndrg_a", 202, 658 }, { "rndrg_m1", 262, 658 }, { "rndrg_m2", 322, 658 },
                { "rndrg_f1", 382, 658 }, { "rndrg_f2", 442, 658 },
                { "in_lev", 638, 630, centre }, { "out_lev", 940, 630, centre } } }) },
        { "resonator panel", resoView, joined ({
              withDepths ({ "reso_reso", 197, 187 }, "reso_reso_mod", { 178, 250 }, { 216, 250 }),
              withDepths ({ "reso_sprd", 287, 187 }, "reso_sprd_mod", { 268, 250 }, { 306, 250 }),
              withDepths ({ "reso_lfo_dep", 682, 200 }, "reso_lfodep_mod", { 663, 263 }, { 701, 263 }),
              withDepths ({ "reso_envf_dep", 772, 200, centre }, "reso_envfdep_mod", { 753, 263 }, { 791, 263 }),
              { { "reso_bp1", 381, 187 }, { "reso_bp2", 482, 187 }, { "reso_bp3", 583, 187 },
                { "reso_lfo_rate", 307, 102 }, { "reso_lfo_phase", 369, 102 }, { "reso_envf_atk", 508, 102 },
                { "reso_envf_rel", 570, 102 }, { "reso_envf_gain", 632, 102 }, { "reso_drive_drive", 771, 102 },
                { "reso_cfsmooth", 242, 289 } } }) },
        { "crossover panel", xoverView, joined ({
              withDepths ({ "xover_low_drive", 255, 195 }, "xover_low_drive_mod", { 237, 250 }, { 272, 250 }),
              withDepths ({ "xover_low_width", 178, 141, centre }, "xover_low_width_mod", { 162, 187 }, { 192, 187 }),
              withDepths ({ "xover_low_pan", 332, 141, centre }, "xover_low_pan_mod", { 316, 187 }, { 346, 187 }),
              withDepths ({ "xover_low_mix", 178, 244, centre }, "xover_low_mix_mod", { 162, 290 }, { 192, 290 }),
              withDepths ({ "xover_low_level", 332, 244, centre }, "xover_low_level_mod", { 316, 290 }, { 346, 290 }),
              withDepths ({ "xover_mid_drive", 481, 195 }, "xover_mid_drive_mod", { 463, 251 }, { 499, 251 }),
              withDepths ({ "xover_mid_width", 404, 141, centre }, "xover_mid_width_mod", { 388, 188 }, { 420, 188 }),
              withDepths ({ "xover_mid_pan", 559, 141, centre }, "xover_mid_pan_mod", { 543, 188 }, { 575, 188 }),
              withDepths ({ "xover_mid_mix", 404, 244, centre }, "xover_mid_mix_mod", { 388, 291 }, { 420, 291 }),
              withDepths ({ "xover_mid_level", 559, 244, centre }, "xover_mid_level_mod", { 543, 291 }, { 575, 291 }),
              withDepths ({ "xover_high_drive", 709, 195 }, "xover_high_drive_mod", { 691, 250 }, { 726, 250 }),
              withDepths ({ "xover_high_width", 632, 141, centre }, "xover_high_width_mod", { 616, 187 }, { 646, 187 }),
              withDepths ({ "xover_high_pan", 786, 141, centre }, "xover_high_pan_mod", { 770, 187 }, { 800, 187 }),
              withDepths ({ "xover_high_mix", 632, 244, centre }, "xover_high_mix_mod", { 616, 290 }, { 646, 290 }),
              withDepths ({ "xover_high_level", 786, 244, centre }, "xover_high_level_mod", { 770, 290 }, { 800, 290 }),
              { { "xover_xfreq_lowmid", 308, 80 }, { "xover_xfreq_midhigh", 658, 80 } } }) },
        { "dual-filter panel", dualView, joined ({
              withDepths ({ "dual_f1_cf", 313, 157 }, "dual_f1_cf_mod", { 292, 224 }, { 332, 224 }),
              withDepths ({ "dual_f1_pan", 198, 241, centre }, "dual_f1_pan_mod", { 183, 292 }, { 213, 292 }),
              withDepths ({ "dual_f1_level", 428, 241, centre }, "dual_f1_level_mod", { 413, 292 }, { 443, 292 }),
              withDepths ({ "dual_f1_offset", 428, 130, centre }, "dual_f1_offset_mod", { 413, 181 }, { 443, 181 }),
              withDepths ({ "dual_f2_cf", 656, 157 }, "dual_f2_cf_mod", { 635, 224 }, { 675, 224 }),
              withDepths ({ "dual_f2_pan", 540, 241, centre }, "dual_f2_pan_mod", { 525, 292 }, { 555, 292 }),
              withDepths ({ "dual_f2_level", 772, 241, centre }, "dual_f2_level_mod", { 757, 292 }, { 787, 292 }),
              withDepths ({ "dual_f2_offset", 772, 130, centre }, "dual_f2_offset_mod", { 757, 181 }, { 787, 181 }),
              { { "dual_f1_reso", 203, 138 }, { "dual_f1_drive", 203, 165 }, { "dual_f1_smth", 203, 192 },
                { "dual_f2_reso", 546, 138 }, { "dual_f2_drive", 546, 165 }, { "dual_f2_smth", 546, 192 },
                { "dual_route_mixbal", 432, 66, Snap::none, Drag::horizontal, 57 } } }) },
        { "formant panel", vowelView, joined ({
              withDepths ({ "vowel_v1_vowel", 255, 183 }, "vowel_v1_vowel_mod", { 238, 240 }, { 273, 240 }),
              withDepths ({ "vowel_v1_pan", 179, 245, centre }, "vowel_v1_pan_mod", { 165, 289 }, { 193, 289 }),
              withDepths ({ "vowel_v1_lev", 331, 245, centre }, "vowel_v1_lev_mod", { 317, 289 }, { 345, 289 }),
              withDepths ({ "vowel_v2_vowel", 482, 183 }, "vowel_v2_vowel_mod", { 465, 240 }, { 500, 240 }),
              withDepths ({ "vowel_v2_pan", 406, 245, centre }, "vowel_v2_pan_mod", { 392, 289 }, { 420, 289 }),
              withDepths ({ "vowel_v2_lev", 558, 245, centre }, "vowel_v2_lev_mod", { 544, 289 }, { 572, 289 }),
              withDepths ({ "vowel_v3_vowel", 710, 184 }, "vowel_v3_vowel_mod", { 692, 242 }, { 727, 242 }),
              withDepths ({ "vowel_v3_pan", 634, 245, centre }, "vowel_v3_pan_mod", { 619, 291 }, { 648, 291 }),
              withDepths ({ "vowel_v3_lev", 786, 245, centre }, "vowel_v3_lev_mod", { 771, 291 }, { 800, 291 }),
              { { "vowel_v1_reso", 329, 141 }, { "vowel_v1_smth", 334, 69 }, { "vowel_v2_reso", 556, 141 },
                { "vowel_v2_smth", 561, 69 }, { "vowel_v3_reso", 785, 141 }, { "vowel_v3_smth", 790, 69 } } }) },
        { "step LFO page", stepLfoView,
          { { "m1_slfo_start", 277, 554 }, { "m1_slfo_size", 354, 554 }, { "m1_slfo_swg", 430, 554 },
            { "m1_slfo_vl1", 129, 416, Snap::none, Drag::vertical, 47 }, { "m1_slfo_vl16", 759, 416, Snap::none, Drag::vertical, 47 } } },
        { "step sequencer page", stepSeqView,
          { { "m1_sseq_start", 444, 554 }, { "m1_sseq_size", 516, 554 }, { "m1_sseq_swg", 588, 554 },
            { "m1_sseq_vl1", 129, 423, Snap::none, Drag::vertical, 54 }, { "m1_sseq_vl16", 759, 423, Snap::none, Drag::vertical, 54 } } },
        { "envelope follower page", followerView,
          { { "m1_envf_hp", 181, 520 }, { "m1_envf_lp", 286, 520 }, { "m1_envf_atk", 391, 520 }, { "m1_envf_rel", 496, 520 },
            { "m1_envf_gn", 601, 520, Snap::modulatorKnob }, { "m1_envf_lev", 706, 520 } } },
        { "envelope page", envelopeView, { { "m1_mpenv_frate", 225, 556 } } },
        { "MOD2's LFO page", mod2View, { { "m2_smth", 53, 560 }, { "m2_lfo_rate", 591, 404 }, { "m2_lfo_ph", 712, 436 } } },
        { "FX2's panel", fx2View,
          { { "fx2_k1", 861, 430 }, { "fx2_k2", 950, 430 }, { "fx2_k3", 1039, 430 }, { "fx2_k4", 1128, 430 },
            { "fx2_mix", 1090, 537, Snap::none, Drag::horizontal, 73 } } },
    };

    return table;
}

// A switch by its parameter and point: the host sets `before`, a click must make it `after` (both
// normalised) and edit nothing else but `alsoEdited` (what the processor sets along with it).
struct Switch
{
    View view;
    juce::String id;
    int x, y;
    float before, after;
    juce::StringArray alsoEdited {};

    juce::Point<int> at() const { return { x, y }; }
};

// A selector row: option k of n at first + k * step. Each option is clicked from the default one, the
// default from another.
void addRow (std::vector<Switch>& rows, View view, const juce::String& id, int options, juce::Point<int> first,
             juce::Point<int> step, int defaultOption = 0)
{
    const auto last = (float) (options - 1);

    for (int k = 0; k < options; ++k)
    {
        const auto before = k != defaultOption ? (float) defaultOption / last : (k == 0 ? 1.0f : 0.0f);
        const auto at = first + step * k;
        rows.push_back ({ view, id, at.x, at.y, before, (float) k / last });
    }
}

// Sixteen per-step toggles: the stem followed by the step number.
void addSteps (std::vector<Switch>& rows, View view, const juce::String& stem, int y, float before)
{
    for (int k = 1; k <= 16; ++k)
        rows.push_back ({ view, stem + juce::String (k), 129 + 42 * (k - 1), y, before, 1.0f - before });
}

const std::vector<Switch>& switches()
{
    static const std::vector<Switch> table = []
    {
        std::vector<Switch> rows {
            { mainView, "filt_mode", 72, 114, 0.0f, 0.25f }, { mainView, "filt_mode", 72, 146, 0.0f, 0.5f },
            { mainView, "filt_mode", 72, 178, 0.0f, 0.75f }, { mainView, "filt_mode", 72, 210, 0.0f, 1.0f },
            { mainView, "filt_mode", 72, 82, 0.25f, 0.0f },
            { mainView, "eq_on", 1012, 71, 0.0f, 1.0f },
            { mainView, "svf_ftype", 174, 104, 1.0f, 0.0f }, { mainView, "svf_ftype", 229, 104, 0.0f, 1.0f },
            { mainView, "svf_drive_prepost", 347, 101, 1.0f, 0.0f }, { mainView, "svf_drive_prepost", 402, 101, 0.0f, 1.0f },
            { mainView, "mod_modunit", 52, 342, 1.0f, 0.0f }, { mainView, "mod_modunit", 52, 376, 0.0f, 1.0f },
            { mainView, "m1_lfo_sync", 591, 469, 0.0f, 1.0f },
            { mainView, "fx_unitsel", 841, 339, 1.0f, 0.0f }, { mainView, "fx_unitsel", 903, 339, 0.0f, 1.0f },
            { mainView, "fx_rout", 1024, 339, 1.0f, 0.0f }, { mainView, "fx_rout", 1128, 339, 0.0f, 1.0f },
            { mainView, "fx1_on", 839, 537, 1.0f, 0.0f },
            { mainView, "fx1_b1", 861, 492, 0.0f, 1.0f }, { mainView, "fx1_b4", 1128, 492, 0.0f, 1.0f },
            { mainView, "in_lock", 533, 650, 0.0f, 1.0f }, { mainView, "out_lock", 843, 650, 0.0f, 1.0f },
            { mainView, "out_lim", 1044, 610, 1.0f, 0.0f }, { mainView, "out_byp", 1044, 648, 0.0f, 1.0f },
            { mainView, "rndopt_m", 57, 640, 0.0f, 1.0f }, { mainView, "rndopt_f", 57, 661, 0.0f, 1.0f },
            { fx2View, "fx2_on", 839, 537, 1.0f, 0.0f },
            { fx2View, "fx2_b2", 950, 492, 0.0f, 1.0f }, { fx2View, "fx2_b3", 1039, 492, 0.0f, 1.0f },
            { mod2View, "m2_lfo_sync", 591, 469, 0.0f, 1.0f }, { mod2View, "m2_lfo_wave", 188, 354, 0.0f, 1.0f / 7.0f },
            { resoView, "reso_lfo_sync", 180, 103, 0.0f, 1.0f }, { resoView, "reso_drive_onoff", 703, 103, 1.0f, 0.0f },
            { xoverView, "xover_low_mute", 232, 285, 0.0f, 1.0f },
            { xoverView, "xover_low_solo", 254, 285, 0.0f, 1.0f, { "xover_mid_mute", "xover_high_mute" } },
            { xoverView, "xover_low_byp", 276, 285, 0.0f, 1.0f },
            { xoverView, "xover_mid_mute", 459, 286, 0.0f, 1.0f },
            { xoverView, "xover_mid_solo", 481, 286, 0.0f, 1.0f, { "xover_low_mute", "xover_high_mute" } },
            { xoverView, "xover_mid_byp", 503, 286, 0.0f, 1.0f },
            { xoverView, "xover_high_mute", 686, 285, 0.0f, 1.0f },
            { xoverView, "xover_high_solo", 708, 285, 0.0f, 1.0f, { "xover_low_mute", "xover_mid_mute" } },
            { xoverView, "xover_high_byp", 730, 285, 0.0f, 1.0f },
            { dualView, "dual_f1_onoff", 163, 108, 1.0f, 0.0f }, { dualView, "dual_f2_onoff", 505, 108, 1.0f, 0.0f },
            { dualView, "dual_route", 268, 65, 1.0f, 0.0f }, { dualView, "dual_route", 331, 65, 0.0f, 1.0f },
            { vowelView, "vowel_v1_onoff", 163, 112, 1.0f, 0.0f }, { vowelView, "vowel_v2_onoff", 390, 112, 1.0f, 0.0f },
            { vowelView, "vowel_v3_onoff", 617, 112, 1.0f, 0.0f },
            { stepLfoView, "m1_slfo_stepratemode", 576, 554, 0.0f, 1.0f },
            { envelopeView, "m1_mpenv_sync", 291, 556, 0.0f, 1.0f },
        };

        const juce::Point<int> across (1, 0);
        addRow (rows, mainView, "m1_typ", 5, { 56, 419 }, { 0, 25 });
        addRow (rows, mainView, "m1_lfo_wave", 8, { 139, 354 }, across * 49);
        addRow (rows, resoView, "reso_mode", 3, { 394, 259 }, across * 89);
        addRow (rows, dualView, "dual_f1_slope", 2, { 292, 261 }, across * 41);
        addRow (rows, dualView, "dual_f1_type", 2, { 292, 290 }, across * 41);
        addRow (rows, dualView, "dual_f2_slope", 2, { 635, 261 }, across * 41);
        addRow (rows, dualView, "dual_f2_type", 2, { 635, 290 }, across * 41);
        addRow (rows, stepLfoView, "m1_slfo_wave", 14, { 132, 342 }, across * 48, 13);
        addRow (rows, stepSeqView, "m1_sseq_wave", 14, { 132, 342 }, across * 48, 13);
        addRow (rows, stepSeqView, "m1_sseq_dir", 6, { 160, 554 }, across * 26);
        addSteps (rows, stepLfoView, "m1_slfo_lk", 479, 0.0f);
        addSteps (rows, stepLfoView, "m1_slfo_on", 497, 1.0f);
        addSteps (rows, stepSeqView, "m1_sseq_lk", 495, 0.0f);
        addSteps (rows, stepSeqView, "m1_sseq_on", 518, 1.0f);
        return rows;
    }();

    return table;
}

class EditorInHand : public EachFormat
{
protected:
    void SetUp() override
    {
        plugin = load();
        ASSERT_NE (plugin, nullptr);

        // Every unit switched on, so that none of its controls is greyed out; FX2 shows a type that
        // uses its second and third buttons.
        for (auto* id : { "fx1_on", "fx2_on", "eq_on", "dual_f2_onoff", "vowel_v2_onoff", "vowel_v3_onoff", "reso_drive_onoff" })
            setRaw (*plugin, id, 1.0f);

        // The dual filter's balance takes part only with the filters in parallel.
        setRaw (*plugin, "dual_route", 1.0f);

        setRaw (*plugin, "fx2_typ", 5.0f);
        ASSERT_FALSE (plugin->openEditor().isEmpty());
        ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed";
        hand = std::make_unique<qvhost::EditorHand> (*plugin);
        ASSERT_TRUE (hand->isReady()) << hand->getError();
        hand->settleMilliseconds = 2;
    }

    void TearDown() override
    {
        hand.reset();

        if (plugin != nullptr)
            plugin->closeEditor();
    }

    void show (const View& view)
    {
        if (shown == view)
            return;

        setRaw (*plugin, "filt_mode", (float) view.filterMode);
        setRaw (*plugin, "mod_modunit", (float) view.modUnit);
        setRaw (*plugin, view.modUnit == 0 ? "m1_typ" : "m2_typ", (float) view.modKind);
        setRaw (*plugin, "fx_unitsel", (float) view.fxUnit);

        // The filter section follows its mode within a poll of 300 ms, the effects section its slot
        // within one of 500 ms, the modulation section a message after the set: the hand waits until
        // the window shows what they show.
        ASSERT_TRUE (qvhost::waitForSettledEditor (*plugin)) << "the editor's picture never held still";
        plugin->takeHostEvents();
        shown = view;
    }

    void set (const juce::String& id, float normalised)
    {
        plugin->setParameter (paramIndex (id), normalised);
    }

    float value (const juce::String& id) { return plugin->getParameter (paramIndex (id)); }

    using Events = std::vector<qvhost::HostEvent>;

    // What the plug-in told the host since the last look, once `answered` holds for it, or after ten
    // seconds. On a busy machine the plug-in may read its events well after the X server took them.
    Events answer (const std::function<bool (const Events&, bool quiet)>& answered)
    {
        Events events;
        const auto start = juce::Time::getMillisecondCounter();
        auto lastNews = start;

        for (;;)
        {
            const auto now = juce::Time::getMillisecondCounter();
            auto news = plugin->takeHostEvents();

            if (! news.empty())
                lastNews = now;

            events.insert (events.end(), news.begin(), news.end());

            if (answered (events, now - lastNews >= 15) || now - start >= 10000)
                return events;

            hand->wait (2);
        }
    }

    static bool has (const Events& events, const std::function<bool (const qvhost::HostEvent&)>& match)
    {
        return std::any_of (events.begin(), events.end(), match);
    }

    // The answer to a drag, a notch of the wheel or a click: the end of every touch it began, after its
    // edits, or an edit without one and then nothing for a moment; and an edit of each of `expected`.
    Events answer (const juce::StringArray& expected = {})
    {
        return answer ([&] (const Events& events, bool quiet)
        {
            const auto ended = everyTouchEnded (events)
                            || (quiet && has (events, [] (const qvhost::HostEvent& e) { return e.kind == Kind::edit; }));

            return ended && std::all_of (expected.begin(), expected.end(), [&] (const juce::String& id)
            {
                return has (events, [&] (const qvhost::HostEvent& e) { return e.kind == Kind::edit && e.index == paramIndex (id); });
            });
        });
    }

    // The parameters the plug-in told the host about (edits, gesture begins and ends) in its answer to
    // the hand's last action, as "{id ...}" sorted.
    std::string touched() { return touchedBy (answer()); }

    static std::string touchedBy (const std::vector<qvhost::HostEvent>& events)
    {
        juce::StringArray ids;

        for (const auto& event : events)
            if (event.kind != Kind::stateChanged)
                ids.addIfNotAlreadyThere (paramTable().paramIds[event.index]);

        return idSet (ids);
    }

    static std::string idSet (juce::StringArray ids)
    {
        ids.sort (false);
        return ("{" + ids.joinIntoString (" ") + "}").toStdString();
    }

    // The last edit of that parameter since the last look, or -1.
    static float lastEdit (const std::vector<qvhost::HostEvent>& events, int index)
    {
        float last = -1.0f;

        for (const auto& event : events)
            if (event.kind == Kind::edit && event.index == index)
                last = event.value;

        return last;
    }

    std::unique_ptr<qvhost::HostedPlugin> plugin;
    std::unique_ptr<qvhost::EditorHand> hand;
    View shown { -1 };

    // The parameters that choose what the editor shows.
    const juce::StringArray viewParameters { "filt_mode", "mod_modunit", "m1_typ", "m2_typ", "fx_unitsel" };
};

// Each knob, box and slider set to its top through the host and dragged up (or right) past it, then
// set to its bottom and dragged down (or left): it stays at that end. The wheel turned past either end
// leaves it there too: one notch back then moves it just inside. Each drag and notch reaches exactly
// that control's parameter.
TEST_P (EditorInHand, EveryContinuousControlStaysAtItsEndWhenDraggedOrTurnedPastIt)
{
    for (const auto& page : pages())
    {
        show (page.view);

        for (const auto& control : page.controls)
        {
            SCOPED_TRACE (juce::String (page.name) + ": " + control.id);
            const auto before = value (control.id);   // put back afterwards: a step page's size hides steps

            for (const bool top : { true, false })
            {
                const auto end = top ? 1.0f : 0.0f;
                const auto sign = top ? 1 : -1;
                set (control.id, end);
                plugin->takeHostEvents();

                // Four pixels past the end; a linear slider is pressed at its end of the track.
                auto from = control.at();
                juce::Point<int> delta (0, -4 * sign);

                if (control.drag == Drag::horizontal)
                {
                    from += juce::Point<int> (sign * control.reach, 0);
                    delta = { 4 * sign, 0 };
                }
                else if (control.drag == Drag::vertical)
                {
                    from -= juce::Point<int> (0, sign * control.reach);
                }

                ASSERT_TRUE (hand->drag (from, delta)) << hand->getError();
                const auto dragged = answer();
                EXPECT_EQ (touchedBy (dragged), idSet ({ control.id })) << "what the drag reached";
                EXPECT_EQ (editsOutsideTouches (dragged), "") << "the host heard the drag outside a touch";
                EXPECT_EQ (value (control.id), end) << "dragged past its " << (top ? "top" : "bottom");

                // A notch of the wheel past the end, which may leave the control alone, then one back,
                // which must move it: it ends one notch inside its end.
                set (control.id, end);
                plugin->takeHostEvents();
                ASSERT_TRUE (hand->wheel (control.at(), sign)) << hand->getError();
                ASSERT_TRUE (hand->wheel (control.at(), -sign)) << hand->getError();
                const auto index = paramIndex (control.id);
                const auto turned = answer ([&] (const Events& events, bool)
                {
                    return everyTouchEnded (events)
                           && has (events, [&] (const qvhost::HostEvent& e) { return e.kind == Kind::edit && e.index == index && e.value != end; });
                });
                const auto back = value (control.id);
                EXPECT_TRUE (back != end && std::abs (back - end) <= 0.15f)
                    << "turned past its " << (top ? "top" : "bottom") << " and one notch back: " << back;
                EXPECT_EQ (touchedBy (turned), idSet ({ control.id })) << "what the wheel reached";
                EXPECT_EQ (editsOutsideTouches (turned), "") << "the host heard the wheel outside a touch";
            }

            set (control.id, before);
        }
    }
}

// Each control that snaps to its centre, at its centre: one notch of the wheel up leaves it above the
// centre, one down below. A drag that ends inside its band still stores the centre exactly.
TEST_P (EditorInHand, TheWheelMovesEveryCentreSnappingControlOffItsCentreAndADragNearItSnaps)
{
    for (const auto& page : pages())
    {
        for (const auto& control : page.controls)
        {
            if (control.snap == Snap::none)
                continue;

            show (page.view);
            SCOPED_TRACE (juce::String (page.name) + ": " + control.id);
            const auto before = value (control.id);

            for (const int notch : { 1, -1 })
            {
                set (control.id, 0.5f);
                plugin->takeHostEvents();
                ASSERT_TRUE (hand->wheel (control.at(), notch)) << hand->getError();
                EXPECT_EQ (touched(), idSet ({ control.id })) << "what the wheel reached";
                const auto now = value (control.id);

                if (notch > 0)
                    EXPECT_GT (now, 0.5f) << "one notch up from the centre";
                else
                    EXPECT_LT (now, 0.5f) << "one notch down from the centre";
            }

            // A knob turns by 1/250 of its range a pixel: a drag of one pixel up from just below the
            // middle of the upper half of the band ends inside the band, away from the centre.
            const auto band = snapBand (control.snap);
            set (control.id, 0.5f + 0.5f * band - 0.004f);
            plugin->takeHostEvents();
            ASSERT_TRUE (hand->drag (control.at(), { 0, -1 })) << hand->getError();
            EXPECT_EQ (touched(), idSet ({ control.id })) << "what the drag reached";
            EXPECT_EQ (value (control.id), 0.5f) << "a drag that ends near the centre";
            set (control.id, before);
        }
    }
}

// Every switch, toggle and selector option clicked: exactly its own parameter takes the value it
// stands for (with only what the processor sets along with it), whatever the editor shows around it.
TEST_P (EditorInHand, EverySwitchClickedEditsExactlyItsOwnParameter)
{
    // The rows by view, those of the selectors of what the editor shows last: they change the view,
    // but only their own buttons, which stay in place, need to follow.
    auto rows = switches();
    const auto isSelector = [this] (const Switch& row) { return viewParameters.contains (row.id); };
    const auto viewKey = [] (const View& v) { return ((v.filterMode * 2 + v.modUnit) * 5 + v.modKind) * 2 + v.fxUnit; };
    std::stable_sort (rows.begin(), rows.end(), [&] (const Switch& a, const Switch& b)
    {
        return std::make_pair (isSelector (a), viewKey (a.view)) < std::make_pair (isSelector (b), viewKey (b.view));
    });

    // A switch shows a value set through the host within a moment, a selector of what the editor shows
    // within a longer one.
    int showValuesFor = 0;
    const auto showTime = [&] (const Switch& row) { return isSelector (row) ? 100 : 20; };

    for (const auto& row : rows)
    {
        show (row.view);
        SCOPED_TRACE (row.id + " at " + juce::String (row.x) + "," + juce::String (row.y) + " to " + juce::String (row.after));

        std::vector<std::pair<juce::String, float>> restore { { row.id, value (row.id) } };

        for (const auto& other : row.alsoEdited)
            restore.emplace_back (other, value (other));

        if (value (row.id) != row.before)
        {
            set (row.id, row.before);
            showValuesFor = juce::jmax (showValuesFor, showTime (row));
        }

        if (showValuesFor > 0)
            hand->wait (std::exchange (showValuesFor, 0));

        plugin->takeHostEvents();
        ASSERT_TRUE (hand->click (row.at())) << hand->getError();

        // What the processor sets along with a switch follows on the next turn of the message loop.
        const auto events = answer (row.alsoEdited);
        auto expected = row.alsoEdited;
        expected.add (row.id);
        EXPECT_EQ (touchedBy (events), idSet (expected)) << "what the click reached";
        EXPECT_EQ (editsOutsideTouches (events), "") << "the host heard the click's edits outside a touch";
        EXPECT_FLOAT_EQ (lastEdit (events, paramIndex (row.id)), row.after);
        EXPECT_FLOAT_EQ (value (row.id), row.after);

        for (const auto& [id, before] : restore)
        {
            if (value (id) != before)
            {
                set (id, before);
                showValuesFor = juce::jmax (showValuesFor, showTime (row));
            }
        }
    }
}

// Every command of the editor that changes parameters on a click or a pick, each from where the one
// before it left them: the randomize and clear buttons of every section, undo and redo, "Initialize All
// Param Values" of the main menu, a step's waveform picked in its pop-up, a stroke across the step grid
// with a waveform to paint, the step page's randomize, clear and shift buttons, and its preset menu's
// paste. The host hears every parameter that changed touched around each of its values (begin, the
// value, end), and nothing outside a touch.
TEST_P (EditorInHand, EveryCommandTellsTheHostItTouchesWhatItChanges)
{
    using Hand = qvhost::EditorHand;
    const juce::Point<int> stepMenu { 123, 554 }, mainMenu { 386, 21 }, title { 60, 20 };

    const auto clickAt = [] (juce::Point<int> at, int button = 1) { return [at, button] (Hand& h) { return h.click (at, button); }; };
    const auto inMenu = [&] (juce::Point<int> opener, int itemsDown)
    {
        return [opener, itemsDown] (Hand& h)
        {
            if (! h.click (opener))
                return false;

            h.wait (200);

            for (int k = 0; k < itemsDown; ++k)
                if (! h.key ("Down"))
                    return false;

            return h.key ("Return");
        };
    };

    // A right-click on step 2 of the grid opens its waveform pop-up; a click in the pop-up's middle picks
    // a waveform other than the step's own, and a click on the window's title closes it.
    const auto pickStepWave = [&] (Hand& h)
    {
        if (! h.click ({ 171, 400 }, 3))
            return false;

        std::vector<juce::Rectangle<int>> shown;

        for (int k = 0; k < 200 && shown.size() != 1; ++k)
        {
            h.wait (20);
            shown = h.popUpWindows();
        }

        if (shown.size() != 1 || ! h.click (shown.front().getCentre()) || ! h.click (title))
            return false;

        for (int k = 0; k < 200 && ! shown.empty(); ++k)
        {
            h.wait (20);
            shown = h.popUpWindows();
        }

        return shown.empty();
    };

    // The third waveform chosen to paint with, then a stroke across steps 1 to 5 of the grid.
    const auto paintStroke = [] (Hand& h)
    {
        if (! h.click ({ 228, 342 }) || ! h.pressAt ({ 129, 420 }))
            return false;

        for (int k = 1; k <= 8; ++k)
            if (! h.moveTo ({ 129 + 21 * k, 420 - 4 * k }))
                return false;

        return h.release();
    };

    struct Command
    {
        const char* name;
        View view;
        std::function<bool (Hand&)> act;
    };

    const std::vector<Command> commands {
        { "the filter's randomize", mainView, clickAt ({ 128, 631 }) },
        { "undo", mainView, clickAt ({ 940, 22 }) },
        { "redo", mainView, clickAt ({ 986, 22 }) },
        { "the filter's clear", mainView, clickAt ({ 155, 631 }) },
        { "amp and pan's randomize", mainView, clickAt ({ 188, 631 }) },
        { "amp and pan's clear", mainView, clickAt ({ 215, 631 }) },
        { "MOD1's randomize", stepLfoView, clickAt ({ 248, 631 }) },
        { "MOD1's clear", stepLfoView, clickAt ({ 275, 631 }) },
        { "MOD2's randomize", mainView, clickAt ({ 308, 631 }) },
        { "MOD2's clear", mainView, clickAt ({ 335, 631 }) },
        { "FX1's randomize", mainView, clickAt ({ 368, 631 }) },
        { "FX1's clear", mainView, clickAt ({ 395, 631 }) },
        { "FX2's randomize", mainView, clickAt ({ 428, 631 }) },
        { "FX2's clear", mainView, clickAt ({ 455, 631 }) },
        { "the main menu's initialise", mainView, inMenu (mainMenu, 5) },
        { "a step's waveform picked in its pop-up", stepLfoView, pickStepWave },
        { "a stroke across the grid painting a waveform", stepLfoView, paintStroke },
        { "the step page's copy, then its waves' randomize", stepLfoView,
          [&] (Hand& h) { return inMenu (stepMenu, 3) (h) && clickAt ({ 618, 561 }) (h); } },
        { "the step page's paste", stepLfoView, inMenu (stepMenu, 4) },
        { "the step page's randomize of the switches", stepLfoView, clickAt ({ 666, 561 }) },
        { "the step page's randomize of the rates", stepLfoView, clickAt ({ 713, 561 }) },
        { "the step page's shift right", stepLfoView, clickAt ({ 771, 554 }) },
        { "the step page's shift left", stepLfoView, clickAt ({ 757, 554 }) },
        { "the step page's clear of the waves", stepLfoView, clickAt ({ 639, 561 }) },
        { "the step page's clear of the switches", stepLfoView, clickAt ({ 687, 561 }) },
        { "the step page's clear of the rates", stepLfoView, clickAt ({ 734, 561 }) },
        { "the step sequencer's randomize of its steps", stepSeqView, clickAt ({ 641, 561 }) },
        { "the step sequencer's randomize of its switches", stepSeqView, clickAt ({ 702, 561 }) },
    };

    for (const auto& command : commands)
    {
        SCOPED_TRACE (command.name);
        show (command.view);

        // Past the double-click time of the click before.
        hand->wait (500);
        const auto before = allValues (*plugin);
        plugin->takeHostEvents();
        ASSERT_TRUE (command.act (*hand)) << hand->getError();

        // Every touch ended and then a moment's quiet: a command's parameters come one after another.
        const auto events = answer ([] (const Events& heard, bool quiet) { return quiet && everyTouchEnded (heard); });
        EXPECT_EQ (editsOutsideTouches (events), "");

        juce::StringArray changed, told;

        for (const auto& event : events)
            if (event.kind == Kind::edit)
                told.addIfNotAlreadyThere (paramTable().paramIds[event.index]);

        const auto after = allValues (*plugin);

        for (int i = 0; i < QvParamTable::numParams; ++i)
            if (after[(size_t) i] != before[(size_t) i])
                changed.add (paramTable().paramIds[i]);

        EXPECT_FALSE (changed.isEmpty()) << "the command changed nothing";

        for (const auto& id : changed)
            EXPECT_TRUE (told.contains (id)) << id << " changed and the host was told no value of it";
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorInHand, ::testing::Values (Format::vst3, Format::vst2), formatName);
} // namespace
