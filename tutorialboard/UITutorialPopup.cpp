#include "tutorialboard/UITutorialPopup.h"

bool UITutorialPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UITutorialPopup::UITouchBegan(platform::Touch&) { return true; }

void UITutorialPopup::UITouchEnded(platform::Touch&) {}

void UITutorialPopup::RunShowAction() {
    runDefaultShow();
}

void UITutorialPopup::RunCloseAction() { runDefaultClose(); }

void UITutorialPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UITutorialPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UITutorialPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UITutorialPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UITutorialPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UITutorialPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UITutorialPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UITutorialPopup::onAfterHideAction() {}

platform::Action* UITutorialPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UITutorialPopup::actionHide() { return makeDefaultHideAction(); }
