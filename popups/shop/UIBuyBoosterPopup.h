#pragma once
// Buying a start booster with coins.
//
// Popup POPUP_BUY_BOOSTER of the popup manager, which makes it once and keeps it. A tap outside its board closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIBuyBoosterPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_BUY_BOOSTER;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIBuyBoosterPopup();
    const char* typeName() const override { return "UIBuyBoosterPopup"; }

    // The booster to sell (0 rocket, 1 bomb, 2 special block), set before the popup opens; -1 until
    // the first. For now it is only recorded: the sale comes with the popup's own contents.
    void SetBoosterIndex(int index) { m_nBoosterIndex = index; }
    int getBoosterIndex() const { return m_nBoosterIndex; }

protected:
    eHUD_MOD showHudMode() const override { return HUD_MODE_SHOW_UPPER; }

private:
    int m_nBoosterIndex = -1;
};
