// Pages built, drawn on and destroyed over and over while another thread runs the audio, as an
// editor that opens and closes does to them.
#include "MouseEvents.h"
#include "PageRig.h"
#include "engine/QvMod_MPEnv.h"
#include "support/BackgroundAudio.h"

namespace
{
using qvtest::pumpMessages;
using qvtest::PageRig;

TEST_F (PageRig, PagesComeAndGoWhileAnotherThreadProcessesAudio)
{
    processor->prepareToPlay (48000.0, 128);
    setParam ("m1_typ", 1.0f);          // MOD1 plays the envelope, MOD2 the LFO
    setParam ("m2_typ", 0.0f);
    setParam ("m1_mpenv_frate", 1.0f);

    qvtest::BackgroundAudio audio (*processor, 5);
    juce::Random random (11);

    for (int cycle = 0; cycle < 50; ++cycle)
    {
        for (int slot = 0; slot < 2; ++slot)
        {
            auto& lfo = makePage<QvLfo_Main> (slot, 692, 252);
            auto& envf = makePage<QvEnvF_Main> (slot, 692, 252);
            auto& mpe = makePage<QvMPE_MainPanel> (slot, 692, 252);
            mpe.setState (processor->getModSlotTree (slot));

            auto& field = mpe.envPanel.pointsField;
            qvtest::click (field, { random.nextFloat() * (float) field.getWidth(), random.nextFloat() * (float) field.getHeight() },
                           qvtest::rightButton);

            if (cycle % 5 == 0)
                mpe.runEnvelopeCommand (0);

            for (auto* page : { (juce::Component*) &lfo, (juce::Component*) &envf, (juce::Component*) &mpe })
                qvtest::paintToImage (*page);

            pumpMessages (cycle % 10 == 0 ? 60 : 2);
            processor->setModSlotTree (mpe.getState(), slot);
        }

        pages.clear();
        pumpMessages (1);
    }

    EXPECT_TRUE (audio.waitForBlocks (1));
    audio.stop();

    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_EQ (audio.nonFinite.load(), 0);

    // The last drawing is what the unit plays.
    std::array<float, QvMod_MPEnv::tableSize> levels {};
    EXPECT_TRUE (QvMod_MPEnv::decodeTable (processor->getMpEnvUnit (0)->getStateString(), levels));
    EXPECT_TRUE (std::all_of (levels.begin(), levels.end(), [] (float v) { return std::isfinite (v) && v >= 0.0f && v <= 1.0f; }));
}
} // namespace
