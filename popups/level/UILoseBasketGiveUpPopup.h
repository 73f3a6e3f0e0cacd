#pragma once
// The warning that giving up loses the basket's win streak: stay returns to the level; exit on the
// last warning of the chain resets the stack and goes home.
//
// Popup POPUP_LOSE_BASKET_GIVE_UP of the popup manager, which makes it once and keeps it;
// a queued home event opens it. The design, the show, the touches and the closes are
// UILoseEventPopup's; this class names the pair and the event and changes the centre picture.
// A tap outside it never closes it.
// Invariant: the basket stack kept is the one read at the last show.
#include "popups/level/UILoseEventPopup.h"
#include "ui/UIManager.h"

class UILoseBasketGiveUpPopup : public UILoseEventPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_LOSE_BASKET_GIVE_UP;

    UILoseBasketGiveUpPopup();
    const char* typeName() const override { return "UILoseBasketGiveUpPopup"; }

    // The basket stack read at the last show.
    int getBasketStack() const { return m_nBasketStack; }

    // Reads and keeps the basket stack and shows its basket picture at scale 0.8; a stack outside
    // 0..3 changes nothing.
    void changeBasketImg();

protected:
    void changeCenterImg() override { changeBasketImg(); }

private:
    int m_nBasketStack = 0;
};
