#include "hud/UIInGameOptionButton.h"

#include "platform/log.h"
#include "platform/object.h"

UIInGameOptionButton* UIInGameOptionButton::create() { return platform::create<UIInGameOptionButton>(); }

void UIInGameOptionButton::ShowButtonAction() { platform::log("[UIInGameOptionButton] ShowButtonAction"); }
