/*
 * Shares one 256-point table of x^2.1 over 0..1 among all handlers through a reference count kept
 * under a spin lock, and mixes two modulation buffers with depths shaped by it. Each constructor
 * takes a reference and the first one builds the table; releaseDepthCurve gives the reference
 * back, and the last release deletes the table.
 */
#include "QvMod_ModBufHandler.h"

namespace
{
// The process-wide depth curve. The count and the pointer change only under the lock, which is taken
// only when a handler is built or destroyed, never on the audio or parameter path.
juce::SpinLock curveLock;
int curveUsers = 0;
juce::dsp::LookupTableTransform<float>* sharedCurve = nullptr;
} // namespace

QvMod_ModBufHandler::QvMod_ModBufHandler()
{
    const juce::SpinLock::ScopedLockType lock (curveLock);

    if (++curveUsers == 1)
        sharedCurve = new juce::dsp::LookupTableTransform<float> ([] (float x) { return std::pow (x, 2.1f); },
                                                                  0.0f, 1.0f, 256);

    modDepthCurve = sharedCurve;
}

QvMod_ModBufHandler::~QvMod_ModBufHandler()
{
    releaseDepthCurve();
}

void QvMod_ModBufHandler::releaseDepthCurve()
{
    const juce::SpinLock::ScopedLockType lock (curveLock);

    // A handler that was already released holds a null pointer, so a second call (from a derived
    // destructor and then this one) returns here and the count drops only once.
    if (modDepthCurve == nullptr)
        return;

    modDepthCurve = nullptr;

    if (--curveUsers == 0)
    {
        delete sharedCurve;
        sharedCurve = nullptr;
    }
}

float QvMod_ModBufHandler::shapeDepth (float depth) const noexcept
{
    if (! expDepth.load (std::memory_order_relaxed) || modDepthCurve == nullptr || depth == 0.0f)
        return depth;

    const auto& curve = *modDepthCurve;
    // The table covers only 0..1, so a negative depth is mirrored: -0.5 maps to about -0.233.
    return depth > 0.0f ? curve (depth) : -curve (-depth);
}

void QvMod_ModBufHandler::mixModulation (const float* mod1, const float* mod2, float* dest,
                                         float depth1, float depth2, int numSamples) const noexcept
{
    if (numSamples <= 0)
        return;

    depth1 = shapeDepth (depth1);
    depth2 = shapeDepth (depth2);

    juce::FloatVectorOperations::multiply (dest, mod1, depth1, numSamples);
    juce::FloatVectorOperations::addWithMultiply (dest, mod2, depth2, numSamples);
    // Two full depths of the same sign sum to 2, hence the clip.
    juce::FloatVectorOperations::clip (dest, dest, -1.0f, 1.0f, numSamples);
}
