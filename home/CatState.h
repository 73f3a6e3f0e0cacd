#pragma once
// The states of the home cat: one node per Cat::eCatState, each playing one behaviour on the cat
// as one chain of timed actions whose last call-back asks the cat for the next state.
//
// Files: CatState.cpp (the base and the smoke), CatStateTimed.cpp (idle, sleep, the two specials,
// the endless idle), CatStateMove.cpp (the three walks, the target search, the inside test),
// CatStateTeleport.cpp (teleport up and down, the two build states).
//
// Invariants: a state never keeps a pointer to the cat beyond its RunAction call; chains run on
// the cat node, so stopping the cat's actions ends them; every chain but the endless idle's ends
// with Cat::ChangeStateRandom of its own number.
#include <vector>

#include "home/Cat.h"
#include "platform/geometry.h"
#include "platform/node.h"

class CatState : public platform::Node {
public:
    // Every state does nothing here.
    virtual void Change(Cat* cat);
    // Starts the state's behaviour on the cat.
    virtual void RunAction(Cat* cat) = 0;
    virtual int getState() const { return m_nState; }
    virtual void setState(Cat::eCatState state) { m_nState = state; }
    // Smoke at the cat's position on its parent (no sound) when the cat's skeleton shows.
    void showCatSmoke(Cat* cat);

protected:
    int m_nState = 0;
};

// Construct, init (which sets the state number), reference counting; null when init fails.
#define VELMORA_CAT_STATE(ClassName)          \
public:                                       \
    static ClassName* createState();          \
    bool init() override;                     \
    const char* typeName() const override { return #ClassName; } \
    void RunAction(Cat* cat) override;

// ---- timed states (CatStateTimed.cpp) ------------------------------------------------------------
class CatStateIdle : public CatState { VELMORA_CAT_STATE(CatStateIdle) };
class CatStateSleep : public CatState { VELMORA_CAT_STATE(CatStateSleep) };
class CatStateSpecial_01 : public CatState { VELMORA_CAT_STATE(CatStateSpecial_01) };
class CatStateSpecial_02 : public CatState { VELMORA_CAT_STATE(CatStateSpecial_02) };
class CatStateInfIdle : public CatState { VELMORA_CAT_STATE(CatStateInfIdle) };

// ---- walks (CatStateMove.cpp) --------------------------------------------------------------------
// The shared walk: a random target inside the room's walk polygon, between the area and start
// buttons, reached at the state's speed.
class CatStateWalk : public CatState {
public:
    void RunAction(Cat* cat) override;
    // The random target; also turns the cat to face it.
    platform::Vec2 calcuRandomPosiiton(Cat* cat);
    // Even-odd inside test; an empty polygon contains nothing.
    bool checkInsidePolygon(const platform::Vec2& point, const std::vector<platform::Vec2>& polygon) const;

protected:
    CatStateWalk(float minRadius, float maxRadius, float speed);
    float m_fMinRadius;
    float m_fMaxRadius;
    float m_fSpeed;
};
class CatStateMove : public CatStateWalk {
    VELMORA_CAT_STATE(CatStateMove)
    CatStateMove();
};
class CatStateSlowMove : public CatStateWalk {
    VELMORA_CAT_STATE(CatStateSlowMove)
    CatStateSlowMove();
};
class CatStateFastMove : public CatStateWalk {
    VELMORA_CAT_STATE(CatStateFastMove)
    CatStateFastMove();
};

// ---- teleports and build states (CatStateTeleport.cpp) -------------------------------------------
class CatStateTeleportUp : public CatState {
    VELMORA_CAT_STATE(CatStateTeleportUp)
    // The meow of the home cat's skin, as Cat::playCatSound.
    void playCatSound();

private:
    float m_fSpeed = 100.f;
};
class CatStateTeleportDown : public CatState { VELMORA_CAT_STATE(CatStateTeleportDown) };
class CatStateTeleportAllBuildAction : public CatState { VELMORA_CAT_STATE(CatStateTeleportAllBuildAction) };
class CatStateTeleportBuildAction : public CatState { VELMORA_CAT_STATE(CatStateTeleportBuildAction) };

#undef VELMORA_CAT_STATE
