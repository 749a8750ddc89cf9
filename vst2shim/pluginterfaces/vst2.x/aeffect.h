// VST 2.4 effect interface, taken from the free FST headers (Debian package fst-dev).
// JUCE's VST2 wrapper includes this file inside its own namespace, so it must not pull in system headers.
#pragma once
#include <pluginterfaces/fst/aeffect.h>
