#include "shared_dsp/QvMod_ModBufHandler.h"

#include <gtest/gtest.h>

namespace
{
std::vector<float> mix (const QvMod_ModBufHandler& handler, float mod1, float mod2, float depth1, float depth2)
{
    std::vector<float> a (16, mod1), b (16, mod2), dest (16, 99.0f);
    handler.mixModulation (a.data(), b.data(), dest.data(), depth1, depth2, 16);
    return dest;
}
} // namespace

TEST (QvMod_ModBufHandler, MixesBothSourcesWithSignedDepthsAndClips)
{
    QvMod_ModBufHandler handler;

    struct Case { float mod1, mod2, depth1, depth2, expected; };

    for (const auto c : { Case { 0.8f, 0.8f, 1.0f, 1.0f, 1.0f },     // clipped, not 1.6
                          Case { 1.0f, 0.0f, -1.0f, 0.0f, -1.0f },
                          Case { 0.5f, 0.25f, 0.5f, -1.0f, 0.0f },
                          Case { 0.9f, 0.9f, 0.0f, 0.0f, 0.0f } })
    {
        for (auto x : mix (handler, c.mod1, c.mod2, c.depth1, c.depth2))
            EXPECT_FLOAT_EQ (x, c.expected);
    }
}

TEST (QvMod_ModBufHandler, TheExponentialOptionShapesDepthsButKeepsTheEnds)
{
    QvMod_ModBufHandler handler;
    handler.setModDepExp (true);

    struct Case { float depth, expected; };

    for (const auto c : { Case { 0.5f, 0.2333f }, Case { -0.5f, -0.2333f }, Case { 1.0f, 1.0f }, Case { -1.0f, -1.0f },
                          Case { 0.0f, 0.0f } })
        EXPECT_NEAR (mix (handler, 1.0f, 0.0f, c.depth, 0.0f)[0], c.expected, 5.0e-4f) << c.depth;

    handler.setModDepExp (false);
    EXPECT_FLOAT_EQ (mix (handler, 1.0f, 0.0f, 0.5f, 0.0f)[0], 0.5f);
}

TEST (QvMod_ModBufHandler, TheSharedCurveComesBackAfterItsLastUserWent)
{
    {
        QvMod_ModBufHandler first;
    }

    QvMod_ModBufHandler second;
    second.setModDepExp (true);
    EXPECT_NEAR (mix (second, 1.0f, 0.0f, 0.5f, 0.0f)[0], 0.2333f, 5.0e-4f);
}

TEST (ModTargetDepth, StoresTwoVMinusOneAndIsActiveOnlyWithADepth)
{
    ModTargetDepth depth;
    EXPECT_FALSE (depth.isActive());

    depth.setFromParameter (0, 0.5f);
    depth.setFromParameter (1, 0.5f);
    EXPECT_FALSE (depth.isActive());

    depth.setFromParameter (1, 0.0f);
    const auto s = depth.load();
    EXPECT_TRUE (s.active);
    EXPECT_FLOAT_EQ (s.depth1, 0.0f);
    EXPECT_FLOAT_EQ (s.depth2, -1.0f);
}
