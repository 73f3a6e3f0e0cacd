// Stand-in walking and teleport states: each sets its number and does nothing else, until the
// real walks and teleports land.
#include "home/CatState.h"

#include "platform/object.h"

// Supplies the definitions for what VELMORA_CAT_STATE declares. The number set in init is the key
// Cat::initState files the state under, and its emplace drops a second state with the same number.
// As RunAction starts no chain, nothing here calls ChangeStateRandom, so the cat draws no next
// state by itself.
#define VELMORA_CAT_STATE_STANDIN(ClassName, Number)                               \
    ClassName* ClassName::createState() { return platform::create<ClassName>(); } \
    bool ClassName::init() {                                                       \
        if (!CatState::init()) return false;                                       \
        setState(Number);                                                          \
        return true;                                                               \
    }                                                                              \
    void ClassName::RunAction(Cat*) {}

// CatStateMove.cpp defines this constructor and the walks too, so one program can link only one of
// the two files.
CatStateWalk::CatStateWalk(float minRadius, float maxRadius, float speed)
    : m_fMinRadius(minRadius), m_fMaxRadius(maxRadius), m_fSpeed(speed) {}
void CatStateWalk::RunAction(Cat*) {}
// Zeros serve only because RunAction reads none of them; the walk in CatStateMove.cpp divides the
// distance by the speed.
CatStateMove::CatStateMove() : CatStateWalk(0.f, 0.f, 0.f) {}
CatStateSlowMove::CatStateSlowMove() : CatStateWalk(0.f, 0.f, 0.f) {}
CatStateFastMove::CatStateFastMove() : CatStateWalk(0.f, 0.f, 0.f) {}

VELMORA_CAT_STATE_STANDIN(CatStateMove, Cat::CAT_STATE_MOVE)
VELMORA_CAT_STATE_STANDIN(CatStateSlowMove, Cat::CAT_STATE_SLOW_MOVE)
VELMORA_CAT_STATE_STANDIN(CatStateFastMove, Cat::CAT_STATE_FAST_MOVE)
VELMORA_CAT_STATE_STANDIN(CatStateTeleportUp, Cat::CAT_STATE_TELEPORT_UP)
VELMORA_CAT_STATE_STANDIN(CatStateTeleportDown, Cat::CAT_STATE_TELEPORT_DOWN)
VELMORA_CAT_STATE_STANDIN(CatStateTeleportAllBuildAction, Cat::CAT_STATE_TELEPORT_ALL_BUILD_ACTION)
VELMORA_CAT_STATE_STANDIN(CatStateTeleportBuildAction, Cat::CAT_STATE_TELEPORT_BUILD_ACTION)

#undef VELMORA_CAT_STATE_STANDIN
