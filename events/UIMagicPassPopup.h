#pragma once
// The magic pass (season pass) with its free and gold tracks.
//
// Popup POPUP_MAGIC_PASS of the popup manager, which makes it once and keeps it. A tap outside it never closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

namespace platform {
class SpriteNode;
}  // namespace platform

class UIMagicPassPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_MAGIC_PASS;
    static constexpr const char* kBoardFrame = "a_board.png";

    // How the popup closes: normally, or making room for the gold ticket offer (popup 32),
    // which shows this popup again when it closes.
    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NORMAL = 0,
        CLOSE_TYPE_GOLD_TICKET = 1,
    };

    UIMagicPassPopup();
    const char* typeName() const override { return "UIMagicPassPopup"; }

    // The rows read and set these while they run their productions. The front scroll is the
    // sprite over the list's edge that a row hides when it opens a reward balloon.
    platform::SpriteNode* getFrontScroll() const { return m_pFrontScroll; }
    void setFrontScroll(platform::SpriteNode* scroll) { m_pFrontScroll = scroll; }
    bool getLevelUpPD() const { return m_bLevelUpPD; }
    void setLevelUpPD(bool on) { m_bLevelUpPD = on; }
    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }

private:
    platform::SpriteNode* m_pFrontScroll = nullptr;
    bool m_bLevelUpPD = false;
    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NORMAL;
};
