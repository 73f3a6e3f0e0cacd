#include "ui/UIStandardPopup.h"

UIStandardPopup::UIStandardPopup(const char* boardFrame, bool rectCollision)
    : m_pBoardFrame(boardFrame), m_bRectCollision(rectCollision) {}

bool UIStandardPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIStandardPopup::UITouchBegan(platform::Touch&) { return true; }

void UIStandardPopup::UITouchEnded(platform::Touch&) {}

void UIStandardPopup::RunShowAction() { runDefaultShow(); }

void UIStandardPopup::RunCloseAction() { runDefaultClose(); }

void UIStandardPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIStandardPopup::GetTimeShowAction() { return timeOfNewShow(); }

float UIStandardPopup::GetTimeCloseAction() { return timeOfNewHide(); }

platform::Rect UIStandardPopup::GetCollisionRect() {
    return m_bRectCollision ? m_rectCollision : UIBasePopup::GetCollisionRect();
}

void UIStandardPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIStandardPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes a popup without rectangle collision.
    if (!m_bRectCollision) m_bEnableRectCollision = false;
    return true;
}

bool UIStandardPopup::initBackGround() { return makeBoard(m_pBoardFrame); }

bool UIStandardPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIStandardPopup::onAfterHideAction() {}

platform::Action* UIStandardPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIStandardPopup::actionHide() { return makeDefaultHideAction(); }
