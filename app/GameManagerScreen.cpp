// The root game layer's screen changes between the home and the board, and the routing of the
// touches and back key that no node above the layer has taken.
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "common/StringShowTo.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

#include "hud/UIInGameOptionButton.h"

namespace act = platform::act;

// The order matters, because changeLoadingBG picks entries by number: index 0 is change_a.png and
// index 3 is change_d.png. A reordered list changes which picture the early players see.
const char* const GameManager::kCoverPictures[GameManager::kCoverPictureCount] = {
    "Img/popup/change_a.png", "Img/popup/change_b.png", "Img/popup/change_c.png",
    "Img/popup/change_d.png", "Img/popup/change_e.png",
};

namespace {

const char* const kBoardMusic = "BGM_Play";
const char* const kHomeMusic = "BGM_Title";
// Four one-byte dots at half a second each take 2 seconds to type, and restartLoadingDots repeats
// that for as long as the label runs it.
const char* const kLoadingDots = "....";
// Seconds per typed byte of the loading dots.
constexpr float kLoadingDotsTimePerByte = 0.5f;
// The tutorial of the home task button explanation and its home event.
const char* const kHomeTaskExplainEvent = "Name_OpenHomeTaskExplain";
constexpr float kHomeTaskExplainDelay = 0.5f;

// Null when there is no save data or no such topic, so each caller tests the result before using
// it.
DataInfo* topic(UserSaveData::eDATA_INFO type) {
    UserSaveData* save = UserSaveData::GetInstance();
    return save ? save->GetDataInfo(type) : nullptr;
}

Cat* homeCat(BackGround* home) { return home ? home->getCat() : nullptr; }

// Without a UI manager no popup counts as open, and touches and keys go on to the later checks.
bool isPopupOpen() {
    UIManager* ui = UIManager::PeekInstance();
    return ui && ui->IsOpenPopup();
}

bool isBackKey(int keyCode) { return keyCode == platform::kKeyBack || keyCode == platform::kKeyBackspace; }

}  // namespace

// ---- screen changes -----------------------------------------------------------------------------

void GameManager::MoveScreen_Action(platform::Action* action, bool toBoard) {
    // The map is cleared at once, before the first step of the sequence runs. Everything in the
    // step lists below happens later, after this function has returned.
    if (m_pPuzzlePlay) m_pPuzzlePlay->ClearMap();
    if (toBoard) {
        // Raised before the sequence starts, so getIsGame_PlayAction already reports true and the
        // back key is ignored from the first frame of the change. The steps to the board leave
        // both flags up; the steps to the home lower them after the cover has faded out.
        m_bTouchDisable[TOUCH_DISABLE_FIRST] = true;
        m_bTouchDisable[TOUCH_DISABLE_SECOND] = true;
    }

    {
        // Without a cover picture the same steps run on the layer itself, the fades becoming
        // plain waits, so that the flags still come down and the caller's step still runs.
        platform::Node* target = m_pLoadingBG ? static_cast<platform::Node*>(m_pLoadingBG) : this;
        const bool hasCover = m_pLoadingBG != nullptr;
        if (!hasCover) platform::log("[GameManager] MoveScreen_Action: no loading cover");
        // Both variants last kCoverFadeTime, so the steps after a fade run at the same moment with
        // or without a cover.
        auto fadeIn = [hasCover] { return hasCover ? act::fadeIn(kCoverFadeTime) : act::wait(kCoverFadeTime); };
        auto fadeOut = [hasCover] { return hasCover ? act::fadeOut(kCoverFadeTime) : act::wait(kCoverFadeTime); };
        // The steps run one after another. They read m_pBackGround and the managers when they run,
        // not when the list is built, so each one tests its pointer again.
        std::vector<platform::Action*> steps;
        if (toBoard) {
            steps = {
                act::call([this] { changeLoadingBG(); }),
                fadeIn(),
                act::call([] {
                    if (SoundManager* sound = SoundManager::GetInstance()) sound->StopBGM();
                }),
                act::call([] {
                    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlayBGM(kBoardMusic, true);
                }),
                act::wait(kCoverWaitTime),
                act::call([this] {
                    // From here to the fade-out the home's cat and objects are switched over while
                    // the cover is in front of them. Moving one of these steps behind fadeOut
                    // would let the player see the switch.
                    if (Cat* cat = homeCat(m_pBackGround)) cat->SetShow(false);
                }),
                act::call([this] {
                    if (Cat* cat = homeCat(m_pBackGround)) cat->SetActionAnimation(true);
                }),
                act::call([this] {
                    if (m_pBackGround) m_pBackGround->VisibleObjectAction(false);
                }),
                act::call([this] {
                    if (m_pBackGround) m_pBackGround->SetVisiblePlayBG(true);
                }),
                fadeOut(),
            };
            // The caller's action is optional. On the way to the board it runs after the cover has
            // faded out, and the steps below wait until it has finished.
            if (action) steps.push_back(action);
            steps.push_back(act::wait(kCoverWaitTime));
            steps.push_back(act::call([] {
                UIManager* ui = UIManager::PeekInstance();
                if (MainHud* hud = ui ? ui->getMainHud() : nullptr) hud->ShowSlowBackBG(true);
            }));
            steps.push_back(act::call([] {
                // Comes last, so the mission popup opens only after the caller's action, the wait
                // and the HUD step are done.
                if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(POPUP_PLAY_MISSION_INFO);
            }));
        } else {
            steps = {
                act::call([this] { changeLoadingBG(); }),
                act::call([] {
                    // On the way home the old music stops before the cover fades in, while on the
                    // way to the board it stops after.
                    if (SoundManager* sound = SoundManager::GetInstance()) sound->StopBGM();
                }),
                fadeIn(),
                act::call([this] { callHomeTaskBtnExplain(); }),
                act::call([this] {
                    if (Cat* cat = homeCat(m_pBackGround)) cat->SetShow(true);
                }),
                act::call([this] {
                    if (Cat* cat = homeCat(m_pBackGround)) cat->SetActionAnimation(false);
                }),
                act::call([this] {
                    if (m_pBackGround) m_pBackGround->VisibleObjectAction(true);
                }),
                act::call([this] {
                    if (m_pBackGround) m_pBackGround->SetVisiblePlayBG(false);
                }),
                act::wait(kCoverWaitTime),
                fadeOut(),
                act::call([this] { m_bTouchDisable[TOUCH_DISABLE_FIRST] = false; }),
                act::call([this] { m_bTouchDisable[TOUCH_DISABLE_SECOND] = false; }),
                act::call([] {
                    // The home music starts once the cover is gone and both touch flags are down.
                    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlayBGM(kHomeMusic, true);
                }),
            };
            // On the way home the caller's action is the very last step, so touches are already
            // enabled when it starts.
            if (action) steps.push_back(action);
        }
        platform::Action* sequence = act::sequence(steps);
        // The tag goes on the whole sequence, so a running screen change can be found by one
        // number whether it runs on the cover or on the layer.
        sequence->setTag(kTagScreenChange);
        target->run(sequence);
    }

    restartLoadingDots();
    platform::log(toBoard ? "ChangeScreen: Go Game" : "ChangeScreen: Go Title");

    if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) {
        // Caps the hearts in both directions and without waiting for the cover. A count at or
        // below the limit is left as it is.
        if (hearts->GetHeartCount() > kMaxHeartsAfterScreenChange) hearts->SetHeartCount(kMaxHeartsAfterScreenChange);
    }
}

void GameManager::restartLoadingDots() {
    if (!m_pLoadingDotsLabel) return;
    // Stops the previous endless typing first; otherwise two loops would write to the same label
    // at once.
    m_pLoadingDotsLabel->stopActions();
    if (StringShowTo* typing = StringShowTo::create(kLoadingDotsTimePerByte, kLoadingDots)) {
        m_pLoadingDotsLabel->run(act::forever(typing));
    }
}

void GameManager::changeLoadingBG() {
    if (!m_pLoadingBG) return;
    UserSaveData* save = UserSaveData::GetInstance();
    // Missing save data counts as zero clears.
    const int clears = save ? save->getGameClearCount() : 0;
    int picture = 0;
    // The higher threshold is tested first, since a count that reaches it would also pass the
    // lower one. Below both, the picture stays at index 0.
    if (clears >= kCoverRandomFromClears) {
        picture = platform::random::randInt(0, kCoverPictureCount - 1);
    } else if (clears >= kCoverSecondFromClears) {
        picture = 3;
    }
    if (!m_pLoadingBG->setTexture(kCoverPictures[picture])) {
        platform::log("[GameManager] changeLoadingBG: %s is missing", kCoverPictures[picture]);
        return;
    }
    // A new texture resets the content size: keep the cover stretched over the visible area.
    m_pLoadingBG->setContentSize(visibleSize());
}

void GameManager::callHomeTaskBtnExplain() {
    DataInfo* open = topic(UserSaveData::OPEN_INFO);
    // Queues the explanation only while its state in the open topic is exactly 1; any other value,
    // or a missing topic, leaves the event queue untouched.
    if (!open || open->CheckEventInfo(DataInfo::OPEN_TUTO_HOME_TASK_BTN) != 1) return;
    EventManager* events = EventManager::GetInstance();
    if (!events) return;
    EventManager::tEvent event;
    // The tutorial is started from the event's callback, not here, so it takes its turn in the
    // event queue with its own delay before it.
    event.pCallbackAction = act::call([] {
        if (TutorialManager* tutorial = TutorialManager::GetInstance()) {
            tutorial->StartTutorial(DataInfo::OPEN_TUTO_HOME_TASK_BTN);
        }
    });
    event.fDelayBefore = kHomeTaskExplainDelay;
    event.nPriority = 0;
    event.strName = kHomeTaskExplainEvent;
    events->AddEvent(event);
}

void GameManager::setTouchDisable(ENUM_TOUCH_DISABLE index, bool disable) {
    // The value is used directly as an array index, so anything but the two known flags is
    // ignored.
    if (index != TOUCH_DISABLE_FIRST && index != TOUCH_DISABLE_SECOND) return;
    m_bTouchDisable[index] = disable;
}

bool GameManager::getIsGame_PlayAction() const {
    // Either flag alone is enough to report a running action, and so is the board's ending action.
    if (m_bTouchDisable[TOUCH_DISABLE_FIRST] || m_bTouchDisable[TOUCH_DISABLE_SECOND]) return true;
    return m_pPuzzlePlay && m_pPuzzlePlay->getIsEnddingAction();
}

// ---- touches and keys ---------------------------------------------------------------------------

bool GameManager::isStageTutorialTakingTouches() const {
    PuzzleTutorialManager* tutorial = m_pPuzzleTutorialManager;
    return tutorial && tutorial->fnGetStageFocusTutorialCheck() && !tutorial->getisTutorialFinish();
}

bool GameManager::isHomeEventOrRewardRunning() const {
    EventManager* events = EventManager::GetInstance();
    if (!events) return false;
    return events->IsEventRunning() || events->IsRewardRunning() || events->IsMagicPassRewardRunning() ||
           events->IsPropellerRewardRunning() || events->IsCoinRewardRunning() || events->IsStarRewardRunning();
}

bool GameManager::onTouchBegan(platform::Touch& touch) {
    // Tested before the popup check, so a tap can skip the end-of-level splash even with a popup
    // open. The tap is used up by the skip and does not reach the board.
    if (m_pPuzzlePlay && m_pPuzzlePlay->getIsEnddingAquaSplash()) {
        if (m_pPuzzlePlay->getMapIndex() < 1) return false;
        platform::log("GameManager::onTouchBegan 2");
        // The layer's own actions are stopped before the skip, so no step still waiting on this
        // layer runs after the board has been taken to its end.
        stopActions();
        m_pPuzzlePlay->Skip_EndGame();
        return false;
    }
    if (isPopupOpen()) return false;
    // While a stage tutorial is active it gets the touch instead of the board, never both. The
    // moved and ended handlers keep the same order.
    if (isStageTutorialTakingTouches()) {
        m_pPuzzleTutorialManager->fnTouchBegan(touch.location);
        return true;
    }
    if (m_pPuzzlePlay) m_pPuzzlePlay->TouchBegin_CheckPuzzle(&touch);
    return true;
}

void GameManager::onTouchMoved(platform::Touch& touch) {
    if (isPopupOpen()) return;
    // A running home event also blocks moves here and ends in onTouchEnded.
    if (EventManager* events = EventManager::GetInstance()) {
        if (events->IsEventRunning()) return;
    }
    if (isStageTutorialTakingTouches()) {
        m_pPuzzleTutorialManager->fnTouchMoved(touch.location);
        return;
    }
    if (m_pPuzzlePlay) m_pPuzzlePlay->TouchMove_CheckPuzzle(&touch);
}

void GameManager::onTouchEnded(platform::Touch& touch) {
    if (isPopupOpen()) return;
    if (EventManager* events = EventManager::GetInstance()) {
        if (events->IsEventRunning()) return;
    }
    if (isStageTutorialTakingTouches()) {
        m_pPuzzleTutorialManager->fnTouchEnded(touch.location);
        return;
    }
    if (m_pPuzzlePlay) m_pPuzzlePlay->TouchEnd_CheckPuzzle(&touch);
}

void GameManager::onTouchCancelled(platform::Touch& touch) { (void)touch; }

void GameManager::onKeyPressed(int keyCode, platform::KeyEvent& event) {
    (void)keyCode;
    (void)event;
}

void GameManager::onKeyReleased(int keyCode, platform::KeyEvent& event) {
    (void)event;
    // The back key acts on release; pressing it does nothing.
    if (!isBackKey(keyCode)) return;
    if (getIsGame_PlayAction()) return;
    if (isPopupOpen()) return;

    UIManager* ui = UIManager::PeekInstance();
    if (!ui) return;
    // During play the back key shows the in-game options; otherwise it reaches the exit popup at
    // the end.
    if (m_pPuzzlePlay && m_pPuzzlePlay->getIsPlayGame()) {
        if (isStageTutorialTakingTouches()) return;
        UIBaseBtn* option = ui->FindUIBtn(UI_TYPE_INGAME_OPTION_BTN);
        if (!option) return;
        if (isHomeEventOrRewardRunning()) return;
        // The lookup returns the base button type, so a button of another class is passed over
        // without any action.
        if (auto* inGameOption = dynamic_cast<UIInGameOptionButton*>(option)) inGameOption->ShowButtonAction();
        return;
    }
    if (isHomeEventOrRewardRunning()) return;
    ui->OpenPopup(POPUP_EXIT_GAME);
}
