// The unlock-area popup (see UIUnlockAreaPopup.h): its build, the next room's picture and name
// made at each show, and the unlock and close buttons.
//
// Invariants kept here: the picture and the plate are the only nodes a show adds, and each show
// removes the previous ones first; the unlock saves the open flag and the current room before
// anything waits, so a close or a quit after the tap loses nothing; the room change is run on the
// root game layer, never on the popup.
#include "tasks/UIUnlockAreaPopup.h"

#include <algorithm>
#include <map>
#include <string>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "home/BackGround.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {

// The sprite sheets, each added only when it is not loaded yet.
constexpr const char* kAreaSheet1 = "Img/popup/popup_area_01";
constexpr const char* kAreaSheet2 = "Img/popup/popup_area_02";
constexpr const char* kAreaSheet3 = "Img/popup/popup_area_03";
constexpr const char* kAreaOpenSheet = "Img/popup/popup_area_open";

// Language texts: the title and the unlock caption.
constexpr int kTextTitle = 591;
constexpr int kTextUnlock = 592;

// The layout, on the board.
const platform::Vec2 kClosePosition(726.f, 510.f);
constexpr const char* kUnlockFrame = "a_bt_01.png";
const platform::Vec2 kUnlockPosition(383.f, 90.f);

// The next room's picture: prefix + room + suffix, with the lock at its centre.
constexpr const char* kPicturePrefix = "area_open_0";
constexpr const char* kPictureSuffix = ".png";
const platform::Vec2 kPicturePosition(383.f, 295.f);
constexpr float kPictureScale = 2.f;
constexpr const char* kLockFrame = "area_open_lock.png";
constexpr float kLockScale = 0.5f;  // 1 on screen, inside the doubled picture

// The name plate and the room name on it.
constexpr const char* kPlateFrame = "area_open_name.png";
const platform::Vec2 kPlatePosition(580.f, 390.f);
constexpr float kNameFontSize = 40.f;
constexpr float kNameMaxWidth = 200.f;

constexpr int kFirstRoom = 1;

DataInfo* taskTopic() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }

int currentRoom() {
    DataInfo* tasks = taskTopic();
    return tasks ? tasks->GetCurrentTaskLevel() : kFirstRoom;
}

// Removes `node` from its parent when it is there, and clears the pointer.
template <typename T>
void removeNode(T*& node) {
    if (node) node->removeFromParent();
    node = nullptr;
}

}  // namespace

UIUnlockAreaPopup::UIUnlockAreaPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

// ---- the build ----------------------------------------------------------------------------------

bool UIUnlockAreaPopup::init() {
    loadSheets({kAreaSheet1, kAreaSheet2, kAreaSheet3, kAreaOpenSheet}, /*always=*/false);
    if (!UIStandardPopup::init()) return false;
    return initTitleLB() && initCloseBtn() && initUnlockBtn();
}

bool UIUnlockAreaPopup::initTitleLB() { return makeBoardTitle(kTextTitle) != nullptr; }

bool UIUnlockAreaPopup::initCloseBtn() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

bool UIUnlockAreaPopup::initUnlockBtn() {
    m_pUnlockButton = makeTouchButton(kUnlockFrame);
    if (!m_pUnlockButton) return false;
    m_pUnlockButton->setPosition(kUnlockPosition);
    m_pBoard->addChild(m_pUnlockButton);
    return setButtonCaption(m_pUnlockButton, languageText(kTextUnlock));
}

// ---- the show -----------------------------------------------------------------------------------

bool UIUnlockAreaPopup::setInfoBeforeShowAction() {
    if (!UIStandardPopup::setInfoBeforeShowAction()) return false;
    // A missing picture or plate is logged by its maker; the popup still opens with its button.
    createUnlockImg();
    createRoomNameLabel();
    return true;
}

bool UIUnlockAreaPopup::createUnlockImg() {
    removeNode(m_pUnlockImg);
    const int room = std::min(currentRoom() + 1, kLastRoom);
    const std::string frame = kPicturePrefix + std::to_string(room) + kPictureSuffix;
    platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName(frame);
    platform::SpriteNode* lock = platform::SpriteNode::createWithFrameName(kLockFrame);
    if (!picture || !lock) {
        platform::log("UIUnlockAreaPopup: the picture %s or its lock could not be made", frame.c_str());
        return false;
    }
    picture->setPosition(kPicturePosition);
    picture->setScale(kPictureScale);
    const platform::Size& size = picture->contentSize();
    lock->setPosition(platform::Vec2(size.width / 2.f, size.height / 2.f));
    lock->setScale(kLockScale);
    picture->addChild(lock, 0);
    m_pBoard->addChild(picture, 0);
    m_pUnlockImg = picture;
    return true;
}

bool UIUnlockAreaPopup::createRoomNameLabel() {
    removeNode(m_pRoomNamePlate);
    m_pRoomNameLabel = nullptr;  // went with the plate
    const int key = std::min(currentRoom(), kLastRoom - 1) + 1;
    std::string name;
    DataInfo* areas = UserSaveData::PeekDataInfo(UserSaveData::AREA_INFO);
    const std::map<int, DataInfo::tAreaInfo> table = areas ? areas->GetAreaInfo() : std::map<int, DataInfo::tAreaInfo>();
    const auto row = table.find(key);
    if (row != table.end()) {
        name = languageText(row->second.TitleName);
    } else {
        platform::log("UIUnlockAreaPopup: no area row %d: the room name is left empty", key);
    }
    platform::SpriteNode* plate = platform::SpriteNode::createWithFrameName(kPlateFrame);
    CustomLabel* label = CustomLabel::create(name, fontName(), kNameFontSize, platform::Size(0.f, 0.f),
                                             platform::TextHAlign::Center, platform::TextVAlign::Center,
                                             kNameMaxWidth, false, false);
    if (!plate || !label) {
        platform::log("UIUnlockAreaPopup: the name plate could not be made");
        return false;
    }
    plate->setPosition(kPlatePosition);
    const platform::Size& size = plate->contentSize();
    label->setPosition(platform::Vec2(size.width / 2.f, size.height / 2.f));
    plate->addChild(label, 0);
    m_pBoard->addChild(plate, 0);
    m_pRoomNamePlate = plate;
    m_pRoomNameLabel = label;
    return true;
}

// ---- the buttons --------------------------------------------------------------------------------

void UIUnlockAreaPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pUnlockButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
    if (sender == m_pUnlockButton) unlockNextRoom();
}

void UIUnlockAreaPopup::unlockNextRoom() {
    DataInfo* tasks = taskTopic();
    if (!tasks) {
        platform::log("UIUnlockAreaPopup: no task topic: no room is opened");
        return;
    }
    const int room = tasks->GetCurrentTaskLevel();
    if (room >= kLastRoom) return;  // the last room has no next one
    const int next = room + 1;
    GameManager* game = GameManager::PeekInstance();
    if (game) game->ShowLoadingTitle();
    tasks->SetTaskOpenInfo(next, true);
    tasks->SetCurrentTaskLevel(next);
    if (!game) {
        platform::log("UIUnlockAreaPopup: no root game layer: the home does not change to room %d", next);
        return;
    }
    game->run(act::sequence({act::wait(kRoomChangeDelay), act::call([next] {
                                 GameManager* root = GameManager::PeekInstance();
                                 BackGround* home = root ? root->getBackGround() : nullptr;
                                 if (!home) {
                                     platform::log("UIUnlockAreaPopup: no home: room %d is not shown", next);
                                     return;
                                 }
                                 home->ChangeBackGround(next);
                             })}));
}
