// Editors opened and closed over and over while another thread runs the audio, with pop-ups left
// open at the close now and then, the level meters fed, and each slot showing each modulator kind's
// page in turn (the running displays, the envelope drawn and asked to randomize or initialise). ctest runs a short soak;
// QV_EDITOR_CYCLES=1000 runs the long one (see the README), also in a ThreadSanitizer or
// AddressSanitizer build.
#include "EditorRig.h"
#include "support/BackgroundAudio.h"
#include "support/ThreadNames.h"

namespace
{
int soakCycles()
{
    const auto text = juce::SystemStats::getEnvironmentVariable ("QV_EDITOR_CYCLES", {});
    return text.isNotEmpty() ? juce::jmax (1, text.getIntValue()) : 60;
}
} // namespace

TEST (EditorSoak, OpenAndCloseWhileAnotherThreadProcessesAudio)
{
    qvtest::EditorSettings settings;
    QvtarvexAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);

    qvtest::BackgroundAudio audio (processor);

    const auto desktopComponents = juce::Desktop::getInstance().getNumComponents();
    const auto cycles = soakCycles();

    auto setParam = [&] (const char* id, float value) { processor.getValueTreeState().getParameter (id)->setValueNotifyingHost (value); };

    for (int i = 0; i < cycles; ++i)
    {
        setParam ("mod_modunit", (float) ((i / 5) % 2));
        setParam ("m1_typ", (float) (i % 5) / 4.0f);
        setParam ("m2_typ", (float) ((i + 2) % 5) / 4.0f);

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto& e = dynamic_cast<QvtarvexAudioProcessorEditor&> (*editor);

        if (i % 3 == 0)
        {
            e.addToDesktop (0);
            e.setVisible (true);
        }

        if (i % 7 == 1)
            e.mainPanel->colourButton.clicked();

        if (i % 11 == 2)
            e.handleMenuCommand (QvMainMenuHandler::aboutCommand);

        if (i % 4 == 1)
            processor.mpEnvRequestValue = (i / 4) % 4;

        // A page shown while open, and painted, as a window would: the envelope hands its table over.
        if (i % 6 == 5)
        {
            setParam ("m1_typ", 1.0f);
            qvtest::pumpMessages (5);
            juce::Image picture (juce::Image::ARGB, 700, 260, true);
            juce::Graphics g (picture);
            e.mainPanel->modSection->unitPanels[0]->paintEntireComponent (g, false);
        }

        if (i % 13 == 3)
        {
            juce::SystemClipboard::copyTextToClipboard (processor.getStateAsXmlString());
            e.handleMenuCommand (QvMainMenuHandler::pasteCommand);
        }

        // Now and then long enough for the meter feed and the tooltip strip to run; the editor's two
        // meter threads serve the bars meanwhile, and end with it.
        qvtest::pumpMessages (i % 10 == 0 ? 90 : 2);

        if (i % 10 == 0)
            EXPECT_TRUE (qvtest::waitUntil ([] { return qvtest::countThreadsNamed ("Meter Thread") == 2; }, 10000)) << i;

        editor.reset();

        // Stopped threads leave the system's list a moment after they end.
        if (i % 10 == 0)
            EXPECT_TRUE (qvtest::waitUntil ([] { return qvtest::countThreadsNamed ("Meter Thread") == 0; }, 10000)) << i;

        qvtest::pumpMessages (1);
    }

    audio.stop();

    // Nothing an editor opened outlives it (dismissed pop-ups are deleted a message later).
    qvtest::waitUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == desktopComponents; }, 10000);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents);
    EXPECT_EQ (qvtest::currentModal(), nullptr);
    qvtest::closeAllPopups();

    // The envelopes the editors handed back are whole.
    for (int slot = 0; slot < 2; ++slot)
        EXPECT_GE (processor.getModSlotTree (slot).getNumChildren(), 1) << slot;

    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_EQ (audio.nonFinite.load(), 0);
    EXPECT_EQ (dynamic_cast<QvCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
