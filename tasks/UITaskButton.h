#pragma once
// The task button of the home screen (HUD id 7), made by its image factory. The room-complete show
// ends by starting its bounce, which it keeps while the current room stays complete.
//
// Invariant: at most one bounce (action tag kBounceTag) runs on the button.
#include "ui/UIBaseBtn.h"

class UITaskButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UITaskButton)

public:
    // The tag of the forever bounce.
    static constexpr int kBounceTag = 77;

    // When the current room is not the last, is complete and the bounce has not started: starts
    // the forever bounce (unless one runs) and remembers it; otherwise nothing.
    virtual void RunTaskBtnBounceAction();
    bool isBounce() const { return m_bBounce; }

private:
    bool m_bBounce = false;
};
