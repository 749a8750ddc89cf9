// VST 2.4 effect interface, taken from the free FST headers (Debian package fst-dev).
// JUCE's VST2 wrapper includes this file inside its own namespace, so it must not pull in system headers.
//
// FST leaves some numbers of the interface unknown and gives them placeholders (100000 plus a line
// number, or 0 for flags), so a wrapper built on them never answers those opcodes and sends hosts
// numbers they do not know. Every such name that JUCE's VST2 wrapper uses is moved aside here before
// FST is read, and declared below with its value in the VST 2.4 interface. The same goes for two
// records whose layout FST gets wrong or leaves open.
#pragma once

#define effKeysRequired                 QvFstPlaceholder_effKeysRequired
#define effGetNumMidiInputChannels      QvFstPlaceholder_effGetNumMidiInputChannels
#define effGetNumMidiOutputChannels     QvFstPlaceholder_effGetNumMidiOutputChannels
#define effSetBypass                    QvFstPlaceholder_effSetBypass
#define effGetTailSize                  QvFstPlaceholder_effGetTailSize
#define audioMasterIOChanged            QvFstPlaceholder_audioMasterIOChanged
#define audioMasterVendorSpecific       QvFstPlaceholder_audioMasterVendorSpecific
#define audioMasterUpdateDisplay        QvFstPlaceholder_audioMasterUpdateDisplay
#define AudioMasterOpcodesX             QvFstPlaceholder_AudioMasterOpcodesX
#define kVstPinIsActive                 QvFstPlaceholder_kVstPinIsActive
#define kVstPinUseSpeaker               QvFstPlaceholder_kVstPinUseSpeaker
#define kVstPinIsStereo                 QvFstPlaceholder_kVstPinIsStereo
#define kVstSmpte239fps                 QvFstPlaceholder_kVstSmpte239fps
#define kVstSmpte24fps                  QvFstPlaceholder_kVstSmpte24fps
#define kVstSmpte249fps                 QvFstPlaceholder_kVstSmpte249fps
#define kVstSmpte25fps                  QvFstPlaceholder_kVstSmpte25fps
#define kVstSmpte2997dfps               QvFstPlaceholder_kVstSmpte2997dfps
#define kVstSmpte2997fps                QvFstPlaceholder_kVstSmpte2997fps
#define kVstSmpte30dfps                 QvFstPlaceholder_kVstSmpte30dfps
#define kVstSmpte30fps                  QvFstPlaceholder_kVstSmpte30fps
#define kVstSmpte599fps                 QvFstPlaceholder_kVstSmpte599fps
#define kVstSmpte60fps                  QvFstPlaceholder_kVstSmpte60fps
#define kVstSmpteFilm16mm               QvFstPlaceholder_kVstSmpteFilm16mm
#define kVstSmpteFilm35mm               QvFstPlaceholder_kVstSmpteFilm35mm
#define kSpeakerArrStereoSurround       QvFstPlaceholder_kSpeakerArrStereoSurround
#define kSpeakerArrStereoCenter         QvFstPlaceholder_kSpeakerArrStereoCenter
#define kSpeakerArrStereoSide           QvFstPlaceholder_kSpeakerArrStereoSide
#define kSpeakerArrStereoCLfe           QvFstPlaceholder_kSpeakerArrStereoCLfe
#define kSpeakerArr30Cine               QvFstPlaceholder_kSpeakerArr30Cine
#define kSpeakerArr30Music              QvFstPlaceholder_kSpeakerArr30Music
#define kSpeakerArr31Cine               QvFstPlaceholder_kSpeakerArr31Cine
#define kSpeakerArr31Music              QvFstPlaceholder_kSpeakerArr31Music
#define kSpeakerArr40Cine               QvFstPlaceholder_kSpeakerArr40Cine
#define kSpeakerArr40Music              QvFstPlaceholder_kSpeakerArr40Music
#define kSpeakerArr41Cine               QvFstPlaceholder_kSpeakerArr41Cine
#define kSpeakerArr41Music              QvFstPlaceholder_kSpeakerArr41Music
#define kSpeakerArr50                   QvFstPlaceholder_kSpeakerArr50
#define kSpeakerArr51                   QvFstPlaceholder_kSpeakerArr51
#define kSpeakerArr60Cine               QvFstPlaceholder_kSpeakerArr60Cine
#define kSpeakerArr60Music              QvFstPlaceholder_kSpeakerArr60Music
#define kSpeakerArr61Cine               QvFstPlaceholder_kSpeakerArr61Cine
#define kSpeakerArr61Music              QvFstPlaceholder_kSpeakerArr61Music
#define kSpeakerArr70Cine               QvFstPlaceholder_kSpeakerArr70Cine
#define kSpeakerArr70Music              QvFstPlaceholder_kSpeakerArr70Music
#define kSpeakerArr71Cine               QvFstPlaceholder_kSpeakerArr71Cine
#define kSpeakerArr71Music              QvFstPlaceholder_kSpeakerArr71Music
#define kSpeakerArr80Cine               QvFstPlaceholder_kSpeakerArr80Cine
#define kSpeakerArr80Music              QvFstPlaceholder_kSpeakerArr80Music
#define kSpeakerArr81Cine               QvFstPlaceholder_kSpeakerArr81Cine
#define kSpeakerArr81Music              QvFstPlaceholder_kSpeakerArr81Music
#define kSpeakerC                       QvFstPlaceholder_kSpeakerC
#define kSpeakerLfe                     QvFstPlaceholder_kSpeakerLfe
#define kSpeakerLs                      QvFstPlaceholder_kSpeakerLs
#define kSpeakerRs                      QvFstPlaceholder_kSpeakerRs
#define kSpeakerLc                      QvFstPlaceholder_kSpeakerLc
#define kSpeakerRc                      QvFstPlaceholder_kSpeakerRc
#define kSpeakerS                       QvFstPlaceholder_kSpeakerS
#define kSpeakerSl                      QvFstPlaceholder_kSpeakerSl
#define kSpeakerSr                      QvFstPlaceholder_kSpeakerSr
#define kSpeakerTm                      QvFstPlaceholder_kSpeakerTm
#define kSpeakerTfl                     QvFstPlaceholder_kSpeakerTfl
#define kSpeakerTfc                     QvFstPlaceholder_kSpeakerTfc
#define kSpeakerTfr                     QvFstPlaceholder_kSpeakerTfr
#define kSpeakerTrl                     QvFstPlaceholder_kSpeakerTrl
#define kSpeakerTrc                     QvFstPlaceholder_kSpeakerTrc
#define kSpeakerTrr                     QvFstPlaceholder_kSpeakerTrr
#define kSpeakerLfe2                    QvFstPlaceholder_kSpeakerLfe2

// FST declares the speaker list of an arrangement without a size, but JUCE allocates and copies
// arrangements as if it held eight speakers (the layout hosts use). FST's time record puts its last
// three fields in an order of its own, after two fields it made up.
#define VstSpeakerArrangement QvFstUnsizedSpeakerArrangement
#define VstTimeInfo QvFstTimeInfo
#include <pluginterfaces/fst/aeffect.h>
#undef VstSpeakerArrangement
#undef VstTimeInfo

#undef effKeysRequired
#undef effGetNumMidiInputChannels
#undef effGetNumMidiOutputChannels
#undef effSetBypass
#undef effGetTailSize
#undef audioMasterIOChanged
#undef audioMasterVendorSpecific
#undef audioMasterUpdateDisplay
#undef AudioMasterOpcodesX
#undef kVstPinIsActive
#undef kVstPinUseSpeaker
#undef kVstPinIsStereo
#undef kVstSmpte239fps
#undef kVstSmpte24fps
#undef kVstSmpte249fps
#undef kVstSmpte25fps
#undef kVstSmpte2997dfps
#undef kVstSmpte2997fps
#undef kVstSmpte30dfps
#undef kVstSmpte30fps
#undef kVstSmpte599fps
#undef kVstSmpte60fps
#undef kVstSmpteFilm16mm
#undef kVstSmpteFilm35mm
#undef kSpeakerArrStereoSurround
#undef kSpeakerArrStereoCenter
#undef kSpeakerArrStereoSide
#undef kSpeakerArrStereoCLfe
#undef kSpeakerArr30Cine
#undef kSpeakerArr30Music
#undef kSpeakerArr31Cine
#undef kSpeakerArr31Music
#undef kSpeakerArr40Cine
#undef kSpeakerArr40Music
#undef kSpeakerArr41Cine
#undef kSpeakerArr41Music
#undef kSpeakerArr50
#undef kSpeakerArr51
#undef kSpeakerArr60Cine
#undef kSpeakerArr60Music
#undef kSpeakerArr61Cine
#undef kSpeakerArr61Music
#undef kSpeakerArr70Cine
#undef kSpeakerArr70Music
#undef kSpeakerArr71Cine
#undef kSpeakerArr71Music
#undef kSpeakerArr80Cine
#undef kSpeakerArr80Music
#undef kSpeakerArr81Cine
#undef kSpeakerArr81Music
#undef kSpeakerC
#undef kSpeakerLfe
#undef kSpeakerLs
#undef kSpeakerRs
#undef kSpeakerLc
#undef kSpeakerRc
#undef kSpeakerS
#undef kSpeakerSl
#undef kSpeakerSr
#undef kSpeakerTm
#undef kSpeakerTfl
#undef kSpeakerTfc
#undef kSpeakerTfr
#undef kSpeakerTrl
#undef kSpeakerTrc
#undef kSpeakerTrr
#undef kSpeakerLfe2

// Dispatcher opcodes: host to plug-in.
enum
{
    effSetBypass                = 44,
    effGetTailSize              = 52,
    effKeysRequired             = 57,
    effGetNumMidiInputChannels  = 78,
    effGetNumMidiOutputChannels = 79
};

// Callback opcodes: plug-in to host. The type is a plain int, as the callback takes it.
typedef int AudioMasterOpcodesX;

enum
{
    audioMasterIOChanged      = 13,
    audioMasterVendorSpecific = 35,
    audioMasterUpdateDisplay  = 42
};

// Pin property flags.
enum
{
    kVstPinIsActive   = 1 << 0,
    kVstPinIsStereo   = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

// Time record frame rates.
enum
{
    kVstSmpte24fps    = 0,
    kVstSmpte25fps    = 1,
    kVstSmpte2997fps  = 2,
    kVstSmpte30fps    = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps   = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps   = 10,
    kVstSmpte249fps   = 11,
    kVstSmpte599fps   = 12,
    kVstSmpte60fps    = 13
};

// Speaker arrangements, numbered on from mono 0 and stereo 1 (FST knows those two and 102 = 28).
enum
{
    kSpeakerArrStereoSurround = 2,
    kSpeakerArrStereoCenter,
    kSpeakerArrStereoSide,
    kSpeakerArrStereoCLfe,
    kSpeakerArr30Cine,
    kSpeakerArr30Music,
    kSpeakerArr31Cine,
    kSpeakerArr31Music,
    kSpeakerArr40Cine,
    kSpeakerArr40Music,
    kSpeakerArr41Cine,
    kSpeakerArr41Music,
    kSpeakerArr50,
    kSpeakerArr51,
    kSpeakerArr60Cine,
    kSpeakerArr60Music,
    kSpeakerArr61Cine,
    kSpeakerArr61Music,
    kSpeakerArr70Cine,
    kSpeakerArr70Music,
    kSpeakerArr71Cine,
    kSpeakerArr71Music,
    kSpeakerArr80Cine,
    kSpeakerArr80Music,
    kSpeakerArr81Cine,
    kSpeakerArr81Music   // 27
};

// Speaker types, numbered on from left 1 and right 2.
enum
{
    kSpeakerC = 3,
    kSpeakerLfe,
    kSpeakerLs,
    kSpeakerRs,
    kSpeakerLc,
    kSpeakerRc,
    kSpeakerS,
    kSpeakerSl,
    kSpeakerSr,
    kSpeakerTm,
    kSpeakerTfl,
    kSpeakerTfc,
    kSpeakerTfr,
    kSpeakerTrl,
    kSpeakerTrc,
    kSpeakerTrr,
    kSpeakerLfe2         // 19
};

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};

struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    int timeSigNumerator;
    int timeSigDenominator;
    int smpteOffset;
    int smpteFrameRate;
    int samplesToNextClock;
    int flags;
};
