// The image factories of UIInGameMissionHud.h's widgets.
#include "hud/UIInGameMissionHud.h"

UIBASEBTN_WIDGET_FACTORY(UIInGameMissionHud)
