// Overlay 4's stand-in: a log line, then the success popup.
#include "fx/SaveCoinFx.h"

#include "platform/log.h"
#include "platform/object.h"
#include "ui/UIManager.h"

SaveCoinFx* SaveCoinFx::create() { return platform::create<SaveCoinFx>(); }

void SaveCoinFx::RunShowSaveCoinFx() {
    platform::log("[SaveCoinFx] RunShowSaveCoinFx");
    UIManager* ui = UIManager::PeekInstance();
    if (!ui) {
        platform::log("[SaveCoinFx] no popup layer; no success popup");
        return;
    }
    ui->OpenPopup(POPUP_SUCCESS);
}
