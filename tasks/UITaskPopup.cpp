// Stand-in of the task popup: the common board and show; its list, gauge and buttons come with
// the popup itself.
#include "tasks/UITaskPopup.h"

UITaskPopup::UITaskPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
UITaskPopup::~UITaskPopup() = default;

bool UITaskPopup::init() { return UIStandardPopup::init(); }
void UITaskPopup::onEnter() { UIStandardPopup::onEnter(); }
void UITaskPopup::onExit() { UIStandardPopup::onExit(); }
void UITaskPopup::update(float) {}
void UITaskPopup::RunShowAction() { UIStandardPopup::RunShowAction(); }
void UITaskPopup::RunCloseAction() { UIStandardPopup::RunCloseAction(); }
void UITaskPopup::RunCloseActionOutSideRect() { UIStandardPopup::RunCloseActionOutSideRect(); }
void UITaskPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}
bool UITaskPopup::setDefaultInfo() { return UIStandardPopup::setDefaultInfo(); }

bool UITaskPopup::setInfoBeforeShowAction() {
    setCanOutSideCollison(true);
    return UIStandardPopup::setInfoBeforeShowAction();
}

void UITaskPopup::AddTaskBtn() {}
std::vector<DataInfo::tTaskOpenTable> UITaskPopup::findNextTask() { return {}; }
platform::ui::WidgetNode* UITaskPopup::createBtn(const DataInfo::tTaskOpenTable&) { return nullptr; }
platform::ui::WidgetNode* UITaskPopup::createAddActionBtn(const DataInfo::tTaskOpenTable&) { return nullptr; }
platform::ui::WidgetNode* UITaskPopup::createOpenBtn(const DataInfo::tTaskOpenTable&) { return nullptr; }
void UITaskPopup::gaugeAction() {}
void UITaskPopup::rewardAction() {}
void UITaskPopup::setPopupTaskButtonStaticValuetoFalse() {}
void UITaskPopup::openBalloon() {}
bool UITaskPopup::initTaskScroll() { return true; }
eHUD_MOD UITaskPopup::showHudMode() const { return HUD_MODE_HIDE_ALL_NOT_UPPER_UI; }
void UITaskPopup::resetCloseMarker() { m_eCloseType = CLOSE_TYPE_NORMAL; }
bool UITaskPopup::closesPlainly() const { return m_eCloseType == CLOSE_TYPE_NORMAL; }
