/*
 * Ties the step LFO's module presets to its panels: the preset folder and file extension, the
 * strip's menu look for the preset menu, and the save and load of five panels' state trees. The
 * panel lists in createPresetDocument and applyPresetDocument name the panels in the same order
 * and must be kept that way.
 */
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
    QvStepPresetDocument::apply (document, { [this] (const juce::ValueTree& t) { stepPanel.loadState (t); },
                                             [this] (const juce::ValueTree& t) { lockPanel.loadState (t); },
                                             [this] (const juce::ValueTree& t) { ratePanel.loadState (t); },
                                             [this] (const juce::ValueTree& t) { onOffPanel.loadState (t); },
                                             [this] (const juce::ValueTree& t) { controlPanel.loadState (t); } });
}
