#pragma once
// One mission cell of the board's mission panel (HUD ids 13 to 15), made by its image factory.
#include "ui/UIBaseBtn.h"

class UIInGameMissionInfo : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIInGameMissionInfo)
};
