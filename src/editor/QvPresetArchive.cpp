/*
 * Reads and writes preset archives entirely in memory. read loads the whole file with
 * readRegularFile, opens it as a zip from that buffer and parses entry 0 with parseStateXml. write
 * serialises the state into a one-entry zip and passes the bytes to replaceFileContent, which
 * writes them beside the target and then moves them over it.
 */
#include "QvPresetArchive.h"
#include "../processor/BoundedXmlReader.h"
#include "../processor/RegularFile.h"

namespace QvPresetArchive
{
ReadResult read (const juce::File& archive)
{
    ReadResult result;
    juce::MemoryBlock bytes;

    // A refused or unreadable file gives hasEntry false and no xml, the same result as a file that
    // is no archive.
    if (! readRegularFile (archive, maxArchiveBytes, bytes))
        return result;

    // The zip owns the stream (true), but the stream does not copy bytes (false). bytes is
    // declared first and so outlives zip.
    juce::ZipFile zip (new juce::MemoryInputStream (bytes, false), true);

    if (zip.getNumEntries() <= 0)
        return result;

    // hasEntry is set before the entry is opened. An entry that cannot be opened, is too big or is
    // not XML therefore gives hasEntry true with a null xml.
    result.hasEntry = true;
    std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));

    if (entry == nullptr)
        return result;

    // The size in the archive's directory is the archive's word only: read no more than the limit.
    juce::MemoryOutputStream text;
    const auto maxEntryBytes = (juce::int64) stateXmlLimits.maxBytes;

    // Asking for one byte past the limit tells an entry of exactly the limit from a bigger one:
    // with a limit of 100, a 100-byte entry writes 100 and passes, while a 150-byte entry stops at
    // 101 and is refused.
    if (text.writeFromInputStream (*entry, maxEntryBytes + 1) > maxEntryBytes)
        return result;

    result.xml = parseStateXml (text.toUTF8());
    return result;
}

bool write (const juce::File& target, const juce::String& entryName, const juce::XmlElement& state)
{
    const auto document = state.toString (juce::XmlElement::TextFormat());

    juce::ZipFile::Builder builder;
    // The stream keeps its own copy of the document's bytes (true), and the 1 is the deflate
    // level.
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

    // TemporaryFile deletes its scratch file when it goes out of scope, so every early return
    // below leaves no scratch file.
    juce::TemporaryFile scratch (target);

    {
        // The inner scope closes the stream before the file is read back and moved.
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
