// The heart popups' shared builders (see UIHeartPopup.h).
//
// Invariants kept here: the panel, the timer plate, the body's width and the close button stand at
// the same places on every heart popup; failures log under typeName(), so each popup's log lines
// keep its own name.
#include "popups/shop/UIHeartPopup.h"

#include "common/CustomLabel.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// The heart panel on the board, and the timer plate on the panel with its timer.
const platform::Vec2 kPanelPosition(383.f, 330.f);
constexpr const char* kTimerPlateFrame = "heartpopup_timer.png";
const platform::Vec2 kTimerPlatePosition(275.f, 0.f);
constexpr float kTimerFontSize = 35.f;
constexpr float kTimerMaxWidth = 350.f;

// The body text and the close button on the board.
constexpr float kBodyMaxWidth = 600.f;
const platform::Vec2 kClosePosition(726.f, 510.f);
constexpr platform::Color4B kWhite(255, 255, 255, 255);

platform::Vec2 centreOf(const platform::Node* node) {
    const platform::Size& size = node->contentSize();
    return platform::Vec2(size.width / 2.f, size.height / 2.f);
}

}  // namespace

UIHeartPopup::UIHeartPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

bool UIHeartPopup::initHeartBoard() {
    loadSheets({kHeartSheet}, /*always=*/false);
    return UIStandardPopup::init();
}

bool UIHeartPopup::makeHeartPanel(const char* panelFrame, const char* heartFrame, platform::SpriteNode*& panel,
                                  platform::SpriteNode*& heart) {
    panel = platform::SpriteNode::createWithFrameName(panelFrame);
    heart = platform::SpriteNode::createWithFrameName(heartFrame);
    if (!panel || !heart) {
        platform::log("%s: the heart panel could not be made", typeName());
        return false;
    }
    panel->setPosition(kPanelPosition);
    m_pBoard->addChild(panel);
    heart->setPosition(centreOf(panel));
    panel->addChild(heart);
    return true;
}

CustomLabel* UIHeartPopup::addTimerPlate(platform::SpriteNode* panel) {
    platform::SpriteNode* plate = platform::SpriteNode::createWithFrameName(kTimerPlateFrame);
    DataInfo* hearts = heartTopic();
    CustomLabel* timer =
        makeLabel(hearts ? hearts->GetStringHeartTimer() : std::string(), kTimerFontSize, kTimerMaxWidth, true);
    if (!plate || !timer) {
        platform::log("%s: the heart panel could not be made", typeName());
        return nullptr;
    }
    plate->setPosition(kTimerPlatePosition);
    panel->addChild(plate);
    timer->setPosition(centreOf(plate));
    plate->addChild(timer);
    return timer;
}

CustomLabel* UIHeartPopup::initBody(int text, const platform::Vec2& at, float fontSize) {
    CustomLabel* body = makeLabel(languageText(text), fontSize, kBodyMaxWidth, false);
    if (!body) {
        platform::log("%s: the body text could not be made", typeName());
        return nullptr;
    }
    body->setTextColor(kWhite);
    body->setPosition(at);
    m_pBoard->addChild(body);
    return body;
}

bool UIHeartPopup::initCloseButton() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

CustomLabel* UIHeartPopup::makeLabel(const std::string& text, float fontSize, float maxWidth, bool keepFitting) {
    return CustomLabel::create(text, fontName(), fontSize, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                               platform::TextVAlign::Center, maxWidth, keepFitting, false);
}

DataInfo* UIHeartPopup::heartTopic() { return UserSaveData::PeekDataInfo(UserSaveData::HEART_INFO); }
