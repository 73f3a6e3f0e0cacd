// The go-home tap of the level-clear screen: the home events it queues and the way home.
//
// Invariants: the tap acts once per show (the popup manager's close sequence, tagged 5585, makes
// a second tap wait it out and the close hides the button); everything seen at home is queued as
// home events, never run here; the level's star, clear, coins and start heart were booked by the
// show, so the tap only books what a show did not.
#include <functional>
#include <string>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "bridge/ADSManager.h"
#include "common/SoundManager.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/UIStartButton.h"
#include "platform/action.h"
#include "platform/log.h"
#include "popups/level/UISuccessPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

// From this clear on the review is asked (once ever); from this one the ads branch runs.
constexpr int kReviewClearCount = 18;
constexpr int kAdsClearCount = 11;
// Feature 22 finished and the first room: the start button's change waits longer, and the task
// popup may follow.
constexpr int kFinished = 2;
constexpr int kFirstRoom = 1;
constexpr float kStartBtnDelayTaskRoom = 1.2f;
constexpr float kStartBtnDelay = 0.5f;
// Delays before the home events.
constexpr float kReviewDelay = 2.0f;
constexpr float kNoAdsDelay = 2.0f;
constexpr float kStarFlightDelay = 2.0f;
constexpr float kStartBtnDelayBefore = 0.5f;
// What the star flight flies.
constexpr BaseFx::eGetHomeFxInfo kStarFlightKind = BaseFx::GET_HOME_STAR;
constexpr long long kSoundIntervalMs = 150;

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }

BaseFx* overlay(FxManager::eFxType type) {
    FxManager* fx = FxManager::PeekInstance();
    return fx ? fx->GetFx(type) : nullptr;
}

// A home event whose one call runs in a sequence carrying `tag` (none when 0).
EventManager::tEvent sequenceEvent(std::function<void()> fn, int tag, int priority, float before, float after,
                                   bool waitPopup) {
    EventManager::tEvent event;
    platform::Action* seq = act::sequence({act::call(std::move(fn))});
    if (tag != 0) seq->setTag(tag);
    event.pSeqAction = seq;
    event.nPriority = priority;
    event.fDelayBefore = before;
    event.fDelayAfter = after;
    event.bWaitPopup = waitPopup;
    return event;
}

void queue(EventManager::tEvent event) {
    if (EventManager* events = EventManager::GetInstance()) {
        events->AddEvent(std::move(event));
    } else {
        platform::log("UISuccessPopup: no home event queue; event of priority %d dropped", event.nPriority);
    }
}

UIStartButton* startButton() {
    UIManager* ui = UIManager::PeekInstance();
    return ui ? dynamic_cast<UIStartButton*>(ui->FindUIBtn(UI_TYPE_START_BTN)) : nullptr;
}

}  // namespace

bool UISuccessPopup::ShouldOpenTaskPopup(int stars, int needStars) {
    return needStars != kNoTaskStarCount && stars >= needStars;
}

void UISuccessPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (type != platform::ui::kTouchEnded) return;
    EventManager* events = EventManager::GetInstance();
    if (events && events->IsPopupActionEventRunning()) return;
    GameManager* game = GameManager::PeekInstance();
    if (game && (game->getTouchDisable(TOUCH_DISABLE_FIRST) || game->getTouchDisable(TOUCH_DISABLE_SECOND))) return;
    if (!sender || sender != m_pGoToHomeBtn) return;

    // The show booked the level; a tap that somehow comes without one books it here.
    bookClear();
    UserSaveData* save = UserSaveData::PeekInstance();
    const int clears = save ? save->getGameClearCount() : 0;

    if (save && !save->getReview() && clears >= kReviewClearCount) {
        EventManager::tEvent review;
        review.pCallbackAction = act::call([] {
            if (GameManager* g = GameManager::PeekInstance()) g->ShowReview();
        });
        review.nPriority = kPriorityReview;
        review.fDelayBefore = kReviewDelay;
        queue(std::move(review));
    } else {
        platform::log("g_USERDATA->getGameClearCount(): %d", clears);
        DataInfo* ads = topic(UserSaveData::ADS_SKIP_INFO);
        if (clears >= kAdsClearCount && !(ads && ads->GetAdsSkip())) {
            if (ads) {
                ads->ComputeCanOpenAdsPopup();
                if (ads->GetCanOpenAdsPopup()) {
                    ads->UpdateLastOpenAdsPopupDayTimeAndStamp();
                    ads->SetCanOpenAdsPopup(false);
                    queue(sequenceEvent(
                        [] {
                            if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(POPUP_NO_ADS);
                        },
                        kTagAds, kPriorityNoAds, kNoAdsDelay, 0.f, false));
                    platform::log("m_fNoRewardCoolTimer:  %f", static_cast<double>(m_fNoRewardCoolTimer));
                }
            }
            // A running countdown holds the interstitial back and starts again from the top.
            if (m_fNoRewardCoolTimer > 0.f) {
                m_fNoRewardCoolTimer = kNoRewardCoolTime;
            } else {
                queue(sequenceEvent(
                    [] {
                        if (ADSManager* adsManager = ADSManager::GetInstance())
                            adsManager->ShowAds_Interstitial(ADS_TYPE_INTERSTITIAL);
                    },
                    kTagAds, kPriorityInterstitial, 0.f, 0.f, true));
                if (game) game->setIsNoShowAdResume(true);
            }
        }
    }

    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(kTapSound, kSoundIntervalMs, false);
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);

    queue(sequenceEvent(
        [] {
            if (BaseFx* fx = overlay(FxManager::FX_GET_HOME)) fx->RunShowGetHomeFx(kStarFlightKind);
        },
        kTagStarFlight, kPriorityStarFlight, kStarFlightDelay, 0.f, false));

    if (game && game->getPuzzlePlay()) {
        const int coins = m_nBookedCoins;
        queue(sequenceEvent(
            [coins] {
                if (BaseFx* fx = overlay(FxManager::FX_GET_COIN_HOME)) fx->RunShowCoinHomeRewardFx(coins);
            },
            kTagCoinFlight, kPriorityCoinFlight, 0.f, 0.f, false));
    }

    checkOpenHudLeft();
    checkOpenHudRight();
    checkPropeller();
    checkMagicPass();

    if (UIStartButton* start = startButton()) start->setPuzzleGameClear(true);

    DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
    DataInfo* tasks = topic(UserSaveData::TASK_INFO);
    const bool taskRoom = unlock && unlock->CheckEventInfo(DataInfo::OPEN_TUTO_TASK_POPUP_BTN) == kFinished && tasks &&
                          tasks->GetCurrentTaskLevel() == kFirstRoom;
    if (taskRoom) {
        checkStartBtnChange(kStartBtnDelayTaskRoom);
        checkOpenTaskPopup();
    } else {
        checkStartBtnChange(kStartBtnDelay);
    }

    if (game) game->MoveScreen_Action(nullptr, false);
}

// The side reveals and the propeller and magic pass bookings come with their features.
void UISuccessPopup::checkOpenHudLeft() {}

void UISuccessPopup::checkOpenHudRight() {}

void UISuccessPopup::checkPropeller() {}

void UISuccessPopup::checkMagicPass() {}

void UISuccessPopup::checkStartBtnChange(float delayAfter) {
    if (!startButton()) return;
    queue(sequenceEvent(
        [] {
            if (UIStartButton* start = startButton()) start->ChangeToLevelAndHardBtn();
        },
        0, kPriorityStartBtnChange, kStartBtnDelayBefore, delayAfter, true));
}

void UISuccessPopup::checkOpenTaskPopup() {
    DataInfo* tasks = topic(UserSaveData::TASK_INFO);
    DataInfo* stars = topic(UserSaveData::STAR_INFO);
    const int need = tasks ? tasks->GetNeedStarCount() : kNoTaskStarCount;
    const int have = stars ? stars->GetStarCount() : 0;
    if (!ShouldOpenTaskPopup(have, need)) return;
    queue(sequenceEvent(
        [] {
            if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(POPUP_TASK);
        },
        0, kPriorityTaskPopup, 0.f, 0.f, true));
}
