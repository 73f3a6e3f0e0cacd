// The task row: its making (price button with its label and star, row label, icon), its press
// looks, the purchase with its four home events and the room reward of a completing purchase,
// and the tick production of a bought row.
//
// Invariants:
// - a purchase runs only on touch-ended, with the common touch guard passed, no tick production
//   pending (m_bRunningBtnHideAction clear) and enough stars; it records the task or the cat in
//   the same step as it spends, and a cat state it cannot record refuses the tap before anything
//   is spent;
// - the purchase that turns the room complete grants the room's reward at once, so no later stop
//   can lose it; a purchase of a room already complete grants nothing;
// - the queued events hold references to what they touch (HUD buttons, the row), so an event
//   that starts after the popup rebuilt its list still acts on live nodes.
#include "tasks/PopupTaskButton.h"

#include <climits>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "home/BackGround.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "savedata/UserSaveData.h"
#include "tasks/TaskInfo.h"
#include "tasks/UITaskPopup.h"
#include "ui/EventManager.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using platform::Vec2;

namespace {

// Colours and outlines.
const platform::Color4B kLabelColor(120, 60, 156, 255);
const platform::Color4B kPriceOutline(87, 52, 150, 255);
const platform::Color4B kLabelOutline(255, 246, 190, 255);
constexpr int kLabelOutlineWidth = 5;
constexpr int kPriceOutlineWidth = 2;

// Sizes of the labels and the widths they are fitted to.
constexpr float kPriceFontSize = 30.f;
constexpr float kPriceMaxWidth = 50.f;
constexpr float kLabelFontSize = 40.f;
constexpr float kLabelMaxWidth = 380.f;

// Positions, in the row (the price button, the label's x, the icon's x, the tick) and in the price
// button (its label and its star).
const Vec2 kPriceButtonPosition(580.f, 55.f);
// The text starts here rather than being centred on it, because initLabel anchors the label at its
// left middle.
constexpr float kLabelX = 115.f;
constexpr float kIconX = 60.f;
const Vec2 kPriceLabelPosition(87.5f, 35.f);
const Vec2 kStarPosition(52.5f, 35.f);

// The tick production.
constexpr float kTickStartScale = 4.f;
constexpr float kTickEndScale = 2.f;
// The tick waits 0.5 s, fades in until 0.7 s, then shrinks from scale 4 to 2 until 0.95 s. The
// burst delay equals the shrink time, so the burst also comes at about 0.95 s, as the tick lands.
// Change kTickScaleTime and kTickBurstDelay together.
constexpr float kTickDelay = 0.5f;
constexpr float kTickFadeIn = 0.2f;
constexpr float kTickScaleTime = 0.25f;
constexpr float kTickBurstDelay = 0.25f;
constexpr float kRowBurstScale = 0.25f;

// The purchase's events.
constexpr int kEventPriority = 0;
// Leaves half a second between the price button vanishing and the event after it, which builds in
// the room.
constexpr float kHidePriceDelayAfter = 0.5f;

// The room reward: the entries granted, by reward kind, and the seconds per minute of entry 1.
constexpr std::size_t kGrantedEntries = DataInfo::REWARD_INGAME_ITEM_4 + 1;
constexpr int kSecondsPerMinute = 60;
constexpr int kBoosterKinds = 3;
constexpr int kInGameItemKinds = 4;

// Peeking never creates the save holder, so the result can be null and callers test it before use.
DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }

std::string fontName() {
    // Without a language topic the labels are still made, with an empty font name.
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    return language ? language->GetFontName() : std::string();
}

// A record of the purchase: priority 0, no delays, no hold, no release, no widgets, no waiting for
// popups, no name; the action is a call-back.
EventManager::tEvent purchaseEvent(platform::Action* callback, float delayAfter = 0.f) {
    EventManager::tEvent event;
    event.pCallbackAction = callback;
    event.nPriority = kEventPriority;
    event.fDelayBefore = 0.f;
    event.fDelayAfter = delayAfter;
    event.bReleaseAnyTap = false;
    event.bHold = false;
    event.bWaitPopup = false;
    return event;
}

// By the time the queued events call this, the purchase is already recorded, so a missing
// background costs only the building scene, not the task or the cat.
BackGround* homeBackGround() {
    GameManager* game = GameManager::PeekInstance();
    BackGround* home = game ? game->getBackGround() : nullptr;
    if (!home) platform::log("[PopupTaskButton] no home background: nothing is built");
    return home;
}

// Minutes to seconds, held to the int range.
int minutesToSeconds(int minutes) {
    // The product is widened before it is compared. 35,791,394 minutes give 2,147,483,640 seconds
    // and still fit an int, while one minute more gives 2,147,483,700 and is held to INT_MAX.
    const long long seconds = static_cast<long long>(minutes) * kSecondsPerMinute;
    if (seconds > INT_MAX) return INT_MAX;
    if (seconds < INT_MIN) return INT_MIN;
    return static_cast<int>(seconds);
}

}  // namespace

// Shared by all rows, so one row's tick production blocks purchases in the others too. It starts
// true, which means that no tap buys anything until it has been cleared.
bool PopupTaskButton::m_bRunningBtnHideAction = true;
// While this differs from kNoOverride it replaces the saved cat state of every room that
// catStateOf is asked about.
int PopupTaskButton::s_nCatStateOverride = PopupTaskButton::kNoOverride;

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
    // The order matters: the price button reads the task from the argument, but initLabel reads
    // m_task, so m_task must be set before it. A missing price button, star or icon fails the
    // whole row, while a missing label is only logged.
    if (!UIBaseBtn::init(normal, pressed, disabled, strategy, source)) return false;
    if (!initTaskBtn(task)) return false;
    m_task = task;
    setCascadeOpacityEnabled(true);
    if (!initLabel()) return false;
    if (!initIcon(task)) return false;
    return true;
}

// ---- making --------------------------------------------------------------------------------------

void PopupTaskButton::listenTo(platform::ui::WidgetNode* widget) {
    // The widgets are the row or its descendants, so the row outlives every call-back they get.
    widget->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) {
        // The row and its three parts share this one handler, so a tap on the price, star or icon
        // counts as a tap on the row. The sender is used only for the press look, and the
        // handler's result is dropped here.
        touchEvent(sender, static_cast<platform::ui::TouchEventType>(type));
    });
}

bool PopupTaskButton::initTaskBtn(const DataInfo::tTaskOpenTable& task) {
    // One frame serves all three looks, so the press shows through the zoom set below and not
    // through a change of picture.
    m_pTaskBtn = platform::ui::PushButton::create(kPriceButtonFrame, kPriceButtonFrame, kPriceButtonFrame,
                                                  platform::ui::TextureSource::Frame);
    if (!m_pTaskBtn) {
        platform::log("[PopupTaskButton] the price button could not be made");
        return false;
    }
    m_pTaskBtn->setPressedZoom(true);
    listenTo(m_pTaskBtn);
    m_pTaskBtn->setPosition(kPriceButtonPosition);
    // Lets a fade of the price button reach the star and price label inside it.
    m_pTaskBtn->setCascadeOpacityEnabled(true);
    addChild(m_pTaskBtn);

    CustomLabel* price = CustomLabel::create(std::to_string(task.StarCount), fontName(), kPriceFontSize,
                                             platform::Size(), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, kPriceMaxWidth, false, false);
    // A price label that cannot be made or attached leaves a row that shows no price but can still
    // be bought, since the price itself is read from m_task.
    if (price && m_pTaskBtn->setTitleLabel(price)) {
        price->enableOutline(kPriceOutline, kPriceOutlineWidth);
        price->setPosition(kPriceLabelPosition);
    } else {
        platform::log("[PopupTaskButton] the price label of task %d could not be made", task.Index);
    }

    m_pStarBtn = platform::ui::PushButton::create(kStarFrame, kStarFrame, kStarFrame,
                                                  platform::ui::TextureSource::Frame);
    if (!m_pStarBtn) {
        platform::log("[PopupTaskButton] the star button could not be made");
        return false;
    }
    m_pStarBtn->setPressedZoom(true);
    listenTo(m_pStarBtn);
    m_pStarBtn->setPosition(kStarPosition);
    // The star is a child of the price button, not of the row. kStarPosition is therefore in the
    // button's coordinates, and hiding the button hides the star as well.
    m_pTaskBtn->addChild(m_pStarBtn);
    return true;
}

bool PopupTaskButton::initLabel() {
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    // An absent language topic gives an empty text, and the label is still attempted with it.
    const std::string text = language ? language->FindLanguageByIndex(m_task.missionString) : std::string();
    CustomLabel* label = CustomLabel::create(text, fontName(), kLabelFontSize, platform::Size(),
                                             platform::TextHAlign::Center, platform::TextVAlign::Center,
                                             kLabelMaxWidth, true, false);
    // Returns true on purpose of keeping the row: it can be used without its text. m_pTitleLabel
    // is then not set here.
    if (!label || !setTitleLabel(label)) {
        platform::log("[PopupTaskButton] the label of task %d could not be made", m_task.Index);
        return true;
    }
    label->enableOutline(kLabelOutline, kLabelOutlineWidth);
    // With the anchor at the left edge, short and long texts line up at the same x. The y that the
    // label already has is kept.
    label->setAnchorPoint(Vec2(0.f, 0.5f));
    label->setPosition(Vec2(kLabelX, label->position().y));
    label->setTextColor(kLabelColor);
    m_pTitleLabel = label;
    return true;
}

bool PopupTaskButton::initIcon(const DataInfo::tTaskOpenTable& task) {
    const std::string& icon = task.IconImgString;
    m_pIconBtn = platform::ui::PushButton::create(icon, icon, icon, platform::ui::TextureSource::Frame);
    // The frame name comes from the task table, so a task whose icon frame cannot be loaded gets
    // no row at all.
    if (!m_pIconBtn) {
        platform::log("[PopupTaskButton] the icon %s could not be made", icon.c_str());
        return false;
    }
    m_pIconBtn->setPressedZoom(true);
    listenTo(m_pIconBtn);
    m_pIconBtn->setPosition(Vec2(kIconX, contentSize().height * 0.5f));
    addChild(m_pIconBtn);
    return true;
}

// ---- node hooks and looks ------------------------------------------------------------------------

void PopupTaskButton::onEnter() {
    UIBaseBtn::onEnter();
    scheduleUpdate();
    // The row's own listener is set each time it enters the scene, while its parts get theirs
    // once, when they are made.
    listenTo(this);
}

void PopupTaskButton::onExit() {
    unscheduleUpdate();
    UIBaseBtn::onExit();
}

void PopupTaskButton::update(float) {}

void PopupTaskButton::onStateNormal() {
    UIBaseBtn::onStateNormal();
    // The parts follow the row's look. The null test is needed because a state change may come
    // before all three parts exist or after one failed to be made.
    for (platform::ui::PushButton* b : {m_pTaskBtn, m_pStarBtn, m_pIconBtn}) {
        if (b) b->setHighlighted(false);
    }
}

void PopupTaskButton::onStatePressed() {
    UIBaseBtn::onStatePressed();
    for (platform::ui::PushButton* b : {m_pTaskBtn, m_pStarBtn, m_pIconBtn}) {
        // A part that is already highlighted, such as the one under the finger, is left alone.
        if (b && !b->isHighlighted()) b->setHighlighted(true);
    }
}

void PopupTaskButton::onStateDisabled() { UIBaseBtn::onStateDisabled(); }

void PopupTaskButton::Update() {}

bool PopupTaskButton::SetInfo() { return true; }

// Keeps the star, the price button and the row looking like one button: the touched part's
// highlight is copied to the other part and to the row. The icon and the row itself as senders
// change nothing here.
void PopupTaskButton::actionFeedbackBtns(platform::Node* sender) {
    if (!sender) return;
    if (sender == m_pStarBtn && m_pTaskBtn) {
        const bool on = m_pStarBtn->isHighlighted();
        m_pTaskBtn->setHighlighted(on);
        setHighlighted(on);
    } else if (sender == m_pTaskBtn && m_pStarBtn) {
        const bool on = m_pTaskBtn->isHighlighted();
        m_pStarBtn->setHighlighted(on);
        setHighlighted(on);
    }
}

// ---- the purchase --------------------------------------------------------------------------------

int PopupTaskButton::catStateOf(DataInfo* tasks, int room) {
    if (s_nCatStateOverride != kNoOverride) return s_nCatStateOverride;
    return tasks->GetClearCat(room);
}

bool PopupTaskButton::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    // Runs for every touch phase, before the phase is tested, so the press look follows the finger
    // even when nothing is bought.
    actionFeedbackBtns(sender);
    if (type != platform::ui::kTouchEnded) return true;

    DataInfo* stars = topic(UserSaveData::STAR_INFO);
    DataInfo* tasks = topic(UserSaveData::TASK_INFO);
    UIManager* ui = UIManager::GetInstance();
    EventManager* events = EventManager::GetInstance();
    // A missing star topic counts as too few stars, so past the tooFew branch stars is never null.
    // With a price of 3, 2 stars are too few and exactly 3 are enough.
    const bool tooFew = !stars || stars->GetStarCount() < m_task.StarCount;

    // The task-popup lesson's reward waits on top: a short tap only closes the popup.
    if (tooFew && events && events->GetTopEvent().strName == kAdvanceBookingEvent) {
        // This exit comes before the touch guard and the hide flag, so it works even while a tick
        // production is pending.
        if (ui) ui->ClosePopup(false);
        return false;
    }
    // Stands before the branch for too few stars, so a pending production also keeps the earn-star
    // popup from opening.
    if (!UIBaseBtn::touchEvent(sender, type) || m_bRunningBtnHideAction) return false;
    if (tooFew) {
        if (ui) {
            ui->ClosePopup(false);
            ui->OpenPopup(POPUP_EARN_STAR);
        }
        return false;
    }
    if (!tasks || !ui || !events) {
        platform::log("[PopupTaskButton] no task topic, popup manager or event queue: task %d not bought",
                      m_task.Index);
        return false;
    }
    return purchase(tasks, stars);
}

// Relies on touchEvent having checked both topics, the popup manager, the event queue and the star
// count; none of them is tested again here.
bool PopupTaskButton::purchase(DataInfo* tasks, DataInfo* stars) {
    UIManager* ui = UIManager::GetInstance();
    EventManager* events = EventManager::GetInstance();
    // The room is the topic's current one, read once, so the state check, the record, the events
    // and the reward all speak of the same room.
    const int room = tasks->GetCurrentTaskLevel();
    const int catState = catStateOf(tasks, room);
    if (catState != TaskInfo::kCatToBuy && catState != TaskInfo::kCatBought && catState != TaskInfo::kNoCat) {
        platform::log("[PopupTaskButton] room %d has cat state %d: task %d not bought, nothing spent", room,
                      catState, m_task.Index);
        return false;
    }
    // Must be read before the purchase is recorded. The last task of a room turns false into true
    // and pays the reward; a later purchase sees true both times and pays nothing.
    const bool wasComplete = tasks->IsClearTask(room);

    // Spending is adding a negative count: a price of 3 adds -3.
    stars->AddStarCount(-m_task.StarCount);
    platform::Ref<UIBaseBtn> starIcon(ui->FindUIBtn(UI_TYPE_STAR_ICON_BTN));
    platform::Ref<UIBaseBtn> starButton(ui->FindUIBtn(UI_TYPE_STAR_BTN));
    // The cast also gives null when no popup is found. The close type is set before the events are
    // queued, so it is in place when the second event closes the popup.
    if (auto* popup = dynamic_cast<UITaskPopup*>(ui->FindPopup(POPUP_TASK))) {
        popup->setCloseType(UITaskPopup::CLOSE_TYPE_BUY);
    } else {
        platform::log("[PopupTaskButton] no task popup: its close type stays");
    }

    platform::Ref<PopupTaskButton> self(this);
    const int price = m_task.StarCount;
    // The queued events carry only the show: star flight, popup closing, price button hiding, room
    // building. The data is changed at once in this method, so an event that finds its layer,
    // manager or background gone skips its part without losing the purchase.
    events->AddEvent(purchaseEvent(act::call([self, starIcon, starButton, price] {
        FxManager* layer = FxManager::GetInstance();
        BaseFx* fx = layer ? layer->GetFx(FxManager::FX_TASK) : nullptr;
        if (!fx) {
            platform::log("[PopupTaskButton] no task overlay: no star flight");
            return;
        }
        fx->RunFxUnlockTaskBtn(starIcon.get(), starButton.get(), self->getStarBtn(), price);
    })));
    events->AddEvent(purchaseEvent(act::call([] {
        if (UIManager* manager = UIManager::GetInstance()) manager->ClosePopup(false);
    })));
    events->AddEvent(purchaseEvent(act::call([self] {
        if (platform::ui::PushButton* priceButton = self->getTaskBtn()) priceButton->setVisible(false);
    }), kHidePriceDelayAfter));

    // A cat still to buy takes this purchase: the cat is recorded and m_task is not. Both a bought
    // cat and a room without one lead to the other branch, which records the task.
    if (catState == TaskInfo::kCatToBuy) {
        tasks->SetClearCat(room);
        events->AddEvent(purchaseEvent(act::call([room] {
            if (BackGround* home = homeBackGround()) home->BuildCatAction(room);
        })));
    } else {
        // The scene level and the open-task entry are two records of the same purchase and are
        // written together.
        tasks->AddSceneLevelOfTask(room, m_task.Index);
        tasks->InsertOpenTask(m_task);
        // The event gets its own copy of the task, so it does not depend on the row.
        const DataInfo::tTaskOpenTable task = m_task;
        events->AddEvent(purchaseEvent(act::call([task] {
            if (BackGround* home = homeBackGround()) home->BuildAction(task);
        })));
    }

    // Asks again after the record was written, and only when the room was incomplete before.
    if (!wasComplete && tasks->IsClearTask(room)) grantRoomReward(room);
    return true;
}

// Each topic is looked up and granted on its own, so a missing one loses its share and the others
// are still paid.
void PopupTaskButton::grantRoomReward(int room) {
    DataInfo* tasks = topic(UserSaveData::TASK_INFO);
    if (!tasks) {
        platform::log("[PopupTaskButton] no task topic: no reward for room %d", room);
        return;
    }
    // The counts are copied, so the padding below never changes the reward table. A list of 3
    // counts, for example, is filled with zeros up to kGrantedEntries, which keeps every index
    // used below in range.
    std::vector<int> items = tasks->GetCompleteTaskLevelReward(room).Items;
    if (items.size() < kGrantedEntries) {
        platform::log("[PopupTaskButton] the reward of room %d has %zu counts: the missing ones grant 0", room,
                      items.size());
        items.resize(kGrantedEntries, 0);
    }
    if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) {
        // The table holds minutes and is converted to seconds: 30 becomes 1800.
        hearts->AddHeartInfTime(minutesToSeconds(items[DataInfo::REWARD_HEART_INF_TIME]));
    } else {
        platform::log("[PopupTaskButton] no heart topic: room %d's infinite hearts not granted", room);
    }
    if (DataInfo* coins = topic(UserSaveData::COIN_INFO)) {
        coins->AddCoinCount(items[DataInfo::REWARD_COIN]);
    } else {
        platform::log("[PopupTaskButton] no coin topic: room %d's coins not granted", room);
    }
    if (DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO)) {
        // Booster kinds 0 to 2 read three neighbouring entries from REWARD_BOOSTER_1 on, so those
        // enumerators must stay consecutive.
        for (int k = 0; k < kBoosterKinds; ++k) boosters->AddBoosterCount(k, items[DataInfo::REWARD_BOOSTER_1 + k]);
    } else {
        platform::log("[PopupTaskButton] no booster topic: room %d's boosters not granted", room);
    }
    if (DataInfo* inGame = topic(UserSaveData::INGAME_ITEM_INFO)) {
        for (int k = 0; k < kInGameItemKinds; ++k) {
            // The same holds for the four item kinds: kind 3 reads three entries after
            // REWARD_INGAME_ITEM_1, and kGrantedEntries is sized by REWARD_INGAME_ITEM_4.
            inGame->AddInGameItemCount(k, items[DataInfo::REWARD_INGAME_ITEM_1 + k]);
        }
    } else {
        platform::log("[PopupTaskButton] no in-game item topic: room %d's items not granted", room);
    }
}

// ---- the tick production -------------------------------------------------------------------------

float PopupTaskButton::ActionHideBtns() {
    for (platform::ui::PushButton* b : {m_pTaskBtn, m_pStarBtn}) {
        if (!b) continue;
        // Transparency alone does not stop a widget from taking touches, so they are switched off
        // as well. The icon stays visible.
        b->setOpacity(0);
        b->setTouchEnabled(false);
    }
    setTouchEnabled(false);
    // Set before the tick is made, so purchases are blocked even when its frame is missing. This
    // method does not clear it again; the same length is returned either way.
    m_bRunningBtnHideAction = true;

    platform::SpriteNode* tick = platform::SpriteNode::createWithFrameName(kTickFrame);
    if (!tick) {
        platform::log("[PopupTaskButton] no frame %s: no tick", kTickFrame);
        return kHideBtnsLength;
    }
    tick->setScale(kTickStartScale);
    tick->setOpacity(0);
    // The tick takes the price button's place but is added to the row, because as a child of the
    // button it would inherit the opacity of 0.
    tick->setPosition(kPriceButtonPosition);
    addChild(tick);
    // The tick is the row's child: the row outlives the tick's actions.
    tick->run(act::sequence(
        {act::wait(kTickDelay), act::fadeIn(kTickFadeIn),
         act::together({act::ease(act::EaseKind::BackInOut, act::scaleTo(kTickScaleTime, kTickEndScale)),
                        act::sequence({act::wait(kTickBurstDelay),
                                       act::call([this, tick] { createArriveParticle(tick); })})})}));
    return kHideBtnsLength;
}

void PopupTaskButton::createArriveParticle(platform::SpriteNode* sprite) {
    if (!sprite) return;
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(kArriveParticle);
    if (!particle) {
        platform::log("[PopupTaskButton] particle %s cannot be made", kArriveParticle);
        return;
    }
    // The burst is a child of the tick and multiplies with its scale: 0.25 times the tick's final
    // 2 shows it at half size in the row.
    particle->setScale(kRowBurstScale);
    const platform::Size& size = sprite->contentSize();
    // Half the content size is the tick's centre in its own unscaled coordinates, whatever its
    // scale is at that moment.
    particle->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    sprite->addChild(particle);
}
