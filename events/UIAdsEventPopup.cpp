#include "events/UIAdsEventPopup.h"

#include "platform/log.h"

bool UIAdsEventPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIAdsEventPopup::UITouchBegan(platform::Touch&) { return true; }

void UIAdsEventPopup::UITouchEnded(platform::Touch&) {}

void UIAdsEventPopup::RunShowAction() {
    runDefaultShow();
}

void UIAdsEventPopup::RunCloseAction() { runDefaultClose(); }

void UIAdsEventPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIAdsEventPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIAdsEventPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UIAdsEventPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIAdsEventPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UIAdsEventPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIAdsEventPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIAdsEventPopup::onAfterHideAction() {}

platform::Action* UIAdsEventPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIAdsEventPopup::actionHide() { return makeDefaultHideAction(); }

void UIAdsEventPopup::GaugeAction() { platform::log("[UIAdsEventPopup] GaugeAction"); }
