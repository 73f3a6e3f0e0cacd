// The contentless mission popup (see UIMissionInfoPopup.h): its centring creation and its empty
// operations.
//
// Invariants: init touches nothing but the base, the position and the collision state; no
// operation makes a child or runs an action.
#include "popups/level/UIMissionInfoPopup.h"

#include "platform/runtime.h"

bool UIMissionInfoPopup::init() {
    if (!UIBasePopup::init()) return false;
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Vec2 vo = rt.visibleOrigin();
    const platform::Size vs = rt.visibleSize();
    const platform::Vec2 centre(vo.x + vs.width * 0.5f, vo.y + vs.height * 0.5f);
    setPosition(centre);
    m_rectCollision = platform::Rect(centre.x, centre.y, 0.f, 0.f);
    return setDefaultInfo();
}

bool UIMissionInfoPopup::setDefaultInfo() {
    m_bEnableRectCollision = false;
    return true;
}

bool UIMissionInfoPopup::UITouchBegan(platform::Touch&) { return false; }

void UIMissionInfoPopup::UITouchEnded(platform::Touch&) {}

void UIMissionInfoPopup::RunShowAction() {}

void UIMissionInfoPopup::RunCloseAction() {}

void UIMissionInfoPopup::RunCloseActionOutSideRect() {}

float UIMissionInfoPopup::GetTimeShowAction() { return 0.f; }

float UIMissionInfoPopup::GetTimeCloseAction() { return 0.f; }

platform::Rect UIMissionInfoPopup::GetCollisionRect() { return m_rectCollision; }

void UIMissionInfoPopup::SetInfo() {}

void UIMissionInfoPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIMissionInfoPopup::initBackGround() { return true; }

bool UIMissionInfoPopup::setInfoBeforeShowAction() { return true; }

void UIMissionInfoPopup::onAfterHideAction() {}

platform::Action* UIMissionInfoPopup::actionShow() { return nullptr; }

platform::Action* UIMissionInfoPopup::actionHide() { return nullptr; }
