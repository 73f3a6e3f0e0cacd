// The go-home tap of the level-clear screen: the home events it queues, the side reveals of the
// features whose open level was just reached, the propeller and magic pass bookings of the clear,
// and the way home.
//
// Invariants: the tap acts once per show (the popup manager's close sequence, tagged 5585, makes
// a second tap wait it out and the close hides the button); everything seen at home is queued as
// home events, never run here; the level's star, clear, coins and start heart were booked by the
// show, so the tap only books what a show did not; each side reveal uses its own fresh queue of
// slot offsets and a feature is introduced at most once (its state becomes 2 before its events
// are queued); the propeller books the level's pending blocks once per clear and queues at most
// one flight, only while the period holds an added count the HUD has not shown yet; the magic
// pass books at most one point per clear, only on a current stage, and queues its flight only
// after the pass has been saved.
#include <cstddef>
#include <deque>
#include <functional>
#include <iterator>
#include <string>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "bridge/ADSManager.h"
#include "common/SoundManager.h"
#include "events/MagicPassInfo.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/FeatureReveal.h"
#include "hud/UIStartButton.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "popups/level/UISuccessPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

// From this clear on the review is asked (once ever); from this one the ads branch runs.
constexpr int kReviewClearCount = 18;
constexpr int kAdsClearCount = 11;
// Feature 22 finished and the first room: the start button's change waits longer, and the task
// popup may follow.
constexpr int kFinished = 2;
// A feature whose open level was just reached and whose introduction is pending.
constexpr int kReached = 1;
// The side slots, from the visible area's top edge to the top of slots 1 to 5.
constexpr float kSideSlotOffsets[] = {90.f, 200.f, 310.f, 420.f, 530.f};
// The reveal's home events: the feature popup plays before the button's flight.
constexpr int kPriorityFeaturePopup = 6;
constexpr int kPriorityFirstOpenFlight = 5;
constexpr float kFirstOpenFlightDelayAfter = 2.5f;
// The beginner pack's introduction starts its three-day offer.
constexpr int kBeginnersPackOfferSeconds = 259200;
constexpr int kFirstRoom = 1;
constexpr float kStartBtnDelayTaskRoom = 1.2f;
constexpr float kStartBtnDelay = 0.5f;
// Delays before the home events.
constexpr float kReviewDelay = 2.0f;
constexpr float kNoAdsDelay = 2.0f;
constexpr float kStarFlightDelay = 2.0f;
constexpr float kStartBtnDelayBefore = 0.5f;
// What the star flight flies.
constexpr BaseFx::eGetHomeFxInfo kStarFlightKind = BaseFx::GET_HOME_FX_STAR;
// The propeller: the collectible flies home after the reveals' events, before the pass point.
// Collect kinds 7 to 10 stand for special blocks and fly the item picture, colours the block.
constexpr int kPriorityPropellerFlight = 4;
constexpr int kFirstSpecialCollectKind = 7;
constexpr int kLastSpecialCollectKind = 10;
// The magic pass: its point flies home after the propeller's flight; a stage collects clears
// while current and is filled once its progress reaches its condition.
constexpr int kPriorityMagicPassFlight = 3;
constexpr BaseFx::eGetHomeFxInfo kMagicPassFlightKind = BaseFx::GET_HOME_FX_MAGIC_PASS;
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

// One side feature of the reveal walk: its unlock id, its button's HUD id and its popup.
struct SideReveal {
    DataInfo::eOpenInfo feature;
    eUI_TYPE button;
    ePOPUPTYPE popup;
};

float visibleHeight() {
    if (!platform::Runtime::exists()) return static_cast<float>(platform::kDesignHeight);
    return platform::Runtime::instance().visibleSize().height;
}

void queueSideRevealEvents(eUI_TYPE id, ePOPUPTYPE popup);

// Introduces one feature: its state becomes 2 (saved), its button gets the slot of `offset`, and
// its first-open flight then its popup are queued.
void introduce(const SideReveal& f, float offset, DataInfo* unlock) {
    unlock->SetFinishEventInfo(f.feature, true);
    if (f.feature == DataInfo::OPEN_BEGINNERS_PACK) {
        if (DataInfo* pack = topic(UserSaveData::BEGINNERS_PACK)) pack->SetBeginnersPackRemainTime(kBeginnersPackOfferSeconds);
    }
    if (f.feature == DataInfo::OPEN_PROPELLER)
        platform::log("[Propeller Log] IsPropellerOpen?: %d", unlock->CheckEventInfo(f.feature));

    UIManager* ui = UIManager::PeekInstance();
    UIBaseBtn* button = ui ? ui->FindUIBtn(f.button) : nullptr;
    if (!button) {
        platform::log("UISuccessPopup: no side button %d to reveal", static_cast<int>(f.button));
    } else {
        const float y = visibleHeight() - button->contentSize().height / 2.f - offset;
        button->setSrcPosition(platform::Vec2(button->getSrcPosition().x, y));
        button->setDestPosition(platform::Vec2(button->getDestPosition().x, y));
        // The button is named by its HUD id, never by its address.
        if (f.feature == DataInfo::OPEN_PROPELLER)
            platform::log("[Propeller Log] ProPellerBtnAdress: %d", static_cast<int>(f.button));
    }

    queueSideRevealEvents(f.button, f.popup);
}

// The side reveal's two events of one feature: the button's first-open flight, then its popup.
// The button is looked up again when the flight starts: the event never holds a widget.
void queueSideRevealEvents(eUI_TYPE id, ePOPUPTYPE popup) {
    queue(sequenceEvent(
        [id] {
            UIManager* now = UIManager::PeekInstance();
            if (UIBaseBtn* b = now ? now->FindUIBtn(id) : nullptr) b->RunActionBtnFirstOpen();
        },
        0, kPriorityFirstOpenFlight, 0.f, kFirstOpenFlightDelayAfter, true));
    queue(sequenceEvent(
        [popup] {
            if (UIManager* now = UIManager::PeekInstance()) now->OpenPopup(popup);
        },
        0, kPriorityFeaturePopup, 0.f, 0.f, true));
}

template <std::size_t N>
void revealSide(const SideReveal (&side)[N]) {
    DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
    if (!unlock) {
        platform::log("UISuccessPopup: no unlock topic; side reveal skipped");
        return;
    }
    std::deque<float> slots(std::begin(kSideSlotOffsets), std::end(kSideSlotOffsets));
    for (const SideReveal& f : side) {
        if (f.feature == DataInfo::OPEN_PROPELLER) {
            const UserSaveData* save = UserSaveData::PeekInstance();
            platform::log("[Propeller Log] GameClearCount: %d", save ? save->getGameClearCount() : 0);
            platform::log("[Propeller Log] IsPropellerOpen?: %d", unlock->CheckEventInfo(f.feature));
        }
        const int state = unlock->CheckEventInfo(f.feature);
        if (state == kFinished && !slots.empty()) {
            slots.pop_front();
        } else if (state == kReached && !slots.empty()) {
            const float offset = slots.front();
            slots.pop_front();
            introduce(f, offset, unlock);
        }
    }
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

// ---- side reveals -------------------------------------------------------------------------------
// Each side walks its features in the order of its HUD column with a fresh queue of slot offsets:
// an introduced feature (state 2) keeps its slot, a feature just reached (state 1) is introduced
// into the next free slot, and states 0 and 3 take none. The button's flight ends by relaying the
// columns out, which settles the final places.

// The older one-pass reveal: the five features in the HUD's order, each in state 1 marked
// introduced and its button shown, without a slot; the special pack gets the side reveal's two
// events, every other one the single introduction event.
void UISuccessPopup::checkOpenHud() {
    DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
    if (!unlock) {
        platform::log("UISuccessPopup: no unlock topic; reveal skipped");
        return;
    }
    UIManager* ui = UIManager::PeekInstance();
    for (const feature_reveal::Feature& f : feature_reveal::kFeatures) {
        if (unlock->CheckEventInfo(f.feature) != kReached) continue;
        unlock->SetFinishEventInfo(f.feature, true);
        if (f.feature == DataInfo::OPEN_BEGINNERS_PACK) {
            if (DataInfo* pack = topic(UserSaveData::BEGINNERS_PACK)) pack->SetBeginnersPackRemainTime(kBeginnersPackOfferSeconds);
        }
        if (UIBaseBtn* button = ui ? ui->FindUIBtn(f.button) : nullptr) button->setVisible(true);
        if (f.feature == DataInfo::OPEN_SPECIAL_PACK) {
            queueSideRevealEvents(f.button, f.popup);
        } else {
            feature_reveal::queueIntroduction(f);
        }
    }
}

void UISuccessPopup::checkOpenHudLeft() {
    static const SideReveal kLeft[] = {
        {DataInfo::OPEN_DAILY_ADS, UI_TYPE_DAILY_ADS_BTN, POPUP_ADS_EVENT},
        {DataInfo::OPEN_SPECIAL_PACK, UI_TYPE_SPECIAL_PACK_BTN, POPUP_SPECIAL_PACK},
        {DataInfo::OPEN_PIGGY_BANK, UI_TYPE_PIGGY_BANK_BTN, POPUP_PIGGY_BANK},
        {DataInfo::OPEN_BASKET, UI_TYPE_SPECIAL_BASKET_BTN, POPUP_BASKET},
    };
    revealSide(kLeft);
}

void UISuccessPopup::checkOpenHudRight() {
    static const SideReveal kRight[] = {
        {DataInfo::OPEN_BEGINNERS_PACK, UI_TYPE_BEGINNER_PACK_BTN, POPUP_BEGINNERS_PACK},
        {DataInfo::OPEN_MAGIC_PASS, UI_TYPE_MAGIC_PASS_BTN, POPUP_MAGIC_PASS_GUIDE},
        {DataInfo::OPEN_PROPELLER, UI_TYPE_PROPELLER_BTN, POPUP_PROPELLER},
    };
    revealSide(kRight);
}

// The level's pending blocks join the period's total while the propeller is introduced. The
// reveal runs first, so the clear that introduces the event books its blocks too. Nothing flies
// without a current period or when the period's added count is 0: nothing was added (every stage
// already reached, or no block of the period's kind removed since the last clear) and the HUD's
// gauge has shown all it took before.
void UISuccessPopup::checkPropeller() {
    DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
    if (!unlock || unlock->CheckEventInfo(DataInfo::OPEN_PROPELLER) != kFinished) return;
    DataInfo* propeller = topic(UserSaveData::PROPELLER_INFO);
    if (!propeller) {
        platform::log("UISuccessPopup: no propeller topic; the clear's blocks are not booked");
        return;
    }
    propeller->PropellerHaveCountUpdate();
    // The period as last found, read after the update, which may have found it for the first time.
    DataInfo::tagPROPELLEREVENTPERIOD* period = propeller->GetPropellerEventInfo();
    if (!period || period->nUpdataHaveCount == 0) return;

    const BaseFx::eGetHomeFxInfo kind =
        period->nCondition >= kFirstSpecialCollectKind && period->nCondition <= kLastSpecialCollectKind
            ? BaseFx::GET_HOME_FX_PROPELLER_ITEM
            : BaseFx::GET_HOME_FX_PROPELLER_BLOCK;
    // Second slot, untagged, no delays and no wait for popups: the overlay then queues the
    // collectible's own show, which waits for the popups.
    EventManager::tEvent flight;
    flight.pCallbackAction = act::call([kind] {
        if (BaseFx* fx = overlay(FxManager::FX_GET_HOME)) fx->RunShowGetHomeFx(kind);
    });
    flight.nPriority = kPriorityPropellerFlight;
    queue(std::move(flight));
}

// One point of the current pass stage per clear, while the pass is introduced and a season runs.
// A season other than the one the saved stages belong to resets the stages first, so that the
// first stage of the new season counts this clear. A stage that is filled (its HUD level-up still
// pending) or done takes no point and nothing flies; the pass is complete once the last stage is
// done, since the current stage is then the last one.
void UISuccessPopup::checkMagicPass() {
    DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
    if (!unlock || unlock->CheckEventInfo(DataInfo::OPEN_MAGIC_PASS) != kFinished) return;
    DataInfo* pass = topic(UserSaveData::MAGIC_PASS_INFO);
    if (!pass) {
        platform::log("UISuccessPopup: no magic pass topic; the clear is not booked on the pass");
        return;
    }
    DataInfo::tagMAGIC_PASS_PERIOD* season = pass->fnGetMagicPassCurrentTermInfo(true);
    if (!season) return;
    if (season->nIndex != pass->GetMagicPassFewTimes()) {
        pass->fnMagicPassFewTimesUpdate(season->nIndex);
        pass->fnMagicPassRewardInfoInit(true);
    }
    DataInfo::tagMAGIC_PASS_REWARD* stage = pass->fnCurrentMagicPassInfo();
    if (!stage || stage->eState != MAGIC_PASS_REWARD_CURRENT) return;

    ++stage->nProgress;
    if (stage->nProgress >= stage->nCondition) {
        pass->fnMagicPassRewardStageUpdate(stage->nOrder, MAGIC_PASS_REWARD_FILLED);
    }
    pass->fnMagicPassSave();

    // Second slot, untagged, no delays and no wait for popups: the overlay then queues the
    // point's own show, which waits for the popups.
    EventManager::tEvent flight;
    flight.pCallbackAction = act::call([] {
        if (BaseFx* fx = overlay(FxManager::FX_GET_HOME)) fx->RunShowGetHomeFx(kMagicPassFlightKind);
    });
    flight.nPriority = kPriorityMagicPassFlight;
    queue(std::move(flight));
}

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
