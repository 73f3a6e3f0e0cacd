// The board's options button: its factories, the fold-out stand-in and the fold-in stand-in.
#include "hud/UIInGameOptionButton.h"

#include "platform/log.h"
#include "platform/object.h"

namespace {

// The global z order the fold-in leaves the button at.
constexpr float kFoldedGlobalZ = 0.0f;

}  // namespace

UIInGameOptionButton* UIInGameOptionButton::create() { return platform::create<UIInGameOptionButton>(); }

UIBASEBTN_WIDGET_FACTORY(UIInGameOptionButton)

void UIInGameOptionButton::ShowButtonAction() { platform::log("[UIInGameOptionButton] ShowButtonAction"); }

void UIInGameOptionButton::HideButtonAction() { setGlobalZOrder(kFoldedGlobalZ); }
