#include "events/UIBonusLevelPopup.h"

bool UIBonusLevelPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIBonusLevelPopup::UITouchBegan(platform::Touch&) { return true; }

void UIBonusLevelPopup::UITouchEnded(platform::Touch&) {}

void UIBonusLevelPopup::RunShowAction() {
    runDefaultShow();
}

void UIBonusLevelPopup::RunCloseAction() { runDefaultClose(); }

void UIBonusLevelPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIBonusLevelPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIBonusLevelPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIBonusLevelPopup::GetCollisionRect() { return m_rectCollision; }

void UIBonusLevelPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIBonusLevelPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIBonusLevelPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIBonusLevelPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIBonusLevelPopup::onAfterHideAction() {}

platform::Action* UIBonusLevelPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIBonusLevelPopup::actionHide() { return makeDefaultHideAction(); }
