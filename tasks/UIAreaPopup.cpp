// The area list popup (see UIAreaPopup.h): its full-screen build, the room cards rebuilt at each
// show, the jump to the current room, the close and view buttons, and the close by close type.
//
// Invariants kept here:
// - a card's kind is decided by two different keys: cleared by the row's room number, open by the
//   row's position in the table (counted from 1, skipped rows included);
// - the gauge of a current card is done ÷ size × 100 without the room's cat, and 0 for a room of
//   size 0, so no card divides by zero;
// - a view button carries its room number (1 to 7) as its user value: rows whose room number is
//   outside that range are skipped before any card is made.
#include "tasks/UIAreaPopup.h"

#include <cstdio>
#include <map>
#include <string>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "home/BackGround.h"
#include "hud/HudTypes.h"
#include "platform/log.h"
#include "platform/progress.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "platform/ui_widget.h"
#include "savedata/UserSaveData.h"

namespace {

// The sprite sheets, each added only when not loaded yet.
constexpr const char* kAreaSheet1 = "Img/popup/popup_area_01";
constexpr const char* kAreaSheet2 = "Img/popup/popup_area_02";
constexpr const char* kAreaSheet3 = "Img/popup/popup_area_03";

// The board's z on the popup, and the z of the decoration, title and close button on it.
constexpr int kBoardZ = 1;
constexpr int kListZ = 0;
constexpr int kDecorationZ = 1;

// The rooms.
constexpr int kFirstRoom = 1;
constexpr int kLastRoom = 7;

// Language texts: the title and the view button's caption.
constexpr int kTextTitle = 598;
constexpr int kTextView = 109;

// The screen layout, as offsets from the visible size W x H.
constexpr float kListHeightGap = 110.f;      // the list is W x (H - 110)
constexpr float kListBelowCentre = 50.f;     // at (W / 2, H / 2 - 50)
constexpr float kCloseFromRight = 60.f;      // the close button at (W - 60, H - 50)
constexpr float kCloseFromTop = 50.f;
constexpr float kCurtainFromSide = 163.5f;   // the curtains at (163.5, H - 285) and (W - 163.5, H - 285)
constexpr float kCurtainFromTop = 285.f;
constexpr float kTopDecoFromTop = 59.5f;     // the top decoration at (W / 2, H - 59.5)

// The list.
constexpr float kListItemsMargin = 10.f;
constexpr float kListLeadingInset = 100.f;

// The decoration.
constexpr const char* kCurtainFrame = "area_deco_01.png";
constexpr const char* kDrapeFrame = "area_deco_04.png";
constexpr float kDrapeY = 380.f;  // the drape at (half its width, 380) on the curtain
constexpr const char* kTopDecoFrame = "area_deco_03.png";

// A card.
const platform::Size kCardSize(500.f, 600.f);
const platform::Vec2 kPicturePosition(250.f, 350.f);
constexpr float kPictureScale = 1.5f;
constexpr float kFrameScale = 0.95f / kPictureScale;
constexpr float kLockScale = 0.7f;
constexpr float kCatFromFrameRight = 50.f;  // the cat icon at (f - 50, 55) on the frame
constexpr float kCatY = 55.f;
const platform::Vec2 kPlatePosition(242.5f, 340.f);
constexpr float kNameY = 90.f;              // the room name at (p / 2, 90) on the plate
constexpr float kNameFontSize = 40.f;
constexpr float kNameMaxWidth = 300.f;
constexpr float kBottomY = -45.f;           // the bottom element at (f / 2, -45) on the frame
constexpr int kOutlineWidth = 5;

// The pictures of a card: "area_image_0" + N + the kind's ending.
constexpr const char* kPicturePrefix = "area_image_0";
constexpr const char* kClearedPictureEnd = "_c.png";
constexpr const char* kCurrentPictureEnd = "_a.png";
constexpr const char* kLockedPictureEnd = "_b.png";
constexpr const char* kOpenFrame = "area_scene_01.png";
constexpr const char* kLockedFrame = "area_scene_02.png";
constexpr const char* kLockFrame = "area_lock.png";
constexpr const char* kOpenCatIcon = "area_cat_icon.png";
constexpr const char* kLockedCatIcon = "area_cat_icon_02.png";
constexpr const char* kCatPicturePrefix = "area_cat_0";  // + (N - 1) + ".png"
constexpr const char* kPictureEnd = ".png";
constexpr const char* kLockedCatPicture = "area_cat_00_02.png";
constexpr const char* kOpenPlate = "area_scenetitle_01.png";
constexpr const char* kLockedPlate = "area_scenetitle_02.png";

// The view button.
constexpr const char* kViewButtonFrame = "area_bt.png";
constexpr float kViewCaptionFontSize = 40.f;
constexpr float kViewCaptionMaxWidth = 100.f;

// The gauge.
constexpr const char* kGaugeBackFrame = "area_gage02.png";
constexpr const char* kGaugeBarFrame = "area_gage01.png";
const platform::Vec2 kGaugeBarOffset(-2.f, 3.f);  // from the back's centre
constexpr float kPercentFontSize = 30.f;
constexpr float kPercentMaxWidth = 200.f;
constexpr const char* kPercentFormat = "%.0f%%";
constexpr float kFullGauge = 100.f;

// The colours.
constexpr platform::Color4B kWhite(255, 255, 255, 255);
constexpr platform::Color4B kOpenNameOutline(157, 28, 109, 255);
constexpr platform::Color4B kLockedNameOutline(83, 76, 79, 255);

DataInfo* taskTopic() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }
DataInfo* areaTopic() { return UserSaveData::PeekDataInfo(UserSaveData::AREA_INFO); }

bool isRoom(int room) { return room >= kFirstRoom && room <= kLastRoom; }

// A picture at `at` on `parent`; null (logged) when the frame is missing.
platform::SpriteNode* addPicture(platform::Node* parent, const std::string& frame, const platform::Vec2& at,
                                 int z = 0) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("UIAreaPopup: no picture %s", frame.c_str());
        return nullptr;
    }
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

platform::Vec2 centreOf(const platform::Node* node) {
    const platform::Size& size = node->contentSize();
    return platform::Vec2(size.width / 2.f, size.height / 2.f);
}

CustomLabel* makeLabel(const std::string& text, const std::string& font, float size, float maxWidth) {
    return CustomLabel::create(text, font, size, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                               platform::TextVAlign::Center, maxWidth, false, false);
}

// Room `room`'s progress in percent, its cat left out; 0 for a room without tasks.
float percentOf(int room) {
    DataInfo* tasks = taskTopic();
    if (!tasks) return 0.f;
    const int size = tasks->GetSceneMaxLevel(room);
    if (size <= 0) {
        platform::log("UIAreaPopup: room %d has no task: its gauge shows 0 %%", room);
        return 0.f;
    }
    const float done = static_cast<float>(tasks->GetOpenedSceneindices(room).size());
    return done / static_cast<float>(size) * kFullGauge;
}

}  // namespace

UIAreaPopup::UIAreaPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    m_fWidth = vs.width;
    m_fHeight = vs.height;
    m_listSize = platform::Size(m_fWidth, m_fHeight - kListHeightGap);
    m_posCloseBtn = platform::Vec2(m_fWidth - kCloseFromRight, m_fHeight - kCloseFromTop);
    m_posList = platform::Vec2(m_fWidth / 2.f, m_fHeight / 2.f - kListBelowCentre);
    m_posLeftCurtain = platform::Vec2(kCurtainFromSide, m_fHeight - kCurtainFromTop);
    m_posRightCurtain = platform::Vec2(m_fWidth - kCurtainFromSide, m_fHeight - kCurtainFromTop);
    m_posTopDeco = platform::Vec2(m_fWidth / 2.f, m_fHeight - kTopDecoFromTop);
}

UIAreaPopup::~UIAreaPopup() = default;

// ---- the build ----------------------------------------------------------------------------------

bool UIAreaPopup::init() {
    loadSheets({kAreaSheet1, kAreaSheet2, kAreaSheet3}, /*always=*/false);
    // The title is built before the layout step, the close button and the list after it.
    if (!UIBasePopup::init() || !initBackGround() || !initCurtain() || !initTitleLB() || !setDefaultInfo() ||
        !initCloseBtn() || !initScroll()) {
        platform::log("UIAreaPopup: the popup could not be built");
        return false;
    }
    return true;
}

bool UIAreaPopup::initBackGround() {
    platform::SpriteNode* back = platform::SpriteNode::createWithFrameName(kBoardFrame);
    if (!back) {
        platform::log("UIAreaPopup: no board frame %s", kBoardFrame);
        return false;
    }
    // Stretched over the visible screen and invisible: it only carries the elements.
    back->setContentSize(platform::Size(m_fWidth, m_fHeight));
    back->setOpacity(0);
    addChild(back, kBoardZ);
    m_pBoard = back;
    return true;
}

bool UIAreaPopup::setDefaultInfo() {
    if (!UIStandardPopup::setDefaultInfo()) return false;
    setBoardCollisionRect();
    return true;
}

platform::Rect UIAreaPopup::GetCollisionRect() { return m_rectCollision; }

bool UIAreaPopup::addCurtain(const platform::Vec2& at, bool mirrored) {
    platform::SpriteNode* curtain = addPicture(m_pBoard, kCurtainFrame, at, kDecorationZ);
    if (!curtain) return false;
    platform::SpriteNode* drape = platform::SpriteNode::createWithFrameName(kDrapeFrame);
    if (!drape) {
        platform::log("UIAreaPopup: no picture %s", kDrapeFrame);
        return false;
    }
    drape->setPosition(platform::Vec2(drape->contentSize().width / 2.f, kDrapeY));
    curtain->addChild(drape, kDecorationZ);
    if (mirrored) {
        curtain->setScaleX(-1.f);
        m_pRightCurtain = curtain;
    } else {
        m_pLeftCurtain = curtain;
    }
    return true;
}

bool UIAreaPopup::initCurtain() {
    if (!m_pBoard) return false;
    if (!addCurtain(m_posLeftCurtain, false)) return false;
    m_pTopDeco = addPicture(m_pBoard, kTopDecoFrame, m_posTopDeco, kDecorationZ);
    if (!m_pTopDeco) return false;
    return addCurtain(m_posRightCurtain, true);
}

bool UIAreaPopup::initTitleLB() {
    CustomLabel* title = makeScreenTitle(kTextTitle);
    if (!title) return false;
    title->setLocalZOrder(kDecorationZ);
    return true;
}

bool UIAreaPopup::initCloseBtn() {
    m_pCloseButton = makeCloseButton(m_posCloseBtn);
    if (!m_pCloseButton) return false;
    m_pCloseButton->setLocalZOrder(kDecorationZ);
    return true;
}

bool UIAreaPopup::initScroll() {
    if (!m_pBoard) return false;
    platform::ui::ListBox* list = platform::ui::ListBox::create();
    if (!list) {
        platform::log("UIAreaPopup: the room list could not be made");
        return false;
    }
    list->setDirection(platform::ui::ListDirection::Horizontal);
    list->setContentSize(m_listSize);
    list->setBounce(true);
    list->setItemsMargin(kListItemsMargin);
    list->setLeadingPadding(kListLeadingInset);
    list->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    list->setScrollBarVisible(false);
    list->setPosition(m_posList);
    m_pBoard->addChild(list, kListZ);
    m_pScrollArea = list;
    return true;
}

// ---- the cards ----------------------------------------------------------------------------------

void UIAreaPopup::addArea() {
    if (!m_pScrollArea) return;
    m_pScrollArea->removeAll();
    DataInfo* areas = areaTopic();
    DataInfo* tasks = taskTopic();
    if (!areas || !tasks) {
        platform::log("UIAreaPopup: no area table or task topic: the list is empty");
        return;
    }
    int position = 1;
    for (const auto& entry : areas->GetAreaInfo()) {
        const DataInfo::tAreaInfo& area = entry.second;
        const int a = position++;
        if (!isRoom(area.TaskLevel)) {
            platform::log("UIAreaPopup: area row %d names room %d, which is not a room; no card", entry.first,
                          area.TaskLevel);
            continue;
        }
        platform::ui::WidgetNode* card = nullptr;
        if (tasks->IsClearTask(area.TaskLevel)) {
            card = createClearAreaBtn(area);
        } else if (tasks->GetTaskOpenInfo(a)) {
            card = createCurrentAreaBtn(area);
        } else {
            card = createUnlockAreaBtn(area);
        }
        if (card) m_pScrollArea->pushBack(card);
    }
}

platform::ui::WidgetNode* UIAreaPopup::createClearAreaBtn(const DataInfo::tAreaInfo& area) {
    return makeCard(area, CardKind::Cleared);
}

platform::ui::WidgetNode* UIAreaPopup::createCurrentAreaBtn(const DataInfo::tAreaInfo& area) {
    return makeCard(area, CardKind::Current);
}

platform::ui::WidgetNode* UIAreaPopup::createUnlockAreaBtn(const DataInfo::tAreaInfo& area) {
    return makeCard(area, CardKind::Locked);
}

platform::ui::WidgetNode* UIAreaPopup::makeCard(const DataInfo::tAreaInfo& area, CardKind kind) {
    const int room = area.TaskLevel;
    const bool locked = kind == CardKind::Locked;
    platform::ui::WidgetNode* card = platform::ui::WidgetNode::create();
    if (!card) {
        platform::log("UIAreaPopup: no card for room %d", room);
        return nullptr;
    }
    card->setContentSize(kCardSize);

    const char* pictureEnd = kind == CardKind::Cleared   ? kClearedPictureEnd
                             : kind == CardKind::Current ? kCurrentPictureEnd
                                                         : kLockedPictureEnd;
    platform::SpriteNode* picture = addPicture(card, kPicturePrefix + std::to_string(room) + pictureEnd, kPicturePosition);
    if (!picture) return nullptr;
    picture->setScale(kPictureScale);
    platform::SpriteNode* frame = addPicture(picture, locked ? kLockedFrame : kOpenFrame, centreOf(picture));
    if (!frame) return nullptr;
    frame->setScale(kFrameScale);
    if (locked) {
        platform::SpriteNode* lock = addPicture(picture, kLockFrame, centreOf(picture));
        if (!lock) return nullptr;
        lock->setScale(kLockScale);
    }

    const float f = frame->contentSize().width;
    // Room 1 has no cat.
    if (room != kFirstRoom) {
        platform::SpriteNode* catIcon =
            addPicture(frame, locked ? kLockedCatIcon : kOpenCatIcon, platform::Vec2(f - kCatFromFrameRight, kCatY));
        if (!catIcon) return nullptr;
        const std::string cat = locked ? std::string(kLockedCatPicture)
                                       : kCatPicturePrefix + std::to_string(room - 1) + kPictureEnd;
        if (!addPicture(catIcon, cat, centreOf(catIcon))) return nullptr;
    }

    platform::SpriteNode* plate = addPicture(frame, locked ? kLockedPlate : kOpenPlate, kPlatePosition);
    if (!plate) return nullptr;
    CustomLabel* name = makeLabel(languageText(area.TitleName), fontName(), kNameFontSize, kNameMaxWidth);
    if (!name) {
        platform::log("UIAreaPopup: no name label for room %d", room);
        return nullptr;
    }
    name->setTextColor(kWhite);
    name->enableOutline(locked ? kLockedNameOutline : kOpenNameOutline, kOutlineWidth);
    name->setPosition(platform::Vec2(plate->contentSize().width / 2.f, kNameY));
    plate->addChild(name);

    if (kind == CardKind::Cleared && !addViewButton(frame, room)) return nullptr;
    if (kind == CardKind::Current && !addGauge(frame, room)) return nullptr;
    return card;
}

bool UIAreaPopup::addViewButton(platform::SpriteNode* frame, int room) {
    platform::ui::PushButton* button = makeTouchButton(kViewButtonFrame);
    if (!button) return false;
    button->setTag(kViewButtonTag);
    button->setUserValue(room);
    button->setPosition(platform::Vec2(frame->contentSize().width / 2.f, kBottomY));
    CustomLabel* caption = makeLabel(languageText(kTextView), fontName(), kViewCaptionFontSize, kViewCaptionMaxWidth);
    if (!caption || !button->setTitleLabel(caption)) {
        platform::log("UIAreaPopup: the view button of room %d has no caption", room);
        return false;
    }
    frame->addChild(button);
    return true;
}

bool UIAreaPopup::addGauge(platform::SpriteNode* frame, int room) {
    platform::SpriteNode* back =
        addPicture(frame, kGaugeBackFrame, platform::Vec2(frame->contentSize().width / 2.f, kBottomY));
    if (!back) return false;
    platform::SpriteNode* fill = platform::SpriteNode::createWithFrameName(kGaugeBarFrame);
    platform::ProgressNode* bar = fill ? platform::ProgressNode::create(fill) : nullptr;
    if (!bar) {
        platform::log("UIAreaPopup: no gauge bar for room %d", room);
        return false;
    }
    bar->setType(platform::ProgressType::Bar);
    bar->setMidpoint(platform::Vec2(0.f, 0.f));
    bar->setBarChangeRate(platform::Vec2(1.f, 0.f));
    bar->setPosition(centreOf(back) + kGaugeBarOffset);
    const float percent = percentOf(room);
    bar->setPercentage(percent);
    back->addChild(bar);

    char text[32];
    std::snprintf(text, sizeof text, kPercentFormat, static_cast<double>(percent));
    CustomLabel* label = makeLabel(text, fontName(), kPercentFontSize, kPercentMaxWidth);
    if (!label) {
        platform::log("UIAreaPopup: no percentage label for room %d", room);
        return false;
    }
    label->setPosition(centreOf(bar));
    bar->addChild(label);
    return true;
}

// ---- the show -----------------------------------------------------------------------------------

bool UIAreaPopup::setInfoBeforeShowAction() {
    addArea();
    return UIStandardPopup::setInfoBeforeShowAction();
}

void UIAreaPopup::RunShowAction() {
    setContentsVisible(false);
    m_bShowRefused = !setInfoBeforeShowAction();
    if (m_bShowRefused) return;
    resetCloseMarker();
    jumpToCurrentRoom();
    showBackBG(true);
    setHudMode(showHudMode());
    run(actionShow());
}

void UIAreaPopup::jumpToCurrentRoom() {
    DataInfo* tasks = taskTopic();
    if (!m_pScrollArea || !tasks) return;
    const int room = tasks->GetCurrentTaskLevel();
    const platform::Vec2 middle(0.5f, 0.5f);
    if (!m_pScrollArea->jumpToItem(room - 1, middle, middle)) {
        platform::log("UIAreaPopup: no card %d for the current room %d; the list stays where it is", room - 1, room);
    }
}

// ---- touches and the close ------------------------------------------------------------------------

void UIAreaPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender) return;
    const bool close = sender == m_pCloseButton;
    const bool view = !close && sender->tag() == kViewButtonTag && dynamic_cast<platform::ui::PushButton*>(sender);
    if (!close && !view) return;
    if (!acceptButtonTouch(type)) return;
    UIManager* ui = UIManager::PeekInstance();
    if (close) {
        if (ui) ui->ClosePopup(false);
        return;
    }
    const int room = sender->userValue();
    m_eCloseType = CLOSE_TYPE_VIEW;
    if (ui) ui->ClosePopup(false);
    GameManager* game = GameManager::PeekInstance();
    BackGround* home = game ? game->getBackGround() : nullptr;
    if (!home) platform::log("UIAreaPopup: no home background: room %d is not shown", room);
    if (home) home->ChangeBackGround(room);
    // The room changes for this run only; the saved current room stays.
    if (DataInfo* tasks = taskTopic()) tasks->SetCurrentTaskLevelNotSave(room);
    if (home) home->ViewAction(room);
    setHudMode(HUD_MODE_HIDE_ALL);
}

void UIAreaPopup::RunCloseAction() {
    if (m_eCloseType == CLOSE_TYPE_NORMAL) {
        setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    } else if (m_eCloseType == CLOSE_TYPE_VIEW) {
        setHudMode(HUD_MODE_HIDE_ALL);
    }
    showBackBG(false);
    run(actionHide());
}

void UIAreaPopup::resetCloseMarker() { m_eCloseType = CLOSE_TYPE_NORMAL; }

bool UIAreaPopup::closesPlainly() const { return m_eCloseType == CLOSE_TYPE_NORMAL; }
