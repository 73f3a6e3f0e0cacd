// The popup of a failed level: its construction, its show (the visible set, the missions left,
// the event-loss warnings), its coin / video continue and close taps, and what each close does.
//
// Invariants: the show and hide are built anew at every call and never tagged; a coin continue
// goes through level_continue::BuyMoves (nothing taken without the coins); a video continue keeps
// the popup open and gives moves only through the video's reward; language text 8 is filled only
// through level_continue::ContinueTitle (never handed to printf).
#include "popups/level/UIFailPopup.h"

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "bridge/ADSManager.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "level/CMapParser.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "popups/level/LevelContinue.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

// The title ("Out of moves!").
constexpr int kTextTitle = 24;
const platform::Vec2 kTitlePosition(383.f, 500.f);

// The missions panel's labels.
constexpr float kMissionLabelFontSize = 25.f;

// The continue buttons, their icons and titles.
constexpr const char* kContinueCoinFrame = "a_bt_01.png";
constexpr const char* kContinueCoinIconFrame = "a_bt_icon02.png";
constexpr const char* kContinueAdsFrame = "a_bt_02.png";
constexpr const char* kContinueAdsIconFrame = "a_bt_icon01.png";
const platform::Vec2 kContinueCoinPosition(233.f, 85.f);
const platform::Vec2 kContinueAdsPosition(533.f, 85.f);
const platform::Vec2 kIconInButton(250.f, 80.f);
constexpr float kButtonTitleFontSize = 45.f;
constexpr float kButtonTitleMaxWidth = 200.f;
constexpr float kButtonTitleRaise = 2.f;
constexpr platform::Color4B kButtonTitleShadow(0, 0, 0, 255);
const platform::Size kButtonTitleShadowOffset(2.f, -2.f);

// The price on the coin icon.
const platform::Vec2 kPriceInIcon(60.f, 15.f);
constexpr float kPriceFontSize = 25.f;
constexpr platform::Color4B kPriceOutline(187, 97, 0, 255);
constexpr int kPriceOutlineWidth = 3;

// The close button and the body text ("You will lose a heart!").
constexpr const char* kCloseFrame = "a_bt_x.png";
const platform::Vec2 kClosePosition(726.f, 510.f);
constexpr int kTextBody = 21;
const platform::Vec2 kBodyPosition(383.f, 200.f);
constexpr float kBodyFontSize = 50.f;
constexpr float kBodyMaxWidth = 500.f;

// The feature states of the unlock topic.
constexpr int kFeatureOpen = 2;

constexpr const char* kTapSound = "OK_Btn";

const MapDataLight* currentHeader() {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser ? parser->getMapDataLight() : nullptr;
}

// A queued home event that opens `popup` once no popup is open: the call in the first action
// slot, priority 0, no delays, no hold.
EventManager::tEvent openPopupEvent(ePOPUPTYPE popup, const char* name) {
    EventManager::tEvent event;
    event.pSeqAction = act::sequence({act::call([popup] {
        if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(popup);
    })});
    event.nPriority = 0;
    event.bWaitPopup = true;
    event.strName = name;
    return event;
}

}  // namespace

UIFailPopup::UIFailPopup() : m_nContinuePrice(level_continue::kPrice) {
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
}

// ---- construction -------------------------------------------------------------------------------

bool UIFailPopup::init() {
    platform::FrameCache& frames = platform::frameCache();
    if (!frames.isSheetLoaded(kStartSheet)) frames.addSheet(kStartSheet, kStartSheetTexture);
    if (!frames.isSheetLoaded(kBasketSheet)) frames.addSheet(kBasketSheet, kBasketSheetTexture);
    if (!frames.isSheetLoaded(kFailSheet)) frames.addSheet(kFailSheet, kFailSheetTexture);
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    initTitleLB();
    initMissionBoard();
    if (!setDefaultInfo()) return false;
    initMissionIcon();
    initStartBtn();
    initStartAdsBtn();
    initCloseBtn();
    initBodyLB();
    return true;
}

bool UIFailPopup::initBackGround() {
    if (!makeFadingBoard(kBoardFrame)) return false;
    m_pBoard->setTag(kTagAlways);
    return true;
}

bool UIFailPopup::setDefaultInfo() {
    placeFadedAtCentre();
    return true;
}

void UIFailPopup::initTitleLB() {
    CustomLabel* title = makeLevelTitle(languageText(kTextTitle));
    if (!title) return;
    title->setPosition(kTitlePosition);
    title->setTag(kTagAlways);
    m_pBoard->addChild(title);
    m_pTitleLabel = title;
}

void UIFailPopup::initMissionBoard() {
    if (!m_missions.initMissionBoard(m_pBoard)) return;
    // The panel shows at every show; its icons show only for the level's missions.
    m_missions.panel()->setTag(kTagAlways);
}

void UIFailPopup::initMissionIcon() { m_missions.initMissionIcon(fontName(), kMissionLabelFontSize); }

void UIFailPopup::setContinueTitle(platform::ui::PushButton* button) {
    CustomLabel* title = CustomLabel::create(level_continue::ContinueTitle(), fontName(), kButtonTitleFontSize,
                                             platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, kButtonTitleMaxWidth, false, false);
    if (!title) {
        platform::log("UIFailPopup: a continue title could not be made");
        return;
    }
    title->enableShadow(kButtonTitleShadow, kButtonTitleShadowOffset, 0);
    if (!button->setTitleLabel(title)) return;
    const platform::Vec2 centred = title->position();
    title->setPosition(centred.x, centred.y + kButtonTitleRaise);
}

void UIFailPopup::initStartBtn() {
    platform::ui::PushButton* button = makeTouchButton(kContinueCoinFrame);
    if (!button) return;
    button->setPosition(kContinueCoinPosition);
    button->setVisible(false);
    button->setTag(kTagContinueCoin);
    m_pBoard->addChild(button);
    m_pContinueCoinBtn = button;

    if (platform::ui::PushButton* icon = makeTouchButton(kContinueCoinIconFrame)) {
        icon->setPosition(kIconInButton);
        icon->setVisible(false);
        icon->setTag(kTagAlways);
        button->addChild(icon);
        m_pContinueCoinIcon = icon;
        if (CustomLabel* price = CustomLabel::create(std::to_string(m_nContinuePrice), fontName(), kPriceFontSize,
                                                     platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                                     platform::TextVAlign::Center, false)) {
            price->setPosition(kPriceInIcon);
            price->enableOutline(kPriceOutline, kPriceOutlineWidth);
            price->setTag(kTagAlways);
            icon->addChild(price);
            m_pPriceLabel = price;
        } else {
            platform::log("UIFailPopup: the price label could not be made");
        }
    }
    setContinueTitle(button);
}

void UIFailPopup::initStartAdsBtn() {
    platform::ui::PushButton* button = makeTouchButton(kContinueAdsFrame);
    if (!button) return;
    button->setPosition(kContinueAdsPosition);
    button->setVisible(false);
    button->setTag(kTagContinueAds);
    m_pBoard->addChild(button);
    m_pContinueAdsBtn = button;

    if (platform::ui::PushButton* icon = makeTouchButton(kContinueAdsIconFrame)) {
        icon->setPosition(kIconInButton);
        icon->setVisible(false);
        icon->setTag(kTagAlways);
        button->addChild(icon);
        m_pContinueAdsIcon = icon;
    }
    setContinueTitle(button);
}

void UIFailPopup::initCloseBtn() {
    platform::ui::PushButton* close = makeTouchButton(kCloseFrame);
    if (!close) return;
    close->setPosition(kClosePosition);
    close->setVisible(false);
    close->setTag(kTagAlways);
    m_pBoard->addChild(close);
    m_pCloseBtn = close;
}

void UIFailPopup::initBodyLB() {
    CustomLabel* body = CustomLabel::create(languageText(kTextBody), fontName(), kBodyFontSize,
                                            platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                            platform::TextVAlign::Center, kBodyMaxWidth, false, false);
    if (!body) {
        platform::log("UIFailPopup: the body label could not be made");
        return;
    }
    body->setPosition(kBodyPosition);
    body->setTag(kTagAlways);
    m_pBoard->addChild(body);
    m_pBodyLabel = body;
}

// ---- the booster row's copies (never called: this popup has no booster row) ---------------------

void UIFailPopup::initBoosterOpenBtn() {}

void UIFailPopup::initBoosterLockBtn() {}

void UIFailPopup::initBoosterBasket() {}

void UIFailPopup::setBoosterInfo(std::set<int>&) {}

void UIFailPopup::setBasketInfo(std::set<int>&) {}

void UIFailPopup::setStartBtnsInfo(std::set<int>&) {}

platform::Vec2 UIFailPopup::computeMissionIconPosition(int& count, int& index) {
    const platform::SpriteNode* panel = m_missions.panel();
    return MissionLeftBoard::IconPosition(panel ? panel->contentSize() : platform::Size(0.f, 0.f), count, index);
}

void UIFailPopup::actionFeedbackBtns(platform::Node*) {}

// ---- scene and frames ---------------------------------------------------------------------------

void UIFailPopup::onEnter() { UIBasePopup::onEnter(); }

void UIFailPopup::onExit() { UIBasePopup::onExit(); }

void UIFailPopup::update(float) { UpdateMissionInfo(); }

// ---- popup operations ---------------------------------------------------------------------------

bool UIFailPopup::UITouchBegan(platform::Touch&) { return false; }

void UIFailPopup::UITouchEnded(platform::Touch&) {}

void UIFailPopup::SetInfo() {}

void UIFailPopup::onAfterHideAction() {}

platform::Rect UIFailPopup::GetCollisionRect() { return m_rectCollision; }

void UIFailPopup::RunShowAction() {
    if (GameManager* game = GameManager::PeekInstance()) game->ApplyAllChildVisibleByRecursive(this, false);
    if (!setInfoBeforeShowAction()) return;
    m_eCloseType = CLOSE_TYPE_CONTINUE;
    if (m_bPendingAdsContinue) platform::log("UIFailPopup: the video continue got no reward; dropped");
    m_bPendingAdsContinue = false;
    setHudMode(HUD_MODE_HIDE_ALL);
    showBackBG(true);

    m_missions.showLevelInPlay(currentBoard(), "UIFailPopup");
    addEvents();
    run(actionShow());
}

bool UIFailPopup::setInfoBeforeShowAction() {
    m_bFirstShow = false;
    if (m_pTitleLabel) m_pTitleLabel->setPosition(kTitlePosition);
    std::set<int> tags{kTagAlways, kTagBasket, kTagContinueCoin, kTagContinueAds};
    if (m_pContinueCoinBtn) m_pContinueCoinBtn->setPosition(kContinueCoinPosition);
    if (m_pContinueAdsBtn) m_pContinueAdsBtn->setPosition(kContinueAdsPosition);
    if (GameManager* game = GameManager::PeekInstance()) game->ApplyAllChildVisibleByTagRecursive(this, true, tags);
    return true;
}

void UIFailPopup::setMissionInfo(const MapDataLight* head) { m_missions.setMissionInfo(head, currentBoard()); }

void UIFailPopup::UpdateMissionInfo() { m_missions.UpdateMissionInfo(currentHeader(), currentBoard()); }

void UIFailPopup::addEvents() {
    EventManager* events = EventManager::GetInstance();
    if (!events) {
        platform::log("UIFailPopup: no home event queue; no event-loss warning queued");
        return;
    }
    const struct {
        DataInfo::eOpenInfo feature;
        ePOPUPTYPE popup;
        const char* name;
    } warnings[] = {
        {DataInfo::OPEN_PROPELLER, POPUP_LOSE_PROPELLER_FAIL, kEventLosePropeller},
        {DataInfo::OPEN_BASKET, POPUP_LOSE_BASKET_FAIL, kEventLoseBasket},
    };
    for (const auto& warning : warnings) {
        if (featureState(warning.feature) != kFeatureOpen || events->FindEvent(warning.name)) continue;
        events->AddEvent(openPopupEvent(warning.popup, warning.name));
    }
}

platform::Action* UIFailPopup::actionShow() { return makeUntaggedShowAction(/*stopRunning=*/true); }

platform::Action* UIFailPopup::actionHide() { return makeUntaggedHideAction(/*stopRunning=*/true); }

float UIFailPopup::GetTimeShowAction() { return timeOfNewShow(); }

float UIFailPopup::GetTimeCloseAction() { return timeOfNewHide(); }

void UIFailPopup::RunCloseAction() {
    // Any close ends a video continue still waiting for its reward.
    m_bPendingAdsContinue = false;
    UIManager* ui = UIManager::PeekInstance();
    switch (m_eCloseType) {
        case CLOSE_TYPE_RETRY: {
            // A queued or running home event (an event-loss warning) comes first; it leads to the
            // start popup itself.
            EventManager* events = EventManager::GetInstance();
            if (events && events->IsEventRunning()) break;
            if (ui) ui->OpenPopup(POPUP_START_INFO);
            break;
        }
        case CLOSE_TYPE_CONTINUE:
            setHudMode(HUD_MODE_PLAY_GAME);
            showBackBG(false);
            break;
        case CLOSE_TYPE_BUY_BOOSTER:
            // The start popup's buy-booster close, for a booster its row chose: this popup has no
            // booster row, so no booster is ever chosen and nothing opens.
            platform::log("UIFailPopup: no booster chosen to buy; the buy-booster popup does not open");
            break;
        case CLOSE_TYPE_COIN_SHOP:
            break;
    }
    run(actionHide());
}

void UIFailPopup::RunCloseActionOutSideRect() {
    // Nothing reaches this while the rectangle test is off.
    setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    showBackBG(false);
    run(actionHide());
}

// ---- touches ------------------------------------------------------------------------------------

void UIFailPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!isVisible()) return;
    actionFeedbackBtns(sender);
    if (type != platform::ui::kTouchEnded) return;
    // A popup still opening or closing (an action tagged 5585) takes no tap.
    if (popupActionRunning()) return;
    if (!sender) return;
    // The icon on each continue button is part of that button.
    if (sender == m_pContinueCoinBtn || sender == m_pContinueCoinIcon) {
        onContinueCoinTapped();
    } else if (sender == m_pContinueAdsBtn || sender == m_pContinueAdsIcon) {
        onContinueAdsTapped();
    } else if (sender == m_pCloseBtn) {
        onCloseTapped();
    }
}

void UIFailPopup::onContinueCoinTapped() {
    playPopupSound(kTapSound);
    // Every way out of the popup ends a video continue still waiting, at the tap, so that a
    // reward arriving before the close runs cannot close the popup a second time.
    m_bPendingAdsContinue = false;
    UIManager* ui = UIManager::PeekInstance();
    if (!level_continue::CanPay()) {
        // The popup stays open beneath the coin shop and shows again when the shop closes.
        m_eCloseType = CLOSE_TYPE_COIN_SHOP;
        if (ui) {
            ui->ClosePopup(true);
            ui->OpenPopup(POPUP_IN_APP_SHOP);
        }
        return;
    }
    if (!level_continue::BuyMoves()) return;
    m_eCloseType = CLOSE_TYPE_CONTINUE;
    if (ui) ui->ClosePopup(false);
}

void UIFailPopup::onContinueAdsTapped() {
    playPopupSound(kTapSound);
    // The popup stays open until the video rewards: a video that never does leaves it to use.
    if (GameManager* game = GameManager::PeekInstance()) game->setIsNoShowAdResume(true);
    m_bPendingAdsContinue = true;
    if (ADSManager* ads = ADSManager::GetInstance()) {
        ads->ShowAds_Reward(ADS_TYPE_CONTINUE);
    } else {
        platform::log("UIFailPopup: no ad manager; the video continue cannot be asked for");
        m_bPendingAdsContinue = false;
    }
}

bool UIFailPopup::GrantAdsContinue() {
    UIManager* ui = UIManager::PeekInstance();
    if (!m_bPendingAdsContinue || !ui || !ui->IsOpenPopup(kPopupType)) {
        platform::log("UIFailPopup: a video continue reward with no video continue pending; nothing closes");
        return false;
    }
    m_bPendingAdsContinue = false;
    level_continue::DropQueuedHomeEvents();
    m_eCloseType = CLOSE_TYPE_CONTINUE;
    closeSelf();
    return true;
}

void UIFailPopup::onCloseTapped() {
    playPopupSound(kTapSound);
    m_bPendingAdsContinue = false;
    m_eCloseType = CLOSE_TYPE_RETRY;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

void UIFailPopup::closeSelf() {
    UIManager* ui = UIManager::PeekInstance();
    if (!ui) return;
    const std::vector<UIBasePopup*> open = ui->GetRenderList();
    if (!open.empty() && open.back() == this) {
        ui->ClosePopup(false);
    } else {
        ui->CloseTargetPopup(kPopupType);
    }
}
