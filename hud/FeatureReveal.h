#pragma once
// The one-pass reveal of the home's feature buttons, shared by the HUD's and the level-clear
// screen's checkOpenHud: the five features it walks, in order, with their buttons and popups, and
// the home event that introduces one (its icon's first-open flight, a 1.25 s wait, its popup).
//
// Invariants: the event never holds a widget (the icon is looked up when the event runs, so an
// icon removed meanwhile is skipped); the event has an empty name, priority 1 and waits while a
// popup is open; nothing is queued without the home event queue (logged).
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace feature_reveal {

// A feature whose open level was just reached: its introduction is pending.
constexpr int kReached = 1;
// The beginner pack's introduction starts its three-day offer.
constexpr int kBeginnersPackOfferSeconds = 259200;
constexpr int kRevealPriority = 1;
constexpr float kFlightToPopupWait = 1.25f;

struct Feature {
    DataInfo::eOpenInfo feature;
    eUI_TYPE button;  // the plate made visible
    eUI_TYPE icon;    // the icon that flies in
    ePOPUPTYPE popup;
};

// Special pack, beginner pack, basket, daily ads, piggy bank.
inline const Feature kFeatures[] = {
    {DataInfo::OPEN_SPECIAL_PACK, UI_TYPE_SPECIAL_PACK_BTN, UI_TYPE_SPECIAL_PACK_ICON_BTN, POPUP_SPECIAL_PACK},
    {DataInfo::OPEN_BEGINNERS_PACK, UI_TYPE_BEGINNER_PACK_BTN, UI_TYPE_BEGINNER_PACK_ICON_BTN, POPUP_BEGINNERS_PACK},
    {DataInfo::OPEN_BASKET, UI_TYPE_SPECIAL_BASKET_BTN, UI_TYPE_SPECIAL_BASKET_ICON_BTN, POPUP_BASKET},
    {DataInfo::OPEN_DAILY_ADS, UI_TYPE_DAILY_ADS_BTN, UI_TYPE_DAILY_ADS_ICON_BTN, POPUP_ADS_EVENT},
    {DataInfo::OPEN_PIGGY_BANK, UI_TYPE_PIGGY_BANK_BTN, UI_TYPE_PIGGY_BANK_ICON_BTN, POPUP_PIGGY_BANK},
};

// Queues the introduction of `f`: the icon's first-open flight, 1.25 s, then its popup.
inline void queueIntroduction(const Feature& f) {
    EventManager* events = EventManager::GetInstance();
    if (!events) {
        platform::log("checkOpenHud: no home event queue; feature %d not introduced", static_cast<int>(f.feature));
        return;
    }
    const eUI_TYPE icon = f.icon;
    const ePOPUPTYPE popup = f.popup;
    EventManager::tEvent event;
    event.pSeqAction = platform::act::sequence({
        platform::act::call([icon] {
            UIManager* ui = UIManager::PeekInstance();
            if (UIBaseBtn* b = ui ? ui->FindUIBtn(icon) : nullptr) b->RunActionBtnFirstOpen();
        }),
        platform::act::wait(kFlightToPopupWait),
        platform::act::call([popup] {
            if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(popup);
        }),
    });
    event.nPriority = kRevealPriority;
    event.bWaitPopup = true;
    events->AddEvent(std::move(event));
}

}  // namespace feature_reveal
