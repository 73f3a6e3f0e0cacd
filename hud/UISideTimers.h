#pragma once
// The timers and the coin bar on the side feature plates, made by their image factories.
#include "ui/UIBaseBtn.h"

// The beginner's pack's time left (HUD id 22).
class UIBeginnerPackTimer : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIBeginnerPackTimer)
};

// The propeller event's time left (HUD id 25).
class UIPropellerTimer : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIPropellerTimer)
};

// The magic pass's time left (HUD id 29).
class UIMagicPassTimer : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIMagicPassTimer)
};

// The piggy bank's coin bar (HUD id 39).
class UIPiggyBankCoinBar : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIPiggyBankCoinBar)
};
