#include "QvStepPresetDocument.h"

namespace QvStepPresetDocument
{
std::unique_ptr<juce::XmlElement> build (const juce::String& rootType, const juce::String& name,
                                         std::initializer_list<const juce::ValueTree*> panelTrees)
{
    juce::ValueTree root (rootType);
    root.setProperty ("presetname", name, nullptr);

    // Copies: a panel's tree may be shared with the document it was loaded from.
    for (const auto* tree : panelTrees)
        root.appendChild (tree->createCopy(), nullptr);

    return root.createXml();
}

juce::ValueTree childAt (const juce::XmlElement& document, int index)
{
    if (auto* child = document.getChildElement (index))
        return juce::ValueTree::fromXml (*child);

    return {};
}
} // namespace QvStepPresetDocument
