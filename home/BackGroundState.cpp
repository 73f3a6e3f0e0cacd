// The shared behaviour of the home's rooms (stand-in bodies until the rooms are built).
#include "home/BackGroundState.h"

BackGroundState::BackGroundState(const RoomLook& look) : m_iEffectTrackBase(look.effectTrackBase), m_look(look) {}
BackGroundState::~BackGroundState() = default;

bool BackGroundState::init() { return platform::Node::init(); }
void BackGroundState::Change(BackGround*) {}
void BackGroundState::BuildAction(BackGround*, DataInfo::tTaskOpenTable) {}
void BackGroundState::BuildCatAction(BackGround*, int) {}
void BackGroundState::BuildAllAction(BackGround*) {}
void BackGroundState::ViewAction(BackGround*, int) {}
void BackGroundState::VisibleObjectAction(BackGround*, bool) {}
bool BackGroundState::LoadSceneSpine() { return true; }
bool BackGroundState::initSceneSpine() { return true; }
bool BackGroundState::initEffectSpine() { return true; }
void BackGroundState::removeEffectSpines() {}
bool BackGroundState::initEffectSpines() { return true; }
