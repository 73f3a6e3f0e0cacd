// The infinite-hearts popup (see UIHeartInfPopup.h): its picture and body place, the timer plate
// and the timer's refresh; the rest of the build and the buttons are popup 6's.
//
// Invariants kept here: the timer is refreshed only from the heart topic, and only while the
// popup is visible or about to show.
#include "popups/shop/UIHeartInfPopup.h"

#include "common/CustomLabel.h"
#include "savedata/DataInfo.h"

namespace {

// The infinite heart at the panel's centre.
constexpr const char* kHeartFrame = "heartpopup_heart_02.png";

// The body text on the board.
const platform::Vec2 kBodyPosition(383.f, 172.5f);
constexpr float kBodyFontSize = 35.f;

}  // namespace

UIHeartInfPopup::UIHeartInfPopup() : UIHeartFullPopup(kHeartFrame, kBodyPosition, kBodyFontSize) {}

// ---- the build ----------------------------------------------------------------------------------

bool UIHeartInfPopup::decorateHeartPanel(platform::SpriteNode* panel) {
    m_pTimerLabel = addTimerPlate(panel);
    return m_pTimerLabel != nullptr;
}

// ---- the timer ----------------------------------------------------------------------------------

void UIHeartInfPopup::onEnter() {
    UIHeartFullPopup::onEnter();
    scheduleUpdate();
}

void UIHeartInfPopup::onExit() {
    unscheduleUpdate();
    UIHeartFullPopup::onExit();
}

void UIHeartInfPopup::refreshTimer() {
    DataInfo* hearts = heartTopic();
    if (hearts && m_pTimerLabel) m_pTimerLabel->setString(hearts->GetStringHeartTimer());
}

void UIHeartInfPopup::update(float) {
    if (isVisible()) refreshTimer();
}

bool UIHeartInfPopup::setInfoBeforeShowAction() {
    if (!UIHeartFullPopup::setInfoBeforeShowAction()) return false;
    refreshTimer();
    return true;
}
