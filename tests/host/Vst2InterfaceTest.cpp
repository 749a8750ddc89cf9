// The VST2 build through the raw harness: the opcodes and constants that the free headers leave
// unnumbered. The numbers below are the VST 2.4 interface's own, written here apart from the shim that
// the plug-in is built with, so a wrong number in either shows.
#include "support/ChainHelpers.h"

using namespace qvtest;

namespace
{
// Dispatcher opcodes, host to plug-in.
constexpr int effCanDo = 51, effGetInputProperties = 33, effGetOutputProperties = 34, effSetBypass = 44,
              effGetTailSize = 52, effKeysRequired = 57, effGetNumMidiInputChannels = 78,
              effGetNumMidiOutputChannels = 79;

// Callback opcodes, plug-in to host; the interface numbers them 0 to 49.
constexpr int audioMasterAutomate = 0, audioMasterIOChanged = 13, lastHostOpcode = 49;

// Pin property flags and the stereo arrangement.
constexpr int pinIsActive = 1, pinIsStereo = 2, pinUseSpeaker = 4, speakerArrStereo = 1;

// The pin record as the interface lays it out: label, flags, arrangement, short label, reserved bytes.
struct PinProperties
{
    char label[64];
    int flags;
    int arrangementType;
    char shortLabel[8];
    char reserved[48];
};

// The same record as the free headers lay it out, with nothing after the short label, and guard bytes
// right behind it, as a host built on those headers has its next variable there.
struct GuardedPinProperties
{
    char label[64];
    int flags;
    int arrangementType;
    char shortLabel[8];
    unsigned char guard[16];
};

static_assert (offsetof (GuardedPinProperties, guard) == 80, "the guard follows the record without padding");

std::unique_ptr<qvhost::HostedPlugin> loadVst2 (double rate = 44100.0, int block = 512)
{
    return loadPlugin (Format::vst2, rate, block);
}

int countCalls (qvhost::HostedPlugin& p, int opcode)
{
    int n = 0;

    for (auto& call : qvhost::vst2HostCalls (p))
        n += call.opcode == opcode ? 1 : 0;

    return n;
}
} // namespace

TEST (Vst2Interface, AnswersTheOpcodesTheFreeHeadersLeaveUnnumbered)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto p = loadVst2 (rate);
        ASSERT_NE (p, nullptr);

        struct Case { int opcode; juce::int64 expected; const char* what; };
        const Case cases[] = {
            { effGetTailSize, (juce::int64) rate, "tail of one second, in samples" },
            { effKeysRequired, 1, "the editor takes keyboard focus" },
            { effGetNumMidiInputChannels, 0, "no MIDI in" },
            { effGetNumMidiOutputChannels, 0, "no MIDI out" },
        };

        for (auto& c : cases)
            EXPECT_EQ (qvhost::vst2Dispatch (*p, c.opcode), c.expected) << c.what;
    }
}

TEST (Vst2Interface, HostBypassSwitchesOutputBypass)
{
    auto p = loadVst2();
    ASSERT_NE (p, nullptr);
    const auto bypass = paramIndex ("out_byp");
    char bypassText[] = "bypass";
    ASSERT_GT (qvhost::vst2Dispatch (*p, effCanDo, 0, 0, bypassText), 0);

    setRaw (*p, "filt_mode", 0.0f);
    setRaw (*p, "svf_cf", 0.2f);   // a dark filter, so that the bypassed sound is plainly the dry one
    settle (*p, 44100.0, 512);

    EXPECT_EQ (qvhost::vst2Dispatch (*p, effSetBypass, 0, 1), 1);
    EXPECT_EQ (p->getParameter (bypass), 1.0f);

    // Once the crossfade is through, the output is the input delayed by the reported latency.
    const auto latency = p->getLatencySamples();
    const auto input = qvhost::makeSignal ("noise", 44100.0, 44100);
    const auto out = qvhost::render (*p, input, 44100.0, {});

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 22050; i < 44100; ++i)
            ASSERT_NEAR (out.getSample (ch, i), input.getSample (ch, i - latency), 1.0e-6f) << ch << " " << i;

    EXPECT_EQ (qvhost::vst2Dispatch (*p, effSetBypass, 0, 0), 1);
    EXPECT_EQ (p->getParameter (bypass), 0.0f);
}

TEST (Vst2Interface, ALatencyChangeReachesTheHost)
{
    auto p = loadVst2();
    ASSERT_NE (p, nullptr);
    applyChanges (*p, 44100.0, 512);
    const auto before = p->getLatencySamples();
    const auto ioChangedBefore = countCalls (*p, audioMasterIOChanged);

    // The limiter's look-ahead is part of the latency: switching it off changes the figure.
    setRaw (*p, "out_lim", 0.0f);
    applyChanges (*p, 44100.0, 512);
    ASSERT_NE (p->getLatencySamples(), before);
    EXPECT_GT (countCalls (*p, audioMasterIOChanged), ioChangedBefore);

    // Filter-mode changes: the modes differ in their oversampling, and each change of the figure is told.
    int latencyChanges = 0;

    for (const auto mode : { 1.0f, 2.0f, 3.0f, 4.0f, 0.0f })
    {
        const auto latency = p->getLatencySamples();
        const auto ioChanged = countCalls (*p, audioMasterIOChanged);
        setRaw (*p, "filt_mode", mode);
        applyChanges (*p, 44100.0, 512);

        if (p->getLatencySamples() != latency)
        {
            ++latencyChanges;
            EXPECT_GT (countCalls (*p, audioMasterIOChanged), ioChanged) << "mode " << mode;
        }
    }

    EXPECT_GT (latencyChanges, 0);

    // Every call the plug-in made of its host carries an opcode of the interface.
    for (auto& call : qvhost::vst2HostCalls (*p))
        EXPECT_TRUE (call.opcode >= audioMasterAutomate && call.opcode <= lastHostOpcode) << call.opcode;
}

TEST (Vst2Interface, PinsAreActiveStereoSpeakers)
{
    auto p = loadVst2();
    ASSERT_NE (p, nullptr);

    for (const auto opcode : { effGetInputProperties, effGetOutputProperties })
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            SCOPED_TRACE (juce::String (opcode) + " channel " + juce::String (channel));
            PinProperties pin {};
            ASSERT_EQ (qvhost::vst2Dispatch (*p, opcode, channel, 0, &pin), 1);

            // The left channel of a stereo pair carries the stereo flag.
            EXPECT_EQ (pin.flags, pinIsActive | pinUseSpeaker | (channel == 0 ? pinIsStereo : 0));
            EXPECT_EQ (pin.arrangementType, speakerArrStereo);
        }
    }
}

TEST (Vst2Interface, PinLabelsStayInTheirFields)
{
    auto p = loadVst2();
    ASSERT_NE (p, nullptr);
    constexpr unsigned char guardByte = 0xa5, unwritten = 0x5a;

    for (const auto opcode : { effGetInputProperties, effGetOutputProperties })
    {
        const auto pins = opcode == effGetInputProperties ? p->getNumInputs() : p->getNumOutputs();
        ASSERT_EQ (pins, 2);

        // Every pin, and one past the last, which the plug-in refuses.
        for (int channel = 0; channel <= pins; ++channel)
        {
            SCOPED_TRACE (juce::String (opcode) + " channel " + juce::String (channel));
            GuardedPinProperties pin;
            std::memset (&pin, unwritten, sizeof (pin));
            std::memset (pin.guard, guardByte, sizeof (pin.guard));

            EXPECT_EQ (qvhost::vst2Dispatch (*p, opcode, channel, 0, &pin), channel < pins ? 1 : 0);

            for (const auto byte : pin.guard)
                ASSERT_EQ (byte, guardByte) << "written past the record";

            if (channel == pins)
                continue;

            // Each label ends inside its own field; the short one is the start of the long one.
            const auto* labelEnd = std::find (std::begin (pin.label), std::end (pin.label), '\0');
            const auto* shortEnd = std::find (std::begin (pin.shortLabel), std::end (pin.shortLabel), '\0');
            ASSERT_NE (labelEnd, std::end (pin.label));
            ASSERT_NE (shortEnd, std::end (pin.shortLabel));

            const juce::String label (pin.label), shortLabel (pin.shortLabel);
            EXPECT_EQ (label, juce::String (opcode == effGetInputProperties ? "Input " : "Output ") + (channel == 0 ? "L" : "R"));
            EXPECT_TRUE (shortLabel.isNotEmpty() && label.startsWith (shortLabel)) << shortLabel;
        }
    }
}
