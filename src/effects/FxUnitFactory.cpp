/*
 * Builds a new effect unit for a type number, the only place where a type number is turned into a
 * unit class. Related types share one class, and the constructor receives the type's offset within
 * its group to tell them apart. Any number that matches no case gets a unit that passes the audio
 * through unchanged.
 */
#include "FxUnitFactory.h"
#include "FxTypeInfoTable.h"
#include "QvFxLib_Comp.h"
#include "QvFxLib_EnvShaper.h"
#include "QvFxLib_FormantFilter.h"
#include "QvFxLib_Gate.h"
#include "QvFxLib_Phaser.h"
#include "qvFxLib_BitCrusher.h"
#include "qvFxLib_Clipper.h"
#include "qvFxLib_DattoroReverb_Main.h"
#include "qvFxLib_FreqShifter.h"
#include "qvFxLib_ModFx.h"
#include "qvFxLib_MultiTypeDelay.h"
#include "qvFxLib_Overdrive.h"
#include "qvFxLib_PassThroughUnit.h"
#include "qvFxLib_TremoloPanner.h"

std::unique_ptr<qvFx_FxUnitBase> createFxUnit (int fxType)
{
    switch (fxType)
    {
        case fxSimpleDelay:
        case fxPingPongDelay:
        case fxReverseDelay:
        // The variant is the type's distance from fxSimpleDelay, so the four delay types share one
        // class; fxSimpleDelay itself gives variant 0.
        case fxMultiTapDelay: return std::make_unique<qvFxLib_MultiTypeDelay> (fxType - fxSimpleDelay);
        case fxChorus:
        case fxFlanger:
        // The same applies here, counted from fxChorus, so chorus is variant 0 of the modulation
        // class.
        case fxComb:          return std::make_unique<qvFxLib_ModFx> (fxType - fxChorus);
        case fxPhaser:        return std::make_unique<QvFxLib_Phaser>();
        case fxFormant:       return std::make_unique<QvFxLib_FormantFilter>();
        case fxTremoloPan:    return std::make_unique<qvFxLib_TremoloPanner>();
        case fxFreqShifter:   return std::make_unique<qvFxLib_FreqShifter>();
        case fxReverb:        return std::make_unique<qvFxLib_DattoroReverb_Main>();
        case fxCompressor:    return std::make_unique<QvFxLib_Comp>();
        case fxGate:          return std::make_unique<QvFxLib_Gate>();
        case fxEnvShaper:     return std::make_unique<QvFxLib_EnvShaper>();
        case fxOverdrive:     return std::make_unique<qvFxLib_Overdrive>();
        case fxBitCrusher:    return std::make_unique<qvFxLib_BitCrusher>();
        case fxClipper:       return std::make_unique<qvFxLib_Clipper>();
        // Negative or too-large numbers fall through to here, so callers always get a unit back
        // and never a null pointer.
        default:              return std::make_unique<qvFxLib_PassThroughUnit>();
    }
}
