// The multi-point envelope drawn as a user draws it: the built VST3 in the project's host, its editor in
// a window on the X server, right-clicks pressed by the server itself on MOD1's envelope page. The
// drawing reaches the slot's unit (heard in a render), the editor copies it into the plug-in state
// within two seconds, and a new instance loaded from the saved state plays it and shows it again.
#include "EditorScreenshot.h"
#include "support/SavedStates.h"
#include "support/XServerAtoms.h"

#include <cmath>

namespace
{
using namespace qvtest;

const bool atomsInterned = (internWindowManagerAtoms(), true);

constexpr double rate = 44100.0;
constexpr int blockSize = 512;
constexpr float amplitude = 0.25f;

// MOD1's envelope field in the window at 100 % (the page's frame line lies on its edge).
const juce::Rectangle<int> field (109, 339, 670, 170);

juce::Point<int> inField (float x, float y)
{
    return { field.getX() + juce::roundToInt (x * (float) field.getWidth()),
             field.getY() + juce::roundToInt (y * (float) field.getHeight()) };
}

// A flat filter path whose amp level is MOD1 alone, MOD1 the envelope looping at 2.5 Hz.
void listenToTheEnvelope (qvhost::HostedPlugin& p)
{
    for (const auto& [id, raw] : std::initializer_list<std::pair<const char*, float>> {
             { "filt_mode", 2.0f }, { "filt_dw", 0.0f }, { "out_lim", 0.0f }, { "filt_amp", 0.0f }, { "filt_amp_m1", 1.0f },
             { "m1_typ", 4.0f }, { "m1_mpenv_sync", 0.0f }, { "m1_mpenv_frate", 0.8f } })
        setRaw (p, id, raw);
}

// The gain of the amp stage over a render of whole loops, after the smoothing settled: its mean and peak.
juce::Range<double> gainRange (qvhost::HostedPlugin& p, double& mean)
{
    renderSilence (p, rate, blockSize, (int) (0.5 * rate));
    const auto samples = (int) (2.0 / 2.5119 * 4 * rate);   // eight loops
    juce::AudioBuffer<float> input (2, samples);

    for (int i = 0; i < samples; ++i)
    {
        const auto w = juce::MathConstants<double>::twoPi * 1000.0 * i / rate;
        input.setSample (0, i, amplitude * (float) std::sin (w));
        input.setSample (1, i, amplitude * (float) std::cos (w));
    }

    qvhost::RenderSettings settings;
    settings.blockSize = blockSize;
    const auto out = qvhost::render (p, input, rate, settings);
    juce::Range<double> range;
    mean = 0.0;

    for (int i = 0; i < samples; ++i)
    {
        const auto g = std::hypot ((double) out.getSample (0, i), (double) out.getSample (1, i)) / (amplitude * centreGain());
        range = i == 0 ? juce::Range<double> (g, g) : range.getUnionWith (g);
        mean += g;
    }

    mean /= samples;
    return range;
}

float brightness (const juce::Image& image, juce::Rectangle<int> area)
{
    float most = 0.0f;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            most = juce::jmax (most, image.getPixelAt (x, y).getPerceivedBrightness());

    return most;
}
} // namespace

TEST (EnvelopePageInTheHost, ADrawingPlaysIsSavedAndComesBackInANewInstance)
{
    juce::ignoreUnused (atomsInterned);

    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X server";

    auto first = loadPlugin (Format::vst3, rate, blockSize);
    ASSERT_NE (first, nullptr);
    listenToTheEnvelope (*first);
    renderSilence (*first, rate, 64, 128 * 64);

    // A new envelope is one point at the bottom: silence.
    double mean = 0.0;
    EXPECT_LT (gainRange (*first, mean).getEnd(), 0.01);

    const auto bounds = first->openEditor();
    ASSERT_EQ (bounds, juce::Rectangle<int> (1198, 711));
    ASSERT_TRUE (waitForEditorShown (*first)) << "the editor never showed";
    ASSERT_TRUE (qvhost::waitForSettledEditor (*first)) << "the envelope page never held still";

    // Right-clicks on empty space add break points: a peak at the middle, near the top, and a shoulder.
    juce::String error;
    ASSERT_TRUE (clickEditorWindow (*first, inField (0.5f, 0.1f), 3, error)) << error;
    ASSERT_TRUE (clickEditorWindow (*first, inField (0.75f, 0.5f), 3, error)) << error;

    // A left click on empty space adds nothing.
    ASSERT_TRUE (clickEditorWindow (*first, inField (0.3f, 0.3f), 1, error)) << error;

    // Within the editor's two-second copy the drawing is in the state the host saves.
    juce::MemoryBlock state;
    juce::String name;
    std::vector<juce::Point<float>> points;

    for (int i = 0; i < 300 && points.size() != 3; ++i)
    {
        first->pumpMessages (50);
        state = first->getState();
        points = savedEnvelopePoints (state, &name);
    }

    ASSERT_EQ (points.size(), 3u) << "the drawing did not reach the state";
    const auto dx = 1.5f / (float) field.getWidth(), dy = 1.5f / (float) field.getHeight();
    EXPECT_NEAR (points[0].x, 0.0f, dx);
    EXPECT_NEAR (points[0].y, 1.0f, dy);
    EXPECT_NEAR (points[1].x, 0.5f, dx);
    EXPECT_NEAR (points[1].y, 0.1f, dy);
    EXPECT_NEAR (points[2].x, 0.75f, dx);
    EXPECT_NEAR (points[2].y, 0.5f, dy);
    EXPECT_EQ (name, "Preset");

    // The slot's unit plays it: up to 0.9 at the peak, back to 0 at the loop's ends.
    first->closeEditor();
    const auto played = gainRange (*first, mean);
    EXPECT_NEAR (played.getEnd(), 0.9, 0.04);
    EXPECT_LT (played.getStart(), 0.05);
    const auto expectedMean = 0.5 * 0.5 * 0.9 + 0.25 * 0.5 * (0.9 + 0.5) + 0.25 * 0.5 * 0.5;
    EXPECT_NEAR (mean, expectedMean, 0.02);

    // A new instance from the saved state plays the same loop and shows the points again.
    auto second = loadPlugin (Format::vst3, rate, blockSize);
    ASSERT_NE (second, nullptr);
    second->setState (state);
    renderSilence (*second, rate, 64, 128 * 64);
    double secondMean = 0.0;
    const auto replayed = gainRange (*second, secondMean);
    EXPECT_NEAR (replayed.getEnd(), played.getEnd(), 0.01);
    EXPECT_NEAR (secondMean, mean, 0.01);

    ASSERT_FALSE (second->openEditor().isEmpty());

    // The two points drawn light up their spots once the page has drawn; where nothing was drawn the
    // field stays dark.
    const auto spot = [] (juce::Point<int> c) { return juce::Rectangle<int> (c.x - 3, c.y - 3, 7, 7); };
    juce::Image image;
    waitFor (*second, [&]
    {
        image = captureEditorWindow (*second, { -1, -1 }, error);
        return image.isValid() && brightness (image, spot (inField (0.5f, 0.1f))) > 0.8f
                               && brightness (image, spot (inField (0.75f, 0.5f))) > 0.8f;
    });
    ASSERT_TRUE (image.isValid()) << error;
    second->closeEditor();

    EXPECT_GT (brightness (image, spot (inField (0.5f, 0.1f))), 0.8f);
    EXPECT_GT (brightness (image, spot (inField (0.75f, 0.5f))), 0.8f);
    EXPECT_LT (brightness (image, spot (inField (0.3f, 0.3f))), 0.2f);

    EXPECT_EQ (savedEnvelopePoints (second->getState(), &name), points);
}
