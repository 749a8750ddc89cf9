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

void apply (const juce::XmlElement& document, std::initializer_list<std::function<void (const juce::ValueTree&)>> loaders)
{
    auto index = 0;

    for (const auto& load : loaders)
        if (auto* child = document.getChildElement (index++))
            load (juce::ValueTree::fromXml (*child));
}
} // namespace QvStepPresetDocument
