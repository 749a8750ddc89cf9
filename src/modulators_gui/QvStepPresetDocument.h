#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The module preset document of a step page: the state trees of its editing panels as children of
// one root element with the preset's name, in a fixed order. Loading takes the children by position
// and checks no types, so a child that is missing leaves its panel as it is.
namespace QvStepPresetDocument
{
std::unique_ptr<juce::XmlElement> build (const juce::String& rootType, const juce::String& name,
                                         std::initializer_list<const juce::ValueTree*> panelTrees);

// Child k of a read document as a tree of its own; invalid when there is none.
juce::ValueTree childAt (const juce::XmlElement& document, int index);
} // namespace QvStepPresetDocument
