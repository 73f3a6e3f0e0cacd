// The task popup (see UITaskPopup.h): its build (sheets, board, layout, gauge, balloon, list), its
// show with the row productions, the gauge and the room-complete step, its two buttons and its
// close variants.
//
// Invariants kept here:
// - every node of the popup carries tag 0 but the reward balloon (-1) and the "Area Completed"
//   label (1); a show hides the whole tree and shows the tag-0 nodes again;
// - the progress of a room is done ÷ total with a room of total 0 read as 0 %, so no step divides
//   by zero and such a room never reaches the room-complete step;
// - the room-complete step grants nothing (the purchase did): it closes the popup and queues the
//   room-complete box once;
// - the outside flag is false only while a row fades; each fade that set it false sets it true again.
#include "tasks/UITaskPopup.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "common/StringBy.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "platform/ui_widget.h"
#include "savedata/UserSaveData.h"
#include "tasks/PopupTaskButton.h"
#include "tasks/TaskInfo.h"
#include "ui/ButtonShowStrategy.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"

namespace act = platform::act;

namespace {

// The sprite sheets, added on every build.
constexpr const char* kMissionSheet1 = "Img/popup/popup_mission_01";
constexpr const char* kMissionSheet2 = "Img/popup/popup_mission_02";

// The popup sits this far below the centre of the visible screen.
constexpr float kDropBelowCentre = 20.f;

// Node tags: the shown set, the "Area Completed" label and the balloon.
constexpr int kTagShown = 0;
constexpr int kTagAreaCompleted = 1;
constexpr int kTagBalloon = -1;

// Language texts: the caption, and the title of room r is kTextTaskTitle + r.
constexpr int kTextTaskTitle = 600;
constexpr const char* kTitlePlaceholder = "TITLE";

// The layout, on the board.
constexpr const char* kDecorationFrame = "mission_imege_deco.png";
const platform::Vec2 kDecorationPosition(-15.f, 70.f);
constexpr int kDecorationZ = 3;
const platform::Vec2 kTitlePosition(383.f, 500.f);
// The star button's subtree sits above the dark back while the popup is open.
constexpr int kStarButtonRaisedZ = 3;
constexpr int kStarButtonRestZ = 0;

constexpr const char* kGaugeBackFrame = "mission_gage02.png";
constexpr const char* kGaugeBarFrame = "mission_gage01.png";
const platform::Vec2 kGaugePosition(328.f, 365.f);
const platform::Vec2 kGaugeCaptionPosition(383.f, 417.5f);
constexpr float kGaugeCaptionFontSize = 30.f;
constexpr float kGaugeCaptionMaxWidth = 350.f;
const platform::Vec2 kCountLabelOffset(60.f, 0.f);
constexpr float kCountLabelFontSize = 40.f;
constexpr float kCountLabelMaxWidth = 100.f;
constexpr int kCountLabelOutlineWidth = 3;
constexpr const char* kCountSeparator = " / ";

constexpr const char* kRewardButtonFrame = "mission_imege_box.png";
const platform::Vec2 kRewardButtonPosition(630.f, 378.f);
constexpr const char* kBalloonFrame = "mission_itembox.png";
const platform::Vec2 kBalloonPosition(825.f, 310.f);

constexpr const char* kListBackFrame = "mission_back.png";
constexpr const char* kTaskCoverFrame = "mission_back_02.png";
const platform::Vec2 kListPosition(383.f, 170.f);
constexpr int kTaskCoverZ = 2;
constexpr int kTaskListZ = 1;
const platform::Size kListSize(690.f, 250.f);
constexpr float kListTopInset = 17.f;

const platform::Vec2 kClosePosition(726.f, 510.f);

const platform::Vec2 kAreaCompletedPosition(383.f, 255.f);
constexpr float kAreaCompletedFontSize = 35.f;
constexpr float kTitleMaxWidth = 440.f;
constexpr int kTitleOutlineWidth = 5;

// The colours.
constexpr platform::Color4B kTitleText(87, 52, 150, 255);
constexpr platform::Color4B kTitleOutline(255, 246, 190, 255);
constexpr platform::Color4B kBalloonCountOutline(119, 24, 160, 255);
constexpr platform::Color4B kWhite(255, 255, 255, 255);

// The rows.
constexpr const char* kRowFrame = "mission_littleboard.png";
const platform::Size kRowSize(690.f, 100.f);

// The balloon's eight slots (balloon coordinates), its icons and their count labels.
constexpr int kBalloonSlots = 8;
const platform::Vec2 kBalloonSlot[kBalloonSlots] = {{65.f, 230.f},  {145.f, 230.f}, {65.f, 170.f}, {145.f, 170.f},
                                                   {65.f, 110.f},  {145.f, 110.f}, {65.f, 50.f},  {145.f, 50.f}};
constexpr float kBalloonIconScale = 0.35f;
constexpr float kBalloonCountFontSize = 20.f;
constexpr int kBalloonCountOutlineWidth = 2;
const platform::Vec2 kBalloonCountPosition(160.f, 60.f);
struct BalloonKind {
    int kind;  // a DataInfo::eRewardItemKind
    const char* icon;
    bool minutes;  // the count then "m" instead of "x" then the count
};
constexpr BalloonKind kBalloonKinds[] = {
    {0, "a_icon_item_10.png", false}, {1, "a_icon_item_09.png", true},  {3, "a_icon_item_05.png", false},
    {4, "a_icon_item_03.png", false}, {5, "a_icon_item_07.png", false}, {6, "a_icon_item_01.png", false},
    {7, "a_icon_item_02.png", false}, {8, "a_icon_item_12.png", false}, {9, "a_icon_item_04.png", false},
};

// The row productions.
constexpr float kRowFadeTime = 0.5f;
// The gauge: its move, then a pause before the room-complete step; the popup's own busy wait
// covers both.
constexpr float kGaugeMoveTime = 0.5f;
constexpr float kGaugePauseTime = 0.5f;
constexpr float kGaugeBusyTime = kGaugeMoveTime + kGaugePauseTime;
constexpr int kFullGauge = 100;

// The cat state of a room whose cat is still to buy / was bought.
constexpr int kCatToBuy = TaskInfo::kCatToBuy;
constexpr int kCatBought = TaskInfo::kCatBought;
constexpr int kNoCat = TaskInfo::kNoCat;

constexpr const char* kAdvanceBookingEvent = "Name_Advancebooking";
constexpr const char* kTapSound = "OK_Btn";

DataInfo* taskTopic() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }

int currentRoom() {
    DataInfo* tasks = taskTopic();
    return tasks ? tasks->GetCurrentTaskLevel() : 0;
}

// The progress of room `room`: done = bought tasks (+1 for a bought cat), total = size (+1 unless
// the room has no cat).
struct Progress {
    int done = 0;
    int total = 0;
    // The gauge's value in whole percent; 0 for a room of total 0.
    int percent() const { return total > 0 ? done * kFullGauge / total : 0; }
    float exactPercent() const { return total > 0 ? 100.f * static_cast<float>(done) / static_cast<float>(total) : 0.f; }
};

Progress progressOf(int room) {
    Progress p;
    DataInfo* tasks = taskTopic();
    if (!tasks) return p;
    const int cat = tasks->GetClearCat(room);
    p.done = static_cast<int>(tasks->GetOpenedSceneindices(room).size()) + (cat == kCatBought ? 1 : 0);
    p.total = tasks->GetSceneMaxLevel(room) + (cat != kNoCat ? 1 : 0);
    return p;
}

std::string countText(int done, int total) { return std::to_string(done) + kCountSeparator + std::to_string(total); }

// Gives every node below `node` that has no tag of its own tag 0, but `keep` (the balloon, whose
// tag is the no-tag value); the widgets' own parts keep theirs.
void tagShown(platform::Node* node, const platform::Node* keep) {
    for (platform::Node* child : node->children()) {
        if (child->isWidgetPart()) continue;
        if (child->tag() == platform::kNoTag && child != keep) child->setTag(kTagShown);
        tagShown(child, keep);
    }
}

// The row button of the given kind in a list item, or null.
PopupTaskButton* rowOf(platform::ui::WidgetNode* item, const char* kind) {
    return item ? dynamic_cast<PopupTaskButton*>(item->childByName(kind)) : nullptr;
}

CustomLabel* makeLabel(const std::string& text, const std::string& font, float size, float maxWidth, bool keepFitting) {
    return CustomLabel::create(text, font, size, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                               platform::TextVAlign::Center, maxWidth, keepFitting, false);
}

}  // namespace

UITaskPopup::UITaskPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
UITaskPopup::~UITaskPopup() = default;

// ---- the build ----------------------------------------------------------------------------------

bool UITaskPopup::init() {
    loadSheets({kMissionSheet1, kMissionSheet2}, /*always=*/true);
    if (!UIStandardPopup::init()) return false;
    if (!initDecoration() || !initTitle() || !initGauge() || !initRewardButton() || !initBalloon() ||
        !initListBack() || !initTaskScroll() || !initCloseButton() || !initAreaCompleted()) {
        platform::log("UITaskPopup: the popup could not be built");
        return false;
    }
    tagShown(this, m_pRewardBalloon);
    return true;
}

bool UITaskPopup::setDefaultInfo() {
    if (!UIStandardPopup::setDefaultInfo()) return false;
    // The rectangle stays centred on the screen's centre; only the popup moves down.
    setPosition(position() + platform::Vec2(0.f, -kDropBelowCentre));
    return true;
}

platform::SpriteNode* UITaskPopup::addPicture(const char* frame, const platform::Vec2& at, int z) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("UITaskPopup: no picture %s", frame);
        return nullptr;
    }
    sprite->setPosition(at);
    m_pBoard->addChild(sprite, z);
    return sprite;
}

bool UITaskPopup::initDecoration() { return addPicture(kDecorationFrame, kDecorationPosition, kDecorationZ) != nullptr; }

bool UITaskPopup::initTitle() {
    CustomLabel* title = makeBoardTitle(kTextTaskTitle);
    if (!title) return false;
    title->setString(kTitlePlaceholder);
    m_posTitle = kTitlePosition;
    title->setPosition(m_posTitle);
    return true;
}

bool UITaskPopup::initGauge() {
    m_pGaugeBack = addPicture(kGaugeBackFrame, kGaugePosition, 0);
    if (!m_pGaugeBack) return false;
    platform::SpriteNode* fill = platform::SpriteNode::createWithFrameName(kGaugeBarFrame);
    m_pGaugeBar = fill ? platform::ProgressNode::create(fill) : nullptr;
    if (!m_pGaugeBar) {
        platform::log("UITaskPopup: no gauge bar");
        return false;
    }
    m_pGaugeBar->setType(platform::ProgressType::Bar);
    m_pGaugeBar->setMidpoint(platform::Vec2(0.f, 0.f));
    m_pGaugeBar->setBarChangeRate(platform::Vec2(1.f, 0.f));
    m_pGaugeBar->setPosition(kGaugePosition);
    const Progress progress = progressOf(currentRoom());
    m_pGaugeBar->setPercentage(progress.exactPercent());
    m_pBoard->addChild(m_pGaugeBar);

    m_pGaugeCaption = makeLabel(languageText(kTextTaskTitle), fontName(), kGaugeCaptionFontSize, kGaugeCaptionMaxWidth, true);
    m_pCountLabel = makeLabel(countText(progress.done, progress.total), fontName(), kCountLabelFontSize, kCountLabelMaxWidth, false);
    if (!m_pGaugeCaption || !m_pCountLabel) {
        platform::log("UITaskPopup: the gauge's labels could not be made");
        return false;
    }
    m_pGaugeCaption->setTextColor(kWhite);
    m_pGaugeCaption->setPosition(kGaugeCaptionPosition);
    m_pBoard->addChild(m_pGaugeCaption);
    m_pCountLabel->enableOutline(kTitleText, kCountLabelOutlineWidth);
    const platform::Size& bar = m_pGaugeBar->contentSize();
    m_pCountLabel->setPosition(platform::Vec2(bar.width / 2.f, bar.height / 2.f) + kCountLabelOffset);
    m_pGaugeBar->addChild(m_pCountLabel);
    return true;
}

bool UITaskPopup::initRewardButton() {
    m_pRewardButton = makeTouchButton(kRewardButtonFrame);
    if (!m_pRewardButton) return false;
    m_pRewardButton->setPosition(kRewardButtonPosition);
    m_pBoard->addChild(m_pRewardButton);
    return true;
}

bool UITaskPopup::initBalloon() {
    m_pRewardBalloon = addPicture(kBalloonFrame, kBalloonPosition, 0);
    if (!m_pRewardBalloon) return false;
    m_pRewardBalloon->setTag(kTagBalloon);
    m_pRewardBalloon->setVisible(false);
    fillBalloon(currentRoom());
    return true;
}

void UITaskPopup::fillBalloon(int room) {
    if (!m_pRewardBalloon) return;
    m_pRewardBalloon->removeAllChildren();
    DataInfo* tasks = taskTopic();
    if (!tasks) return;
    const std::vector<int> items = tasks->GetCompleteTaskLevelReward(room).Items;
    int slot = 0;
    for (const BalloonKind& kind : kBalloonKinds) {
        const int count = kind.kind < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(kind.kind)] : 0;
        if (count == 0) continue;
        if (slot >= kBalloonSlots) {
            platform::log("UITaskPopup: room %d's reward has more kinds than the balloon's %d slots", room,
                          kBalloonSlots);
            return;
        }
        platform::SpriteNode* icon = platform::SpriteNode::createWithFrameName(kind.icon);
        if (!icon) {
            platform::log("UITaskPopup: no reward icon %s", kind.icon);
            continue;
        }
        icon->setTag(kTagShown);
        icon->setScale(kBalloonIconScale);
        icon->setPosition(kBalloonSlot[slot++]);
        m_pRewardBalloon->addChild(icon);
        const std::string text = kind.minutes ? std::to_string(count) + "m" : "x" + std::to_string(count);
        CustomLabel* label = CustomLabel::create(text, fontName(), kBalloonCountFontSize, platform::Size(0.f, 0.f),
                                                 platform::TextHAlign::Center, platform::TextVAlign::Center, false);
        if (!label) continue;
        label->setTag(kTagShown);
        label->enableOutline(kBalloonCountOutline, kBalloonCountOutlineWidth);
        label->setScale(1.f / kBalloonIconScale);
        label->setPosition(kBalloonCountPosition);
        icon->addChild(label);
    }
}

bool UITaskPopup::initListBack() {
    m_pListBack = addPicture(kListBackFrame, kListPosition, 0);
    m_pTaskCover = addPicture(kTaskCoverFrame, kListPosition, kTaskCoverZ);
    return m_pListBack && m_pTaskCover;
}

bool UITaskPopup::initTaskScroll() {
    if (!m_pBoard) return false;
    platform::ui::ListBox* list = platform::ui::ListBox::create();
    if (!list) {
        platform::log("UITaskPopup: the task list could not be made");
        return false;
    }
    list->setDirection(platform::ui::ListDirection::Vertical);
    list->setContentSize(kListSize);
    list->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    list->setLeadingPadding(kListTopInset);
    list->setScrollBarVisible(false);
    list->setPosition(kListPosition);
    // A list built again takes the place of the one before.
    if (m_pScrollTask) m_pScrollTask->removeFromParent();
    m_pBoard->addChild(list, kTaskListZ);
    tagShown(list, nullptr);
    list->setTag(kTagShown);
    m_pScrollTask = list;
    return true;
}

bool UITaskPopup::initCloseButton() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

bool UITaskPopup::initAreaCompleted() {
    m_pAreaCompletedLabel = makeLabel(kAreaCompletedText, fontName(), kAreaCompletedFontSize, kTitleMaxWidth, false);
    if (!m_pAreaCompletedLabel) {
        platform::log("UITaskPopup: the \"%s\" label could not be made", kAreaCompletedText);
        return false;
    }
    m_pAreaCompletedLabel->setTextColor(kTitleText);
    m_pAreaCompletedLabel->enableOutline(kTitleOutline, kTitleOutlineWidth);
    m_pAreaCompletedLabel->setPosition(kAreaCompletedPosition);
    m_pAreaCompletedLabel->setTag(kTagAreaCompleted);
    m_pAreaCompletedLabel->setVisible(false);
    m_pBoard->addChild(m_pAreaCompletedLabel);
    return true;
}

void UITaskPopup::onEnter() { UIStandardPopup::onEnter(); }
void UITaskPopup::onExit() { UIStandardPopup::onExit(); }

void UITaskPopup::update(float) {
    if (!isVisible() || !m_pTitle) return;
    m_pTitle->setString(languageText(kTextTaskTitle + currentRoom()));
}

// ---- the show -----------------------------------------------------------------------------------

void UITaskPopup::RunShowAction() {
    setContentsVisible(false);
    m_bShowRefused = !setInfoBeforeShowAction();
    if (m_bShowRefused) return;
    if (m_pTitle) m_pTitle->setString(languageText(kTextTaskTitle + currentRoom()));
    raiseHudButton(UI_TYPE_STAR_BTN, kStarButtonRaisedZ);
    setCanOutSideCollison(true);
    runRowProductions();
    if (DataInfo* tasks = taskTopic()) tasks->DeleteOpenTask();
    resetCloseMarker();
    showBackBG(true);
    setHudMode(HUD_MODE_SHOW_UPPER);
    setHudMode(showHudMode());
    run(actionShow());
}

bool UITaskPopup::setInfoBeforeShowAction() {
    fillBalloon(currentRoom());
    AddTaskBtn();
    m_bFirstShow = false;
    if (m_pTitle) m_pTitle->setPosition(m_posTitle);
    setTaggedContentsVisible(true, {kTagShown});
    return true;
}

void UITaskPopup::AddTaskBtn() {
    if (!m_pScrollTask) return;
    m_pScrollTask->removeAll();
    DataInfo* tasks = taskTopic();
    if (!tasks) return;
    const int room = tasks->GetCurrentTaskLevel();
    if (tasks->GetClearCat(room) == kCatToBuy) {
        addRow(createBtn(tasks->GetCatBtnInfo(room)));
        m_pScrollTask->relayout();
        return;
    }
    for (const DataInfo::tTaskOpenTable& task : tasks->GetTaskOpenTable()) {
        platform::log("UITaskPopup task: %d", task.Index);
        addRow(createOpenBtn(task));
    }
    const std::vector<DataInfo::tTaskOpenTable> offer = findNextTask();
    const std::vector<int> shown = tasks->GetTaskAddActionindices(room);
    auto wasShown = [&shown](int index) { return std::find(shown.begin(), shown.end(), index) != shown.end(); };
    for (const DataInfo::tTaskOpenTable& task : offer) {
        if (wasShown(task.Index)) addRow(createBtn(task));
    }
    for (const DataInfo::tTaskOpenTable& task : offer) {
        if (wasShown(task.Index)) continue;
        tasks->AddTaskAddAction(room, task.Index);
        addRow(createAddActionBtn(task));
    }
    m_pScrollTask->relayout();
}

void UITaskPopup::addRow(platform::ui::WidgetNode* item) {
    if (item && m_pScrollTask) m_pScrollTask->pushBack(item);
}

std::vector<DataInfo::tTaskOpenTable> UITaskPopup::findNextTask() {
    DataInfo* tasks = taskTopic();
    if (!tasks) return {};
    // The task topic is always a TaskInfo; its DataInfo base is private, so the cast names it.
    return ((TaskInfo*)tasks)->findNextTask();  // NOLINT: the topic's base is private
}

platform::ui::WidgetNode* UITaskPopup::makeRow(const DataInfo::tTaskOpenTable& task, const char* kind) {
    platform::ui::WidgetNode* item = platform::ui::WidgetNode::create();
    PopupTaskButton* row = item ? PopupTaskButton::create(kRowFrame, kRowFrame, kRowFrame, ButtonShowFollow::create(), task)
                                : nullptr;
    if (!row) {
        platform::log("UITaskPopup: no row for task %d", task.Index);
        return nullptr;
    }
    item->setContentSize(kRowSize);
    item->setTag(kTagShown);
    row->setName(kind);
    row->setTag(kTagShown);
    row->setPosition(platform::Vec2(kRowSize.width / 2.f, kRowSize.height / 2.f));
    item->addChild(row);
    return item;
}

platform::ui::WidgetNode* UITaskPopup::createBtn(const DataInfo::tTaskOpenTable& task) {
    return makeRow(task, kOfferedRowName);
}

platform::ui::WidgetNode* UITaskPopup::createAddActionBtn(const DataInfo::tTaskOpenTable& task) {
    platform::ui::WidgetNode* item = makeRow(task, kFirstTimeRowName);
    if (PopupTaskButton* row = rowOf(item, kFirstTimeRowName)) row->setOpacity(0);
    return item;
}

platform::ui::WidgetNode* UITaskPopup::createOpenBtn(const DataInfo::tTaskOpenTable& task) {
    return makeRow(task, kBoughtRowName);
}

void UITaskPopup::runRowProductions() {
    if (!m_pScrollTask) return;
    const std::vector<platform::ui::WidgetNode*> items = m_pScrollTask->items();
    float delay = 0.f;
    bool produced = false;
    // The bought rows: the tick, then the row fades out, leaves the list and moves the gauge.
    for (platform::ui::WidgetNode* item : items) {
        PopupTaskButton* row = rowOf(item, kBoughtRowName);
        if (!row) continue;
        produced = true;
        delay = row->ActionHideBtns();
        setCanOutSideCollison(false);
        platform::ui::PushButton* price = row->getTaskBtn();
        row->run(act::sequence({act::wait(delay), act::fadeOut(kRowFadeTime), act::call([this, item, price] {
                                    // Without a price button the row itself opens the touch gate again.
                                    if (!price) setCanOutSideCollison(true);
                                    if (m_pScrollTask) m_pScrollTask->removeItem(item);
                                    gaugeAction();
                                })}));
        if (price) {
            price->run(act::sequence(
                {act::wait(delay), act::fadeOut(kRowFadeTime), act::call([this] { setCanOutSideCollison(true); })}));
        }
    }
    // The first-time rows fade in one after another below the rows before them.
    for (platform::ui::WidgetNode* item : items) {
        if (delay != 0.f) delay += kRowFadeTime;
        PopupTaskButton* row = rowOf(item, kFirstTimeRowName);
        if (!row) continue;
        produced = true;
        setCanOutSideCollison(false);
        row->run(act::sequence({act::wait(delay), act::fadeIn(kRowFadeTime),
                                act::call([this] { setCanOutSideCollison(true); }), act::call([this] { gaugeAction(); })}));
        delay += kRowFadeTime;
    }
    if (produced) {
        run(act::sequence({act::wait(delay), act::call([this] { setPopupTaskButtonStaticValuetoFalse(); })}));
    } else {
        setPopupTaskButtonStaticValuetoFalse();
    }
}

void UITaskPopup::setPopupTaskButtonStaticValuetoFalse() {
    if (!m_pScrollTask) return;
    for (platform::ui::WidgetNode* item : m_pScrollTask->items()) {
        if (item->childCount() == 0) continue;
        PopupTaskButton::m_bRunningBtnHideAction = false;
        return;
    }
}

// ---- the gauge and the room-complete step ----------------------------------------------------------

void UITaskPopup::gaugeAction() {
    if (!m_pGaugeBar) return;
    const Progress progress = progressOf(currentRoom());
    const int percent = progress.percent();
    if (percent == kFullGauge && m_pAreaCompletedLabel) m_pAreaCompletedLabel->setVisible(true);
    platform::Action* move = nullptr;
    if (progress.total > 0) {
        move = act::sequence({act::progressTo(kGaugeMoveTime, static_cast<float>(percent)), act::wait(kGaugePauseTime),
                              act::call([this] { rewardAction(); })});
    } else {
        platform::log("UITaskPopup: room %d has no task: the gauge stays at 0 %% without a room-complete step",
                      currentRoom());
        move = act::sequence({act::progressTo(kGaugeMoveTime, 0.f), act::wait(kGaugePauseTime)});
    }
    if (move) {
        move->setTag(kPopupActionTag);
        m_pGaugeBar->run(move);
    }
    // The bar lies off the chain the home queue tests: the popup holds the busy tag as long, so the
    // queue, the close button and an outside tap wait for the room-complete step.
    platform::Action* busy = act::wait(kGaugeBusyTime);
    if (busy) {
        busy->setTag(kPopupActionTag);
        run(busy);
    }
    if (m_pCountLabel) {
        if (StringBy* count = StringBy::create(kGaugeMoveTime, progress.done, kCountSeparator + std::to_string(progress.total),
                                               false)) {
            m_pCountLabel->run(count);
        }
    }
}

void UITaskPopup::rewardAction() {
    if (!m_pGaugeBar || m_pGaugeBar->percentage() != static_cast<float>(kFullGauge)) return;
    DataInfo* tasks = taskTopic();
    const int room = currentRoom();
    m_pGaugeBar->setPercentage(0.f);
    if (m_pCountLabel) m_pCountLabel->setString(countText(0, tasks ? tasks->GetSceneMaxLevel(room) : 0));
    if (!tasks || !tasks->IsClearTask(room)) return;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
    // The purchase that completed the room granted its reward; the box only shows it.
    const std::vector<int> reward = tasks->GetCompleteTaskLevelReward(room).Items;
    EventManager* events = EventManager::GetInstance();
    if (!events) {
        platform::log("UITaskPopup: no home event queue: room %d's complete box is not shown", room);
        return;
    }
    EventManager::tEvent event;
    event.pCallbackAction = act::call([reward] {
        FxManager* fx = FxManager::GetInstance();
        BaseFx* box = fx ? fx->GetFx(FxManager::FX_SCENE_COMPLETE) : nullptr;
        if (!box) {
            platform::log("UITaskPopup: no scene-complete overlay");
            return;
        }
        box->RunSceneCompleteFx(reward);
    });
    events->AddEvent(std::move(event));
}

void UITaskPopup::openBalloon() {
    DataInfo* tasks = taskTopic();
    if (!m_pRewardBalloon || !tasks || !tasks->IsClearTask(currentRoom())) return;
    m_pRewardBalloon->setVisible(true);
}

// ---- touches and the close ------------------------------------------------------------------------

void UITaskPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (type != platform::ui::kTouchEnded || !isVisible()) return;
    if (sender != m_pCloseButton && sender != m_pRewardButton) return;
    EventManager* events = EventManager::GetInstance();
    const std::string top = events ? events->GetTopEvent().strName : std::string();
    const bool advanceBooking = top == kAdvanceBookingEvent;
    if (!advanceBooking && (popupActionRunning() || !getCanOutSideCollison())) return;
    playPopupSound(kTapSound);
    if (sender == m_pRewardButton) {
        if (m_pRewardBalloon) m_pRewardBalloon->setVisible(!m_pRewardBalloon->isVisible());
        return;
    }
    if (!advanceBooking && top == kTaskPopupLessonEvent) return;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

void UITaskPopup::RunCloseAction() {
    raiseHudButton(UI_TYPE_STAR_BTN, kStarButtonRestZ);
    if (m_eCloseType == CLOSE_TYPE_BUY) {
        setHudMode(HUD_MODE_HIDE_ALL);
        showBackBG(false);
    } else if (m_eCloseType == CLOSE_TYPE_NORMAL) {
        setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
        showBackBG(false);
    }
    run(actionHide());
}

void UITaskPopup::RunCloseActionOutSideRect() {
    raiseHudButton(UI_TYPE_STAR_BTN, kStarButtonRestZ);
    setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    showBackBG(false);
    run(actionHide());
}

eHUD_MOD UITaskPopup::showHudMode() const { return HUD_MODE_HIDE_ALL_NOT_UPPER_UI; }
void UITaskPopup::resetCloseMarker() { m_eCloseType = CLOSE_TYPE_NORMAL; }
bool UITaskPopup::closesPlainly() const { return m_eCloseType == CLOSE_TYPE_NORMAL; }
