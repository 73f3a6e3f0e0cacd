// The image factory of the board's item bar.
#include "hud/UIInGameItemHud.h"

UIBASEBTN_WIDGET_FACTORY(UIInGameItemHud)
