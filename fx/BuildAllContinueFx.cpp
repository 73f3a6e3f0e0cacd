// Overlay 15, the room-complete show's "Tap to continue": the tagged blink of the show and the tap
// that frees the event queue, restarts the title music and brings back the home HUD.
//
// Invariant: the label runs nothing while it is hidden after a tap.
#include "fx/BuildAllContinueFx.h"

#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/object.h"
#include "ui/UIManager.h"

BuildAllContinueFx* BuildAllContinueFx::create() { return platform::create<BuildAllContinueFx>(); }

void BuildAllContinueFx::RunShowContinueLabel() {
    if (!m_pContinueLabel) return;
    platform::Action* blink = makeBlink();
    if (blink) {
        blink->setTag(kBusyTag);
        m_pContinueLabel->run(blink);
    }
    m_pContinueLabel->setVisible(true);
}

void BuildAllContinueFx::continueTap() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->StopBGM();
        sound->PlayBGM(kTitleMusic, true);
    }
    // Every blink goes, tagged or not: the queue is free again.
    m_pContinueLabel->stopActions();
    m_pContinueLabel->setVisible(false);
    if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
}
