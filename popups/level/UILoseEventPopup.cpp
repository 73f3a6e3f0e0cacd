// The shared body of the four event-loss warnings (see UILoseEventPopup.h): their construction,
// the show with its centre picture, the touches of the give-up and out-of-moves pairs and what
// each close does.
//
// Invariants: the show and hide are built anew at every call and never tagged; the continue goes
// through level_continue (nothing taken or given when it cannot be paid, its title never handed to
// printf); only the last give-up warning of a chain leaves the level.
#include "popups/level/UILoseEventPopup.h"

#include <string>

#include "app/GameManager.h"
#include "bridge/JniManager.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "popups/level/LevelContinue.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

// Font sizes.
constexpr float kButtonFontSize = 40.f;
constexpr float kBodyFontSize = 32.5f;
constexpr float kPriceFontSize = 20.f;

// Layout on the board.
constexpr const char* kBoardFrame = "a_board.png";
// These positions are in the board's own coordinates, because the title, the three buttons and the
// body text are its children. The title's position is applied at the show, the others while the
// nodes are built.
const platform::Vec2 kTitlePosition(383.f, 500.f);
const platform::Vec2 kStayPosition(533.f, 85.f);
const platform::Vec2 kExitPosition(233.f, 85.f);
const platform::Vec2 kClosePosition(726.f, 510.f);
const platform::Vec2 kBodyPosition(383.f, 180.f);
constexpr float kMissionBoardY = 330.f;

// The title.
constexpr int kTextTitle = 20;

// The goal board, the centre picture and its cross sign.
constexpr const char* kMissionBoardFrame = "a_board_goal.png";
constexpr const char* kCrossFrame = "a_x.png";
// Measured inside the centre picture, not on the goal board, because the cross is the picture's
// child. It therefore follows the picture's scale when a show changes it.
const platform::Vec2 kPropellerCrossPosition(125.f, 50.f);
const platform::Vec2 kBasketCrossPosition(170.f, 50.f);

// The body.
constexpr int kTextPropellerBody = 240;
constexpr int kTextBasketBody = 209;
constexpr float kBodyMaxWidth = 440.f;
constexpr platform::Color4B kBodyColor(255, 255, 255, 255);

// The buttons.
constexpr const char* kStayFrame = "a_bt_01.png";
constexpr const char* kExitFrame = "a_bt_03.png";
constexpr const char* kCloseFrame = "a_bt_x.png";
constexpr const char* kCoinFrame = "a_bt_icon02.png";
constexpr int kTextStay = 35;
constexpr int kTextExit = 34;
constexpr float kGiveUpTitleMaxWidth = 100.f;
constexpr float kOutOfMovesTitleMaxWidth = 200.f;
constexpr platform::Color4B kTitleShadow(0, 0, 0, 255);
const platform::Size kTitleShadowOffset(2.f, -2.f);
// Measured inside the stay button, which holds the coin; the price position below is measured
// inside the coin button in turn.
const platform::Vec2 kCoinPosition(250.f, 80.f);
const platform::Vec2 kPricePosition(60.f, 15.f);
constexpr platform::Color4B kPriceOutline(187, 97, 0, 255);
constexpr int kPriceOutlineWidth = 3;

constexpr const char* kTapSound = "OK_Btn";

// The analytics event of a given-up level.
constexpr const char* kGiveUpEvent = "GiveUpStage";
constexpr const char* kGiveUpField = "giveup_stage";
constexpr const char* kGiveUpValue = "1";
constexpr const char* kEmptyField = "Empty";

// The centre pictures by block kind and by basket stack.
constexpr int kFirstColourKind = 1;
// kColourFrames is indexed by kind minus kFirstColourKind, so this range and the table's length
// must change together: kinds 1 to 6 need exactly six names.
constexpr int kLastColourKind = 6;
constexpr const char* kColourFrames[] = {"block_basic0001.png", "block_basic0002.png", "block_basic0003.png",
                                         "block_basic0004.png", "block_basic0005.png", "block_basic0006.png"};
constexpr int kSevenKind = 7;
constexpr const char* kSevenFrame = "a_icon_item_05.png";
constexpr int kFirstLateKind = 8;
constexpr int kLastLateKind = 10;
constexpr const char* kLateFrame = "a_icon_item_06.png";
// Indexed by the stack itself, so the order matters: the empty stack comes first and uses the
// picture numbered 04, while stacks 1 to 3 use 01 to 03.
constexpr const char* kStackFrames[] = {"basket_popup_basket04.png", "basket_popup_basket01.png",
                                        "basket_popup_basket02.png", "basket_popup_basket03.png"};
// Has to stay the last index of kStackFrames, since BasketFrameForStack relies on it as the bound
// before reading the table.
constexpr int kMaxStack = 3;

// The flag goes straight to the popup manager: true is used when this warning must wait beneath
// the coin shop, false for a plain close. Without a manager the call does nothing.
void closeTopPopup(bool keep) {
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(keep);
}

void openPopup(ePOPUPTYPE type) {
    if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(type);
}

// True while a home event runs or waits in the queue (this warning is not the last of its chain).
bool homeEventRunning() {
    // A missing event manager counts as no event running, so a give-up exit then leaves the level
    // instead of waiting for a next warning.
    EventManager* events = EventManager::GetInstance();
    return events && events->IsEventRunning();
}

}  // namespace

// Both values are const for the popup's life. The pair decides the buttons and what the taps and
// closes do; the event decides the body text, the cross position and the HUD change at the show.
UILoseEventPopup::UILoseEventPopup(eLOSE_PAIR pair, eLOSE_EVENT event) : m_ePair(pair), m_eEvent(event) {}

// ---- the centre picture -------------------------------------------------------------------------

const char* UILoseEventPopup::PropellerFrameForKind(int kind) {
    // Kind 1 reads entry 0 and kind 6 reads entry 5. Kind 0 or 11 falls through all the tests to
    // null, which setCenterFrame turns into no change.
    if (kind >= kFirstColourKind && kind <= kLastColourKind) return kColourFrames[kind - kFirstColourKind];
    if (kind == kSevenKind) return kSevenFrame;
    if (kind >= kFirstLateKind && kind <= kLastLateKind) return kLateFrame;
    return nullptr;
}

const char* UILoseEventPopup::BasketFrameForStack(int stack) {
    // The bounds are tested before the table is read: a stack of 4 or -1 would otherwise index
    // outside the four names.
    if (stack < 0 || stack > kMaxStack) return nullptr;
    return kStackFrames[stack];
}

bool UILoseEventPopup::setCenterFrame(const char* frame, float scale) {
    // The picture is null when the goal board or the picture itself could not be made; the popup
    // then still works without it.
    if (!frame || !m_pCenterImg) return false;
    // The scale is touched only after the frame was set, so a failure leaves the previous picture
    // at its previous scale.
    if (!m_pCenterImg->setFrame(frame)) {
        platform::log("%s: no centre picture %s; the picture stays", typeName(), frame);
        return false;
    }
    m_pCenterImg->setScale(scale);
    return true;
}

DataInfo::tagPROPELLEREVENTPERIOD* UILoseEventPopup::currentPropellerPeriod() {
    // Looked up anew at each call rather than cached, so a show uses the data as it stands at that
    // moment.
    DataInfo* propeller = UserSaveData::PeekDataInfo(UserSaveData::PROPELLER_INFO);
    return propeller ? propeller->GetPropellerEventInfo() : nullptr;
}

int UILoseEventPopup::currentBasketStack() {
    DataInfo* basket = UserSaveData::PeekDataInfo(UserSaveData::BASKET_INFO);
    // The fallback of 0 is a valid stack: it selects the same picture that kDefaultCenterFrame
    // names.
    return basket ? basket->GetBasketStack() : 0;
}

// ---- construction -------------------------------------------------------------------------------

bool UILoseEventPopup::init() {
    platform::FrameCache& frames = platform::frameCache();
    // The sheet is loaded before any sprite is created by frame name. It is shared by all the
    // warnings, so the test avoids adding it again for the next one.
    if (!frames.isSheetLoaded(kBasketSheet)) frames.addSheet(kBasketSheet, kBasketSheetTexture);
    if (!UIBasePopup::init()) return false;
    // The steps below use m_pBoard without a null check, so a failed board has to end the
    // initialisation here.
    if (!initBackGround()) return false;
    initTitleLB();
    // Has to run before initCenterImg, which hangs the picture on the goal board. A failed goal
    // board, label or button does not fail init: its member stays null and later code checks for
    // that.
    initMissionBoard();
    if (!setDefaultInfo()) return false;
    initStayBtn();
    initExitBtn();
    initCloseBtn();
    initBodyLB();
    initCenterImg();
    return true;
}

bool UILoseEventPopup::initBackGround() {
    if (!makeFadingBoard(kBoardFrame)) return false;
    return true;
}

// Leaves the title without a position; setInfoBeforeShowAction places it at each show.
void UILoseEventPopup::initTitleLB() {
    CustomLabel* title = makeLevelTitle(languageText(kTextTitle));
    if (!title) return;
    m_pBoard->addChild(title);
    m_pTitleLabel = title;
}

void UILoseEventPopup::initMissionBoard() {
    platform::SpriteNode* goal = platform::SpriteNode::createWithFrameName(kMissionBoardFrame);
    if (!goal) {
        platform::log("%s: no goal board %s", typeName(), kMissionBoardFrame);
        return;
    }
    goal->setPosition(m_pBoard->contentSize().width * 0.5f, kMissionBoardY);
    // Lets a colour applied to the goal board pass down to the centre picture beneath it in the
    // node tree.
    goal->setCascadeColorEnabled(true);
    m_pBoard->addChild(goal);
    m_pMissionBoard = goal;
}

bool UILoseEventPopup::setDefaultInfo() {
    placeFadedAtCentre();
    // A tap outside the board never closes a warning: the choice must be made on its buttons.
    m_bEnableRectCollision = false;
    return true;
}

CustomLabel* UILoseEventPopup::makeButtonTitle(const std::string& text, float maxWidth, bool shadow) {
    CustomLabel* title = CustomLabel::create(text, fontName(), kButtonFontSize, platform::Size(0.f, 0.f),
                                             platform::TextHAlign::Center, platform::TextVAlign::Center, maxWidth,
                                             false, false);
    if (!title) {
        platform::log("%s: a button title could not be made", typeName());
        return nullptr;
    }
    // The caller chooses the shadow: both stay titles have one, while the exit title has one only
    // in the out-of-moves pair.
    if (shadow) title->enableShadow(kTitleShadow, kTitleShadowOffset, 0);
    return title;
}

// Builds the stay button for both pairs. The give-up pair returns after its title, which is why
// its coin button and price label remain null; the out-of-moves pair goes on to add them.
void UILoseEventPopup::initStayBtn() {
    platform::ui::PushButton* stay = makeTouchButton(kStayFrame);
    if (!stay) return;
    stay->setPosition(kStayPosition);
    m_pBoard->addChild(stay);
    m_pStayBtn = stay;
    if (m_ePair == LOSE_PAIR_GIVE_UP) {
        if (CustomLabel* title = makeButtonTitle(languageText(kTextStay), kGiveUpTitleMaxWidth, true)) {
            stay->setTitleLabel(title);
        }
        return;
    }
    if (CustomLabel* title = makeButtonTitle(level_continue::ContinueTitle(), kOutOfMovesTitleMaxWidth, true)) {
        stay->setTitleLabel(title);
    }
    // The coin picture with the price: its own button, whose taps match no choice.
    platform::ui::PushButton* coin = makeTouchButton(kCoinFrame);
    if (!coin) return;
    coin->setPosition(kCoinPosition);
    // The coin hangs on the stay button and the price on the coin, so moving the stay button moves
    // all three.
    stay->addChild(coin);
    m_pCoinBtn = coin;
    // The text comes from the shared price constant, so a changed price shows here without another
    // edit.
    CustomLabel* price = CustomLabel::create(std::to_string(level_continue::kPrice), fontName(), kPriceFontSize,
                                             platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, false);
    if (!price) {
        platform::log("%s: the price label could not be made", typeName());
        return;
    }
    price->setPosition(kPricePosition);
    price->enableOutline(kPriceOutline, kPriceOutlineWidth);
    coin->addChild(price);
    m_pPriceLabel = price;
}

void UILoseEventPopup::initExitBtn() {
    platform::ui::PushButton* exit = makeTouchButton(kExitFrame);
    if (!exit) return;
    exit->setPosition(kExitPosition);
    m_pBoard->addChild(exit);
    m_pExitBtn = exit;
    // The pair sets both title options below: a give-up exit gets a maximum width of 100 and no
    // shadow, an out-of-moves exit 200 and a shadow.
    const bool giveUp = m_ePair == LOSE_PAIR_GIVE_UP;
    if (CustomLabel* title = makeButtonTitle(languageText(kTextExit),
                                             giveUp ? kGiveUpTitleMaxWidth : kOutOfMovesTitleMaxWidth, !giveUp)) {
        exit->setTitleLabel(title);
    }
}

// The close button has no meaning of its own: the give-up pair treats it as stay, the out-of-moves
// pair as exit.
void UILoseEventPopup::initCloseBtn() {
    platform::ui::PushButton* close = makeTouchButton(kCloseFrame);
    if (!close) return;
    close->setPosition(kClosePosition);
    m_pBoard->addChild(close);
    m_pCloseBtn = close;
}

void UILoseEventPopup::initBodyLB() {
    // Chosen by event alone, so the give-up and out-of-moves warnings of one event share the same
    // text.
    const int text = m_eEvent == LOSE_EVENT_PROPELLER ? kTextPropellerBody : kTextBasketBody;
    CustomLabel* body = CustomLabel::create(languageText(text), fontName(), kBodyFontSize, platform::Size(0.f, 0.f),
                                            platform::TextHAlign::Center, platform::TextVAlign::Center,
                                            kBodyMaxWidth, false, false);
    if (!body) {
        platform::log("%s: the body text could not be made", typeName());
        return;
    }
    body->setTextColor(kBodyColor);
    body->setPosition(kBodyPosition);
    m_pBoard->addChild(body);
    m_pBodyLabel = body;
}

void UILoseEventPopup::initCenterImg() {
    // Without the goal board there is neither picture nor cross, and setCenterFrame then returns
    // false at each show.
    if (!m_pMissionBoard) return;
    platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName(kDefaultCenterFrame);
    if (!picture) {
        platform::log("%s: no centre picture %s", typeName(), kDefaultCenterFrame);
        return;
    }
    const platform::Size& goal = m_pMissionBoard->contentSize();
    picture->setPosition(goal.width * 0.5f, goal.height * 0.5f);
    m_pMissionBoard->addChild(picture);
    // Stored before the cross is tried, so a missing cross sign still leaves a picture that the
    // shows can change.
    m_pCenterImg = picture;
    platform::SpriteNode* cross = platform::SpriteNode::createWithFrameName(kCrossFrame);
    if (!cross) {
        platform::log("%s: no cross sign %s", typeName(), kCrossFrame);
        return;
    }
    cross->setPosition(m_eEvent == LOSE_EVENT_PROPELLER ? kPropellerCrossPosition : kBasketCrossPosition);
    picture->addChild(cross);
    m_pCrossImg = cross;
}

// ---- popup operations ---------------------------------------------------------------------------

bool UILoseEventPopup::UITouchBegan(platform::Touch&) { return true; }

void UILoseEventPopup::UITouchEnded(platform::Touch&) {}

void UILoseEventPopup::SetInfo() {}

void UILoseEventPopup::onAfterHideAction() {}

bool UILoseEventPopup::setInfoBeforeShowAction() {
    m_bFirstShow = false;
    if (m_pTitleLabel) m_pTitleLabel->setPosition(kTitlePosition);
    // Undoes the hiding done at the start of RunShowAction, for the whole subtree.
    if (GameManager* game = GameManager::PeekInstance()) game->ApplyAllChildVisibleByRecursive(this, true);
    return true;
}

// Order matters here: the subtree is hidden, then prepared and made visible, then the close type
// and picture are refreshed, and only then does the show action run.
void UILoseEventPopup::RunShowAction() {
    GameManager* game = GameManager::PeekInstance();
    // Hidden first so that a false from setInfoBeforeShowAction, which a derived class may
    // override, leaves nothing on screen.
    if (game) game->ApplyAllChildVisibleByRecursive(this, false);
    if (!setInfoBeforeShowAction()) return;
    // The popup object is reused, so the last close's type would otherwise persist. The give-up
    // stay tap depends on this reset, as it sets no type itself.
    m_nCloseType = CLOSE_TYPE_STAY;
    changeCenterImg();
    showBackBG(true);
    if (m_eEvent == LOSE_EVENT_BASKET) setHudMode(HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
    run(actionShow());
}

platform::Action* UILoseEventPopup::actionShow() { return makeUntaggedShowAction(/*stopRunning=*/false); }

platform::Action* UILoseEventPopup::actionHide() { return makeUntaggedHideAction(/*stopRunning=*/false); }

platform::Rect UILoseEventPopup::GetCollisionRect() { return m_rectCollision; }

float UILoseEventPopup::GetTimeShowAction() { return timeOfNewShow(); }

float UILoseEventPopup::GetTimeCloseAction() { return timeOfNewHide(); }

// Reads m_nCloseType, so a touch handler has to set it before it asks the manager to close the
// popup.
void UILoseEventPopup::RunCloseAction() {
    if (m_ePair == LOSE_PAIR_GIVE_UP) {
        // Skipped after leaveLevel, whose HUD_MODE_GO_TO_HOME would otherwise be overwritten. A
        // give-up exit with another warning still queued keeps CLOSE_TYPE_STAY and does pass
        // through here.
        if (m_nCloseType == CLOSE_TYPE_STAY) setHudMode(HUD_MODE_PLAY_GAME);
        showBackBG(false);
    } else {
        closeOutOfMoves();
    }
    // Runs for both pairs and all close types, including the coin shop and an unknown one.
    run(actionHide());
}

void UILoseEventPopup::closeOutOfMoves() {
    switch (m_nCloseType) {
        case CLOSE_TYPE_STAY:
            setHudMode(HUD_MODE_PLAY_GAME);
            showBackBG(false);
            break;
        case CLOSE_TYPE_EXIT:
            // With another warning of this failure still queued, that warning opens next and opens
            // the start popup when it closes; the basket warning is the last one queued.
            if (m_eEvent == LOSE_EVENT_BASKET || !homeEventRunning()) openPopup(POPUP_START_INFO);
            // Done whether or not the start popup was opened, so the next queued warning turns the
            // dark back on again in its own show.
            showBackBG(false);
            break;
        case CLOSE_TYPE_COIN_SHOP:
            // The coin shop opens over the dark back.
            break;
        default:
            platform::log("%s: unknown close type %d", typeName(), m_nCloseType);
            break;
    }
}

void UILoseEventPopup::RunCloseActionOutSideRect() {
    // Reached only through an outside-tap close, which the rectangle test being off never allows.
    if (m_ePair == LOSE_PAIR_GIVE_UP) {
        RunCloseAction();
        return;
    }
    // Unlike closeOutOfMoves, this path opens no start popup, and it restores the HUD only for the
    // basket event, whose show is the one that changes it.
    if (m_eEvent == LOSE_EVENT_BASKET && m_nCloseType == CLOSE_TYPE_STAY) setHudMode(HUD_MODE_PLAY_GAME);
    showBackBG(false);
    run(actionHide());
}

// ---- touches ------------------------------------------------------------------------------------

void UILoseEventPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!isVisible()) return;
    // The other phases of a press are ignored, so one press leads to at most one choice.
    if (type != platform::ui::kTouchEnded) return;
    // A popup still opening or closing (an action tagged 5585) takes no tap.
    if (popupActionRunning()) return;
    // Needed because a button that could not be made is a null member: a null sender would compare
    // equal to it and trigger its choice.
    if (!sender) return;
    if (m_ePair == LOSE_PAIR_GIVE_UP) {
        onGiveUpTapped(sender);
    } else {
        onOutOfMovesTapped(sender);
    }
}

void UILoseEventPopup::onGiveUpTapped(platform::Node* sender) {
    if (sender == m_pStayBtn || sender == m_pCloseBtn) {
        playPopupSound(kTapSound);
        // Staying in the level: no later warning of this chain opens.
        level_continue::DropQueuedHomeEvents();
        // The close type is still CLOSE_TYPE_STAY from the show, so RunCloseAction returns the HUD
        // to play.
        closeTopPopup(false);
    } else if (sender == m_pExitBtn) {
        playPopupSound(kTapSound);
        // Only the last warning of the chain leaves; otherwise the next queued warning opens.
        if (!homeEventRunning()) leaveLevel();
        // Comes after leaveLevel, because the close reads the CLOSE_TYPE_EXIT set there. With a
        // warning still queued, leaveLevel is skipped and this only closes the popup.
        closeTopPopup(false);
    }
}

void UILoseEventPopup::leaveLevel() {
    if (JniManager* jni = JniManager::GetInstance()) {
        jni->FirebaseAnalytics_SendLog(kGiveUpEvent, kGiveUpField, kGiveUpValue, kEmptyField, kEmptyField,
                                       kEmptyField, kEmptyField);
    }
    // Only the basket warning resets anything here; a propeller warning that ends the chain just
    // sends the event and goes home.
    if (m_eEvent == LOSE_EVENT_BASKET) {
        if (DataInfo* basket = UserSaveData::PeekDataInfo(UserSaveData::BASKET_INFO)) {
            basket->UpdateBasketStack(true);
        } else {
            platform::log("%s: no basket topic; the stack is not reset", typeName());
        }
    }
    // Set before the caller closes the popup, so that the close leaves the home HUD mode below in
    // place.
    m_nCloseType = CLOSE_TYPE_EXIT;
    setHudMode(HUD_MODE_GO_TO_HOME);
    if (GameManager* game = GameManager::PeekInstance()) {
        game->MoveScreen_Action(nullptr, false);
    } else {
        platform::log("%s: no root game layer to go home with", typeName());
    }
}

void UILoseEventPopup::onOutOfMovesTapped(platform::Node* sender) {
    if (sender == m_pStayBtn) {
        playPopupSound(kTapSound);
        // Tested before BuyMoves, so that a player who cannot pay is sent to the shop rather than
        // merely refused.
        if (!level_continue::CanPay()) {
            // Kept beneath the coin shop, so that it comes back when the shop closes.
            m_nCloseType = CLOSE_TYPE_COIN_SHOP;
            // The warning is closed with keep before the shop opens, since the close acts on the
            // top popup and would otherwise hit the shop.
            closeTopPopup(true);
            openPopup(POPUP_IN_APP_SHOP);
            return;
        }
        // A failed purchase leaves the warning open and its close type unchanged, so the player
        // can tap again.
        if (!level_continue::BuyMoves()) return;
        m_nCloseType = CLOSE_TYPE_STAY;
        closeTopPopup(false);
    } else if (sender == m_pExitBtn || sender == m_pCloseBtn) {
        // No queued home event is dropped on this path, unlike the give-up stay: the close decides
        // from the queue whether the start popup opens now or after a later warning.
        playPopupSound(kTapSound);
        m_nCloseType = CLOSE_TYPE_EXIT;
        closeTopPopup(false);
    }
}
