#pragma once
// Popup 32, the gold ticket offer: its OK button gives the player the gold ticket of the current
// magic pass season, which unlocks the pass's gold track. The magic pass popup (30) and the gold
// cover of a stage row open it over popup 30, which they first close keeping it in the open list.
//
// Popup POPUP_MAGIC_PASS_BUY of the popup manager, which makes it once and keeps it. A tap outside
// its board closes it. Built on the pass page (UIMagicPassPagePopup): title text 123, body text
// 127, the OK caption text 13, the gold picture at (560, 320).
//
// Invariants:
// - neither its show nor any of its closes touches the HUD mode or the dark back: popup 30 beneath
//   keeps both;
// - the close button and a tap outside only close it: the ticket stays as it was and popup 30 shows
//   again;
// - the OK button closes it the same way and, once its hide has ended (by then it has left the open
//   list and popup 30 shows again), grants the pack "MagicPassGoldTicket" through the pack grant,
//   which sets and saves the ticket, closes popup 30 and starts the gold ticket unlock overlay; the
//   grant runs at most once per OK and never after a close that did not come from OK.
#include "events/UIMagicPassPagePopup.h"
#include "ui/UIManager.h"

class UIMagicPassBuyPopup : public UIMagicPassPagePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_MAGIC_PASS_BUY;
    // The pack the OK button grants.
    static constexpr const char* kGrantName = "MagicPassGoldTicket";

    UIMagicPassBuyPopup();
    const char* typeName() const override { return "UIMagicPassBuyPopup"; }

    // The show without the HUD: every node hidden, the contents prepared (every node shown again),
    // the pending grant dropped, then the show action.
    void RunShowAction() override;
    // Only the hide action (both variants).
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    // The grant, when OK closed the popup.
    void onAfterHideAction() override;

    // True from the OK button's tap until the grant has run (or the next show).
    bool isGrantPending() const { return m_bGrantAfterHide; }

protected:
    // Marks the grant and closes the popup.
    void onOkButton() override;

private:
    bool m_bGrantAfterHide = false;
};
