#include "WaveIconSet.h"

std::atomic<int> WaveIconSet::liveCount { 0 };

namespace
{
// Waveform points are fractions (fx, fy) of the area: x + fx * w across, fy * h down. Heights count
// from 0, not from the area's top: the callers draw into areas at 0.
juce::Point<float> at (const juce::Rectangle<float>& a, float fx, float fy)
{
    return { a.getX() + fx * a.getWidth(), fy * a.getHeight() };
}

void polyline (juce::Path& p, const juce::Rectangle<float>& a, std::initializer_list<juce::Point<float>> fractions)
{
    p.clear();
    auto first = true;

    for (const auto& f : fractions)
    {
        if (first)
            p.startNewSubPath (at (a, f.x, f.y));
        else
            p.lineTo (at (a, f.x, f.y));

        first = false;
    }
}

// One quadratic curve from (0, 0.93) through the control point to the end point.
void curve (juce::Path& p, const juce::Rectangle<float>& a, juce::Point<float> control, juce::Point<float> end)
{
    p.clear();
    p.startNewSubPath (at (a, 0.0f, 0.93f));
    p.quadraticTo (at (a, control.x, control.y), at (a, end.x, end.y));
}

void sinIcon (juce::Path& p, const juce::Rectangle<float>& a, float&) { curve (p, a, { 0.5f, -0.5f }, { 1.0f, 0.93f }); }
void upC1Icon (juce::Path& p, const juce::Rectangle<float>& a, float&) { curve (p, a, { 0.6f, 1.03f }, { 1.0f, 0.2f }); }
void upC2Icon (juce::Path& p, const juce::Rectangle<float>& a, float&) { curve (p, a, { 0.4f, 0.1f }, { 1.0f, 0.2f }); }
void triIcon (juce::Path& p, const juce::Rectangle<float>& a, float&) { polyline (p, a, { { 0.0f, 0.93f }, { 0.5f, 0.2f }, { 1.0f, 0.93f } }); }
void upIcon (juce::Path& p, const juce::Rectangle<float>& a, float&) { polyline (p, a, { { 0.0f, 0.93f }, { 1.0f, 0.2f } }); }
void downIcon (juce::Path& p, const juce::Rectangle<float>& a, float&) { polyline (p, a, { { 0.0f, 0.2f }, { 1.0f, 0.93f } }); }

void rectUpIcon (juce::Path& p, const juce::Rectangle<float>& a, float&)
{
    polyline (p, a, { { 0.0f, 0.93f }, { 0.5f, 0.93f }, { 0.5f, 0.2f }, { 1.0f, 0.2f } });
}

void rectDownIcon (juce::Path& p, const juce::Rectangle<float>& a, float&)
{
    polyline (p, a, { { 0.0f, 0.2f }, { 0.5f, 0.2f }, { 0.5f, 0.93f }, { 1.0f, 0.93f } });
}

// The only waveform drawn at the area's own height.
void biasIcon (juce::Path& p, const juce::Rectangle<float>& a, float&)
{
    p.clear();
    p.startNewSubPath (a.getX(), a.getY() + 0.5f * a.getHeight());
    p.lineTo (a.getRight(), a.getY() + 0.5f * a.getHeight());
}

// Random steps in units of 0.165 of the width, drawn thicker in taller areas.
void rndIcon (juce::Path& p, const juce::Rectangle<float>& a, float& lineThickness)
{
    constexpr float e = 0.165f;
    polyline (p, a, { { 0.0f, 0.5f }, { e, 0.5f }, { e, 0.4f }, { 2 * e, 0.4f }, { 2 * e, 0.93f }, { 3 * e, 0.93f },
                      { 3 * e, 0.71f }, { 4 * e, 0.71f }, { 4 * e, 0.2f }, { 5 * e, 0.2f }, { 5 * e, 0.5f }, { 1.0f, 0.5f } });
    lineThickness = juce::jmax (0.1f * a.getHeight(), 1.0f);
}

// The reversed shapes are their partners mirrored vertically within k times their own height; the
// bounds include the control point of a curve, as the framework's path keeps them.
void flip (juce::Path& p, float k)
{
    const auto bounds = p.getBounds();
    p.applyTransform (juce::AffineTransform (1.0f, 0.0f, 0.0f, 0.0f, -1.0f, k * (bounds.getBottom() - bounds.getY())));
}

void sinRevIcon (juce::Path& p, const juce::Rectangle<float>& a, float& t) { sinIcon (p, a, t); flip (p, 0.8f); }
void triRevIcon (juce::Path& p, const juce::Rectangle<float>& a, float& t) { triIcon (p, a, t); flip (p, 1.5f); }
void downC1Icon (juce::Path& p, const juce::Rectangle<float>& a, float& t) { upC2Icon (p, a, t); flip (p, 1.31f); }
void downC2Icon (juce::Path& p, const juce::Rectangle<float>& a, float& t) { upC1Icon (p, a, t); flip (p, 1.31f); }

// Step icons. B is the area's bottom, L the level line (from 0), half the integer half width.
// The one-pixel overhangs at x - 1 and x + w + 1 close the gaps between neighbouring steps.
struct StepGeometry
{
    StepGeometry (float v, const juce::Rectangle<int>& a)
        : x (a.getX()), y (a.getY()), w (a.getWidth()), h (a.getHeight()),
          B (y + h), L ((int) ((1.0f - v) * (float) h)), half (w / 2)
    {
    }

    const int x, y, w, h, B, L, half;
};

void moveTo (juce::Path& p, int px, int py) { p.startNewSubPath ((float) px, (float) py); }
void lineTo (juce::Path& p, int px, int py) { p.lineTo ((float) px, (float) py); }
void quadTo (juce::Path& p, int cx, float cy, int px, int py) { p.quadraticTo ((float) cx, cy, (float) px, (float) py); }

void step0 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    moveTo (p, s.x, s.B);
    quadTo (p, s.x + s.half, (1.0f - 2.0f * v) * (float) s.h, s.x + s.w, s.B);
}

void step1 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    const auto D = (float) s.h * v + (float) s.h;
    p.startNewSubPath ((float) (s.x - 1), D);
    lineTo (p, s.x - 1, s.L);
    p.quadraticTo ((float) (s.x + s.half), D, (float) (s.x + s.w + 1), (float) s.L);
    p.lineTo ((float) (s.x + s.w + 1), D);
}

void step2 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    moveTo (p, s.x, s.B);
    lineTo (p, s.x + s.half, s.L);
    lineTo (p, s.x + s.w, s.B);
}

void step3 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    moveTo (p, s.x - 1, s.h);
    lineTo (p, s.x - 1, s.L);
    lineTo (p, s.x + s.half, s.h);
    lineTo (p, s.x + s.w + 1, s.L);
    lineTo (p, s.x + s.w + 1, s.h);
}

void step4 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    moveTo (p, s.x, s.B);
    lineTo (p, s.x + s.w + 1, s.L);
    lineTo (p, s.x + s.w + 1, s.B);
}

void step5 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    moveTo (p, s.x - 1, s.B);
    lineTo (p, s.x - 1, s.L);
    lineTo (p, s.x + s.w, s.B);
}

void step6 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    moveTo (p, s.x, s.B);
    quadTo (p, s.x + s.half - (int) (-0.15f * (float) s.w), (float) s.B, s.x + s.w + 1, s.L);
    lineTo (p, s.x + s.w + 1, s.B);
}

void step7 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    moveTo (p, s.x + s.w, s.B);
    quadTo (p, s.x + s.half - (int) (0.15f * (float) s.w), (float) s.B, s.x - 1, s.L);
    lineTo (p, s.x - 1, s.B);
}

void step8 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    moveTo (p, s.x, s.B);
    quadTo (p, s.x + s.half, (float) s.L, s.x + s.w + 1, s.L);
    lineTo (p, s.x + s.w + 1, s.B);
}

void step9 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    moveTo (p, s.x + s.w, s.B);
    quadTo (p, s.x + s.half, (float) s.L, s.x - 1, s.L);
    lineTo (p, s.x - 1, s.B);
}

void step10 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    const auto E = s.h + s.y - 1;
    moveTo (p, s.x - 1, E);
    lineTo (p, s.x + s.half, E);
    lineTo (p, s.x + s.half, s.L);
    lineTo (p, s.x + s.w + 1, s.L);
    lineTo (p, s.x + s.w + 1, E);
}

void step11 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    const auto E = s.h + s.y - 1;
    moveTo (p, s.x - 1, E);
    lineTo (p, s.x - 1, s.L);
    lineTo (p, s.x + s.half, s.L);
    lineTo (p, s.x + s.half, E);
    lineTo (p, s.x + s.w + 1, E);
}

void step12 (juce::Path& p, const float& v, const juce::Rectangle<int>& a)
{
    const StepGeometry s (v, a);
    moveTo (p, s.x - 1, s.B);
    lineTo (p, s.x - 1, s.L);
    lineTo (p, s.x + s.w + 1, s.L);
    lineTo (p, s.x + s.w + 1, s.B);
}
} // namespace

WaveIconSet::WaveIconSet()
    : stepIconBuilders { { "0", step0 }, { "1", step1 }, { "2", step2 }, { "3", step3 }, { "4", step4 },
                         { "5", step5 }, { "6", step6 }, { "7", step7 }, { "8", step8 }, { "9", step9 },
                         { "10", step10 }, { "11", step11 }, { "12", step12 } },
      waveIconBuilders { { "Sin", sinIcon }, { "SinRev", sinRevIcon }, { "Tri", triIcon }, { "TriRev", triRevIcon },
                         { "Up", upIcon }, { "UpC1", upC1Icon }, { "UpC2", upC2Icon }, { "Down", downIcon },
                         { "DownC1", downC1Icon }, { "DownC2", downC2Icon }, { "RectUp", rectUpIcon },
                         { "RectDown", rectDownIcon }, { "Bias", biasIcon }, { "Rnd", rndIcon } }
{
    ++liveCount;
}

WaveIconSet::~WaveIconSet()
{
    --liveCount;
}

void WaveIconSet::drawWaveIcon (juce::String name, juce::Path& path, juce::Rectangle<float> area, float& lineThickness) const
{
    const auto found = waveIconBuilders.find (name);

    if (found == waveIconBuilders.end())
    {
        path.clear();
        return;
    }

    found->second (path, area, lineThickness);
}

void WaveIconSet::drawStepIcon (juce::String name, juce::Path& path, float& value, juce::Rectangle<int> area) const
{
    const auto found = stepIconBuilders.find (name);

    if (found != stepIconBuilders.end())
        found->second (path, value, area);
}
