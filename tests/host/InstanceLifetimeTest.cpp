// Instances a host creates and deletes in one long process, as a host does when it scans plug-ins or
// takes back the adding of one, with its message loop not running in between: whatever an instance
// asked of its host must not reach the host after the instance has gone, and the instances made
// afterwards work.
#include "support/ChainHelpers.h"

#include <thread>

using namespace qvtest;

namespace
{
class InstanceLifetime : public EachFormat {};

// An instance that changes its latency (a filter mode that automation chose) and tells the host on a
// thread of its own, as the plug-in does while no editor is open, and is then deleted at once.
void changeLatencyAndLeave (std::unique_ptr<qvhost::HostedPlugin> plugin)
{
    plugin->setParameter (paramIndex ("filt_mode"), 1.0f);   // the vowel formants: no oversampler
    renderSilence (*plugin, 44100.0, 512, 4 * 512);
    std::this_thread::sleep_for (std::chrono::milliseconds (150));
}
} // namespace

TEST_P (InstanceLifetime, InstancesDeletedBeforeTheHostLoopRunsLeaveNothingBehind)
{
    // The latencies of the default filter mode and of the vowel formants, as an instance reports them.
    int defaultLatency = -1, vowelLatency = -1;

    {
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        applyChanges (*plugin, 44100.0, 512);
        defaultLatency = plugin->getLatencySamples();
        plugin->setParameter (paramIndex ("filt_mode"), 1.0f);
        applyChanges (*plugin, 44100.0, 512);
        vowelLatency = plugin->getLatencySamples();
        ASSERT_LT (vowelLatency, defaultLatency);
    }

    for (int round = 0; round < 3; ++round)
    {
        auto created = load();
        ASSERT_NE (created, nullptr);
        created.reset();

        auto changed = load();
        ASSERT_NE (changed, nullptr);
        changeLatencyAndLeave (std::move (changed));
    }

    // New instances take the memory of those gone; then the host's loop runs what was queued for it, and
    // the new instances are used.
    std::vector<std::unique_ptr<qvhost::HostedPlugin>> instances;

    for (int i = 0; i < 2; ++i)
    {
        instances.push_back (load());
        ASSERT_NE (instances.back(), nullptr);

        // The latency prepare found reached the host within its own call, not by a request that waits
        // for its loop.
        EXPECT_EQ (instances.back()->getLatencySamples(), defaultLatency);
    }

    qvhost::runSleepingMessageLoop (500, 20, {});

    for (size_t i = 0; i < instances.size(); ++i)
    {
        SCOPED_TRACE ("new instance " + std::to_string (i));
        auto& plugin = instances[i];
        EXPECT_EQ (plugin->getLatencySamples(), defaultLatency);

        plugin->setParameter (paramIndex ("filt_mode"), 1.0f);
        applyChanges (*plugin, 44100.0, 512);
        EXPECT_EQ (plugin->getLatencySamples(), vowelLatency) << "the new latency reached the host";

        const auto input = qvhost::makeSignal ("noise", 44100.0, 8192);
        const auto output = qvhost::render (*plugin, input, 44100.0, {});
        float peak = 0.0f;

        for (int ch = 0; ch < output.getNumChannels(); ++ch)
            for (int s = 0; s < output.getNumSamples(); ++s)
            {
                ASSERT_TRUE (std::isfinite (output.getSample (ch, s)));
                peak = juce::jmax (peak, std::abs (output.getSample (ch, s)));
            }

        EXPECT_GT (peak, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, InstanceLifetime, ::testing::Values (Format::vst3, Format::vst2), formatName);
