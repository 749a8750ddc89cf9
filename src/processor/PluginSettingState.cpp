#include "PluginSettingState.h"
#include "BoundedXmlReader.h"
#include "RegularFile.h"
#include "TextNumbers.h"

namespace
{
constexpr float minScale = 0.4f, maxScale = 8.0f;

// The plug-in writes ten short values; keys it does not know are kept. The limits lie far above that
// and far below what the framework's reader takes seconds over: it searches its whole key list for
// every entry it reads, and it recurses once per level of nesting.
constexpr juce::int64 maxSettingsBytes = 256 * 1024;
constexpr int maxSettingsEntries = 1000;
constexpr XmlLimits settingsXmlLimits { (int) maxSettingsBytes, 16, 64 };

// The text the framework's parser reads when it opens the file: UTF-16 after its byte-order mark
// decoded, anything else as the raw bytes (after a UTF-8 byte-order mark), which the parser takes for
// UTF-8 whatever they are; the bounded reader refuses them when they are not.
juce::String textAsTheFrameworkParsesIt (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    auto size = bytes.getSize();

    if (size > 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                     || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data)))
        return juce::String::createStringFromData (data, (int) size);

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
    {
        data += 3;
        size -= 3;
    }

    return juce::String (juce::CharPointer_UTF8 (data), juce::CharPointer_UTF8 (data + size));
}

// Whether the framework reads a value as XML when it saves the file: it parses every value, with its
// own parser and no bound, and stores what parses as an element (a value's element is read back as
// other text). Some texts keep that parser in a loop for ever, so such a value hung every later save.
// The plug-in stores no XML (folders, numbers, a colour), as a value's text or as its element.
bool readsAsXml (const juce::String& value)
{
    auto text = value.getCharPointer();
    text.incrementToEndOfWhitespace();   // as the parser steps over blank space
    return *text == '<';
}

// Whether the framework may read the file: a missing file reads as empty; anything else must be a
// regular file holding a properties document within the limits, no value of it read as XML. The
// framework reads only what passed.
bool isReadableSettingsFile (const juce::File& file)
{
    if (! file.exists())
        return true;

    juce::MemoryBlock bytes;

    if (! readRegularFile (file, maxSettingsBytes, bytes))
        return false;

    const auto xml = parseBoundedXml (textAsTheFrameworkParsesIt (bytes), settingsXmlLimits);

    if (xml == nullptr || ! xml->hasTagName ("PROPERTIES") || xml->getNumChildElements() > maxSettingsEntries)
        return false;

    for (auto* entry : xml->getChildWithTagNameIterator ("VALUE"))
        if (entry->getNumChildElements() > 0 || readsAsXml (entry->getStringAttribute ("val")))
            return false;

    return true;
}

// The framework's typed getters read numbers with its own reader, which overflows on some texts; the
// text is read here instead, to the same values. A missing key gives the default.
int intValue (const juce::PropertySet& values, const char* key, int defaultValue)
{
    return values.containsKey (key) ? TextNumbers::toInt (values.getValue (key)) : defaultValue;
}

double doubleValue (const juce::PropertySet& values, const char* key, double defaultValue)
{
    return values.containsKey (key) ? TextNumbers::toDouble (values.getValue (key)) : defaultValue;
}

bool boolValue (const juce::PropertySet& values, const char* key, bool defaultValue)
{
    return values.containsKey (key) ? TextNumbers::toInt (values.getValue (key)) != 0 : defaultValue;
}

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "QV-Tarvex";
    options.filenameSuffix = "ini";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.folderName = PluginSettingState::getSettingsFile().getParentDirectory().getFullPathName();
    return options;
}
} // namespace

PluginSettingState::PluginSettingState()
    : stepLfoPresetFolder (documentsChild ("QV-Pravik")),
      stepSeqPresetFolder (documentsChild ("QV-Dorvane")),
      mpEnvPresetFolder (documentsChild ("QV-Menkal"))
{
}

PluginSettingState::~PluginSettingState() = default;

juce::String PluginSettingState::documentsChild (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("QV-Plugins").getChildFile (name).getFullPathName();
}

juce::File PluginSettingState::getSettingsFile()
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE puts per-user files in the home folder; the user's configuration folder is the right place.
    auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    auto base = juce::File::isAbsolutePath (configHome) ? juce::File (configHome) : juce::File ("~/.config");
   #else
    auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #endif
    return base.getChildFile ("QV-Plugins").getChildFile ("QV-Tarvex.ini");
}

juce::PropertiesFile* PluginSettingState::openSettingsFile (bool replaceRefused)
{
    if (settingsFileOpen)
        return appProperties.getUserSettings();

    const auto file = getSettingsFile();

    if (! isReadableSettingsFile (file))
    {
        // A refused file is never handed to the framework, so it is not written back either; a save
        // replaces it with a clean one.
        if (! replaceRefused || file.isDirectory() || ! file.deleteFile() || ! isReadableSettingsFile (file))
            return nullptr;
    }

    appProperties.setStorageParameters (settingsOptions());
    auto* opened = appProperties.getUserSettings();
    settingsFileOpen = opened != nullptr;
    return opened;
}

void PluginSettingState::loadSettings()
{
    // A missing, unreadable or refused file gives every key its default.
    const juce::PropertySet noValues;
    auto* file = openSettingsFile (false);
    const juce::PropertySet& values = file != nullptr ? *file : noValues;

    presetLocationValue = values.getValue ("presetLocation", documentsChild ("QV-Tarvex"));
    stepLfoPresetFolder = values.getValue ("presetLocation_steplfo", stepLfoPresetFolder);
    stepSeqPresetFolder = values.getValue ("presetLocation_stepseq", stepSeqPresetFolder);
    mpEnvPresetFolder = values.getValue ("presetLocation_mpenv", mpEnvPresetFolder);
    openGlOn = boolValue (values, "openglonoff", false);
    const auto width = intValue (values, "window_width", 838);
    const auto height = intValue (values, "window_height", 497);
    const auto scale = doubleValue (values, "window_scalefactor", 1.0);
    scaleFactor = std::isnan (scale) ? 1.0f : (float) juce::jlimit ((double) minScale, (double) maxScale, scale);
    cornerResizer = boolValue (values, "resize_rightcorner", true);

    // The editor keeps its aspect ratio: a stored size counts only when its width differs.
    if (width != savedWindowSize.first)
        savedWindowSize = { width, height };

    baseColourValue = values.getValue ("basecolor", "ff59bed2");
}

void PluginSettingState::saveSettings()
{
    auto* file = openSettingsFile (true);

    if (file == nullptr)
        return;

    const bool hasSize = savedWindowSize.first > 0;
    file->setValue ("presetLocation", presetLocationValue.toString());
    file->setValue ("presetLocation_steplfo", stepLfoPresetFolder);
    file->setValue ("presetLocation_stepseq", stepSeqPresetFolder);
    file->setValue ("presetLocation_mpenv", mpEnvPresetFolder);
    file->setValue ("openglonoff", openGlOn);
    file->setValue ("window_width", hasSize ? savedWindowSize.first : defaultWindowSize.first);
    file->setValue ("window_height", hasSize ? savedWindowSize.second : defaultWindowSize.second);
    file->setValue ("window_scalefactor", std::isnan (scaleFactor) ? 1.0 : (double) juce::jlimit (minScale, maxScale, scaleFactor));
    file->setValue ("resize_rightcorner", cornerResizer);
    file->setValue ("basecolor", baseColourValue.toString());
    file->saveIfNeeded();
}

void PluginSettingState::choosePresetFolder()
{
    const auto start = juce::File (presetLocationValue.toString()).getParentDirectory();
    folderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of QV-Tarvex", start);

    // Plug-ins may not run modal loops: the choice arrives in a callback.
    std::weak_ptr<bool> stillAlive = alive;
    folderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [this, stillAlive] (const juce::FileChooser& chooser)
                                {
                                    if (stillAlive.expired())
                                        return;

                                    const auto folder = chooser.getResult();

                                    if (folder != juce::File())
                                    {
                                        presetLocationValue = folder.getFullPathName();
                                        saveSettings();
                                    }
                                });
}

std::pair<int, int> PluginSettingState::getWindowSize() const
{
    return savedWindowSize.first > 0 ? savedWindowSize : defaultWindowSize;
}

void PluginSettingState::setWindowSize (int width, int height)
{
    if (width != savedWindowSize.first)
        savedWindowSize = { width, height };
}

void PluginSettingState::setScaleFactor (float newScale)
{
    if (newScale != scaleFactor || std::isnan (newScale))
    {
        scaleFactor = newScale;
        saveSettings();
    }
}

void PluginSettingState::setCornerResizer (bool on)
{
    if (on != cornerResizer)
    {
        cornerResizer = on;
        saveSettings();
    }
}

void PluginSettingState::setLastPresetFolder (const juce::String& folder)
{
    const juce::ScopedLock sl (instanceFieldsLock);
    lastPresetFolder = folder;
}

juce::String PluginSettingState::getLastPresetFolder() const
{
    const juce::ScopedLock sl (instanceFieldsLock);
    return lastPresetFolder;
}

void PluginSettingState::setPresetName (const juce::String& name)
{
    {
        const juce::ScopedLock sl (instanceFieldsLock);
        presetName = name;
    }

    publishPresetName();
}

juce::String PluginSettingState::getPresetName() const
{
    const juce::ScopedLock sl (instanceFieldsLock);
    return presetName;
}

void PluginSettingState::markPresetModified()
{
    {
        const juce::ScopedLock sl (instanceFieldsLock);

        if (presetName.containsChar ('*'))
            return;

        presetName << "*";
    }

    publishPresetName();
}

void PluginSettingState::publishPresetName()
{
    auto apply = [this] { presetNameValue = getPresetName(); };

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        apply();
        return;
    }

    std::weak_ptr<bool> stillAlive = alive;
    juce::MessageManager::callAsync ([stillAlive, apply]
                                     {
                                         if (! stillAlive.expired())
                                             apply();
                                     });
}
