// The magic pass popup's board and its close button.
#include "events/UIMagicPassPopup.h"

#include "platform/geometry.h"

namespace {

// The close button's place on the board.
const platform::Vec2 kClosePosition(726.f, 510.f);

}  // namespace

// A tap outside never closes this popup.
UIMagicPassPopup::UIMagicPassPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}

bool UIMagicPassPopup::setDefaultInfo() {
    if (!UIStandardPopup::setDefaultInfo()) return false;
    m_pCloseButton = makeCloseButton(kClosePosition);
    return true;
}

void UIMagicPassPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || sender != m_pCloseButton) return;
    if (!acceptButtonTouch(type)) return;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}
