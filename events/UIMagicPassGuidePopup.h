#pragma once
// Popup 31, the magic pass guide: tells the player that cleared levels fill the pass's stages and
// that each stage has a free and a gold reward. The clear that introduces the magic pass opens it
// (the success popup's feature reveal); nothing else does.
//
// Popup POPUP_MAGIC_PASS_GUIDE of the popup manager, which makes it once and keeps it. A tap outside
// its board closes it. Built on the pass page (UIMagicPassPagePopup): title text 125, body text 132,
// the OK caption text 13, the gold picture at (580, 320).
//
// Invariants: its show turns the dark back on and sets HUD mode 12 (HUD_MODE_HIDE_ALL) before the
// show action; every close (its buttons, a tap outside, the outside variant) sets HUD mode 8
// (HUD_MODE_POPUP_CLOSE_IN_HOME) and turns the dark back off before the hide action, since it
// never closes on the way to another popup. Both buttons play "OK_Btn" and only close it.
#include "events/UIMagicPassPagePopup.h"
#include "ui/UIManager.h"

class UIMagicPassGuidePopup : public UIMagicPassPagePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_MAGIC_PASS_GUIDE;

    UIMagicPassGuidePopup();
    const char* typeName() const override { return "UIMagicPassGuidePopup"; }
};
