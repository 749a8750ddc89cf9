#include "editor/WaveIconSet.h"
#include <gtest/gtest.h>

namespace
{
// A path as a list of (kind, points): 'M' move, 'L' line, 'Q' quadratic (control, end), 'Z' close.
struct Element
{
    char kind;
    std::vector<float> points;
};

std::vector<Element> elementsOf (const juce::Path& path)
{
    std::vector<Element> out;
    juce::Path::Iterator it (path);

    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: out.push_back ({ 'M', { it.x1, it.y1 } }); break;
            case juce::Path::Iterator::lineTo: out.push_back ({ 'L', { it.x1, it.y1 } }); break;
            case juce::Path::Iterator::quadraticTo: out.push_back ({ 'Q', { it.x1, it.y1, it.x2, it.y2 } }); break;
            case juce::Path::Iterator::cubicTo: out.push_back ({ 'C', { it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 } }); break;
            case juce::Path::Iterator::closePath: out.push_back ({ 'Z', {} }); break;
            default: break;
        }
    }

    return out;
}

void expectPath (const juce::Path& path, const std::vector<Element>& expected, const std::string& what)
{
    const auto actual = elementsOf (path);
    ASSERT_EQ (actual.size(), expected.size()) << what;

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (actual[i].kind, expected[i].kind) << what << " element " << i;
        ASSERT_EQ (actual[i].points.size(), expected[i].points.size()) << what << " element " << i;

        for (size_t k = 0; k < expected[i].points.size(); ++k)
            EXPECT_NEAR (actual[i].points[k], expected[i].points[k], 1.0e-4f) << what << " element " << i << " value " << k;
    }
}

TEST (WaveIconSet, HoldsTheWaveformAndStepBuilders)
{
    WaveIconSet icons;
    EXPECT_EQ (icons.waveIconBuilders.size(), 14u);
    EXPECT_EQ (icons.stepIconBuilders.size(), 13u);

    for (const auto* name : { "Sin", "SinRev", "Tri", "TriRev", "Up", "UpC1", "UpC2", "Down", "DownC1", "DownC2",
                              "RectUp", "RectDown", "Bias", "Rnd" })
        EXPECT_EQ (icons.waveIconBuilders.count (name), 1u) << name;

    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ (icons.stepIconBuilders.count (juce::String (i)), 1u) << i;
}

TEST (WaveIconSet, WaveformIcons)
{
    // Area (2, 0, 40, 20): x = 2, w = 40, h = 20.
    const juce::Rectangle<float> area (2.0f, 0.0f, 40.0f, 20.0f);

    struct Case
    {
        const char* name;
        std::vector<Element> path;
    };

    const Case cases[] = {
        { "Sin", { { 'M', { 2, 18.6f } }, { 'Q', { 22, -10, 42, 18.6f } } } },
        // Flipped within 0.8 of its height including the control point: starts at 4.28, control at 32.88.
        { "SinRev", { { 'M', { 2, 4.28f } }, { 'Q', { 22, 32.88f, 42, 4.28f } } } },
        { "Tri", { { 'M', { 2, 18.6f } }, { 'L', { 22, 4 } }, { 'L', { 42, 18.6f } } } },
        { "TriRev", { { 'M', { 2, 3.3f } }, { 'L', { 22, 17.9f } }, { 'L', { 42, 3.3f } } } },
        { "Up", { { 'M', { 2, 18.6f } }, { 'L', { 42, 4 } } } },
        { "UpC1", { { 'M', { 2, 18.6f } }, { 'Q', { 26, 20.6f, 42, 4 } } } },
        { "UpC2", { { 'M', { 2, 18.6f } }, { 'Q', { 18, 2, 42, 4 } } } },
        { "Down", { { 'M', { 2, 4 } }, { 'L', { 42, 18.6f } } } },
        { "DownC1", { { 'M', { 2, 3.146f } }, { 'Q', { 18, 19.746f, 42, 17.746f } } } },
        { "DownC2", { { 'M', { 2, 3.146f } }, { 'Q', { 26, 1.146f, 42, 17.746f } } } },
        { "RectUp", { { 'M', { 2, 18.6f } }, { 'L', { 22, 18.6f } }, { 'L', { 22, 4 } }, { 'L', { 42, 4 } } } },
        { "RectDown", { { 'M', { 2, 4 } }, { 'L', { 22, 4 } }, { 'L', { 22, 18.6f } }, { 'L', { 42, 18.6f } } } },
        { "Bias", { { 'M', { 2, 10 } }, { 'L', { 42, 10 } } } },
        { "Rnd", { { 'M', { 2, 10 } }, { 'L', { 8.6f, 10 } }, { 'L', { 8.6f, 8 } }, { 'L', { 15.2f, 8 } },
                   { 'L', { 15.2f, 18.6f } }, { 'L', { 21.8f, 18.6f } }, { 'L', { 21.8f, 14.2f } }, { 'L', { 28.4f, 14.2f } },
                   { 'L', { 28.4f, 4 } }, { 'L', { 35, 4 } }, { 'L', { 35, 10 } }, { 'L', { 42, 10 } } } },
    };

    WaveIconSet icons;

    for (const auto& c : cases)
    {
        juce::Path path;
        path.addRectangle (0.0f, 0.0f, 5.0f, 5.0f); // replaced, not appended to
        auto thickness = 3.5f;
        icons.drawWaveIcon (c.name, path, area, thickness);
        expectPath (path, c.path, c.name);

        EXPECT_TRUE (juce::String (c.name) == "Rnd" || thickness == 3.5f) << c.name;
    }
}

TEST (WaveIconSet, OnlyBiasStartsAtTheAreaTop)
{
    WaveIconSet icons;
    auto thickness = 1.0f;
    juce::Path path;

    icons.drawWaveIcon ("Bias", path, { 0.0f, 10.0f, 40.0f, 20.0f }, thickness);
    expectPath (path, { { 'M', { 0, 20 } }, { 'L', { 40, 20 } } }, "Bias at y 10");

    icons.drawWaveIcon ("Up", path, { 0.0f, 10.0f, 40.0f, 20.0f }, thickness);
    expectPath (path, { { 'M', { 0, 18.6f } }, { 'L', { 40, 4 } } }, "Up at y 10");
}

TEST (WaveIconSet, RndSetsTheLineThickness)
{
    WaveIconSet icons;
    const std::pair<float, float> cases[] = { { 8.0f, 1.0f }, { 20.0f, 2.0f }, { 10.0f, 1.0f }, { 35.0f, 3.5f } };

    for (const auto& [height, expected] : cases)
    {
        juce::Path path;
        auto thickness = 0.0f;
        icons.drawWaveIcon ("Rnd", path, { 0.0f, 0.0f, 30.0f, height }, thickness);
        EXPECT_FLOAT_EQ (thickness, expected) << height;
    }
}

TEST (WaveIconSet, StepIcons)
{
    // Area (10, 0, 9, 10): x = 10, w = 9, half = 4, h = 10, B = 10. With v = 0.25 the level line L = 7.
    const juce::Rectangle<int> area (10, 0, 9, 10);

    struct Case
    {
        const char* key;
        float value;
        std::vector<Element> path;
    };

    const Case cases[] = {
        { "0", 0.5f, { { 'M', { 10, 10 } }, { 'Q', { 14, 0, 19, 10 } } } },   // peak at half height
        { "0", 0.0f, { { 'M', { 10, 10 } }, { 'Q', { 14, 10, 19, 10 } } } },  // flat on the bottom line
        { "1", 0.25f, { { 'M', { 9, 12.5f } }, { 'L', { 9, 7 } }, { 'Q', { 14, 12.5f, 20, 7 } }, { 'L', { 20, 12.5f } } } },
        { "2", 0.25f, { { 'M', { 10, 10 } }, { 'L', { 14, 7 } }, { 'L', { 19, 10 } } } },
        { "3", 0.25f, { { 'M', { 9, 10 } }, { 'L', { 9, 7 } }, { 'L', { 14, 10 } }, { 'L', { 20, 7 } }, { 'L', { 20, 10 } } } },
        { "4", 0.25f, { { 'M', { 10, 10 } }, { 'L', { 20, 7 } }, { 'L', { 20, 10 } } } },
        { "5", 0.25f, { { 'M', { 9, 10 } }, { 'L', { 9, 7 } }, { 'L', { 19, 10 } } } },
        { "6", 0.25f, { { 'M', { 10, 10 } }, { 'Q', { 15, 10, 20, 7 } }, { 'L', { 20, 10 } } } },
        { "7", 0.25f, { { 'M', { 19, 10 } }, { 'Q', { 13, 10, 9, 7 } }, { 'L', { 9, 10 } } } },
        { "8", 0.25f, { { 'M', { 10, 10 } }, { 'Q', { 14, 7, 20, 7 } }, { 'L', { 20, 10 } } } },
        { "9", 0.25f, { { 'M', { 19, 10 } }, { 'Q', { 14, 7, 9, 7 } }, { 'L', { 9, 10 } } } },
        { "10", 0.25f, { { 'M', { 9, 9 } }, { 'L', { 14, 9 } }, { 'L', { 14, 7 } }, { 'L', { 20, 7 } }, { 'L', { 20, 9 } } } },
        { "11", 0.25f, { { 'M', { 9, 9 } }, { 'L', { 9, 7 } }, { 'L', { 14, 7 } }, { 'L', { 14, 9 } }, { 'L', { 20, 9 } } } },
        { "12", 0.25f, { { 'M', { 9, 10 } }, { 'L', { 9, 7 } }, { 'L', { 20, 7 } }, { 'L', { 20, 10 } } } },
        { "12", 1.0f, { { 'M', { 9, 10 } }, { 'L', { 9, 0 } }, { 'L', { 20, 0 } }, { 'L', { 20, 10 } } } },  // reaches the top
        { "12", 0.0f, { { 'M', { 9, 10 } }, { 'L', { 9, 10 } }, { 'L', { 20, 10 } }, { 'L', { 20, 10 } } } }, // zero height
    };

    WaveIconSet icons;

    for (const auto& c : cases)
    {
        juce::Path path;
        auto value = c.value;
        icons.drawStepIcon (c.key, path, value, area);
        expectPath (path, c.path, std::string ("step ") + c.key);
    }
}

TEST (WaveIconSet, StepIconsAppendAndUnknownNamesDoNothing)
{
    WaveIconSet icons;
    juce::Path path;
    path.startNewSubPath (0.0f, 0.0f);
    path.lineTo (1.0f, 1.0f);
    auto value = 0.5f;

    icons.drawStepIcon ("2", path, value, { 0, 0, 10, 10 });
    EXPECT_EQ (elementsOf (path).size(), 5u);

    icons.drawStepIcon ("13", path, value, { 0, 0, 10, 10 });
    EXPECT_EQ (elementsOf (path).size(), 5u);

    auto thickness = 2.0f;
    icons.drawWaveIcon ("Saw", path, { 0.0f, 0.0f, 10.0f, 10.0f }, thickness);
    EXPECT_TRUE (path.isEmpty());
    EXPECT_EQ (thickness, 2.0f);
}

TEST (WaveIconSet, StepIconBottomsDifferWhenTheAreaIsNotAtTheTop)
{
    // With y = 5 the bottoms B = 15, h = 10 and E = 14 differ.
    WaveIconSet icons;
    auto value = 0.25f;
    const juce::Rectangle<int> area (0, 5, 8, 10);

    juce::Path p3, p10, p12;
    icons.drawStepIcon ("3", p3, value, area);
    icons.drawStepIcon ("10", p10, value, area);
    icons.drawStepIcon ("12", p12, value, area);

    EXPECT_EQ (elementsOf (p3).front().points[1], 10.0f);
    EXPECT_EQ (elementsOf (p10).front().points[1], 14.0f);
    EXPECT_EQ (elementsOf (p12).front().points[1], 15.0f);
}
} // namespace
