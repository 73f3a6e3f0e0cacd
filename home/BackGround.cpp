#include "home/BackGround.h"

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
    Cat* cat = Cat::create();
    if (!cat) return false;
    addChild(cat);
    m_pCat = cat;
    return true;
}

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

void BackGround::VisibleObjectAction(bool visible) {
    platform::log("[BackGround] VisibleObjectAction %d", visible ? 1 : 0);
    m_bObjectVisible = visible;
}

void BackGround::SetVisiblePlayBG(bool visible) {
    platform::log("[BackGround] SetVisiblePlayBG %d", visible ? 1 : 0);
    m_bPlayBGVisible = visible;
}
