#pragma once
// The magic pass (season pass) with its free and gold tracks.
//
// Popup POPUP_MAGIC_PASS of the popup manager, which makes it once and keeps it. A tap outside it
// never closes it. It has the layout every popup shares (the board at the centre of the visible
// area, the usual show and hide tagged with the popup-action tag) and a close button at the top
// right of the board, which closes it; its stages and buttons come with its own screen.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIMagicPassPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_MAGIC_PASS;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIMagicPassPopup();
    const char* typeName() const override { return "UIMagicPassPopup"; }

    bool setDefaultInfo() override;
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

private:
    platform::ui::PushButton* m_pCloseButton = nullptr;  // child of the board
};
