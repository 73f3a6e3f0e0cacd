// The give-up popup: its construction, its show (the visible set, the give-up state, the HUD and
// the missions left), its exit / stay / close taps and what its close does.
//
// Invariants: the show and hide are built anew at every call and never tagged; only a completed
// exit (no home event running or queued) sends "GiveUpStage", sets the state to 0 and moves home;
// stay and close empty the home event queue; the heart spent at the level's start is not returned.
#include "popups/level/UIGiveUpPopup.h"

#include <string>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "bridge/JniManager.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "level/CMapParser.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "popups/level/LevelContinue.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

// Language texts.
constexpr int kTextTitle = 20;
// These numbers are passed to languageText() while the popup is being built, and no show sets the
// texts again, so the labels keep the words they were made with.
constexpr int kTextBody = 21;
constexpr int kTextExit = 34;
constexpr int kTextStay = 35;

// The title.
const platform::Vec2 kTitlePosition(383.f, 500.f);

// The mission labels (the fail popup's are smaller).
constexpr float kMissionLabelFontSize = 30.f;

// The buttons.
constexpr const char* kExitFrame = "a_bt_03.png";
constexpr const char* kExitIconFrame = "a_bt_icon03.png";
constexpr const char* kStayFrame = "a_bt_01.png";
constexpr const char* kCloseFrame = "a_bt_x.png";
// Exit and stay sit at one height, 150 points either side of x = 383, the x that the title and
// body use: 383 - 150 = 233 and 383 + 150 = 533. Moving one button alone breaks that symmetry.
const platform::Vec2 kExitPosition(233.f, 85.f);
const platform::Vec2 kStayPosition(533.f, 85.f);
const platform::Vec2 kClosePosition(726.f, 510.f);
const platform::Vec2 kExitIconPosition(250.f, 80.f);
constexpr float kButtonTitleFontSize = 40.f;
constexpr float kButtonTitleMaxWidth = 100.f;
constexpr platform::Color4B kTitleShadow(0, 0, 0, 255);
const platform::Size kTitleShadowOffset(2.f, -2.f);
// The exit icon's title: the heart the level took.
constexpr const char* kExitIconTitle = "-1";
constexpr float kExitIconFontSize = 30.f;
constexpr float kExitIconMaxWidth = 50.f;

// The body.
const platform::Vec2 kBodyPosition(383.f, 200.f);
constexpr float kBodyFontSize = 40.f;
constexpr float kBodyMaxWidth = 500.f;

constexpr const char* kTapSound = "OK_Btn";

}  // namespace

UIGiveUpPopup::UIGiveUpPopup() = default;

// ---- construction -------------------------------------------------------------------------------

bool UIGiveUpPopup::init() {
    // The sheets come first because the board and the buttons are asked for by frame name. The
    // popups share these sheets, so one that is already loaded is not added again.
    platform::FrameCache& frames = platform::frameCache();
    if (!frames.isSheetLoaded(kStartSheet)) frames.addSheet(kStartSheet, kStartSheetTexture);
    if (!frames.isSheetLoaded(kBasketSheet)) frames.addSheet(kBasketSheet, kBasketSheetTexture);
    if (!UIBasePopup::init()) return false;
    // The steps below add their nodes to m_pBoard without testing it, so a failed board has to end
    // the initialisation here. A title, button or body that cannot be made does not: its member
    // stays null and init() still returns true.
    if (!initBackGround()) return false;
    initTitleLB();
    initMissionBoard();
    if (!setDefaultInfo()) return false;
    // Needs the panel made by initMissionBoard(), so it has to stay after that call.
    initMissionIcon();
    initExitBtn();
    initStayBtn();
    initCloseBtn();
    initBodyLB();
    return true;
}

bool UIGiveUpPopup::initBackGround() {
    if (!makeFadingBoard(kBoardFrame)) return false;
    // Tag 0 is in the set that setInfoBeforeShowAction() builds. A node whose tag is missing from
    // that set stays hidden after RunShowAction() has hidden the subtree.
    m_pBoard->setTag(kTagAlways);
    return true;
}

bool UIGiveUpPopup::setDefaultInfo() {
    // The rectangle test stays on: a tap outside the board closes the popup as stay.
    placeFadedAtCentre();
    return true;
}

void UIGiveUpPopup::initTitleLB() {
    CustomLabel* title = makeLevelTitle(languageText(kTextTitle));
    if (!title) return;
    title->setPosition(kTitlePosition);
    title->setTag(kTagAlways);
    m_pBoard->addChild(title);
    m_pTitleLabel = title;
}

void UIGiveUpPopup::initMissionBoard() {
    // On failure there may be no panel to tag, so the popup goes on without one.
    if (!m_missions.initMissionBoard(m_pBoard)) return;
    m_missions.panel()->setTag(kTagAlways);
}

void UIGiveUpPopup::initMissionIcon() { m_missions.initMissionIcon(fontName(), kMissionLabelFontSize); }

// The label is returned without a parent, and the caller hands it to its button. After a null
// result the button is still added, just without a title.
CustomLabel* UIGiveUpPopup::makeButtonTitle(int index) {
    CustomLabel* title = CustomLabel::create(languageText(index), fontName(), kButtonTitleFontSize,
                                             platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, kButtonTitleMaxWidth, false, false);
    if (!title) {
        platform::log("UIGiveUpPopup: the title of a button (text %d) could not be made", index);
        return nullptr;
    }
    title->enableShadow(kTitleShadow, kTitleShadowOffset, 0);
    return title;
}

void UIGiveUpPopup::initExitBtn() {
    platform::ui::PushButton* exit = makeTouchButton(kExitFrame);
    if (!exit) return;
    exit->setPosition(kExitPosition);
    // Hidden until a show turns it on through its tag, so nothing of the button appears between
    // construction and the first show.
    exit->setVisible(false);
    exit->setTag(kTagExitBtn);
    if (CustomLabel* title = makeButtonTitle(kTextExit)) exit->setTitleLabel(title);
    m_pBoard->addChild(exit);
    m_pExitBtn = exit;

    platform::ui::PushButton* icon = makeTouchButton(kExitIconFrame);
    // By now the exit button is already on the board and stored, so it keeps working when its icon
    // cannot be made.
    if (!icon) return;
    icon->setPosition(kExitIconPosition);
    icon->setVisible(false);
    icon->setTag(kTagAlways);
    if (CustomLabel* title = CustomLabel::create(kExitIconTitle, fontName(), kExitIconFontSize,
                                                 platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                                 platform::TextVAlign::Center, kExitIconMaxWidth, false, false)) {
        icon->setTitleLabel(title);
    } else {
        platform::log("UIGiveUpPopup: the exit icon's title could not be made");
    }
    // The icon hangs under the exit button rather than the board. It still needs a tag of its own,
    // because the show picks nodes by tag at every depth.
    exit->addChild(icon);
    m_pExitIcon = icon;
}

void UIGiveUpPopup::initStayBtn() {
    platform::ui::PushButton* stay = makeTouchButton(kStayFrame);
    if (!stay) return;
    stay->setPosition(kStayPosition);
    stay->setVisible(false);
    stay->setTag(kTagStayBtn);
    if (CustomLabel* title = makeButtonTitle(kTextStay)) stay->setTitleLabel(title);
    m_pBoard->addChild(stay);
    m_pStayBtn = stay;
}

void UIGiveUpPopup::initCloseBtn() {
    platform::ui::PushButton* close = makeTouchButton(kCloseFrame);
    if (!close) return;
    close->setPosition(kClosePosition);
    close->setVisible(false);
    close->setTag(kTagAlways);
    m_pBoard->addChild(close);
    m_pCloseBtn = close;
}

void UIGiveUpPopup::initBodyLB() {
    CustomLabel* body = CustomLabel::create(languageText(kTextBody), fontName(), kBodyFontSize,
                                            platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                            platform::TextVAlign::Center, kBodyMaxWidth, false, false);
    if (!body) {
        platform::log("UIGiveUpPopup: the body could not be made");
        return;
    }
    body->setPosition(kBodyPosition);
    body->setTag(kTagAlways);
    m_pBoard->addChild(body);
    m_pBodyLabel = body;
}

// ---- popup operations ---------------------------------------------------------------------------

bool UIGiveUpPopup::UITouchBegan(platform::Touch&) { return false; }

void UIGiveUpPopup::UITouchEnded(platform::Touch&) {}

void UIGiveUpPopup::SetInfo() {}

void UIGiveUpPopup::onAfterHideAction() {}

platform::Rect UIGiveUpPopup::GetCollisionRect() { return m_rectCollision; }

void UIGiveUpPopup::RunShowAction() {
    // Hiding comes before the tag pass, which only turns nodes on. In the opposite order the popup
    // would run its show action with its contents hidden.
    if (GameManager* game = GameManager::PeekInstance()) game->ApplyAllChildVisibleByRecursive(this, false);
    if (!setInfoBeforeShowAction()) return;
    // The popup object is reused, so a state of 0 left by an earlier exit would make the next
    // RunCloseAction() skip the return to the play HUD.
    m_nGiveUpState = kStateStaying;
    showBackBG(true);
    setHudMode(HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
    // Has to follow the hide and the tag pass: the mission icons and their labels and checks carry
    // tags outside the show's set, so they stay hidden until the missions panel lays them out
    // here.
    m_missions.showLevelInPlay(currentBoard(), "UIGiveUpPopup");
    run(actionShow());
}

bool UIGiveUpPopup::setInfoBeforeShowAction() {
    m_bFirstShow = false;
    if (m_pTitleLabel) m_pTitleLabel->setPosition(kTitlePosition);
    // The set comes to {0, 1, 22, 23}. A new node with another tag will not appear unless that tag
    // is added here.
    std::set<int> tags{kTagAlways, kTagShown, kTagExitBtn, kTagStayBtn};
    // The booster row's tags: this popup has no row, so they add nothing.
    setBoosterInfo(tags);
    setBasketInfo(tags);
    setStartBtnsInfo(tags);
    if (m_pExitBtn) m_pExitBtn->setPosition(kExitPosition);
    if (m_pStayBtn) m_pStayBtn->setPosition(kStayPosition);
    // Without a GameManager neither this pass nor the hide before it runs, so the buttons keep the
    // hidden state they were built with.
    if (GameManager* game = GameManager::PeekInstance()) game->ApplyAllChildVisibleByTagRecursive(this, true, tags);
    return true;
}

void UIGiveUpPopup::setMissionInfo(const MapDataLight* head) { m_missions.setMissionInfo(head, currentBoard()); }

void UIGiveUpPopup::UpdateMissionInfo() {
    // The reader is looked up at every call, and a missing one is passed on as a null header
    // instead of being dereferenced.
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    m_missions.UpdateMissionInfo(parser ? parser->getMapDataLight() : nullptr, currentBoard());
}

void UIGiveUpPopup::actionFeedbackBtns(platform::Node*) {}

// Because the show carries no tag, the popupActionRunning() guard in touchEvent() does not count
// it, and a tap can already act while the popup is still appearing.
platform::Action* UIGiveUpPopup::actionShow() { return makeUntaggedShowAction(/*stopRunning=*/true); }

platform::Action* UIGiveUpPopup::actionHide() { return makeUntaggedHideAction(/*stopRunning=*/true); }

float UIGiveUpPopup::GetTimeShowAction() { return timeOfNewShow(); }

float UIGiveUpPopup::GetTimeCloseAction() { return timeOfNewHide(); }

void UIGiveUpPopup::RunCloseAction() {
    // While the screen moves home the HUD keeps the home mode the exit set.
    if (m_nGiveUpState == kStateStaying) setHudMode(HUD_MODE_PLAY_GAME);
    showBackBG(false);
    run(actionHide());
}

// Unlike onStayTapped(), this path leaves the home event queue alone, which fits an outside tap
// being taken only when nothing is queued. It also sets a HUD mode in both states, where
// RunCloseAction() sets none while leaving.
void UIGiveUpPopup::RunCloseActionOutSideRect() {
    setHudMode(m_nGiveUpState == kStateLeaving ? HUD_MODE_POPUP_CLOSE_IN_HOME : HUD_MODE_PLAY_GAME);
    showBackBG(false);
    run(actionHide());
}

// ---- touches ------------------------------------------------------------------------------------

void UIGiveUpPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    // The popup is kept after it closes, so a late touch event can still arrive while it is
    // hidden.
    if (!isVisible()) return;
    actionFeedbackBtns(sender);
    if (type != platform::ui::kTouchEnded) return;
    // A popup still closing (an action tagged 5585) takes no tap.
    if (popupActionRunning()) return;
    // A button that could not be made is a null member. Without this test a null sender would
    // compare equal to it and could count as a tap on exit.
    if (!sender) return;
    // The icon is a touch button in its own right lying on the exit button, so a tap may name
    // either one as its sender.
    if (sender == m_pExitBtn || sender == m_pExitIcon) {
        onExitTapped();
    } else if (sender == m_pStayBtn || sender == m_pCloseBtn) {
        onStayTapped();
    }
}

void UIGiveUpPopup::onExitTapped() {
    playPopupSound(kTapSound);
    // A missing event manager counts as nothing queued, so the exit then goes ahead.
    EventManager* events = EventManager::GetInstance();
    // With a warning queued behind this popup, the warning takes the decision over.
    if (!events || !events->IsEventRunning()) {
        if (JniManager* jni = JniManager::GetInstance()) {
            jni->FirebaseAnalytics_SendLog(kGiveUpEvent, kGiveUpField, kGiveUpValue, kEmptyField, kEmptyField,
                                           kEmptyField, kEmptyField);
        }
        // Set before ClosePopup() because the close reads it. With nothing queued the state is 0
        // and the home HUD stays; with a warning queued this block is skipped, the state is still
        // 1 and the close puts the play HUD back.
        m_nGiveUpState = kStateLeaving;
        setHudMode(HUD_MODE_GO_TO_HOME);
        if (GameManager* game = GameManager::PeekInstance()) {
            game->MoveScreen_Action(nullptr, false);
        } else {
            platform::log("UIGiveUpPopup: no root game layer to move home");
        }
    }
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

void UIGiveUpPopup::onStayTapped() {
    playPopupSound(kTapSound);
    // Emptied before the close, so that no queued warning is left to open once the player has
    // chosen to stay.
    level_continue::DropQueuedHomeEvents();
    m_nGiveUpState = kStateStaying;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}
