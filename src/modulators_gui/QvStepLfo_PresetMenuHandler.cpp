#include "QvStepLfo_PresetMenuHandler.h"
#include "QvStepPresetDocument.h"

QvStepLfo_PresetMenuHandler::QvStepLfo_PresetMenuHandler()
    : QvModulePresetHandler ("/Library/Audio/Presets/QV-Plugins/QV-Pravik", ".qvstplfo")
{
    presetMenuLook = &controlPanel.menuLook;
}

std::unique_ptr<juce::XmlElement> QvStepLfo_PresetMenuHandler::createPresetDocument (const juce::String& name, bool)
{
    return QvStepPresetDocument::build ("steplfo", name, { &stepPanel.getState(), &lockPanel.getState(), &ratePanel.getState(),
                                                           &onOffPanel.getState(), &controlPanel.getState() });
}

void QvStepLfo_PresetMenuHandler::applyPresetDocument (const juce::XmlElement& document)
{
    using QvStepPresetDocument::childAt;

    if (auto tree = childAt (document, 0); tree.isValid())
        stepPanel.loadState (tree);

    if (auto tree = childAt (document, 1); tree.isValid())
        lockPanel.loadState (tree);

    if (auto tree = childAt (document, 2); tree.isValid())
        ratePanel.loadState (tree);

    if (auto tree = childAt (document, 3); tree.isValid())
        onOffPanel.loadState (tree);

    if (auto tree = childAt (document, 4); tree.isValid())
        controlPanel.loadState (tree);
}
