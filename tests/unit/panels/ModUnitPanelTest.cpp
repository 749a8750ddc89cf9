#include "WidgetRig.h"
#include "panels/QvTarvex_ModUnitPanel.h"
#include "support/LookRig.h"

namespace
{
using qvtest::WidgetRig;

// A page that notes what the modulation-unit panel hands it.
struct RecordingPage : qvModulator_GuiCommon
{
    explicit RecordingPage (int k) : kind (k) { stateTree = juce::ValueTree ("parent"); }

    void attachToModulator (juce::AudioProcessorValueTreeState& s, int slot) override
    {
        attachedState = &s;
        attachedSlot = slot;
    }

    void bindDisplayValue (juce::Value v) override { display.referTo (v); }
    void bindOutputValue (juce::Value v) override { output.referTo (v); }
    void setEngineUnit (QvMod_MPEnv* u) override { unit = u; }
    void setState (const juce::ValueTree& t) override { stateTree = t; }
    void runEnvelopeCommand (int c) override { commands.add (c); }
    void setPresetFolder (juce::String f) override { folder = f; }
    juce::String getPresetFolder() override { return folder; }
    void refreshColours() override { ++recoloured; }

    const int kind;
    juce::AudioProcessorValueTreeState* attachedState = nullptr;
    int attachedSlot = -1;
    juce::Value display, output;
    QvMod_MPEnv* unit = nullptr;
    juce::Array<int> commands;
    juce::String folder;
    int recoloured = 0;
};

std::unique_ptr<qvModulator_GuiCommon> recordingPage (int kind)
{
    return std::make_unique<RecordingPage> (kind);
}

RecordingPage& page (QvTarvex_ModUnitPanel& panel, int i)
{
    return *dynamic_cast<RecordingPage*> (panel.getPage (i));
}

int childPages (QvTarvex_ModUnitPanel& panel)
{
    int n = 0;

    for (auto* p : panel.pages)
        n += panel.getIndexOfChildComponent (p) >= 0 ? 1 : 0;

    return n;
}
} // namespace

TEST_F (WidgetRig, ModulationUnitPanelHoldsFiveBoundPages)
{
    for (int slot = 0; slot < 2; ++slot)
    {
        QvTarvex_ModUnitPanel panel (state(), slot, recordingPage);
        ASSERT_EQ (panel.pages.size(), 5);

        // No page is made before the first layout; the layout makes the selected one alone.
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE (panel.isPageBuilt (i)) << i;

        panel.setSize (692, 252);
        EXPECT_EQ (childPages (panel), 1);
        ASSERT_TRUE (panel.isPageBuilt (0));
        EXPECT_EQ (panel.pages[0]->getBounds(), juce::Rectangle<int> (0, 0, 692, 252));
        EXPECT_TRUE (panel.pages[0]->isVisible());

        for (int i = 1; i < 5; ++i)
            EXPECT_FALSE (panel.isPageBuilt (i)) << i;

        // Any page asked for is made then, bound to the slot, hidden and apart.
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (page (panel, i).kind, i);
            EXPECT_EQ (page (panel, i).attachedState, &state());
            EXPECT_EQ (page (panel, i).attachedSlot, slot);
            EXPECT_EQ (page (panel, i).isVisible(), i == 0) << i;
        }

        EXPECT_EQ (childPages (panel), 1);
    }

    // The standard pages are there for every kind.
    QvTarvex_ModUnitPanel standard (state(), 0);
    EXPECT_EQ (standard.pages.size(), 5);

    for (int i = 0; i < 5; ++i)
        EXPECT_NE (standard.getPage (i), nullptr);
}

TEST_F (WidgetRig, ModulationUnitPanelHandsOverToPagesMadeLater)
{
    // What the editor hands over before a page exists reaches it when it is made, in the editor's order.
    QvTarvex_ModUnitPanel panel (state(), 1, recordingPage);
    panel.setBaseColour (juce::Colour (0xffd28a59));
    juce::Value phase (0.25), held (0.5);
    panel.bindDisplayValue (phase, 0);
    panel.bindOutputValue (held);
    auto* unit = reinterpret_cast<QvMod_MPEnv*> (&panel);
    panel.setEnvelopeUnit (unit);
    juce::ValueTree tree ("parent");
    panel.setEnvelopeTree (tree);
    panel.setPresetFolder (1, "/b");
    panel.setPresetFolder (2, "/c");

    // Handed folders come back without making a page.
    EXPECT_EQ (panel.getPresetFolder (1), "/b");
    EXPECT_EQ (panel.getPresetFolder (2), "/c");

    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (panel.isPageBuilt (i)) << i;

    EXPECT_TRUE (page (panel, 0).display.refersToSameSourceAs (phase));
    EXPECT_TRUE (page (panel, 0).output.refersToSameSourceAs (held));
    EXPECT_EQ (page (panel, 0).baseColour, juce::Colour (0xffd28a59));
    EXPECT_EQ (page (panel, 0).recoloured, 1);
    EXPECT_EQ (page (panel, 4).unit, unit);
    EXPECT_TRUE (page (panel, 4).getState() == tree);
    EXPECT_EQ (page (panel, 4).folder, "/c");
    EXPECT_EQ (page (panel, 2).folder, "/b");
    EXPECT_EQ (page (panel, 1).folder, "");

    // Once made, a page's own folder is the one that comes back.
    page (panel, 2).folder = "/moved";
    EXPECT_EQ (panel.getPresetFolder (1), "/moved");

    // A panel its parent hides makes no page until it is shown.
    juce::Component parent;
    QvTarvex_ModUnitPanel hidden (state(), 0, recordingPage);
    parent.addChildComponent (hidden);
    hidden.showPage (3);
    hidden.setSize (100, 100);
    EXPECT_FALSE (hidden.isPageBuilt (3));
    hidden.setVisible (true);
    EXPECT_TRUE (hidden.isPageBuilt (3));
    EXPECT_EQ (childPages (hidden), 1);
    EXPECT_EQ (hidden.pages[3]->getBounds(), hidden.getLocalBounds());

    for (int i : { 0, 1, 2, 4 })
        EXPECT_FALSE (hidden.isPageBuilt (i)) << i;
}

TEST_F (WidgetRig, ModulationUnitPanelShowsOnePage)
{
    qvtest::ScopedMainLook mainLook;
    QvTarvex_ModUnitPanel panel (state(), 1, recordingPage);
    panel.setSize (200, 100);

    for (int index : { 3, 0, 4, 5, -1, 2 })
    {
        SCOPED_TRACE (index);
        panel.showPage (index);
        const bool valid = index >= 0 && index < 5;
        EXPECT_EQ (childPages (panel), valid ? 1 : 0);

        for (int i = 0; i < 5; ++i)
        {
            auto* p = panel.getPage (i);
            EXPECT_EQ (p->isVisible(), i == index) << i;
            EXPECT_EQ (p->isEnabled(), i == index) << i;
            EXPECT_EQ (panel.getIndexOfChildComponent (p) >= 0, i == index) << i;
        }

        if (valid)
            EXPECT_EQ (panel.getPage (index)->getBounds(), panel.getLocalBounds());
        else
            EXPECT_EQ (qvtest::paintToImage (panel).getPixelAt (100, 50).getARGB(), 0xff2f3337u) << "only the panel's own fill";
    }
}

TEST_F (WidgetRig, ModulationUnitPanelForwardsToItsPages)
{
    QvTarvex_ModUnitPanel panel (state(), 0, recordingPage);

    // Preset folders: kind 0 the step LFO's, 1 the step sequencer's, 2 the envelope's.
    panel.setPresetFolder (0, "/a");
    panel.setPresetFolder (1, "/b");
    panel.setPresetFolder (2, "/c");
    panel.setPresetFolder (3, "/d");
    panel.setPresetFolder (-1, "/e");
    EXPECT_EQ (page (panel, 1).folder, "/a");
    EXPECT_EQ (page (panel, 2).folder, "/b");
    EXPECT_EQ (page (panel, 4).folder, "/c");
    EXPECT_EQ (page (panel, 0).folder, "");
    EXPECT_EQ (page (panel, 3).folder, "");
    EXPECT_EQ (panel.getPresetFolder (0), "/a");
    EXPECT_EQ (panel.getPresetFolder (2), "/c");
    EXPECT_EQ (panel.getPresetFolder (3), "");
    EXPECT_EQ (panel.getPresetFolder (99), "");

    // Envelope: commands, tree and unit reach page 4; the tree comes back as the page's own object.
    panel.runEnvelopeCommand (1);
    EXPECT_EQ (page (panel, 4).commands, juce::Array<int> ({ 1 }));
    juce::ValueTree tree ("parent");
    tree.setProperty ("presetname", "x", nullptr);
    panel.setEnvelopeTree (tree);
    EXPECT_TRUE (panel.getEnvelopeTree() == tree);
    auto* unit = reinterpret_cast<QvMod_MPEnv*> (&panel);
    panel.setEnvelopeUnit (unit);
    EXPECT_EQ (page (panel, 4).unit, unit);

    // Display values: page by index, the LFO's second value to page 0.
    juce::Value phase (0.25), step (7), held (0.5);
    panel.bindDisplayValue (phase, 0);
    panel.bindDisplayValue (step, 2);
    panel.bindDisplayValue (held, 5);
    panel.bindOutputValue (held);
    EXPECT_TRUE (page (panel, 0).display.refersToSameSourceAs (phase));
    EXPECT_TRUE (page (panel, 2).display.refersToSameSourceAs (step));
    EXPECT_TRUE (page (panel, 0).output.refersToSameSourceAs (held));
    EXPECT_FALSE (page (panel, 4).display.refersToSameSourceAs (held));

    // A colour reaches every page, the hidden ones too.
    panel.setSize (100, 100);
    panel.showPage (2);
    panel.setBaseColour (juce::Colour (0xffd28a59));

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (page (panel, i).baseColour, juce::Colour (0xffd28a59)) << i;
        EXPECT_EQ (page (panel, i).recoloured, 1) << i;
    }
}

TEST_F (WidgetRig, ModulationUnitPanelWithoutAnEnvelopePage)
{
    QvTarvex_ModUnitPanel panel (state(), 0, [] (int kind) { return kind < 4 ? recordingPage (kind) : nullptr; });
    panel.setSize (100, 100);

    EXPECT_FALSE (panel.getEnvelopeTree().isValid()) << "the empty tree";
    EXPECT_EQ (panel.getPresetFolder (2), "");
    panel.setPresetFolder (2, "/c");
    panel.runEnvelopeCommand (0);
    panel.setEnvelopeTree (juce::ValueTree ("parent"));
    panel.setEnvelopeUnit (nullptr);
    panel.bindDisplayValue (juce::Value(), 4);
    panel.showPage (4);
    EXPECT_EQ (childPages (panel), 0);
    panel.setBaseColour (juce::Colour (0xff808080));
}
