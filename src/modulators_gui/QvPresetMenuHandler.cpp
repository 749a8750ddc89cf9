/*
 * Presets are saved and loaded in two steps. createPresetDocument passes the four panel states to
 * QvStepPresetDocument::build, and applyPresetDocument gives QvStepPresetDocument::apply one
 * loader per panel.
 */
#include "QvPresetMenuHandler.h"
#include "QvStepPresetDocument.h"

QvPresetMenuHandler::QvPresetMenuHandler()
    : QvModulePresetHandler ("/Library/Audio/Presets/QV-Plugins/QV-Dorvane", ".qvstpseq")
{
    // The preset menu borrows the control panel's menu look, a member pointer that lives as long
    // as this handler.
    presetMenuLook = &controlPanel.menuLook;
}

std::unique_ptr<juce::XmlElement> QvPresetMenuHandler::createPresetDocument (const juce::String& name, bool)
{
    // The state list and the loader list in applyPresetDocument must keep the same order. The
    // forFile flag is ignored.
    return QvStepPresetDocument::build (rootType, name, { &stepPanel.getState(), &lockPanel.getState(), &onOffPanel.getState(),
                                                          &controlPanel.getState() });
}

void QvPresetMenuHandler::applyPresetDocument (const juce::XmlElement& document)
{
    // The loaders run in the same order as the states written by build.
    QvStepPresetDocument::apply (document, { [this] (const juce::ValueTree& t) { stepPanel.loadState (t); },
                                             [this] (const juce::ValueTree& t) { lockPanel.loadState (t); },
                                             [this] (const juce::ValueTree& t) { onOffPanel.loadState (t); },
                                             [this] (const juce::ValueTree& t) { controlPanel.loadState (t); } });
}
