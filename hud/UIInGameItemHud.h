#pragma once
// The board's item bar (HUD id 16), made by its image factory. It keeps whether an in-game item is
// in use, which the HUD modes set; the bar's items come later.
#include "ui/UIBaseBtn.h"

class UIInGameItemHud : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIInGameItemHud)

    // Whether an in-game item is in use (false when made).
    virtual void setUseInGameItem(bool used) { m_bUseInGameItem = used; }
    virtual bool getUseInGameItem() const { return m_bUseInGameItem; }

private:
    bool m_bUseInGameItem = false;
};
