// The home scene node (stand-in bodies: the calls are recorded until the rooms and the backdrop
// are built).
#include "home/BackGround.h"

#include "home/BackGroundState.h"
#include "home/Cat.h"
#include "platform/log.h"
#include "platform/object.h"

namespace {
constexpr int kFirstRoom = 1;
constexpr int kLastRoom = 7;
}  // namespace

BackGround::BackGround() = default;
BackGround::~BackGround() = default;

BackGround* BackGround::create() { return platform::create<BackGround>(); }

bool BackGround::init() {
    if (!platform::Node::init()) return false;
    return initState() && initCat() && initPlayBG();
}

bool BackGround::initState() { return true; }

bool BackGround::initCat() {
    Cat* cat = Cat::create();
    if (!cat) return false;
    addChild(cat);
    m_pCat = cat;
    return true;
}

bool BackGround::initPlayBG() { return true; }

void BackGround::ChangeBackGround(int room) {
    if (room < kFirstRoom || room > kLastRoom) {
        platform::log("[BackGround] ChangeBackGround: no room %d", room);
        return;
    }
    platform::log("[BackGround] ChangeBackGround %d", room);
    m_nCurrentRoom = room;
    // The first room has no cat.
    if (room == kFirstRoom && m_pCat) m_pCat->SetShow(false);
}

void BackGround::ViewAction(int room) { platform::log("[BackGround] ViewAction %d", room); }

void BackGround::VisibleObjectAction(bool visible) {
    platform::log("[BackGround] VisibleObjectAction %d", visible ? 1 : 0);
    m_bObjectVisible = visible;
}

void BackGround::SetVisiblePlayBG(bool visible) {
    platform::log("[BackGround] SetVisiblePlayBG %d", visible ? 1 : 0);
    m_bPlayBGVisible = visible;
}

void BackGround::BuildAction(DataInfo::tTaskOpenTable) {}
void BackGround::BuildCatAction(int) {}
void BackGround::BuildAllAction() {}
bool BackGround::CreateSorka() { return true; }
bool BackGround::CreateTrumpet() { return true; }
bool BackGround::RemoveTrumpet() { return true; }
bool BackGround::CreateRibbon() { return true; }
bool BackGround::RemoveRibbon() { return true; }
