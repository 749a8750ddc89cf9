// The plug-in as a host sees it: identity, parameters, programs, buses.
#include "support/ParameterRows.h"
#include "support/PluginFixture.h"
#include "processor/QvParamTable.h"

using namespace qvtest;

class PluginSurface : public EachFormat {};

TEST_P (PluginSurface, ReportsItsIdentity)
{
    auto p = load();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getName(), "QV-Tarvex");
    EXPECT_EQ (p->getVendor(), "QV-Plugins");
    EXPECT_EQ (p->getVersion(), "1.1.11");
    EXPECT_TRUE (p->hasEditor());
    EXPECT_FALSE (p->acceptsMidi());
    EXPECT_FALSE (p->producesMidi());
    EXPECT_EQ (p->getNumInputs(), 2);
    EXPECT_EQ (p->getNumOutputs(), 2);

    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (p->getCategories(), "Fx|Filter");
        EXPECT_DOUBLE_EQ (p->getTailSeconds(), 1.0);
    }
    else
    {
        EXPECT_EQ (qvhost::vst2UniqueId (*p), qvhost::fourCharCode ("Qv29"));
        EXPECT_EQ (qvhost::vst2EffectVersion (*p), 0x1010b);
        EXPECT_EQ (p->getNumPrograms(), 1);
        EXPECT_EQ (p->getProgramName (0), "Default");
    }
}

TEST_P (PluginSurface, ListsTheParameterRowsInTheirOrder)
{
    auto p = load();
    ASSERT_NE (p, nullptr);

    // The host's bypass switch is "Output Bypass" itself, so the VST3 build adds no parameter of its own.
    ASSERT_EQ (p->getNumParameters(), 610);

    // Against the independent list of the rows, not the table the plug-in is built from.
    for (const auto& row : parameterRows())
    {
        SCOPED_TRACE (row.id);
        const auto i = row.index;
        const auto info = p->getParameterInfo (i);
        EXPECT_EQ (info.name, row.name);
        EXPECT_EQ (info.automatable, row.automatable);
        EXPECT_NEAR (p->getParameter (i), row.normalisedDefault(), 1e-6f);

        if (GetParam() == Format::vst3)
        {
            // The VST3 ID of a parameter is the hash of its string ID, top bit cleared.
            const auto expectedId = (juce::uint32) row.id.hashCode() & 0x7fffffffu;
            EXPECT_EQ (info.id, juce::String (expectedId));
            EXPECT_NEAR (info.defaultValue, row.normalisedDefault(), 1e-6f);
            EXPECT_EQ (info.discrete, row.stepped());

            if (row.stepped())
                EXPECT_EQ (info.numSteps, row.rangeEnd + 1);
        }
    }
}

TEST_P (PluginSurface, SteppedParametersSnapToTheirSteps)
{
    // JUCE's VST3 host reports the value it sent, so only the VST2 build shows the plug-in's own value.
    if (GetParam() == Format::vst3)
        GTEST_SKIP();

    auto p = load();
    ASSERT_NE (p, nullptr);
    p->setParameter (0, 0.6f);            // filt_mode 0..4: 2.4 snaps to 2
    EXPECT_NEAR (p->getParameter (0), 0.5f, 1e-6f);
    p->setParameter (574, 0.37f);         // fx1_b1 is continuous
    EXPECT_NEAR (p->getParameter (574), 0.37f, 1e-6f);
}

TEST_P (PluginSurface, AcceptsOnlyStereoOutputWithAtMostTwoInputs)
{
    struct Case { int ins, outs; bool accepted; };
    const Case cases[] = { { 2, 2, true }, { 1, 2, true }, { 0, 2, true },
                           { 3, 2, false }, { 2, 1, false }, { 1, 1, false } };

    for (auto c : cases)
    {
        SCOPED_TRACE (juce::String (c.ins) + " in, " + juce::String (c.outs) + " out");
        auto p = loadPlugin (GetParam());
        ASSERT_NE (p, nullptr);
        p->release();
        EXPECT_EQ (p->setLayout (c.ins, c.outs), c.accepted);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginSurface, ::testing::Values (Format::vst3, Format::vst2), formatName);
