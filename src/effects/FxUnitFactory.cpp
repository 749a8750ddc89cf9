#include "FxUnitFactory.h"
#include "FxTypeInfoTable.h"
#include "QvFxLib_Phaser.h"
#include "qvFxLib_ModFx.h"
#include "qvFxLib_MultiTypeDelay.h"
#include "qvFxLib_PassThroughUnit.h"
#include "qvFxLib_TremoloPanner.h"

std::unique_ptr<qvFx_FxUnitBase> createFxUnit (int fxType)
{
    switch (fxType)
    {
        case fxSimpleDelay:
        case fxPingPongDelay:
        case fxReverseDelay:
        case fxMultiTapDelay: return std::make_unique<qvFxLib_MultiTypeDelay> (fxType - fxSimpleDelay);
        case fxChorus:
        case fxFlanger:
        case fxComb:          return std::make_unique<qvFxLib_ModFx> (fxType - fxChorus);
        case fxPhaser:        return std::make_unique<QvFxLib_Phaser>();
        case fxTremoloPan:    return std::make_unique<qvFxLib_TremoloPanner>();
        default:              return std::make_unique<qvFxLib_PassThroughUnit>();
    }
}
