#pragma once
// The board's mission panel (HUD id 12), made by its image factory; its mission cells come later.
#include "ui/UIBaseBtn.h"

class UIInGameMissionHud : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIInGameMissionHud)
};
