// The side timers and the coin bar: their image factories, the picture and label they are made
// with, the per-frame text from their topics and their taps (see UISideTimers.h).
#include "hud/UISideTimers.h"

#include "common/CustomLabel.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

// Only looks the topic up; the result can be null, and the callers in this file test it before
// use.
DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }

}  // namespace

UIBASEBTN_WIDGET_FACTORY(UIBeginnerPackTimer)
UIBASEBTN_WIDGET_FACTORY(UIPropellerTimer)
UIBASEBTN_WIDGET_FACTORY(UIMagicPassTimer)
UIBASEBTN_WIDGET_FACTORY(UIPiggyBankCoinBar)

// ---- the shared design --------------------------------------------------------------------------

bool UISideTimer::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    // Only a failed base makes init answer false. A missing picture or label is logged and the
    // timer is still made.
    if (!UIBaseBtn::init(normal, pressed, disabled, strategy, source)) return false;
    setPressedZoom(false);
    initClockImg();

    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    const std::string font = language ? language->GetFontName() : std::string();
    // Fitted once: a later, longer text keeps the size found for the start text.
    CustomLabel* label =
        CustomLabel::create(startText(), font, textFontSize(), platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                            platform::TextVAlign::Center, kTextMaxWidth, false, false);
    // The shift is added to the position that setTitleLabel gave, so this must come after that
    // call. A shift of 0 leaves the text centred.
    if (label && setTitleLabel(label)) {
        // From where the title placement centred it.
        label->setPosition(label->position() + platform::Vec2(textShift(), 0.f));
    } else {
        platform::log("%s: the title label could not be made", typeName());
    }
    setScale(kWidgetScale);
    return true;
}

bool UISideTimer::initClockImg() {
    const char* image = clockImage();
    // The same image serves all three states, so pressing the picture does not change its look.
    platform::ui::PushButton* clock =
        platform::ui::PushButton::create(image, image, image, platform::ui::TextureSource::Frame);
    if (!clock) {
        platform::log("%s: the picture %s could not be made", typeName(), image);
        return true;
    }
    clock->setPosition(platform::Vec2(kPictureX, contentSize().height * 0.5f));
    // A touch on the picture goes to the same touchEvent as one on the widget itself, with the
    // picture as sender.
    if (takesTouches()) takeOwnTouches(clock);
    addChild(clock);
    m_pClockImg = clock;
    return true;
}

// The widget's own listener is set again on each entry, after the base has entered. The picture's
// listener is set once, when the picture is made.
void UISideTimer::onEnter() {
    UIBaseBtn::onEnter();
    scheduleUpdate();
    if (takesTouches()) takeOwnTouches(this);
}

// The refresh stops before the base leaves, the reverse of the order in onEnter.
void UISideTimer::onExit() {
    unscheduleUpdate();
    UIBaseBtn::onExit();
}

void UISideTimer::update(float) {
    // The widget's own flag: a hidden plate does not stop the refresh.
    if (!isVisible()) return;
    // Null when init could not make the title; the timer then shows only its picture.
    platform::TextItem* label = titleLabel();
    if (!label) return;
    std::string text;
    // When topicText answers false the label keeps its last text, at first the start text, instead
    // of being blanked.
    if (topicText(&text)) label->setString(text);
}

bool UISideTimer::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (type != platform::ui::kTouchEnded) return true;
    return UIBaseBtn::touchEvent(sender, type);
}

void UISideTimer::actionFeedbackBtns(platform::Node*) {}

// Used for the widget and for its picture. The listener returns nothing, so the answer of
// touchEvent is dropped.
void UISideTimer::takeOwnTouches(platform::ui::WidgetNode* widget) {
    // The picture is a child of the widget, so the widget outlives every callback it gets.
    widget->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) {
        touchEvent(sender, static_cast<platform::ui::TouchEventType>(type));
    });
}

// ---- the four widgets ---------------------------------------------------------------------------

bool UIBeginnerPackTimer::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (type != platform::ui::kTouchEnded) return true;
    // The common guard runs before the popup tests, so it also runs for a tap that is then
    // refused.
    if (!UIBaseBtn::touchEvent(sender, type)) return false;
    UIManager* ui = UIManager::PeekInstance();
    // Without a UIManager nothing could be opened, so the tap is refused, just as it is while
    // another popup is open.
    if (!ui || ui->IsOpenPopup()) return false;
    // A missing event queue does not block the tap; only a running popup action does.
    if (EventManager* events = EventManager::GetInstance()) {
        if (events->IsPopupActionEventRunning()) return false;
    }
    ui->OpenPopup(POPUP_BEGINNERS_PACK);
    return true;
}

// The text is written only when the topic exists. The answer false tells update to leave the label
// alone, a rule the other three topicText methods keep too.
bool UIBeginnerPackTimer::topicText(std::string* text) const {
    DataInfo* pack = topic(UserSaveData::BEGINNERS_PACK);
    if (!pack) return false;
    *text = pack->GetStringBeginnersPackRemainTimerShort();
    return true;
}

bool UIPropellerTimer::topicText(std::string* text) const {
    DataInfo* propeller = topic(UserSaveData::PROPELLER_INFO);
    if (!propeller) return false;
    *text = propeller->GetStringPropellerEventLeftTimerShort();
    return true;
}

bool UIMagicPassTimer::topicText(std::string* text) const {
    DataInfo* pass = topic(UserSaveData::MAGIC_PASS_INFO);
    if (!pass) return false;
    *text = pass->GetStringMagicPassLeftTimerShort();
    return true;
}

// Shows the bank's coin text instead of a remaining time, but is refreshed by the same per-frame
// update as the timers.
bool UIPiggyBankCoinBar::topicText(std::string* text) const {
    DataInfo* bank = topic(UserSaveData::PIGGY_BANK_INFO);
    if (!bank) return false;
    *text = bank->GetStringPiggyBankCoin();
    return true;
}
