// Overlay 10's draw: two uniform draws of the shared random engine, in order, each adding one to
// that booster's in-use count; then the level after the last cleared one starts on the board.
#include "fx/AdsBoosterFx.h"

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "hud/MainHud.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

AdsBoosterFx* AdsBoosterFx::create() { return platform::create<AdsBoosterFx>(); }

void AdsBoosterFx::RunShowAdsBoosterFx() {
    UIManager* ui = UIManager::PeekInstance();
    MainHud* hud = ui ? ui->getMainHud() : nullptr;
    if (ui) ui->SetHudMode(HUD_MODE_HIDE_ALL);
    if (hud) hud->ShowBackBG(true);

    UserSaveData* save = UserSaveData::PeekInstance();
    DataInfo* boosters = UserSaveData::PeekDataInfo(UserSaveData::BOOSTER_INFO);
    for (int i = 0; i < kDraws; ++i) {
        const int kind = platform::random::randInt(kFirstBooster, kLastBooster);
        if (boosters) {
            boosters->AddBoosterUse(kind, 1);
        } else {
            platform::log("[AdsBoosterFx] no booster topic; booster %d not put in use", kind);
        }
    }

    if (hud) hud->ShowBackBG(false);
    if (ui) ui->SetHudMode(HUD_MODE_START_GAME);
    GameManager* game = GameManager::PeekInstance();
    PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
    if (!board || !save) {
        platform::log("[AdsBoosterFx] no board or save holder; no level started");
        return;
    }
    board->Start_SelectStage(save->getGameClearCount() + 1);
}
