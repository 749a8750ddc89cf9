/*
 * Gives the base preset handler a fixed preset folder and the ".qvmpe" extension, and turns the
 * page into preset documents and back again.
 */
#include "QvMPE_PresetMenuHandler.h"

QvMPE_PresetMenuHandler::QvMPE_PresetMenuHandler()
    : QvModulePresetHandler ("/Library/Audio/Presets/QV-Plugins/QV-Menkal", ".qvmpe")
{
}

QvMPE_PresetMenuHandler::~QvMPE_PresetMenuHandler()
{
    syncRateMenu.setLookAndFeel (nullptr);
    loopSpeedSlider.setLookAndFeel (nullptr);
    syncButton.setLookAndFeel (nullptr);
}

std::unique_ptr<juce::XmlElement> QvMPE_PresetMenuHandler::createPresetDocument (const juce::String& name, bool forFile)
{
    auto document = envPanel.pointsField.createPointsXml (name);

    // Only file documents also store loop speed, sync rate and sync state; applying a document
    // reads only its points.
    if (forFile)
    {
        document->setAttribute ("loopspd_free", loopSpeedSlider.getValue());
        document->setAttribute ("loopspd_sync", syncRateMenu.getSelectedId());
        document->setAttribute ("syncstate", syncButton.getToggleState() ? "1" : "0");
    }

    return document;
}

void QvMPE_PresetMenuHandler::applyPresetDocument (const juce::XmlElement& document)
{
    envPanel.pointsField.loadPointsXml (&document);
}
