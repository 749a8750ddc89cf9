// VST 2.4 effect interface, taken from the free FST headers (Debian package fst-dev).
// JUCE's VST2 wrapper includes this file inside its own namespace, so it must not pull in system headers.
#pragma once

// FST declares the speaker list of an arrangement without a size, but JUCE allocates and copies
// arrangements as if it held eight speakers (the layout hosts use). Its own type takes FST's name aside,
// and the arrangement is declared here with the eight slots.
#define VstSpeakerArrangement QvFstUnsizedSpeakerArrangement
#include <pluginterfaces/fst/aeffect.h>
#undef VstSpeakerArrangement

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};
