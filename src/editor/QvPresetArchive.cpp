#include "QvPresetArchive.h"

namespace QvPresetArchive
{
ReadResult read (const juce::File& archive)
{
    ReadResult result;

    if (! archive.existsAsFile())
        return result;

    juce::ZipFile zip (archive);

    if (zip.getNumEntries() <= 0)
        return result;

    result.hasEntry = true;
    std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));

    if (entry == nullptr)
        return result;

    // The size in the archive's directory is the archive's word only: read no more than the limit.
    juce::MemoryOutputStream text;

    if (text.writeFromInputStream (*entry, maxEntryBytes + 1) > maxEntryBytes)
        return result;

    result.xml = parseStateText (text.toUTF8());
    return result;
}

std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text)
{
    if (! text.trimEnd().endsWithChar ('>'))
        return {};

    return juce::parseXML (text);
}

bool write (const juce::File& target, const juce::String& entryName, const juce::XmlElement& state)
{
    const auto document = state.toString (juce::XmlElement::TextFormat());

    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (document.toRawUTF8(), document.getNumBytesAsUTF8(), true),
                      1, entryName, juce::Time::getCurrentTime());

    juce::MemoryOutputStream archive;

    if (! builder.writeToStream (archive, nullptr))
        return false;

    return replaceFileContent (target, archive.getMemoryBlock());
}

bool replaceFileContent (const juce::File& target, const juce::MemoryBlock& content)
{
    if (target.getParentDirectory().createDirectory().failed())
        return false;

    juce::TemporaryFile scratch (target);

    {
        juce::FileOutputStream out (scratch.getFile(), 16384);

        if (! out.openedOk() || ! out.write (content.getData(), content.getSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // A short write (a full disk) is no error to the stream: the file must hold every byte.
    juce::MemoryBlock written;

    if (! scratch.getFile().loadFileAsData (written) || written != content)
        return false;

    return scratch.overwriteTargetFileWithTemporary();
}

} // namespace QvPresetArchive
