// Writes one PNG of the section widgets at the sizes the section panels give them, and of the section
// panels at the base size, bound to a real processor's parameters and set to telling values, for
// review by eye:
//   qv_widget_gallery OUT.png
// Needs an X display (run under Xvfb).
#include "panels/QvMeter.h"
#include "panels/QvPluginMenuPanel.h"
#include "panels/QvRndRstButton.h"
#include "panels/QvTarvex_FxPanelMain.h"
#include "panels/QvTarvex_InputPanel.h"
#include "panels/QvTarvex_ModPanelMain.h"
#include "panels/QvTarvex_OutputPanel.h"
#include "panels/QvTarvex_RandomizerPanel.h"
#include "panels/QvTarvex_Dual_FilterRoutingButton.h"
#include "panels/QvTarvex_FilterModeButton.h"
#include "panels/QvTarvex_FilterMode_Dual_UnitPanel.h"
#include "panels/QvTarvex_FilterMode_Reso_ModeButton.h"
#include "panels/QvTarvex_FilterMode_Vowel_UnitPanel.h"
#include "panels/QvTarvex_FilterMode_Xover_BandUnit.h"
#include "panels/QvTarvex_FilterMode_Xover_XFreqPanel.h"
#include "panels/QvTarvex_FxPanel_FxRouteButton.h"
#include "panels/QvTarvex_FxPanel_FxUnitButton.h"
#include "panels/QvTarvex_Fx_UnitPanel.h"
#include "panels/QvTarvex_KnobUnitWithModPanel.h"
#include "panels/QvTarvex_ModTypeSelectButton.h"
#include "panels/QvTarvex_ModUnitSelectButton.h"
#include "panels/QvTarvex_PrePostButton.h"
#include "panels/QvTarvex_SVF_FilterTypeButton.h"
#include "processor/QvtarvexAudioProcessor.h"
#include "support/LookRig.h"
#include "support/MessagePump.h"
#include "support/XServerAtoms.h"

#include <iostream>

namespace
{
// The page is laid out in base units and drawn at this factor, so the 1400-unit page becomes an
// image 2100 pixels wide.
constexpr float scale = 1.5f;
// pageWidth bounds each row of the layout; titleHeight is the band kept above each widget for its
// caption; gap separates widgets in a row and rows from each other.
constexpr int pageWidth = 1400, titleHeight = 16, gap = 14;

// A caption and the widget it labels; the entries vector owns every widget until painting ends.
struct Entry
{
    juce::String title;
    std::unique_ptr<juce::Component> widget;
};

// Fits any selector type that is default-constructible and has attach(state, id) and setSize, so
// each selector row below is one call.
template <typename Selector>
std::unique_ptr<juce::Component> selector (juce::AudioProcessorValueTreeState& state, const char* id, int w, int h)
{
    auto s = std::make_unique<Selector>();
    s->attach (state, id);
    s->setSize (w, h);
    return s;
}

// Left bar is fed the given level and right bar half of it, so 1.0 shows 1.0 / 0.5 and 0.5 shows
// 0.5 / 0.25.
std::unique_ptr<juce::Component> meterPair (float level)
{
    // The meters are members, so they live exactly as long as the pair that shows them.
    struct Pair : juce::Component
    {
        QvMeter left, right;
    };

    auto pair = std::make_unique<Pair>();
    // 30 wide fits two 13-wide bars at x 1 and x 16, ending at 29 and leaving a one-unit margin on
    // each side.
    pair->setSize (30, 120);

    for (auto* m : { &pair->left, &pair->right })
    {
        pair->addAndMakeVisible (*m);
        m->setMeterColour (juce::Colour (0xff59bed2));
        const std::vector<float> block (512, m == &pair->left ? level : level * 0.5f);
        m->pushSamples (block.data(), (int) block.size());
        // Calling the slice and the timer step directly, in this order, puts the pushed block on
        // the bar without a running thread or timer.
        m->useTimeSlice();
        m->timerCallback();
    }

    pair->left.setBounds (1, 1, 13, 118);
    pair->right.setBounds (16, 1, 13, 118);
    return pair;
}

// Lights a meter unit's bars as its thread and timers would for blocks at these levels.
void lightMeters (QvLevelMeterUnit& unit, float left, float right)
{
    // Bar 0 takes the left level and bar 1 the right.
    for (int bar = 0; bar < 2; ++bar)
    {
        const std::vector<float> block (512, bar == 0 ? left : right);
        auto& m = unit.meters[(size_t) bar];
        m.pushSamples (block.data(), (int) block.size());
        m.useTimeSlice();
        m.timerCallback();
    }
}
} // namespace

int main (int argc, char** argv)
{
    // Exit code 2 marks wrong usage, kept apart from 1, which marks a failed write.
    if (argc != 2)
    {
        std::cerr << "usage: qv_widget_gallery OUT.png\n";
        return 2;
    }

    // Interned before the JUCE GUI initialiser is created, so it runs ahead of any JUCE windowing
    // setup.
    qvtest::internWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juceGui;
    // Carried out of the inner block so every widget, the processor and the look are destroyed
    // while juceGui is still alive.
    auto result = 0;

    {
        qvtest::ScopedMainLook mainLook;
        QvtarvexAudioProcessor processor;
        auto& state = processor.getValueTreeState();
        // Takes a value in the parameter's own range and converts it to the normalised 0..1 form
        // before setting it and notifying.
        const auto set = [&] (const char* id, float raw)
        {
            auto* p = state.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (raw));
        };

        // These values put the widgets in the non-default states their captions name, such as
        // filter mode 3 shown as Dual and the vowels at 3 and 9.
        set ("filt_mode", 3.0f);
        set ("m1_typ", 2.0f);
        set ("fx_rout", 1.0f);
        set ("reso_mode", 1.0f);
        set ("dual_route", 1.0f);
        set ("svf_drive_prepost", 1.0f);
        set ("filt_pan_m1", 0.8f);
        set ("filt_pan_m2", 0.2f);
        set ("filt_amp", 0.7f);
        set ("fx1_on", 1.0f);
        set ("fx2_on", 1.0f);
        set ("fx2_typ", (float) fxFormant);
        set ("vowel_v1_vowel", 3.0f);
        set ("vowel_v2_vowel", 9.0f);
        set ("xover_mid_solo", 1.0f);
        set ("dual_f2_type", 1.0f);
        set ("in_lock", 1.0f);
        set ("out_byp", 1.0f);
        set ("out_lev", 0.8f);
        set ("rndopt_m", 1.0f);
        set ("rndrg_m1", 0.35f);
        set ("m1_smth", 0.4f);
        // Handles the messages the parameter changes posted before any widget is built and
        // attached.
        qvtest::deliverPendingMessages();

        std::vector<Entry> entries;
        const auto add = [&] (juce::String title, std::unique_ptr<juce::Component> c) { entries.push_back ({ std::move (title), std::move (c) }); };

        add ("filter mode (Dual)", selector<QvTarvex_FilterModeButton> (state, "filt_mode", 92, 176));
        add ("mod type (Step SEQ)", selector<QvTarvex_ModTypeSelectButton> (state, "m1_typ", 81, 134));
        add ("mod unit", selector<QvTarvex_ModUnitSelectButton> (state, "mod_modunit", 78, 73));
        add ("fx unit", selector<QvTarvex_FxPanel_FxUnitButton> (state, "fx_unitsel", 133, 37));
        add ("fx route", selector<QvTarvex_FxPanel_FxRouteButton> (state, "fx_rout", 215, 37));
        add ("reso mode", selector<QvTarvex_FilterMode_Reso_ModeButton> (state, "reso_mode", 200, 28));
        add ("svf type", selector<QvTarvex_SVF_FilterTypeButton> (state, "svf_ftype", 120, 26));
        add ("pre/post", selector<QvTarvex_PrePostButton> (state, "svf_drive_prepost", 120, 26));
        add ("dual routing", selector<QvTarvex_Dual_FilterRoutingButton> (state, "dual_route", 122, 25));

        // The same knob unit serves both rows: "Amp" or "Pan" as label, and true for the third
        // argument only for filt_pan.
        for (auto* row : { "filt_amp", "filt_pan" })
        {
            auto unit = std::make_unique<QvTarvex_KnobUnitWithModPanel> (juce::String (row) == "filt_amp" ? "Amp" : "Pan", "",
                                                                          juce::String (row) == "filt_pan");
            unit->attach (state, QvTarvex_KnobUnitWithModPanel::idsFor (row));
            unit->setSize (82, 121);
            add (row, std::move (unit));
        }

        add ("meters 1.0 / 0.5", meterPair (1.0f));
        add ("meters 0.5 / 0.25", meterPair (0.5f));

        auto pair = std::make_unique<QvRndRstButton>();
        pair->setSize (40, 20);
        add ("R/C", std::move (pair));

        for (int slot = 0; slot < 2; ++slot)
        {
            auto fx = std::make_unique<QvTarvex_Fx_UnitPanel> (state, slot);
            fx->setSize (372, 195);
            add (slot == 0 ? "FX1 Simple Delay" : "FX2 Formant", std::move (fx));
        }

        auto xfreq = std::make_unique<QvTarvex_FilterMode_Xover_XFreqPanel>();
        xfreq->attach (state, "xover_xfreq_lowmid", "xover_xfreq_midhigh");
        xfreq->setSize (681, 49);
        add ("crossover frequencies", std::move (xfreq));

        auto band = std::make_unique<QvTarvex_FilterMode_Xover_BandUnit> (state, 1);
        band->setSize (222, 206);
        add ("crossover band (mid, solo)", std::move (band));

        for (int unit = 0; unit < 2; ++unit)
        {
            auto vowel = std::make_unique<QvTarvex_FilterMode_Vowel_UnitPanel> (state, unit);
            vowel->setSize (223, 260);
            add (unit == 0 ? "vowel unit (vowel 3)" : "vowel unit (vowel 9)", std::move (vowel));
        }

        auto dual = std::make_unique<QvTarvex_FilterMode_Dual_UnitPanel> (state, 1);
        dual->setSize (336, 218);
        add ("dual filter 2 (HP)", std::move (dual));

        // The section panels at the base size.
        juce::Value presetName ("Warm Pad");
        // presetName is declared after entries, so the entries must be cleared before this block
        // ends, while presetName still exists.
        auto menuBar = std::make_unique<QvPluginMenuPanel> (nullptr, presetName);
        menuBar->setModDepExpState (true);
        menuBar->setSize (818, 25);
        add ("menu bar (Mod Dep Exp on)", std::move (menuBar));

        auto randomizer = std::make_unique<QvTarvex_RandomizerPanel> (state, nullptr, nullptr);
        randomizer->setSize (472, 89);
        add ("randomizer (Mod Depth on, Mod1 35 %)", std::move (randomizer));

        auto input = std::make_unique<QvTarvex_InputPanel> (state);
        input->setSize (304, 89);
        // A linear peak of 1.0 reads 0 dBFS and 0.5 about -6 dBFS, as the caption says; the
        // output's 2.0 and 0.25 give about +6 and -12.
        lightMeters (input->meter, 1.0f, 0.5f);
        add ("input (locked, 0 / -6 dBFS)", std::move (input));

        auto output = std::make_unique<QvTarvex_OutputPanel> (state);
        output->setSize (400, 89);
        lightMeters (output->meter, 2.0f, 0.25f);
        add ("output (bypassed, +6 / -12 dBFS)", std::move (output));

        auto fxSection = std::make_unique<QvTarvex_FxPanelMain> (state);
        fxSection->setSize (392, 262);
        add ("effects section (FX2 > FX1)", std::move (fxSection));

        auto modSection = std::make_unique<QvTarvex_ModPanelMain> (state);
        modSection->setSize (787, 262);
        add ("modulation section (MOD1 Step SEQ)", std::move (modSection));

        // As the main panel does for its sections.
        for (auto i = entries.size() - 6; i < entries.size(); ++i)
            if (auto* panel = dynamic_cast<QvTarvex_GuiCommon*> (entries[i].widget.get()))
                panel->setBaseColour (panel->baseColour);

        // Delivers the updates that the base-colour calls and the meter lighting posted, so they
        // are drawn.
        qvtest::deliverPendingMessages();

        // Rows of widgets, left to right, a title above each.
        std::vector<juce::Point<int>> positions;
        // x and y are the next free cell's top-left corner; rowHeight is the tallest widget so far
        // in the current row.
        int x = gap, y = gap, rowHeight = 0;

        for (auto& e : entries)
        {
            // Each cell is at least 90 units wide, whatever the widget's own width.
            const auto w = juce::jmax (e.widget->getWidth(), 90);

            // Wraps when the widget would pass the page edge. The nine selectors end at x 1299, so
            // filt_amp (90 wide) would reach 1403 and starts a new row at y 14 + 176 + 16 + 14 =
            // 220.
            if (x + w > pageWidth)
            {
                x = gap;
                y += rowHeight + titleHeight + gap;
                rowHeight = 0;
            }

            // The stored point is the widget's corner, below its caption band.
            positions.push_back ({ x, y + titleHeight });
            x += w + gap;
            rowHeight = juce::jmax (rowHeight, e.widget->getHeight());
        }

        // Adds the last row, which the loop never closes.
        const auto height = y + rowHeight + titleHeight + gap;
        juce::Image image (juce::Image::ARGB, juce::roundToInt (pageWidth * scale), juce::roundToInt ((float) height * scale), true);

        {
            juce::Graphics g (image);
            // From here all drawing is in layout units, scaled up to image pixels.
            g.addTransform (juce::AffineTransform::scale (scale));
            g.fillAll (juce::Colour (0xff1c1e20));

            for (size_t i = 0; i < entries.size(); ++i)
            {
                const auto p = positions[i];
                g.setColour (juce::Colour (0xffc0c0c0));
                g.setFont (QvCLAF_Base::pointHeightFont ("Medium", 9.0f));
                // The caption sits in the band above the widget and stops 2 units short of it.
                g.drawText (entries[i].title, p.x, p.y - titleHeight, 300, titleHeight - 2, juce::Justification::bottomLeft);

                // Restores the transform and clip after each widget, so the next caption is drawn
                // in page coordinates.
                juce::Graphics::ScopedSaveState save (g);
                g.addTransform (juce::AffineTransform::translation ((float) p.x, (float) p.y));
                // Clipped to the widget's own bounds so its painting stays inside its cell.
                g.reduceClipRegion (entries[i].widget->getLocalBounds());
                entries[i].widget->paintEntireComponent (g, false);
            }
        }

        // Destroys the widgets before presetName, declared later in this block, goes out of scope.
        entries.clear();

        // A relative path is resolved against the working directory.
        const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        out.getParentDirectory().createDirectory();
        // JUCE's FileOutputStream appends to an existing file, so the old file is removed first to
        // get a fresh PNG.
        out.deleteFile();
        juce::FileOutputStream stream (out);
        juce::PNGImageFormat png;

        // A failure either to open the stream or to encode the image ends with exit code 1.
        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        {
            std::cerr << "cannot write " << out.getFullPathName() << "\n";
            result = 1;
        }
    }

    return result;
}
