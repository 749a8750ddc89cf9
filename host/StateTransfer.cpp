#include "HostedPlugin.h"

namespace qvhost
{
namespace
{
juce::uint32 bigEndianAt (const juce::MemoryBlock& block, size_t offset)
{
    return offset + 4 <= block.getSize() ? juce::ByteOrder::bigEndianInt (static_cast<const char*> (block.getData()) + offset) : 0;
}

bool hasTagAt (const juce::MemoryBlock& block, size_t offset, const char* tag)
{
    return bigEndianAt (block, offset) == (juce::uint32) fourCharCode (tag);
}

// The VST2 chunk inside a state in the VST3 build's form ("VstW" header, then a bank record), or
// the state itself when it is a chunk already.
juce::MemoryBlock chunkOf (const juce::MemoryBlock& state)
{
    size_t bank = 0;

    if (hasTagAt (state, 0, "VstW"))
        bank = 8 + (size_t) bigEndianAt (state, 4);

    if (! (hasTagAt (state, bank, "CcnK") && hasTagAt (state, bank + 8, "FBCh")))
        return state;

    constexpr size_t chunkSizeOffset = 156, chunkOffset = 160;
    const auto available = state.getSize() >= bank + chunkOffset ? state.getSize() - bank - chunkOffset : 0;
    const auto size = juce::jmin ((size_t) bigEndianAt (state, bank + chunkSizeOffset), available);
    return { static_cast<const char*> (state.getData()) + bank + chunkOffset, size };
}

juce::int32 versionCode (const juce::String& dotted)
{
    const auto parts = juce::StringArray::fromTokens (dotted, ".", {});
    return (parts[0].getIntValue() << 16) | (parts[1].getIntValue() << 8) | parts[2].getIntValue();
}
} // namespace

juce::MemoryBlock stateForFormat (const juce::MemoryBlock& saved, HostedPlugin& target, juce::int32 uniqueId)
{
    const auto chunk = chunkOf (saved);

    if (target.getFormatName() == "VST2")
        return chunk;

    // The VST3 build takes a VST2 project's chunk inside a bank record.
    if (chunk.getSize() == saved.getSize())
        return wrapInVst2Bank (chunk, uniqueId, versionCode (target.getVersion()));

    return saved;
}
} // namespace qvhost
