#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// The module preset document of a step page: the state trees of its editing panels as children of
// one root element with the preset's name, in a fixed order. Loading takes the children by position
// and checks no types, so a child that is missing leaves its panel as it is.
namespace QvStepPresetDocument
{
std::unique_ptr<juce::XmlElement> build (const juce::String& rootType, const juce::String& name,
                                         std::initializer_list<const juce::ValueTree*> panelTrees);

// Hands child k of a read document, as a tree of its own, to loader k; a loader whose child is
// missing is not called.
void apply (const juce::XmlElement& document, std::initializer_list<std::function<void (const juce::ValueTree&)>> loaders);
} // namespace QvStepPresetDocument
