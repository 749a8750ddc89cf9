/*
 * Draws the LFO display: a grid, the chosen waveform as a path, and a dot with a halo that follows
 * the bound phase value. buildTables precomputes where the dot sits on each of the first seven
 * waveforms; "Rnd" instead gets a flat line drawn at the bound level. Size, colour and waveform
 * changes set wholeChanged and queue an update. Phase changes while the display is enabled queue
 * the same handleAsyncUpdate, which places the dot and repaints either everything or only the
 * dot's old and new halo areas.
 */
#include "QvLfo_WaveformDisp.h"

#include <cmath>

QvLfo_WaveformDisp::QvLfo_WaveformDisp()
{
    buildTables();
    setOpaque (true);
    setBufferedToImage (true);
    triggerAsyncUpdate();
}

QvLfo_WaveformDisp::~QvLfo_WaveformDisp()
{
    phaseValue.removeListener (this);
}

void QvLfo_WaveformDisp::buildTables()
{
    for (int j = 0; j < tablePoints; ++j)
    {
        // x is the quadratic curve 0.03 → 0.5 → 0.97, which expands to 0.03 + 0.94 t, the same
        // straight run the drawn paths use, so the dot lies on each line.
        const auto t = (float) j / 511.0f;
        const auto u = 1.0f - t;
        const auto x = 0.03f * u * u + t * u + 0.97f * t * t;
        const auto upC1 = [] (float d) { return 0.07f + 0.865f * (1.0f - d * d * d * d); };

        for (auto& row : dotX)
            row[(size_t) j] = x;

        // This row follows the same quadratic curve as the "Sin" path, with its control point at
        // −0.75, so the dot stays on the drawn arc.
        dotY[0][(size_t) j] = 0.93f * u * u - 1.5f * t * u + 0.93f * t * t;
        dotY[1][(size_t) j] = j > 254 ? (float) (j - 256) * 0.0033659493f + 0.07f : 0.93f - (float) j * 0.0033659493f;
        dotY[2][(size_t) j] = 0.93f - (float) j * 0.0016796875f;
        dotY[3][(size_t) j] = 0.07f + (float) j * 0.0016796875f;
        dotY[4][(size_t) j] = upC1 (t);
        dotY[5][(size_t) j] = upC1 ((float) (511 - j) / 511.0f);
        // The screen's y grows downward, so 0.07 is high and 0.93 is low; like the "RectDown"
        // path, the first half sits high and the second half low.
        dotY[6][(size_t) j] = j > 255 ? 0.93f : 0.07f;
    }
}

void QvLfo_WaveformDisp::buildWavePath()
{
    // widthF and heightF must already hold the size, which is why resized sets them before calling
    // this.
    const auto w = widthF, h = heightF;
    const auto xl = 0.03f * w, xr = w - 0.03f * w, xm = 0.5f * w;
    const auto ylo = 0.93f * h, yhi = 0.07f * h;

    wavePath.clear();

    switch (waveIndex)
    {
        case 0:
            wavePath.startNewSubPath (xl, ylo);
            wavePath.quadraticTo (xm, -0.75f * h, xr, ylo);
            break;

        case 1:
            wavePath.startNewSubPath (xl, ylo);
            wavePath.lineTo (xm, yhi);
            wavePath.lineTo (xr, ylo);
            break;

        case 2:
            wavePath.startNewSubPath (xl, ylo);
            wavePath.lineTo (xr, yhi);
            break;

        case 3:
            wavePath.startNewSubPath (xl, yhi);
            wavePath.lineTo (xr, ylo);
            break;

        case 4:
        case 5:
        {
            wavePath.startNewSubPath (xl, ylo);

            for (int i = 0; i < tablePoints; ++i)
            {
                const auto d = (float) i / 511.0f;
                wavePath.lineTo ((0.03f + 0.94f * d) * w, (0.07f + 0.86f * (1.0f - d * d * d * d)) * h);
            }

            // "DownC1" is the "UpC1" path mirrored left to right about its own bounds' centre.
            if (waveIndex == 5)
            {
                const auto centre = wavePath.getBounds().getCentre();
                wavePath.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, centre.x, centre.y));
            }

            break;
        }

        case 6:
            wavePath.startNewSubPath (xl, yhi);
            wavePath.lineTo (xm, yhi);
            wavePath.lineTo (xm, ylo);
            wavePath.lineTo (xr, ylo);
            break;

        default:
            break;   // "Rnd" is drawn by the update, at the held level
    }

    strokeThickness = juce::jmax (1.0f, 0.015f * h);
}

void QvLfo_WaveformDisp::buildGridAndGradients()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    localArea = { 0, 0, getWidth(), getHeight() };

    gridPath.clear();

    // These loops draw 31 vertical lines for 32 columns and 19 horizontal lines for 20 rows.
    for (int k = 1; k <= 31; ++k)
    {
        const auto x = (float) k * w / 32.0f;
        gridPath.startNewSubPath (x, 0.0f);
        gridPath.lineTo (x, h);
    }

    for (int k = 1; k <= 19; ++k)
    {
        const auto y = (float) k * h / 20.0f;
        gridPath.startNewSubPath (0.0f, y);
        gridPath.lineTo (w, y);
    }

    const auto gridColour = baseColour.brighter (0.3f).withAlpha ((juce::uint8) 0x42);
    gridGradient = juce::ColourGradient (gridColour, 0.5f * w, 0.5f * h, gridColour.withAlpha ((juce::uint8) 0), 0.5f * w, 1.2f * h, true);

    const auto waveColour = baseColour.brighter (0.5f);
    waveGradient = juce::ColourGradient (waveColour.withAlpha ((juce::uint8) 0), 0.0f, 0.5f * h,
                                         waveColour.withAlpha ((juce::uint8) 0), w, 0.5f * h, false);
    waveGradient.addColour (0.5, waveColour);
}

void QvLfo_WaveformDisp::resized()
{
    buildGridAndGradients();
    widthF = (float) getWidth();
    heightF = (float) getHeight();
    buildWavePath();
    dotRadius = juce::jmax (1.0f, 0.03f * heightF);
    wholeChanged = true;
    triggerAsyncUpdate();
}

void QvLfo_WaveformDisp::refreshColours()
{
    // The gradients bake in baseColour, so a colour change rebuilds everything through resized.
    resized();
}

void QvLfo_WaveformDisp::setWaveform (int index)
{
    // Out-of-range indices are limited, so 9 gives "Rnd" and −3 gives "Sin". An unchanged index
    // returns at once, which makes frequent calls cheap.
    index = juce::jlimit (0, rndIndex, index);

    if (index == waveIndex)
        return;

    waveIndex = index;
    buildWavePath();
    wholeChanged = true;
    triggerAsyncUpdate();
}

void QvLfo_WaveformDisp::bindPhaseValue (juce::Value value)
{
    phaseValue.referTo (value);
    // Only the phase is listened to; the level is read when the update runs.
    phaseValue.addListener (this);
}

void QvLfo_WaveformDisp::bindLevelValue (juce::Value value)
{
    levelValue.referTo (value);
}

void QvLfo_WaveformDisp::valueChanged (juce::Value&)
{
    // When disabled, a pending update is dropped and none is queued, so the dot stays still.
    cancelPendingUpdate();

    if (isEnabled())
        triggerAsyncUpdate();
}

void QvLfo_WaveformDisp::handleAsyncUpdate()
{
    // Non-finite values count as 0 so no NaN reaches the paths.
    auto finite = [] (const juce::Value& v)
    {
        const auto x = (float) (double) v.getValue();
        return std::isfinite (x) ? x : 0.0f;
    };

    const auto phase = finite (phaseValue);
    juce::Point<float> centre;

    if (waveIndex == rndIndex)
    {
        // For "Rnd", y = height × (1 − level): a level of 0.25 at height 100 puts the line at 75.
        // The line's top edge equals y, so a whole repaint happens only when the line moved.
        const auto y = heightF * (1.0f - finite (levelValue));

        if (wavePath.isEmpty() || wavePath.getBounds().getY() != y)
            wholeChanged = true;

        wavePath.clear();
        wavePath.startNewSubPath (0.0f, y);
        wavePath.lineTo (widthF, y);
        centre = { phase * widthF, y };
    }
    else
    {
        // The table index is phase × 511, truncated and limited to the table, so phase 0.5 uses
        // entry 255.
        const auto index = (size_t) juce::jlimit (0, tablePoints - 1, (int) (phase * 511.0f));
        centre = { dotX[(size_t) waveIndex][index] * widthF, dotY[(size_t) waveIndex][index] * heightF };
    }

    // Nothing is repainted when neither the dot nor anything else changed.
    if (! wholeChanged && centre == dotCentre)
        return;

    // Only the dot moves: its halo's old and new places are painted again, with a margin for the
    // edge's smoothing.
    const auto before = haloPath.getBounds().getSmallestIntegerContainer().expanded (2);

    dotCentre = centre;
    dotPath.clear();
    dotPath.addEllipse (centre.x - dotRadius, centre.y - dotRadius, 2.0f * dotRadius, 2.0f * dotRadius);
    dotPath.closeSubPath();
    haloPath = dotPath;
    haloPath.applyTransform (juce::AffineTransform::scale (2.5f, 2.5f, centre.x, centre.y));

    if (wholeChanged)
        repaint();
    else
        repaint (before.getUnion (haloPath.getBounds().getSmallestIntegerContainer().expanded (2)));

    wholeChanged = false;
}

void QvLfo_WaveformDisp::paint (juce::Graphics& g)
{
    // The tinted rectangle and grid are drawn after the wave and dot, so they lie over both.
    g.fillAll (colour0);

    g.setGradientFill (waveGradient);
    g.strokePath (wavePath, juce::PathStrokeType (strokeThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (baseColour.brighter (0.6f).withAlpha ((juce::uint8) 0x2e));
    g.fillPath (haloPath);
    g.setColour (baseColour.brighter (0.5f));
    g.fillPath (dotPath);

    g.setColour (baseColour.withAlpha ((juce::uint8) 0x1e));
    g.fillRect (localArea);

    g.setGradientFill (gridGradient);
    g.strokePath (gridPath, juce::PathStrokeType (1.0f));

    g.setColour (baseColour.brighter (0.5f).withAlpha ((juce::uint8) 0x33));
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
}
