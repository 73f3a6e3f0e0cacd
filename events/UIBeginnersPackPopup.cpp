#include "events/UIBeginnersPackPopup.h"

bool UIBeginnersPackPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIBeginnersPackPopup::UITouchBegan(platform::Touch&) { return true; }

void UIBeginnersPackPopup::UITouchEnded(platform::Touch&) {}

void UIBeginnersPackPopup::RunShowAction() {
    runDefaultShow();
}

void UIBeginnersPackPopup::RunCloseAction() { runDefaultClose(); }

void UIBeginnersPackPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIBeginnersPackPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIBeginnersPackPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIBeginnersPackPopup::GetCollisionRect() { return m_rectCollision; }

void UIBeginnersPackPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIBeginnersPackPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIBeginnersPackPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIBeginnersPackPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIBeginnersPackPopup::onAfterHideAction() {}

platform::Action* UIBeginnersPackPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIBeginnersPackPopup::actionHide() { return makeDefaultHideAction(); }
