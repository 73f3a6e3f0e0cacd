// The heart shortage popup (see UIHeartLackPopup.h): its build, the per-frame refresh and
// self-close, the close type's effect on the HUD, and the refill, icon and close buttons.
//
// Invariants kept here: the coin refill reads the coins before anything changes and writes the
// coins before the hearts, each write saved by its topic at once; nothing of the video refill's
// grant happens here; the self-close is asked for only while the popup is visible and not yet
// closing.
#include "popups/shop/UIHeartLackPopup.h"

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "bridge/ADSManager.h"
#include "common/CustomLabel.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// Language texts.
constexpr int kTextTitle = 254;
constexpr int kTextCoinRefill = 270;
constexpr int kTextVideoRefill = 243;
constexpr int kTextBody = 255;

// The heart panel, the heart on it and the count on the heart.
constexpr const char* kPanelFrame = "a_board_goal.png";
constexpr const char* kHeartFrame = "heartpopup_heart.png";
const platform::Vec2 kHeartPosition(275.f, 105.f);
const platform::Vec2 kCountPosition(75.f, 65.f);
constexpr float kCountFontSize = 60.f;
constexpr float kCountMaxWidth = 60.f;

// The refill buttons on the board and their icons on them.
constexpr const char* kCoinButtonFrame = "a_bt_01.png";
const platform::Vec2 kCoinButtonPosition(233.f, 85.f);
constexpr const char* kCoinIconFrame = "a_bt_icon02.png";
constexpr const char* kVideoButtonFrame = "a_bt_02.png";
const platform::Vec2 kVideoButtonPosition(533.f, 85.f);
constexpr const char* kVideoIconFrame = "a_bt_icon01.png";
const platform::Vec2 kIconPosition(250.f, 80.f);

// The price on the coin icon.
const platform::Vec2 kPricePosition(50.f, 22.f);
constexpr float kPriceFontSize = 35.f;
constexpr float kPriceMaxWidth = 100.f;
constexpr platform::Color4B kPriceOutline(117, 35, 145, 255);
constexpr int kPriceOutlineWidth = 2;

// The body text on the board.
const platform::Vec2 kBodyPosition(383.f, 180.f);
constexpr float kBodyFontSize = 40.f;

constexpr platform::Color4B kWhite(255, 255, 255, 255);

// The reward list handed to the automatic reward overlay, and its heart entry.
constexpr int kRewardKinds = 11;
constexpr int kRewardKindHearts = 10;

DataInfo* coinTopic() { return UserSaveData::PeekDataInfo(UserSaveData::COIN_INFO); }

}  // namespace

UIHeartLackPopup::UIHeartLackPopup() = default;

// ---- the build ----------------------------------------------------------------------------------

bool UIHeartLackPopup::init() {
    if (!initHeartBoard()) return false;
    return makeBoardTitle(kTextTitle) && initHeartPanel() && initCoinButton() && initVideoButton() &&
           initBody(kTextBody, kBodyPosition, kBodyFontSize) && initCloseButton();
}

bool UIHeartLackPopup::initHeartPanel() {
    platform::SpriteNode* panel = nullptr;
    platform::SpriteNode* heart = nullptr;
    if (!makeHeartPanel(kPanelFrame, kHeartFrame, panel, heart)) return false;
    heart->setPosition(kHeartPosition);
    DataInfo* hearts = heartTopic();
    m_pHeartCountLabel =
        makeLabel(hearts ? hearts->GetStringHeartCount() : std::string(), kCountFontSize, kCountMaxWidth, false);
    if (!m_pHeartCountLabel) {
        platform::log("UIHeartLackPopup: the heart panel could not be made");
        return false;
    }
    m_pHeartCountLabel->setPosition(kCountPosition);
    heart->addChild(m_pHeartCountLabel);
    m_pTimerLabel = addTimerPlate(panel);
    return m_pTimerLabel != nullptr;
}

bool UIHeartLackPopup::makeRefillButton(const char* frame, int captionText, const platform::Vec2& at,
                                        const char* iconFrame, platform::ui::PushButton*& button,
                                        platform::ui::PushButton*& icon) {
    button = makeTouchButton(frame);
    if (!button) return false;
    button->setPosition(at);
    m_pBoard->addChild(button);
    if (!setButtonCaption(button, languageText(captionText))) return false;
    icon = makeTouchButton(iconFrame);
    if (!icon) return false;
    icon->setPosition(kIconPosition);
    button->addChild(icon);
    return true;
}

bool UIHeartLackPopup::initCoinButton() {
    if (!makeRefillButton(kCoinButtonFrame, kTextCoinRefill, kCoinButtonPosition, kCoinIconFrame, m_pCoinButton,
                          m_pCoinIcon)) {
        return false;
    }
    CustomLabel* price = makeLabel(std::to_string(m_nRefillPrice), kPriceFontSize, kPriceMaxWidth, false);
    if (!price) {
        platform::log("UIHeartLackPopup: the price label could not be made");
        return false;
    }
    price->setTextColor(kWhite);
    price->enableOutline(kPriceOutline, kPriceOutlineWidth);
    price->setPosition(kPricePosition);
    m_pCoinIcon->addChild(price);
    return true;
}

bool UIHeartLackPopup::initVideoButton() {
    if (!makeRefillButton(kVideoButtonFrame, kTextVideoRefill, kVideoButtonPosition, kVideoIconFrame, m_pVideoButton,
                          m_pVideoIcon)) {
        return false;
    }
    // Built hidden; every show makes the whole popup visible, so both show whenever it opens.
    m_pVideoButton->setVisible(false);
    m_pVideoIcon->setVisible(false);
    return true;
}

// ---- the frame ----------------------------------------------------------------------------------

void UIHeartLackPopup::onEnter() {
    UIHeartPopup::onEnter();
    scheduleUpdate();
}

void UIHeartLackPopup::onExit() {
    unscheduleUpdate();
    UIHeartPopup::onExit();
}

void UIHeartLackPopup::refreshHearts() {
    DataInfo* hearts = heartTopic();
    if (!hearts) return;
    if (m_pHeartCountLabel) m_pHeartCountLabel->setString(hearts->GetStringHeartCount());
    if (m_pTimerLabel) m_pTimerLabel->setString(hearts->GetStringHeartTimer());
}

void UIHeartLackPopup::update(float) {
    if (!isVisible()) return;
    refreshHearts();
    DataInfo* hearts = heartTopic();
    if (!hearts || m_bClosing) return;
    const int condition = hearts->VerifyHeartCondition();
    // Full hearts or infinite hearts leave nothing to refill: the popup closes itself (once).
    if (condition != 1 && condition != 3) return;
    UIManager* ui = UIManager::PeekInstance();
    if (!ui || !ui->IsOpenPopup(kPopupType)) return;
    m_bClosing = true;
    ui->CloseTargetPopup(kPopupType, false);
}

// ---- show and close -----------------------------------------------------------------------------

void UIHeartLackPopup::RunShowAction() {
    m_bClosing = false;
    UIHeartPopup::RunShowAction();
}

void UIHeartLackPopup::RunCloseAction() {
    m_bClosing = true;
    UIHeartPopup::RunCloseAction();
}

void UIHeartLackPopup::RunCloseActionOutSideRect() {
    m_bClosing = true;
    UIHeartPopup::RunCloseActionOutSideRect();
}

void UIHeartLackPopup::resetCloseMarker() {
    UIHeartPopup::resetCloseMarker();
    m_eCloseType = CLOSE_TYPE_NONE;
}

// On the way to the coin shop the shop takes the HUD and the dark back over.
bool UIHeartLackPopup::closesPlainly() const { return m_eCloseType != CLOSE_TYPE_SHOP; }

// ---- the buttons --------------------------------------------------------------------------------

void UIHeartLackPopup::actionFeedbackBtns(platform::Node* touched) {
    struct Pair {
        platform::ui::PushButton* button;
        platform::ui::PushButton* icon;
    };
    const Pair pairs[] = {{m_pCoinButton, m_pCoinIcon}, {m_pVideoButton, m_pVideoIcon}};
    for (const Pair& p : pairs) {
        if (!p.button || !p.icon) continue;
        if (touched == p.button) {
            p.icon->setHighlighted(p.button->isHighlighted());
        } else if (touched == p.icon) {
            p.button->setHighlighted(p.icon->isHighlighted());
        }
    }
}

void UIHeartLackPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || !isVisible()) return;
    actionFeedbackBtns(sender);
    if (type != platform::ui::kTouchEnded || popupActionRunning()) return;
    if (sender == m_pCloseButton) {
        // The one button of the popup that plays nothing.
        if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
        return;
    }
    if (sender == m_pCoinButton) {
        playPopupSound("OK_Btn");
        refillWithCoins();
    } else if (sender == m_pVideoButton) {
        playPopupSound("OK_Btn");
        refillWithVideo();
    }
}

void UIHeartLackPopup::refillWithCoins() {
    DataInfo* coins = coinTopic();
    DataInfo* hearts = heartTopic();
    if (!coins || !hearts) {
        platform::log("UIHeartLackPopup: no coin or heart topic; nothing is refilled");
        return;
    }
    UIManager* ui = UIManager::PeekInstance();
    if (coins->GetCoinCount() < m_nRefillPrice) {
        // Nothing is spent: the coin shop opens on top, and this popup waits beneath it.
        m_eCloseType = CLOSE_TYPE_SHOP;
        if (ui) {
            ui->ClosePopup(true);
            ui->OpenPopup(POPUP_IN_APP_SHOP);
        }
        return;
    }
    coins->AddCoinCount(-m_nRefillPrice);
    m_eCloseType = CLOSE_TYPE_REFILL;
    const int held = hearts->GetHeartCount();
    hearts->SetHeartCount(kRefillHearts);
    std::vector<int> rewards(kRewardKinds, 0);
    // The hearts gained; never a negative flight should more than five have been held.
    rewards[kRewardKindHearts] = held < kRefillHearts ? kRefillHearts - held : 0;
    FxManager* fx = FxManager::PeekInstance();
    if (BaseFx* overlay = fx ? fx->GetFx(FxManager::FX_AUTO_REWARD) : nullptr) {
        overlay->RunShowAutoRewardFx(rewards);
    } else {
        platform::log("UIHeartLackPopup: no automatic reward overlay; the refill shows no flight");
    }
    // The popup stays open; the per-frame check closes it now that the hearts are full.
}

void UIHeartLackPopup::refillWithVideo() {
    m_eCloseType = CLOSE_TYPE_REFILL;
    // The return from the video shows no interstitial.
    if (GameManager* game = GameManager::PeekInstance()) game->setIsNoShowAdResume(true);
    ADSManager* ads = ADSManager::GetInstance();
    if (!ads) {
        platform::log("UIHeartLackPopup: no ad manager; no video is asked for");
        return;
    }
    // The reward, when it comes, is granted by the root game layer; the popup only waits.
    ads->ShowAds_Reward(ADS_TYPE_HEART_REFILL);
}
