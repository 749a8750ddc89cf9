#pragma once

#include "qvFx_FxUnitBase.h"

#include <memory>

// A new unit of an effect type (FxType 0..17): the one place where a type number becomes a unit class.
// Numbers outside 0..17 get a unit that passes the audio.
std::unique_ptr<qvFx_FxUnitBase> createFxUnit (int fxType);
