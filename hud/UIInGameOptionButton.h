#pragma once
// The in-game options button of the board's HUD (HUD id 17). The back key on the board folds its
// options out. The HUD step builds the fold-out; until then the call only logs.
#include "ui/UIBaseBtn.h"

class UIInGameOptionButton : public UIBaseBtn {
public:
    static UIInGameOptionButton* create();
    const char* typeName() const override { return "UIInGameOptionButton"; }

    // Folds the in-game options out (or back in).
    virtual void ShowButtonAction();
};
