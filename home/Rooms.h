#pragma once
// The seven rooms of the home, each a singleton made on first use and destroyed at a change of
// room, and the look-ups by room number the home scene node uses.
//
// Invariants: at most one instance of each room class exists; m_pInstance is set before the
// room's initialisation and cleared when it fails or the room is destroyed; the creation line
// "m_pInstance: %d" carries the shared creation count of common/LayerSingleton.h, never a pointer.
#include "home/BackGroundState.h"

// One room class per room number; `Room1` ... `Room7` below.
template <int N>
class RoomState : public BackGroundState {
public:
    // The singleton, made and initialised on first use; null when it cannot be initialised.
    static RoomState* GetInstance();
    // Removes the singleton from its parent with cleanup and clears it; false when there is none.
    static bool DestroyInstance();
    static RoomState* m_pInstance;

private:
    RoomState();
    // Freed by the node tree: a later GetInstance makes a new room instead of reaching this one.
    ~RoomState() override;
};

using Room1 = RoomState<1>;
using Room2 = RoomState<2>;
using Room3 = RoomState<3>;
using Room4 = RoomState<4>;
using Room5 = RoomState<5>;
using Room6 = RoomState<6>;
using Room7 = RoomState<7>;

// GetInstance of room n's class (1 to 7); null for any other number or a room that cannot be made.
BackGroundState* getRoomInstance(int room);
// DestroyInstance of the class of `state` (one of the seven singletons); false for null.
bool destroyRoomInstance(BackGroundState* state);
