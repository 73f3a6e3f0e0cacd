// The gold ticket offer (see UIMagicPassBuyPopup.h): its show and closes that leave the HUD to
// popup 30, and the OK button's grant after the close.
//
// Invariants kept here: the pending grant is set only by the OK button and cleared by the grant
// itself and by every show, so a reopened offer never grants for an earlier tap; the grant waits
// for the end of the offer's own hide, which ends after the popup manager has taken the offer off
// the open list and shown popup 30 again, so the grant's close reaches popup 30.
#include "events/UIMagicPassBuyPopup.h"

#include "platform/log.h"
#include "savedata/MyIapListenerAndroid.h"

namespace {
// Language texts: the title, the body and the OK caption.
constexpr int kTextTitle = 123;
constexpr int kTextBody = 127;
constexpr int kTextOk = 13;
// The gold reward's picture, on the board.
const platform::Vec2 kGoldPicturePosition(560.f, 320.f);
}  // namespace

UIMagicPassBuyPopup::UIMagicPassBuyPopup()
    : UIMagicPassPagePopup(tPageTexts{kTextTitle, kTextBody, kTextOk}, kGoldPicturePosition) {}

void UIMagicPassBuyPopup::RunShowAction() {
    setContentsVisible(false);
    m_bShowRefused = !setInfoBeforeShowAction();
    if (m_bShowRefused) return;
    m_bGrantAfterHide = false;
    run(actionShow());
}

void UIMagicPassBuyPopup::RunCloseAction() { run(actionHide()); }

void UIMagicPassBuyPopup::RunCloseActionOutSideRect() { run(actionHide()); }

void UIMagicPassBuyPopup::onOkButton() {
    m_bGrantAfterHide = true;
    closeTopPopup();
}

void UIMagicPassBuyPopup::onAfterHideAction() {
    if (!m_bGrantAfterHide) return;
    m_bGrantAfterHide = false;
    MyIapListenerAndroid* grants = MyIapListenerAndroid::GetInstance();
    if (!grants) {
        platform::log("UIMagicPassBuyPopup: no pack grant; the gold ticket was not granted");
        return;
    }
    grants->Buy_Inapp_Item_Success(kGrantName);
}
