// The seven rooms of the home: the table of rooms (one RoomLook row per room), the singletons of
// the room classes, and the look-ups by room number the home scene node uses.
//
// Invariants: row N - 1 of the table belongs to room N; the singletons are made and destroyed
// only through the shared layer-singleton steps, so the creation line carries their creation
// count; a room freed by the node tree clears its own singleton.
#include "home/Rooms.h"

#include <new>

#include "common/LayerSingleton.h"
#include "platform/log.h"

namespace {
constexpr int kFirstRoom = 1;
constexpr int kLastRoom = 7;

// room, class, room skeleton, measuring animation and time, effect skeleton, effect track base,
// object of row position p (p + offset), sound at the object's start, a further 2.0 s before the
// continue label, objects 0 and 1 built by no task, log lines.
const BackGroundState::RoomLook kRoomLooks[kLastRoom] = {
    {1, "Room1", "spine/task/Room1/island.skel", "1", 100.f, "spine/task/Room1/effect.skel", 100, 2, false, true,
     true, true},
    {2, "Room2", "spine/task/Room2/home.skel", "0", 0.f, "spine/task/Room2/effect.skel", 100, 1, false, true, false,
     false},
    {3, "Room3", "spine/task/Room3/02.skel", "0", 0.f, "spine/task/Room3/effect.skel", 1, 1, false, false, false,
     false},
    {4, "Room4", "spine/task/Room4/03.skel", "1", 0.f, "spine/task/Room4/effect.skel", 100, 1, true, true, false,
     false},
    {5, "Room5", "spine/task/Room5/04.skel", "1", 0.f, "spine/task/Room5/effect.skel", 100, 1, false, true, false,
     false},
    {6, "Room6", "spine/task/Room6/05.skel", "0", 0.f, "spine/task/Room6/effect.skel", 100, 1, false, true, false,
     false},
    {7, "Room7", "spine/task/Room7/06.skel", "0", 0.f, "spine/task/Room7/effect.skel", 100, 1, false, true, false,
     false},
};
}  // namespace

template <int N>
RoomState<N>* RoomState<N>::m_pInstance = nullptr;

template <int N>
RoomState<N>::RoomState() : BackGroundState(kRoomLooks[N - 1]) {}

template <int N>
RoomState<N>::~RoomState() {
    if (m_pInstance == this) m_pInstance = nullptr;
}

template <int N>
RoomState<N>* RoomState<N>::GetInstance() {
    return createLayerSingleton(
        m_pInstance, [] { return new (std::nothrow) RoomState<N>(); }, LayerAllocFailure::kLogged);
}

template <int N>
bool RoomState<N>::DestroyInstance() {
    return destroyLayerSingleton(m_pInstance);
}

template class RoomState<1>;
template class RoomState<2>;
template class RoomState<3>;
template class RoomState<4>;
template class RoomState<5>;
template class RoomState<6>;
template class RoomState<7>;

BackGroundState* getRoomInstance(int room) {
    switch (room) {
        case 1: return Room1::GetInstance();
        case 2: return Room2::GetInstance();
        case 3: return Room3::GetInstance();
        case 4: return Room4::GetInstance();
        case 5: return Room5::GetInstance();
        case 6: return Room6::GetInstance();
        case 7: return Room7::GetInstance();
        default:
            platform::log("[Room] no room %d (rooms are %d to %d)", room, kFirstRoom, kLastRoom);
            return nullptr;
    }
}

bool destroyRoomInstance(BackGroundState* state) {
    if (!state) return false;
    switch (state->look().room) {
        case 1: return state == Room1::m_pInstance && Room1::DestroyInstance();
        case 2: return state == Room2::m_pInstance && Room2::DestroyInstance();
        case 3: return state == Room3::m_pInstance && Room3::DestroyInstance();
        case 4: return state == Room4::m_pInstance && Room4::DestroyInstance();
        case 5: return state == Room5::m_pInstance && Room5::DestroyInstance();
        case 6: return state == Room6::m_pInstance && Room6::DestroyInstance();
        case 7: return state == Room7::m_pInstance && Room7::DestroyInstance();
        default: return false;
    }
}
