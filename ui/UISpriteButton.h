#pragma once
// A plain picture button on the shared button base: its update does nothing, its making and its
// scene entering and leaving are the base's, and its touch answers true at once, without the
// base's guard (no tap sound, no refusal while an event, a reward flight or the button's own
// show or hide runs). Nothing in the game makes one yet; the factory takes the base's five values.
#include "ui/UIBaseBtn.h"

class UISpriteButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UISpriteButton)

public:
    void Update() override;
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
};
