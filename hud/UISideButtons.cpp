// The side plates and icons: their image factories, the pressed look shared with the partner,
// and the pictures of the propeller and basket icons (see UISideButtons.h).
#include "hud/UISideButtons.h"

#include "hud/MainHud.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// The basket icon's picture for stacks 0 to 3.
constexpr const char* kBasketFrames[] = {
    "home_special_basket_04.png",
    "home_special_basket_01.png",
    "home_special_basket_02.png",
    "home_special_basket_03.png",
};
// Taken from the table itself, so adding a picture also widens the range that FrameForStack
// accepts.
constexpr int kBasketStackCount = static_cast<int>(sizeof(kBasketFrames) / sizeof(kBasketFrames[0]));

}  // namespace

UIBASEBTN_WIDGET_FACTORY(UISpecialPackButton)
UIBASEBTN_WIDGET_FACTORY(UISpecialPackIconButton)
UIBASEBTN_WIDGET_FACTORY(UIBeginnerPackButton)
UIBASEBTN_WIDGET_FACTORY(UIBeginnerPackIconButton)
UIBASEBTN_WIDGET_FACTORY(UIPropellerButton)
UIBASEBTN_WIDGET_FACTORY(UIPropellerIconButton)
UIBASEBTN_WIDGET_FACTORY(UIMagicPassButton)
UIBASEBTN_WIDGET_FACTORY(UIMagicPassIconButton)
UIBASEBTN_WIDGET_FACTORY(UISpecialBasketButton)
UIBASEBTN_WIDGET_FACTORY(UISpecialBasketIconButton)
UIBASEBTN_WIDGET_FACTORY(UIDailyAdsButton)
UIBASEBTN_WIDGET_FACTORY(UIDailyAdsIconButton)
UIBASEBTN_WIDGET_FACTORY(UIPiggyBankButton)
UIBASEBTN_WIDGET_FACTORY(UIPiggyBankIconButton)
UIBASEBTN_WIDGET_FACTORY(UIRouletteButton)
UIBASEBTN_WIDGET_FACTORY(UIRouletteIconButton)

std::vector<platform::ui::PushButton*> UISideButton::pressedTwins(MainHud& hud) const {
    // The partner is looked up by its id at each call, so no pointer to it is kept here.
    return {hud.FindUIBtn(partnerId())};
}

// ---- propeller icon -----------------------------------------------------------------------------

const char* UIPropellerIconButton::FrameForBlockKind(int kind) {
    // Both ends of the special range are included. A kind that is neither special nor plain gives
    // null, which the caller takes as "keep the current picture".
    if (kind >= kFirstSpecialKind && kind <= kLastSpecialKind) return kSpecialBlockFrame;
    if (kind == kPlainBlockKind) return kPlainBlockFrame;
    return nullptr;
}

// Returns true even when no picture was changed, so a missing event period does not make the load
// fail.
bool UIPropellerIconButton::SetInfo() {
    changePropellerImg();
    return true;
}

void UIPropellerIconButton::changePropellerImg() {
    DataInfo* propeller = topic(UserSaveData::PROPELLER_INFO);
    DataInfo::tagPROPELLEREVENTPERIOD* period = propeller ? propeller->GetPropellerEventInfo() : nullptr;
    // Without the topic or a running period there is no block kind to show, and the icon keeps its
    // picture.
    if (!period) return;
    if (const char* frame = FrameForBlockKind(period->nCondition)) ChangeButtonImage(frame);
}

// ---- basket icon --------------------------------------------------------------------------------

const char* UISpecialBasketIconButton::FrameForStack(int stack) {
    // Guards the table index: a stack of 3 gives the last picture, while -1 or 4 gives null. Stack
    // 0 uses the picture numbered 04, so the file numbers can't be derived from the stack.
    if (stack < 0 || stack >= kBasketStackCount) return nullptr;
    return kBasketFrames[stack];
}

bool UISpecialBasketIconButton::SetInfo() {
    DataInfo* basket = topic(UserSaveData::BASKET_INFO);
    // A missing basket topic still counts as a successful load; only the picture stays unchanged,
    // as it does for a stack outside the table.
    if (!basket) return true;
    if (const char* frame = FrameForStack(basket->GetBasketStack())) ChangeButtonImage(frame);
    return true;
}
