// The image factories of UIInGameMissionInfo.h's widgets.
#include "hud/UIInGameMissionInfo.h"

UIBASEBTN_WIDGET_FACTORY(UIInGameMissionInfo)
