// Overlay 2, the view replay's "Tap to continue": the untagged blink from start-up, the show that
// only makes the label visible, and the tap that returns the home to the highest room reached.
//
// Invariants: the current room is written before the delayed rebuild is queued; the delayed steps
// look the home node and the HUD up when they run, so a home torn down meanwhile is not touched.
#include "fx/AreaFx.h"

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "home/BackGround.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace act = platform::act;

AreaFx* AreaFx::create() { return platform::create<AreaFx>(); }

void AreaFx::initOkLB() {
    ContinueLabelFx::initOkLB();
    // Untagged: the event queue does not wait for the blink.
    if (m_pContinueLabel) m_pContinueLabel->run(makeBlink());
}

void AreaFx::RunShowContinueLabel() {
    if (!m_pContinueLabel) return;
    m_pContinueLabel->setVisible(true);
}

void AreaFx::continueTap() {
    m_pContinueLabel->setVisible(false);
    GameManager* game = GameManager::PeekInstance();
    if (game) game->ShowLoadingTitle();

    DataInfo* task = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
    if (!task) {
        // Without the task topic there is no room to return to; the home HUD still comes back.
        platform::log("[AreaFx] no task topic: the room stays as it is");
        run(act::sequence({act::wait(kReturnDelaySeconds), act::call([] {
                               if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
                           })}));
        return;
    }
    const int room = task->GetLastTaskLevel();
    task->SetCurrentTaskLevel(room);
    platform::log("[AreaFx] back to room %d", room);
    run(act::sequence({act::wait(kReturnDelaySeconds), act::call([room] {
                           GameManager* game = GameManager::PeekInstance();
                           if (BackGround* home = game ? game->getBackGround() : nullptr) {
                               home->ChangeBackGround(room);
                           } else {
                               platform::log("[AreaFx] no home scene: room %d is not rebuilt", room);
                           }
                       }),
                       act::call([] {
                           if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
                       })}));
}
