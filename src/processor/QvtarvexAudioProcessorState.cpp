// The plug-in state: one XML element written to and read from the host chunk, preset files and the
// clipboard.
#include "QvtarvexAudioProcessor.h"
#include "BoundedXmlReader.h"
#include "TextNumbers.h"

namespace
{
constexpr juce::uint32 chunkMagic = 0x21324356;   // "VC2!" read as a little-endian number
constexpr int firstInputLockIndex = 589, lastInputLockIndex = 590;
constexpr int firstOutputLockIndex = 591, lastOutputLockIndex = 594;
constexpr int resoModeIndex = 20;

juce::XmlElement::TextFormat oneLine()
{
    return juce::XmlElement::TextFormat().singleLine().withoutHeader();
}

// The element's attribute values by name, the first of each name as the element's own search finds it,
// keyed by the name's pooled text (one text, one address: a parameter's identifier finds its attribute
// without comparing names). A state has some 616 attributes (a text from outside up to the reader's
// limit): searching the list once for each of the 610 parameters would compare names hundreds of
// thousands of times, and so would reading them by index, each walking the list from its start.
using Attributes = std::unordered_map<const void*, juce::String>;

Attributes attributesOf (const juce::XmlElement& xml)
{
    // One pass over the element's list. An attribute named "base64:NAME" comes back as NAME holding
    // bytes (which the reader has bounded): no parameter is named so, and it is left out.
    juce::NamedValueSet values;
    values.setFromXmlAttributes (xml);
    Attributes attributes;
    attributes.reserve ((size_t) values.size());

    for (int i = 0; i < values.size(); ++i)
        if (! values.getValueAt (i).isBinaryData())
            attributes.emplace (values.getName (i).getCharPointer().getAddress(), values.getValueAt (i).toString());

    return attributes;
}

// Numbers from outside may be anything; a parameter takes only a finite value within 0..1. A missing
// value reads as 0.
float readNormalised (const Attributes& attributes, const juce::Identifier& name)
{
    const auto found = attributes.find (name.getCharPointer().getAddress());
    const auto v = found != attributes.end() ? (float) TextNumbers::toDouble (found->second) : 0.0f;
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}
} // namespace

void QvtarvexAudioProcessor::writeStateToXml (juce::XmlElement& xml)
{
    if (juce::MessageManager::existsAndIsCurrentThread() && beforeStateIsWritten != nullptr)
        beforeStateIsWritten();

    // The version reads as a number up to its second point: "1.1.11" is stored as 1.1.
    xml.setAttribute ("pluginVersion", (double) (float) juce::String (JucePlugin_VersionString).getDoubleValue());
    xml.setAttribute ("presetName", getPresetName());
    xml.setAttribute ("lastPresetFolder", getLastPresetFolder());
    xml.setAttribute ("moddepexp", modDepExp.load() ? 1 : 0);

    for (int i = 0; i < paramIdList.size(); ++i)
        xml.setAttribute (paramIdentifiers[(size_t) i], (double) getParameterValue (i));

    // Both slots always get a child, so that a reader never takes MOD2's tree for MOD1's.
    for (int slot = 0; slot < 2; ++slot)
    {
        auto tree = getModSlotTree (slot);
        auto child = tree.isValid() ? tree.createXml() : nullptr;
        xml.addChildElement (child != nullptr ? child.release() : new juce::XmlElement ("parent"));
    }

    xml.setAttribute ("mpenv_table1", engine->getMpEnvTableString (0));
    xml.setAttribute ("mpenv_table2", engine->getMpEnvTableString (1));
}

juce::String QvtarvexAudioProcessor::getNonParameterState() const
{
    juce::String text;
    text << getPresetName() << '\n' << getLastPresetFolder() << '\n' << (modDepExp.load() ? 1 : 0) << '\n';

    for (int slot = 0; slot < 2; ++slot)
        text << getModSlotTree (slot).toXmlString (oneLine()) << '\n' << engine->getMpEnvTableString (slot) << '\n';

    return text;
}

std::unique_ptr<juce::XmlElement> QvtarvexAudioProcessor::createStateXml()
{
    auto xml = std::make_unique<juce::XmlElement> (stateTag);
    writeStateToXml (*xml);
    return xml;
}

juce::String QvtarvexAudioProcessor::getStateAsXmlString()
{
    return createStateXml()->toString (oneLine());
}

void QvtarvexAudioProcessor::setStateFromXmlString (const juce::String& text)
{
    const ScopedInterlockHold hold (*this);

    if (auto xml = parseStateXml (text))
        setStateFromXml (xml.get());
}

void QvtarvexAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Written by hand: the framework's writer would put an XML declaration in front of the element.
    const auto text = createStateXml()->toString (oneLine()).toStdString();
    juce::MemoryOutputStream out (destData, false);
    out.writeInt ((int) chunkMagic);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
}

void QvtarvexAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // From the first moment: the host may call on a thread of its own while the message thread runs
    // the crossover interlock.
    const ScopedInterlockHold hold (*this);

    if (data == nullptr || sizeInBytes <= 8)
        return;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != chunkMagic)
        return;

    const auto declared = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (declared <= 0)
        return;

    const auto length = juce::jmin (declared, sizeInBytes - 8);

    if (auto xml = parseStateXml (juce::String::fromUTF8 (bytes + 8, length)))
    {
        // The host's load is no undo step, and the steps before it belong to what it replaced: the history
        // goes (on the message thread, where it lives; from another thread at the next poll).
        hostRestores.fetch_add (1);
        const auto loaded = setStateFromXml (xml.get());
        hostRestores.fetch_sub (1);

        if (loaded)
        {
            if (juce::MessageManager::existsAndIsCurrentThread())
                clearUndoHistory();
            else
                historyClearPending.store (true);
        }
    }
}

bool QvtarvexAudioProcessor::setStateFromXml (const juce::XmlElement* xml)
{
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateTag))
        return false;

    // The crossover switches come back as saved: the interlock does not answer them.
    const ScopedRestore restore (*this);

    {
        // Counted before the trees change, so an editor's copy made meanwhile is refused.
        const juce::ScopedLock sl (instanceFieldsLock);
        ++restoreCount;
    }

    loadingState = true;
    engine->startStateLoadFade();

    setPresetName (xml->getStringAttribute ("presetName"));
    setLastPresetFolder (xml->getStringAttribute ("lastPresetFolder"));
    modDepExp = xml->getBoolAttribute ("moddepexp", false);

    for (int slot = 0; slot < 2; ++slot)
        if (auto* child = xml->getChildElement (slot))
            setModSlotTree (juce::ValueTree::fromXml (*child), slot);

    for (int slot = 0; slot < 2; ++slot)
    {
        const auto table = xml->getStringAttribute (slot == 0 ? "mpenv_table1" : "mpenv_table2");

        if (table.isNotEmpty())
            engine->setMpEnvTableString (slot, table);
    }

    // The locks as they were before this load hold for the whole load.
    const bool keepInput = inLock.load();
    const bool keepOutput = outLock.load();
    const auto& resoModeId = paramIdentifiers[(size_t) resoModeIndex];
    const auto attributes = attributesOf (*xml);

    setParameterValue (resoModeIndex, 0.0001f);

    for (int i = 0; i < paramIdList.size(); ++i)
    {
        const bool lockedInput = keepInput && i >= firstInputLockIndex && i <= lastInputLockIndex;
        const bool lockedOutput = keepOutput && i >= firstOutputLockIndex && i <= lastOutputLockIndex;

        if (restoreLocked || ! (lockedInput || lockedOutput))
            setParameterValue (i, readNormalised (attributes, paramIdentifiers[(size_t) i]));

        setParameterValue (resoModeIndex, readNormalised (attributes, resoModeId));
        engine->setModDepExp (modDepExp.load());
    }

    restoreLocked = false;
    loadingState = false;

    // An edit made just before the load belonged to what the load replaced: its modified mark, still
    // on its way, must not land on the loaded preset's name.
    dropPendingPresetMark();

    // The user's load (a preset, a paste) closes its undo step as an edit does.
    if (hostRestores.load() == 0 && juce::MessageManager::existsAndIsCurrentThread())
        startTimer (undoGroupTimer, 60);

    stateRestored.sendChangeMessage();
    return true;
}
