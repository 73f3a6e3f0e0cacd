#pragma once
// The special pack offer.
//
// Popup POPUP_SPECIAL_PACK of the popup manager, which makes it once and keeps it. The special pack
// side button and its icon open it; a tap outside its board closes it. It is a pack offer (see
// UIPackOfferPopup.h) titled with language text 219 whose buy grants "StarterPack"; the pack grant
// then marks the offer bought, and the HUD hides the side button at its next side relayout.
//
// The grid shows nine kinds of the pack, three rows of three at fixed places: the infinite-heart
// time, the coins and the no-ads flag; the three boosters; in-game items 1, 2 and 4. Pictures and
// texts come from the pack contents, which are fixed in the program, so the grid reads the same
// whatever the offer's state holds.
#include "popups/shop/UIPackOfferPopup.h"
#include "ui/UIManager.h"

class UISpecialPackPopup : public UIPackOfferPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_SPECIAL_PACK;
    static constexpr int kTextTitle = 219;
    static constexpr const char* kPackName = "StarterPack";

    UISpecialPackPopup();
    const char* typeName() const override { return "UISpecialPackPopup"; }

protected:
    // The nine cells of the grid.
    bool initReward() override;
    DataInfo* packTopic() const override;
    DataInfo::tPackContents packContents() const override;
};
