#pragma once

// A modulator page with module presets of its own, built on the processor as the modulation panel
// builds it (attached to modulator 1's parameters, given the slot's engine unit), and the ways outside
// text reaches it: a preset file chosen from the page's preset menu, text pasted with the menu's
// "Paste From Clipboard", and, for a page whose tree a plug-in state holds, that tree inside a restored
// state. After each, a page that
// took the input hands what it shows to the engine and the processor plays a few blocks; then the page
// is saved as "Copy to Clipboard" writes it and loaded back through the menu, which must give the same
// page. Then back to the starting page.
#include "ProcessorRig.h"
#include "modulators_gui/QvModulePresetHandler.h"
#include "processor/BoundedXmlReader.h"

namespace qvfuzz
{
template <typename Page>
class ModulePageRig
{
public:
    // settings: the processor's starting parameters (the slot running this page's modulator);
    // extension: the module's preset file extension.
    ModulePageRig (std::initializer_list<std::pair<const char*, float>> settings, const juce::String& extension)
        : processorRig (settings), presetFile (scratchFolder().getChildFile ("presets").getChildFile ("input" + extension))
    {
        presetFile.getParentDirectory().createDirectory();
        page.attachToModulator (processorRig.processor.getValueTreeState(), 0);
        page.setBaseColour (juce::Colour (0xff59bed2));
        page.setBounds (0, 0, 346, 126);
        page.setVisible (true);
        page.setPresetFolder (presetFile.getParentDirectory().getFullPathName());
        qvtest::deliverPendingMessages();
        takeStart();
    }

    virtual ~ModulePageRig() = default;

    // The page's part of the work after a load: hands what it shows to the engine, as showing it does.
    virtual void handOver() = 0;

    // Fails unless what the page holds is within its bounds.
    virtual void checkPage() = 0;

    // What the page gave the engine, for comparing.
    virtual juce::String engineState() = 0;

    // What the page holds, for comparing (its file aside).
    virtual juce::String pageState() { return withoutFile (page.getState()).toXmlString(); }

    // Whether a plug-in state holds the page's tree.
    virtual bool hasStateTree() const { return true; }

    // Once the page is set up: the page every whole check starts from.
    void takeStart()
    {
        startTree = page.getState().createCopy();
        page.createPresetText (startText);
        startState = pageState();
    }

    // Hands one input over in the three ways. A page that took it hands what it shows to the engine,
    // which plays a block; for one input in wholeCheckShare, each way starts from the starting page and
    // the page is also saved and loaded back.
    //
    // What the page holds is read again only where it may have changed (reading it writes the whole page
    // as "Copy to Clipboard" does, most of an input's time): after a refused input it is what it was, and
    // it carries over to the next input.
    void run (const uint8_t* data, size_t size)
    {
        rememberInput (data, size);
        const bool whole = isWholeCheck (data, size);
        const auto text = textOf (data, size);
        processorRig.beginInput();

        // A preset file chosen from the menu; one that does not read never becomes the page's file.
        startIf (whole);
        page.currentPresetFile.clear();
        auto before = currentState();
        writeScratchFile ("presets/" + presetFile.getFileName(), data, size);
        loadThroughMenu();
        known.clear();
        afterInput (page.currentPresetFile.isNotEmpty(), before, whole);

        // Pasted text.
        startIf (whole);
        before = currentState();
        juce::SystemClipboard::copyTextToClipboard (text);
        page.handlePresetCommand (QvModulePresetHandler::pasteItem, &page);
        known = pageState();
        afterInput (known != before, before, whole);

        // The page's tree in a restored state, as the editor hands it to the page.
        if (const auto xml = hasStateTree() ? parseStateXml (text) : nullptr)
        {
            startIf (whole);
            before = currentState();
            page.setState (juce::ValueTree::fromXml (*xml));
            known.clear();
            afterInput (true, before, whole);
        }
    }

    // Seeds of the page as it is: saved with "Save as...", copied with "Copy to Clipboard", and its tree
    // as a plug-in state holds it.
    void writePageSeeds (const juce::String& name)
    {
        const auto saved = scratchFolder().getChildFile ("saved" + presetFile.getFileExtension());
        page.chooseSaveFile = [saved] (const juce::File&) { return saved; };
        page.handlePresetCommand (QvModulePresetHandler::saveAsItem, &page);
        qvtest::deliverPendingMessages();
        page.chooseSaveFile = nullptr;
        juce::MemoryBlock bytes;
        check (saved.loadFileAsData (bytes), "the page was not saved");
        writeSeed (name + "-file" + presetFile.getFileExtension(), bytes.getData(), bytes.getSize());

        juce::String copied;
        page.createPresetText (copied);
        writeSeed (name + "-copied.txt", copied);

        if (hasStateTree())
            writeSeed (name + "-tree.xml", page.getState().createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
    }

    QvtarvexAudioProcessor& processor() { return processorRig.processor; }

    Page page;

protected:
    void loadThroughMenu()
    {
        page.buildPresetMenu();
        check (page.presetFiles.size() == 1, "the preset menu lists " + juce::String (page.presetFiles.size()) + " files");
        page.handlePresetCommand (QvModulePresetHandler::firstPresetItem, &page);
    }

    void startIf (bool whole)
    {
        if (! whole)
            return;

        if (hasStateTree())
        {
            page.setState (startTree);
        }
        else
        {
            juce::SystemClipboard::copyTextToClipboard (startText);
            page.handlePresetCommand (QvModulePresetHandler::pasteItem, &page);
        }

        handOver();
        known = pageState();

        // The paste read the X server's clipboard, which another client of that server may have taken
        // meanwhile: then the page was handed that client's text, and the page is not at fault.
        if (! hasStateTree() && known != startState)
            check (juce::SystemClipboard::getTextFromClipboard() == startText,
                   "another program on this X server took the clipboard before the starting page was pasted");

        checkSame (known, startState, "the starting page does not come back");
    }

    // What the page holds (pageState), read again only when it may have changed since last read.
    const juce::String& currentState()
    {
        if (known.isEmpty())
            known = pageState();

        return known;
    }

    // known: what the page holds right after the input, when the caller has read it; else empty.
    void afterInput (bool taken, const juce::String& before, bool whole)
    {
        if (! taken)
        {
            if (known.isEmpty())
                known = pageState();

            check (known == before, "a refused input changed the page:\n" + known);
            return;
        }

        known.clear();
        checkPage();
        handOver();
        processBlocks (processorRig.processor, 1);

        if (! whole)
            return;

        const auto held = pageState();
        const auto given = engineState();

        // Copied, then loaded back from a file; loaded from a file, the page names that file as its own.
        juce::String copied;
        page.createPresetText (copied);
        presetFile.replaceWithText (copied);
        page.currentPresetFile.clear();
        loadThroughMenu();
        check (page.currentPresetFile.isNotEmpty(), "the copied page was refused:\n" + copied);
        handOver();

        const auto again = pageState();
        check (again == held, "the copied page loads back to another page:\n" + held + "\n" + again);
        const auto givenAgain = engineState();
        check (givenAgain == given, "the copied page gives the engine something else:\n" + given + "\n" + givenAgain + "\n" + copied);
    }

    static juce::ValueTree withoutFile (const juce::ValueTree& tree)
    {
        auto copy = tree.createCopy();
        copy.removeProperty ("loadedpresetpath", nullptr);
        return copy;
    }

    ProcessorRig processorRig;
    juce::File presetFile;
    juce::ValueTree startTree;
    juce::String startText, startState;
    juce::String known;   // what the page holds, when read since its last change; else empty
};
} // namespace qvfuzz
