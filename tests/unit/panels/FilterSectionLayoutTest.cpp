// The filter section and its panels laid out at the editor's base size and at other sizes, from the
// worked examples of the layouts: every rectangle a panel computes and where its children land.
#include "PanelTestHelpers.h"
#include "WidgetRig.h"
#include "panels/QvTarvex_FilterMode_Dual.h"
#include "panels/QvTarvex_FilterMode_Reso.h"
#include "panels/QvTarvex_FilterMode_SVF.h"
#include "panels/QvTarvex_FilterMode_Vowel.h"
#include "panels/QvTarvex_FilterMode_Xover.h"
#include "panels/QvTarvex_FilterPanelMain.h"

namespace
{
using qvtest::WidgetRig;
using Rect = juce::Rectangle<int>;

juce::String sizeText (int w, int h)
{
    return juce::String (w) + " x " + juce::String (h);
}

// Where the path's vertical segments lie (their x), or its horizontal ones (their y).
std::vector<float> segmentsOf (const juce::Path& path, bool vertical)
{
    std::vector<float> at;

    for (const auto& l : qvtest::linesOf (path))
        if (vertical ? l.getStartX() == l.getEndX() : l.getStartY() == l.getEndY())
            at.push_back (vertical ? l.getStartX() : l.getStartY());

    return at;
}

std::vector<float> verticalsOf (const juce::Path& path)
{
    return segmentsOf (path, true);
}

std::vector<float> horizontalsOf (const juce::Path& path)
{
    return segmentsOf (path, false);
}
} // namespace

TEST_F (WidgetRig, FilterSectionLayout)
{
    struct Case
    {
        int width, height;
        Rect selector, caption, box, modes, ampPan, eq;
    };

    const Case cases[] = {
        { 1188, 272, { 21, 17, 92, 176 }, { 21, 206, 92, 19 }, { 21, 235, 92, 23 }, { 137, 4, 681, 264 }, { 824, 2, 124, 268 },
          { 952, 2, 234, 268 } },
        { 594, 136, { 10, 8, 47, 88 }, { 10, 102, 47, 9 }, { 10, 116, 47, 11 }, { 70, 4, 337, 128 }, { 413, 2, 60, 132 },
          { 477, 2, 115, 132 } },
    };

    QvTarvex_FilterPanelMain section (state());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (sizeText (c.width, c.height));
        section.setSize (c.width, c.height);
        EXPECT_EQ (section.selector.getBounds(), c.selector);
        EXPECT_EQ (section.dryWetCaptionArea, c.caption);
        EXPECT_EQ (section.dryWetBox.getBounds(), c.box);
        EXPECT_EQ (section.levelPanPanel->getBounds(), c.ampPan);
        EXPECT_EQ (section.eqPanel->getBounds(), c.eq);

        for (int m = 0; m < QvTarvex_FilterPanelMain::numModes; ++m)
            EXPECT_EQ (section.modePanel (m).getBounds(), c.modes);

        const auto w = (float) c.width;
        EXPECT_EQ (verticalsOf (section.separators), (std::vector<float> { 0.692f * w, 0.692f * w + 0.108f * w,
                                                                           (float) (c.modes.getX() - 2) }));
        EXPECT_EQ (horizontalsOf (section.bottomLine), std::vector<float> { (float) c.height - 0.5f });
    }

    // The same size again computes nothing.
    section.selectorArea = {};
    section.resized();
    EXPECT_EQ (section.selectorArea, Rect());
}

TEST_F (WidgetRig, SvfPanelLayout)
{
    struct Case
    {
        int width, height;
        Rect label, type;
        int captionY, captionW, captionH;
        int columns[3];
        Rect firstControl;
        int knobW, knobH, knobY;
        int knobX[5];
    };

    const Case cases[] = {
        { 681, 264, { 8, 7, 104, 31 }, { 8, 46, 104, 24 }, 12, 104, 21, { 181, 347, 513 }, { 181, 43, 104, 24 }, 99, 146, 99,
          { 31, 161, 291, 421, 551 } },
        { 640, 240, { 8, 6, 97, 28 }, { 8, 41, 97, 22 }, 11, 98, 19, { 170, 326, 482 }, { 170, 39, 98, 22 }, 91, 134, 89,
          { 34, 154, 274, 394, 514 } },
    };

    QvTarvex_FilterMode_SVF panel (state());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (sizeText (c.width, c.height));
        panel.setSize (c.width, c.height);
        EXPECT_EQ (panel.settingsLabel.getBounds(), c.label);
        EXPECT_EQ (panel.typeSelector.getBounds(), c.type);

        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ (panel.captionAreas[i], Rect (c.columns[i], c.captionY, c.captionW, c.captionH)) << i;
            EXPECT_EQ (panel.controlAreas[i], c.firstControl.withX (c.columns[i])) << i;
        }

        EXPECT_EQ (panel.prePostSelector.getBounds(), panel.controlAreas[0]);
        EXPECT_EQ (panel.cfSmoothBox.getBounds(), panel.controlAreas[1]);
        EXPECT_EQ (panel.offsetRangeBox.getBounds(), panel.controlAreas[2]);

        // Left to right: drive, filter output, cutoff, resonance, offset.
        const char* leftToRight[] = { "svf_drive", "svf_mode", "svf_cf", "svf_reso", "svf_offset" };

        for (int j = 0; j < 5; ++j)
        {
            auto* unit = qvtest::findById<QvTarvex_KnobUnitWithModPanel> (panel, leftToRight[j]);
            ASSERT_NE (unit, nullptr) << leftToRight[j];
            EXPECT_EQ (unit->getBounds(), Rect (c.knobX[j], c.knobY, c.knobW, c.knobH)) << leftToRight[j];
        }

        EXPECT_EQ (horizontalsOf (panel.separatorPath), std::vector<float> { (float) (c.height - (int) (0.7f * (float) c.height)) });
    }
}

TEST_F (WidgetRig, ResoPanelLayout)
{
    struct Case
    {
        int width, height;
        Rect lfoLabel;
        int captionX[7], captionY, captionW, captionH, controlY, controlH;
        Rect sync;
        int envfLabelX, driveLabelX;
        Rect driveOn;
        int bandW, bandH, bandY, bandX[3];
        Rect selector, routing;
        int unitW, unitH;
        juce::Point<int> units[4];
        Rect cfSmooth;
    };

    const Case cases[] = {
        { 681, 264, { 8, 7, 60, 27 }, { 75, 137, 199, 338, 400, 462, 601 }, 16, 57, 20, 45, 23, { 14, 46, 48, 23 }, 268, 531,
          { 548, 44, 27, 27 }, 87, 98, 92, { 196, 297, 398 }, { 206, 195, 269, 36 }, { 206, 236, 269, 23 }, 80, 122,
          { { 15, 98 }, { 105, 98 }, { 500, 111 }, { 590, 111 } }, { 15, 233, 170, 21 } },
        { 640, 240, { 8, 6, 56, 24 }, { 72, 130, 188, 318, 376, 434, 564 }, 14, 53, 18, 40, 21, { 13, 40, 46, 20 }, 252, 498,
          { 514, 39, 24, 24 }, 81, 90, 83, { 186, 280, 374 }, { 193, 178, 254, 32 }, { 193, 215, 254, 20 }, 75, 112,
          { { 15, 88 }, { 99, 88 }, { 470, 100 }, { 554, 100 } }, { 15, 212, 159, 19 } },
    };

    QvTarvex_FilterMode_Reso panel (state());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (sizeText (c.width, c.height));
        panel.setSize (c.width, c.height);
        EXPECT_EQ (panel.groupLabels[0].getBounds(), c.lfoLabel);
        EXPECT_EQ (panel.groupLabels[1].getBounds(), c.lfoLabel.withX (c.envfLabelX));
        EXPECT_EQ (panel.groupLabels[2].getBounds(), c.lfoLabel.withX (c.driveLabelX));

        for (size_t i = 0; i < 7; ++i)
        {
            EXPECT_EQ (panel.captionAreas[i], Rect (c.captionX[i], c.captionY, c.captionW, c.captionH)) << i;
            EXPECT_EQ (panel.controlAreas[i], Rect (c.captionX[i], c.controlY, c.captionW, c.controlH)) << i;
        }

        juce::Component* underCaptions[] = { &panel.lfoWaveBox, &panel.lfoRateBox, &panel.lfoPhaseBox, &panel.envFollowerBoxes[0],
                                             &panel.envFollowerBoxes[1], &panel.envFollowerBoxes[2], &panel.driveLevelBox };

        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ (underCaptions[i]->getBounds(), panel.controlAreas[i]) << i;

        EXPECT_EQ (panel.lfoSyncRateBox.getBounds(), panel.lfoRateBox.getBounds());
        EXPECT_EQ (panel.lfoSyncButton.getBounds(), c.sync);
        EXPECT_EQ (panel.driveOnButton.getBounds(), c.driveOn);

        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ (panel.bandKnobs[i].getBounds(), Rect (c.bandX[i], c.bandY, c.bandW, c.bandH)) << i;

        EXPECT_EQ (panel.modeSelector.getBounds(), c.selector);
        EXPECT_EQ (panel.routingTextArea, c.routing);

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (panel.knobUnits[i]->getBounds(), Rect (c.units[i].x, c.units[i].y, c.unitW, c.unitH)) << i;

        EXPECT_EQ (panel.cfSmoothBox.getBounds(), c.cfSmooth);
        EXPECT_EQ (horizontalsOf (panel.separatorPath), std::vector<float> { (float) (c.height - (int) (0.7f * (float) c.height)) });
    }
}

TEST_F (WidgetRig, XoverDualAndVowelPanelLayouts)
{
    struct XoverCase
    {
        int width, height;
        Rect crossover, bands[3];
        float lines[2];
        int ht;
    };

    const XoverCase xoverCases[] = {
        { 681, 264, { 1, 1, 681, 49 }, { { 2, 58, 222, 206 }, { 228, 58, 223, 206 }, { 455, 58, 224, 206 } }, { 226, 453 }, 53 },
        { 640, 240, { 1, 1, 640, 44 }, { { 2, 53, 209, 187 }, { 215, 53, 210, 187 }, { 429, 53, 209, 187 } }, { 213, 427 }, 48 },
    };

    QvTarvex_FilterMode_Xover xover (state());

    for (const auto& c : xoverCases)
    {
        SCOPED_TRACE ("xover " + sizeText (c.width, c.height));
        xover.setSize (c.width, c.height);
        EXPECT_EQ (xover.crossoverPanel.getBounds(), c.crossover);

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (xover.bandUnits[i]->getBounds(), c.bands[i]) << i;
            EXPECT_EQ (xover.bandUnits[i]->bandIndex, i);
        }

        EXPECT_EQ (verticalsOf (xover.separatorPath), (std::vector<float> { c.lines[0], c.lines[1] }));
        EXPECT_EQ (horizontalsOf (xover.separatorPath), std::vector<float> { (float) c.ht });
    }

    struct DualCase
    {
        int width, height;
        Rect routingCaption, selector, balance, offsetCaption, menu;
        float divider;
        Rect units[2];
    };

    const DualCase dualCases[] = {
        { 681, 264, { 6, 3, 81, 19 }, { 97, 7, 122, 25 }, { 229, 4, 122, 32 }, { 385, 3, 95, 19 }, { 490, 7, 68, 25 }, 342,
          { { 3, 43, 336, 218 }, { 345, 43, 338, 218 } } },
        { 640, 240, { 5, 3, 76, 16 }, { 90, 6, 115, 22 }, { 214, 3, 115, 29 }, { 361, 3, 89, 16 }, { 459, 6, 64, 22 }, 322,
          { { 3, 39, 316, 198 }, { 325, 39, 318, 198 } } },
    };

    QvTarvex_FilterMode_Dual dual (state());

    for (const auto& c : dualCases)
    {
        SCOPED_TRACE ("dual " + sizeText (c.width, c.height));
        dual.setSize (c.width, c.height);
        EXPECT_EQ (dual.routingCaptionArea, c.routingCaption);
        EXPECT_EQ (dual.routingSelector.getBounds(), c.selector);
        EXPECT_EQ (dual.balanceSlider.getBounds(), c.balance);
        EXPECT_EQ (dual.offsetCaptionArea, c.offsetCaption);
        EXPECT_EQ (dual.offsetRangeBox.getBounds(), c.menu);
        EXPECT_EQ (verticalsOf (dual.separatorPath), std::vector<float> { c.divider });

        for (int i = 0; i < 2; ++i)
            EXPECT_EQ (dual.unitPanels[i]->getBounds(), c.units[i]) << i;
    }

    struct VowelCase
    {
        int width, height;
        Rect units[3];
    };

    const VowelCase vowelCases[] = {
        { 681, 264, { { 2, 2, 223, 260 }, { 229, 2, 223, 260 }, { 456, 2, 224, 260 } } },
        { 640, 240, { { 2, 2, 209, 236 }, { 215, 2, 209, 236 }, { 428, 2, 211, 236 } } },
        { 300, 100, { { 2, 2, 96, 96 }, { 102, 2, 96, 96 }, { 202, 2, 97, 96 } } },
    };

    QvTarvex_FilterMode_Vowel vowel (state());

    for (const auto& c : vowelCases)
    {
        SCOPED_TRACE ("vowel " + sizeText (c.width, c.height));
        vowel.setSize (c.width, c.height);

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (vowel.unitPanels[i]->getBounds(), c.units[i]) << i;
            EXPECT_EQ (vowel.unitPanels[i]->unitIndex, i);
        }

        const auto w3 = (float) (int) (0.333334f * (float) c.width);
        EXPECT_EQ (verticalsOf (vowel.separatorPath), (std::vector<float> { w3, 2.0f * w3 }));
    }
}

TEST_F (WidgetRig, EqualiserAndAmpPanLayouts)
{
    struct Case
    {
        int width, height;
        Rect title, power;
        int knobW, knobH, gainY, freqY, columns[3];
        float stroke;
    };

    const Case cases[] = {
        { 234, 268, { 76, 13, 82, 29 }, { 44, 16, 23, 23 }, 61, 67, 97, 181, { 14, 86, 158 }, 1.876f },
        { 468, 536, { 152, 26, 164, 59 }, { 86, 33, 45, 45 }, 122, 134, 196, 363, { 28, 173, 318 }, 3.752f },
    };

    QvTarvex_EqPanel eq (state());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (sizeText (c.width, c.height));
        eq.setSize (c.width, c.height);
        EXPECT_EQ (eq.titleLabel.getBounds(), c.title);
        EXPECT_EQ (eq.powerButton.getBounds(), c.power);
        EXPECT_FLOAT_EQ (eq.iconStroke, c.stroke);

        for (size_t band = 0; band < 3; ++band)
        {
            EXPECT_EQ (eq.knobs[band].getBounds(), Rect (c.columns[band], c.gainY, c.knobW, c.knobH)) << band;
            EXPECT_EQ (eq.knobs[band + 3].getBounds(), Rect (c.columns[band], c.freqY, c.knobW, c.knobH)) << band;
        }
    }

    // At the base size the icons sit over their columns, each within its rectangle of the strip (the
    // bell's curves bulge towards control points outside it).
    eq.setSize (234, 268);
    EXPECT_EQ (eq.iconStrip, Rect (1, 60, 232, 26));
    const float iconX[] = { 23.5f, 95.5f, 167.5f };

    for (size_t band = 0; band < 3; ++band)
    {
        const auto& r = eq.iconAreas[band];
        EXPECT_EQ (r, juce::Rectangle<float> (iconX[band], 60.0f, 41.0f, 26.0f)) << band;
        const auto bounds = eq.iconPaths[band].getBounds();
        EXPECT_GE (bounds.getX(), r.getX() - 0.01f) << band;
        EXPECT_LE (bounds.getRight(), r.getRight() + 0.01f) << band;

        if (band != 1)
        {
            EXPECT_GE (bounds.getY(), r.getY() - 0.01f) << band;
            EXPECT_LE (bounds.getBottom(), r.getBottom() + 0.01f) << band;
        }
    }

    // The shelves are mirror images: the low one's outer ends on the left, the high one's on the right.
    EXPECT_EQ (qvtest::linesOf (eq.iconPaths[0]).front().getStart(), juce::Point<float> (iconX[0] + 41.0f, 73.0f));
    EXPECT_EQ (qvtest::linesOf (eq.iconPaths[2]).front().getStart(), juce::Point<float> (iconX[2], 73.0f));

    // A small equaliser keeps a one-pixel stroke.
    eq.setSize (117, 134);
    EXPECT_FLOAT_EQ (eq.iconStroke, 1.0f);

    QvTarvex_LevelPanPanel ampPan (state());
    ampPan.setSize (124, 268);
    EXPECT_EQ (ampPan.knobUnits[0]->getBounds(), Rect (21, 8, 82, 121));
    EXPECT_EQ (ampPan.knobUnits[1]->getBounds(), Rect (21, 139, 82, 121));
    EXPECT_EQ (ampPan.knobUnits[0]->getComponentID(), "filt_amp");
    EXPECT_EQ (ampPan.knobUnits[1]->getComponentID(), "filt_pan");
}
