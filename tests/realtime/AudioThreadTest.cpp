// What the audio thread does through the host interface allocates nothing: blocks of every size, host
// automation of many parameters per block (mode and effect-type switches and the crossover's solos
// among them) and a moving transport, in both formats. A counter armed only on the thread that calls
// the plug-in counts every malloc, new and realloc made inside the plug-in and the host's process call.
#include "AllocationCounter.h"
#include "support/ChainHelpers.h"

using namespace qvtest;

class AudioThread : public EachFormat {};

TEST_P (AudioThread, ProcessingAndAutomationAllocateNothing)
{
    const auto& table = paramTable();
    constexpr double rate = 44100.0;
    constexpr int prepared = 512;

    auto p = load (rate, prepared);
    ASSERT_NE (p, nullptr);

    const auto modeIndex = paramIndex ("filt_mode");
    const int typeIndices[] = { paramIndex ("fx1_typ"), paramIndex ("fx2_typ") };
    const int onIndices[] = { paramIndex ("fx1_on"), paramIndex ("fx2_on") };
    const auto numTypes = (int) table.getRangeEnd (typeIndices[0]) + 1;

    juce::AudioBuffer<float> in (2, prepared), out (2, prepared);
    juce::Random random (11);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < prepared; ++i)
            in.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

    qvhost::Transport transport;
    transport.playing = true;

    // Everything a first block may set up happens before the count: one block of each size.
    const int sizes[] = { 1, 17, 64, 333, 512 };

    for (const auto n : sizes)
        p->process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), n, &transport);

    // JUCE 7.0.5's VST3 wrapper copies a channel mapping (a vector) in every block, outside the plug-in's
    // own code. Blocks without any change measure that share, which must be the same in every block;
    // the VST2 wrapper has none.
    std::size_t quiet = 0;
    int quietBlocks = 0;

    for (int round = 0; round < 4; ++round)
    {
        for (const auto n : sizes)
        {
            allocations::Scope scope;
            p->process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), n, &transport);
            quiet += scope.count();
            ++quietBlocks;
        }
    }

    const auto wrapperShare = quiet / (std::size_t) quietBlocks;
    ASSERT_EQ (quiet, wrapperShare * (std::size_t) quietBlocks);

    if (GetParam() == Format::vst2)
        EXPECT_EQ (wrapperShare, 0u);

    std::size_t allocations = 0;
    int block = 0;

    for (int round = 0; round < 2 * numTypes; ++round)
    {
        for (const auto n : sizes)
        {
            SCOPED_TRACE (testing::Message() << "block " << block << " of " << n << " samples");
            transport.bpm = 90.0 + (double) (block % 7) * 10.0;

            allocations::Scope scope;

            p->setParameter (modeIndex, (float) (block % 5) / table.getRangeEnd (modeIndex));

            for (int slot = 0; slot < 2; ++slot)
            {
                p->setParameter (typeIndices[slot], (float) ((round + slot * 5) % numTypes) / table.getRangeEnd (typeIndices[slot]));
                p->setParameter (onIndices[slot], 1.0f);
            }

            for (int k = 0; k < 50; ++k)
                p->setParameter (random.nextInt (QvParamTable::numParams), random.nextFloat());

            p->process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), n, &transport);
            allocations += scope.count();

            transport.ppqPosition += (double) n / rate * transport.bpm / 60.0;
            transport.timeInSamples += n;
            ++block;
        }
    }

    EXPECT_EQ (allocations, wrapperShare * (std::size_t) block) << "over " << block << " blocks";
}

INSTANTIATE_TEST_SUITE_P (Formats, AudioThread, ::testing::Values (Format::vst3, Format::vst2), formatName);
