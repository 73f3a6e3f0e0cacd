// The magic pass guide (see UIMagicPassGuidePopup.h): its texts and the place of its gold picture.
// The page builds it; the common show and close give it the HUD it needs.
#include "events/UIMagicPassGuidePopup.h"

namespace {
// Language texts: the title, the body and the OK caption.
constexpr int kTextTitle = 125;
constexpr int kTextBody = 132;
constexpr int kTextOk = 13;
// The gold reward's picture, on the board.
const platform::Vec2 kGoldPicturePosition(580.f, 320.f);
}  // namespace

UIMagicPassGuidePopup::UIMagicPassGuidePopup()
    : UIMagicPassPagePopup(tPageTexts{kTextTitle, kTextBody, kTextOk}, kGoldPicturePosition) {}
