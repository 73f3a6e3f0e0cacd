// Stand-in of the task row: made from its pictures with a copy of its task; it sells nothing yet.
#include "tasks/PopupTaskButton.h"

#include "platform/object.h"

bool PopupTaskButton::m_bRunningBtnHideAction = true;

PopupTaskButton::PopupTaskButton() = default;
PopupTaskButton::~PopupTaskButton() = default;

PopupTaskButton* PopupTaskButton::create(const std::string& normal, const std::string& pressed,
                                         const std::string& disabled, ButtonShowStrategy* strategy,
                                         const DataInfo::tTaskOpenTable& task, platform::ui::TextureSource source) {
    return platform::create<PopupTaskButton>(normal, pressed, disabled, strategy, task, source);
}

bool PopupTaskButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           ButtonShowStrategy* strategy, const DataInfo::tTaskOpenTable& task,
                           platform::ui::TextureSource source) {
    if (!UIBaseBtn::init(normal, pressed, disabled, strategy, source)) return false;
    m_task = task;
    return true;
}

void PopupTaskButton::onEnter() { UIBaseBtn::onEnter(); }
void PopupTaskButton::onExit() { UIBaseBtn::onExit(); }
void PopupTaskButton::update(float) {}
void PopupTaskButton::onStateNormal() { UIBaseBtn::onStateNormal(); }
void PopupTaskButton::onStatePressed() { UIBaseBtn::onStatePressed(); }
void PopupTaskButton::onStateDisabled() { UIBaseBtn::onStateDisabled(); }
void PopupTaskButton::Update() {}
bool PopupTaskButton::SetInfo() { return true; }
bool PopupTaskButton::touchEvent(platform::Node*, platform::ui::TouchEventType) { return true; }
void PopupTaskButton::actionFeedbackBtns(platform::Node*) {}
float PopupTaskButton::ActionHideBtns() {
    m_bRunningBtnHideAction = true;
    return kHideBtnsLength;
}
void PopupTaskButton::createArriveParticle(platform::SpriteNode*) {}
void PopupTaskButton::grantRoomReward(int) {}
bool PopupTaskButton::initTaskBtn(const DataInfo::tTaskOpenTable&) { return true; }
bool PopupTaskButton::initLabel() { return true; }
bool PopupTaskButton::initIcon(const DataInfo::tTaskOpenTable&) { return true; }
