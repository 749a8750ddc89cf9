// VST 2.4 extended interface, taken from the free FST headers (Debian package fst-dev).
#pragma once
#include "aeffect.h"
#include <pluginterfaces/fst/aeffectx.h>
