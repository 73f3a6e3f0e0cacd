// The HUD's one-pass reveal of the features whose open level was reached (checkOpenHud): each of
// the special pack, beginner pack, basket, daily ads and piggy bank in state 1 is marked
// introduced, its plate is shown and its introduction is queued as a home event. Nothing calls
// it: the reveals the game runs are the level-clear screen's side reveals.
//
// Invariants: a feature is introduced at most once (its state becomes 2, saved, before its event
// is queued); states 0, 2 and 3 are left alone; without the unlock topic nothing happens (logged).
#include "hud/FeatureReveal.h"
#include "hud/MainHud.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBaseBtn.h"

void MainHud::checkOpenHud() {
    DataInfo* unlock = UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO);
    if (!unlock) {
        platform::log("MainHud::checkOpenHud: no unlock topic");
        return;
    }
    for (const feature_reveal::Feature& f : feature_reveal::kFeatures) {
        if (unlock->CheckEventInfo(f.feature) != feature_reveal::kReached) continue;
        unlock->SetFinishEventInfo(f.feature, true);
        if (f.feature == DataInfo::OPEN_BEGINNERS_PACK) {
            if (DataInfo* pack = UserSaveData::PeekDataInfo(UserSaveData::BEGINNERS_PACK))
                pack->SetBeginnersPackRemainTime(feature_reveal::kBeginnersPackOfferSeconds);
        }
        if (UIBaseBtn* plate = FindUIBtn(f.button)) plate->setVisible(true);
        feature_reveal::queueIntroduction(f);
    }
}
