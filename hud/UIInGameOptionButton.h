#pragma once
// The in-game options button of the board's HUD (HUD id 17). The back key on the board folds its
// options out. The HUD step builds the fold-out; until then the call only logs.
#include "ui/UIBaseBtn.h"

class UIInGameOptionButton : public UIBaseBtn {
public:
    // Without pictures.
    static UIInGameOptionButton* create();
    // The image factory (and the type name).
    UIBASEBTN_WIDGET(UIInGameOptionButton)

    // Folds the in-game options out (or back in).
    virtual void ShowButtonAction();
    // The fold-in of the options; for now it only puts the button back to global z 0.
    virtual void HideButtonAction();
};
