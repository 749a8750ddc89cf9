// The plug-in state as text: what "Paste" on the main menu reads from the clipboard, and the XML a
// preset file holds. The text goes through the processor's state reader as the paste command hands it.
#include "ProcessorRig.h"
#include "modulators_gui/QvMPE_MainPanel.h"

namespace
{
qvfuzz::ProcessorRig* rig = nullptr;

// A state with every parameter at a value of its own and both envelope pages holding drawn curves, their
// trees in the state and their tables in the engine, as the editor leaves them.
juce::String busyState (int seed)
{
    QvtarvexAudioProcessor processor;
    processor.prepareToPlay (qvfuzz::sampleRate, qvfuzz::blockSize);
    juce::Random random (seed);

    for (int i = 0; i < QvParamTable::numParams; ++i)
        processor.setParameterValue (i, random.nextFloat());

    processor.setParameterById ("in_lock", 0.0f);
    processor.setParameterById ("out_lock", 0.0f);
    processor.setPresetName ("busy " + juce::String (seed));

    for (int slot = 0; slot < 2; ++slot)
    {
        QvMPE_MainPanel page;
        page.setEngineUnit (processor.getMpEnvUnit (slot));
        page.setBounds (0, 0, 692, 252);
        page.envPanel.pointsField.randomizePoints();
        juce::Image image (juce::Image::ARGB, 692, 252, true);
        juce::Graphics g (image);
        page.paintEntireComponent (g, true);
        qvtest::deliverPendingMessages();
        processor.setModSlotTree (page.getState(), slot);
    }

    qvfuzz::processBlocks (processor, 2);
    return processor.getStateAsXmlString();
}

void writeSeeds()
{
    qvfuzz::writeSeed ("short.xml", "<QVTARVEX presetName=\"short\" filt_mode=\"0.25\" filt_dw=\"0.5\" svf_cf=\"0.9\" "
                                    "fx1_on=\"1\" fx1_typ=\"0.4\"><parent/><parent/></QVTARVEX>");
    qvfuzz::writeSeed ("defaults.xml", rig->startState);
    qvfuzz::writeSeed ("busy-1.xml", busyState (1));
    qvfuzz::writeSeed ("busy-2.xml", busyState (2));

    auto words = qvfuzz::xmlWords();
    words.addArray (qvfuzz::stateWords());
    qvfuzz::writeDictionary (words);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    qvfuzz::prepareScratch();
    qvfuzz::initialiseJuceOnThisThread();
    rig = new qvfuzz::ProcessorRig();

    if (qvfuzz::writingSeeds())
    {
        writeSeeds();
        std::exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = rig->processor;

    // Pasted; "Copy" puts the state on the clipboard as the same text.
    rig->run (data, size, [&] { processor.setStateFromXmlString (qvfuzz::textOf (data, size)); },
              [&]
              {
                  processor.setStateFromXmlString (processor.getStateAsXmlString());
                  return true;
              });
    return 0;
}
