#include "QvPresetMenuHandler.h"
#include "QvStepPresetDocument.h"

QvPresetMenuHandler::QvPresetMenuHandler()
    : QvModulePresetHandler ("/Library/Audio/Presets/QV-Plugins/QV-Dorvane", ".qvstpseq")
{
    presetMenuLook = &controlPanel.menuLook;
}

std::unique_ptr<juce::XmlElement> QvPresetMenuHandler::createPresetDocument (const juce::String& name, bool)
{
    return QvStepPresetDocument::build (rootType, name, { &stepPanel.getState(), &lockPanel.getState(), &onOffPanel.getState(),
                                                          &controlPanel.getState() });
}

void QvPresetMenuHandler::applyPresetDocument (const juce::XmlElement& document)
{
    using QvStepPresetDocument::childAt;

    if (auto tree = childAt (document, 0); tree.isValid())
        stepPanel.loadState (tree);

    if (auto tree = childAt (document, 1); tree.isValid())
        lockPanel.loadState (tree);

    if (auto tree = childAt (document, 2); tree.isValid())
        onOffPanel.loadState (tree);

    if (auto tree = childAt (document, 3); tree.isValid())
        controlPanel.loadState (tree);
}
