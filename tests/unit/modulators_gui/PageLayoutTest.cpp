#include "PageRig.h"
#include "modulators_gui/QvStepLfo_Main.h"
#include "modulators_gui/QvStepSEQ_Main.h"

namespace
{
using qvtest::PageRig;
using R = juce::Rectangle<int>;

TEST_F (PageRig, LfoPageLayoutAt600x200)
{
    auto& p = makePage<QvLfo_Main> (0, 600, 200);

    EXPECT_EQ (p.leftArea, R (9, 0, 351, 200));
    EXPECT_EQ (p.rightArea, R (367, 11, 226, 178));
    EXPECT_EQ (p.waveButtonArea, R (10, 11, 349, 28));
    EXPECT_EQ (p.displayArea, R (14, 47, 341, 144));
    EXPECT_EQ (p.rateKnobArea, R (389, 27, 76, 82));
    EXPECT_EQ (p.phaseKnobArea, R (494, 52, 76, 82));
    EXPECT_EQ (p.syncArea, R (394, 114, 66, 18));
    EXPECT_EQ (p.textStrip, R (378, 143, 204, 29));
    EXPECT_EQ (p.rateTextArea, R (396, 148, 62, 19));
    EXPECT_EQ (p.phaseTextArea, R (501, 148, 62, 19));

    EXPECT_EQ (p.rateKnob.getBounds(), p.rateKnobArea);
    EXPECT_EQ (p.phaseKnob.getBounds(), p.phaseKnobArea);
    EXPECT_EQ (p.syncButton.getBounds(), p.syncArea);
    EXPECT_EQ (p.waveformDisplay.getBounds(), p.displayArea);
    EXPECT_EQ (p.waveformButton->getBounds(), p.waveButtonArea);

    // Eight equal buttons centred in their row: c = trunc(0.122 x 349) = 42, x0 = trunc((349 - 336) / 2) = 6.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (p.waveformButton->buttons[i].getBounds(), R (6 + 42 * i, 1, 42, 26)) << i;

    keepPicture (p, "lfo");
}

TEST_F (PageRig, EnvelopeFollowerPageLayoutAt600x200)
{
    auto& p = makePage<QvEnvF_Main> (0, 600, 200);

    EXPECT_EQ (p.displayArea, R (42, 16, 516, 94));
    EXPECT_EQ (p.knobRow, R (30, 120, 540, 73));

    const int xs[] = { 39, 131, 223, 315, 407, 499 };
    const char* names[] = { "HP", "LP", "Attack", "Release", "Gain", "Level" };

    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (p.knobAreas[i], R (xs[i], 122, 62, 68)) << i;
        EXPECT_EQ (p.knobs[i]->getBounds(), p.knobAreas[i]);
        EXPECT_EQ (p.knobs[i]->getName(), names[i]);
    }

    EXPECT_EQ (p.signalDisplay.getBounds(), p.displayArea);
    keepPicture (p, "envf");
}

TEST_F (PageRig, EnvelopePageLayoutAt1000x600)
{
    auto& p = makePage<QvMPE_MainPanel> (0, 1000, 600);

    EXPECT_EQ (p.envArea, R (0, 0, 1000, 510));
    EXPECT_EQ (p.captionArea, R (20, 529, 100, 52));
    EXPECT_EQ (p.speedArea, R (136, 529, 95, 52));
    EXPECT_EQ (p.syncArea, R (246, 529, 69, 52));

    const int xs[] = { 751, 808, 865, 922 };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (p.buttonAreas[i], R (xs[i], 531, 57, 48)) << i;
        EXPECT_EQ (p.actionButtons[i].getBounds(), p.buttonAreas[i]);
    }

    EXPECT_EQ (p.presetArea, R (338, 520, 390, 70));
    EXPECT_EQ (p.loopSpeedSlider.getBounds(), p.speedArea);
    EXPECT_EQ (p.syncRateMenu.getBounds(), p.speedArea);

    // The envelope panel at 1000 x 510.
    const auto& e = p.envPanel;
    EXPECT_EQ (e.fieldBounds, R (26, 39, 948, 404));
    EXPECT_EQ (e.helpBounds[0], R (26, 444, 322, 65));
    EXPECT_EQ (e.helpBounds[1], R (349, 444, 581, 65));
    EXPECT_EQ (e.posBarBounds, R (0, 11, 14, 17));
    EXPECT_EQ (e.pointsField.getBounds(), e.fieldBounds);

    // The preset strip at 390 x 70: e = 7, g = 46, l = 11.
    const auto& s = p.presetPanel;
    EXPECT_EQ (s.presetButtons[0].getBounds(), R (11, 7, 46, 56));
    EXPECT_EQ (s.presetButtons[1].getBounds(), R (333, 7, 46, 56));
    EXPECT_EQ (s.presetButtons[2].getBounds(), R (57, 7, 276, 56));

    keepPicture (p, "mpenv");
}
} // namespace

namespace
{
// Every descendant lies within its parent, and every visible control has some size.
void expectNestedInside (juce::Component& c, const juce::String& path)
{
    for (auto* child : c.getChildren())
    {
        const auto name = path + "/" + (child->getComponentID().isNotEmpty() ? child->getComponentID() : child->getName());

        // The envelope points may stick out of their field by half their size, a combo box's text
        // label is placed by the look (a pixel below the box) and clipped by it, and a drawable
        // button's image keeps its own units and is placed by a transform.
        if (dynamic_cast<EnvControlPoint*> (child) == nullptr && dynamic_cast<juce::ComboBox*> (&c) == nullptr
            && dynamic_cast<juce::DrawableButton*> (&c) == nullptr)
        {
            EXPECT_TRUE (c.getLocalBounds().contains (child->getBounds())) << name << " " << child->getBounds().toString()
                                                                           << " in " << c.getLocalBounds().toString();

            if (child->isVisible())
                EXPECT_FALSE (child->getBounds().isEmpty()) << name;
        }

        expectNestedInside (*child, name);
    }
}

TEST_F (PageRig, PagesFitTheirPanelAtEveryEditorScale)
{
    // The modulation-unit panel is 692 x 252 at the editor's base size; the window scales 50 % to 200 %.
    for (const auto scale : { 1.0f, 0.5f, 2.0f })
    {
        const auto w = (int) (692.0f * scale), h = (int) (252.0f * scale);
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));

        auto& lfo = makePage<QvLfo_Main> (0, w, h);
        auto& envf = makePage<QvEnvF_Main> (1, w, h);
        auto& mpe = makePage<QvMPE_MainPanel> (0, w, h);
        auto& stepLfo = makePage<QvStepLfo_Main> (1, w, h);
        auto& stepSeq = makePage<QvStepSEQ_Main> (0, w, h);
        expectNestedInside (lfo, "lfo");
        expectNestedInside (envf, "envf");
        expectNestedInside (mpe, "mpenv");
        expectNestedInside (stepLfo, "steplfo");
        expectNestedInside (stepSeq, "stepseq");

        if (scale == 1.0f)
        {
            keepPicture (lfo, "base-lfo");
            keepPicture (envf, "base-envf");
            keepPicture (mpe, "base-mpenv");
            keepPicture (stepLfo, "base-steplfo");
            keepPicture (stepSeq, "base-stepseq");
        }
    }
}
} // namespace
