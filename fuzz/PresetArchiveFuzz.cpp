// A preset file as the editor reads it when one is dropped onto its window or chosen from the main
// menu's preset list: a zip archive whose entry 0 holds the state, read by the preset archive reader
// and handed to the processor's state reader, as the editor's load does.
#include "ProcessorRig.h"
#include "editor/QvPresetArchive.h"

namespace
{
qvfuzz::ProcessorRig* rig = nullptr;

bool loadArchive (const juce::File& file)
{
    const auto archive = QvPresetArchive::read (file);
    return archive.xml != nullptr && rig->processor.setStateFromXml (archive.xml.get());
}
void writeSeeds()
{
    const auto file = qvfuzz::scratchFolder().getChildFile ("seed.zip");

    for (const auto& [name, text] : qvfuzz::stateSeedTexts())
    {
        // Saved as "Save as..." saves a preset.
        rig->processor.setStateFromXmlString (text.toString());
        qvfuzz::check (QvPresetArchive::write (file, name + ".qvpreset", *rig->processor.createStateXml()), "writing a seed");
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        qvfuzz::writeSeed (name + ".zip", bytes.getData(), bytes.getSize());

        // The short one also stored without compression, so that changes to the bytes reach the text.
        if (name == "short")
        {
            juce::ZipFile::Builder builder;
            builder.addEntry (new juce::MemoryInputStream (text, true), 0, name + ".qvpreset", juce::Time (2024, 0, 1, 0, 0));
            juce::MemoryOutputStream out;
            builder.writeToStream (out, nullptr);
            qvfuzz::writeSeed (name + "-stored.zip", out.getData(), out.getDataSize());
        }
    }

    auto words = qvfuzz::xmlWords();
    words.addArray (qvfuzz::stateWords());
    words.addArray ({ "PK\x03\x04", "PK\x01\x02", "PK\x05\x06", "PK\x06\x06", "PK\x06\x07", ".qvpreset" });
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

    // Dropped or chosen; saved as "Save as..." writes a preset, then loaded back.
    rig->run (data, size, [&] { loadArchive (qvfuzz::writeScratchFile ("dropped.zip", data, size)); },
              [&]
              {
                  const auto saved = qvfuzz::scratchFolder().getChildFile ("saved.zip");
                  qvfuzz::check (QvPresetArchive::write (saved, "saved.qvpreset", *processor.createStateXml()),
                                 "the preset could not be written");
                  return loadArchive (saved);
              });
    return 0;
}
